/*
 * Answers the library screen's questions from constant tables, with one table family for this
 * console's mixer types and another for the rest. The view name selects a library type in
 * libraryTypeOf, and that number then selects a set column in itemChTypes and a module bit in
 * isLibraryTypeAvailable. The channel kind selects the table row, both for the preset sets and,
 * through recallFilterKind, for the recall check boxes. For clashes, channelCodeOf first turns the
 * channel into the code and number that conflicts compares with a preset row. Nothing is
 * remembered between calls, so they may come in any order.
 */
#include "ZephraGUI/Service/LibraryViewRules.h"

#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "ModelFramework/IModelData.h"
#include "ZephraCore/ZephraMixerType.h"
#include "klib/KVariant.h"

#include <algorithm>

namespace ZEPHRA {
namespace LibraryViewRules {

namespace {
    using C = LibraryItemCache;

    // Turns a channel-type code into its flag, for example code 4 (kMix) into 0x10. Codes must
    // stay between 0 and 30: bit 31 is taken by kSecondRange, and a shift by 32 or more is
    // undefined.
    constexpr uint32_t bit(int32_t chType)
    {
        return 1u << static_cast<uint32_t>(chType);
    }
    // "CH" of the second input range: a flag beside the channel types.
    constexpr uint32_t kSecondRange = 1u << 31;
    constexpr uint32_t kCh = bit(C::kChTypeCh);
    constexpr uint32_t kStIn = bit(C::kChTypeStIn);
    constexpr uint32_t kMix = bit(C::kChTypeMix);
    constexpr uint32_t kMixSt = bit(C::kChTypeMixStereo);
    constexpr uint32_t kSt = bit(C::kChTypeStereo);
    constexpr uint32_t kMono = bit(C::kChTypeMono);
    constexpr uint32_t kFxRtn = bit(C::kChTypeFxReturn);
    constexpr uint32_t kMtx = bit(C::kChTypeMatrix);
    constexpr uint32_t kFxBus = bit(C::kChTypeFxBus);

    // Columns of the set tables, by library type.
    enum Column { kAll, kEq, kGate, kComp, kGeq, kFx, kColumns };
    // One channel kind with a set per library column, in the order of Column. A set of 0 means
    // that the kind lists no presets for that library.
    struct SetRow {
        int32_t kind;
        uint32_t sets[kColumns];
    };
    // Kinds without a row here, such as kInput2, kStereoMix and kMono, list nothing on this
    // family. An input's gate set is 0x1 | 0x2 | 0x100 = 0x103, so presets of stereo inputs and
    // effect returns are offered as well.
    const SetRow kThisFamilySets[] = {
        { ZephraChInfo::kInput, { kCh, kCh, kCh | kStIn | kFxRtn, kCh | kStIn | kFxRtn, 0, 0 } },
        { ZephraChInfo::kStereoInput, { kStIn | kFxRtn, kStIn | kFxRtn, kCh | kStIn | kFxRtn, kCh | kStIn | kFxRtn, 0, 0 } },
        { ZephraChInfo::kFxReturn, { kStIn | kFxRtn, kStIn | kFxRtn, kCh | kStIn | kFxRtn, kCh | kStIn | kFxRtn, 0, 0 } },
        { ZephraChInfo::kMix, { kMix, kMix | kSt | kMtx, 0, kMix | kSt | kMtx, kMix | kSt, 0 } },
        { ZephraChInfo::kStereo, { kSt, kMix | kSt | kMtx, 0, kMix | kSt | kMtx, kMix | kSt, 0 } },
        { ZephraChInfo::kMatrix, { kMtx, kMix | kSt | kMtx, 0, kMix | kSt | kMtx, 0, 0 } },
        { ZephraChInfo::kFxBus, { kFxBus, 0, 0, 0, 0, kFxBus } },
    };
    // Equaliser presets shared among the outputs: 0x10 | 0x20 | 0x40 | 0x800 = 0x870. Mono is left
    // out and its row lists only its own equaliser presets.
    constexpr uint32_t kOutputEq = kMix | kMixSt | kSt | kMtx;
    // The compressor counterpart is 0x10 | 0x20 | 0x40 | 0x80 = 0xF0: mono joins and the matrix
    // drops out, which matches the 0 in the matrix row.
    constexpr uint32_t kOutputComp = kMix | kMixSt | kSt | kMono;
    // The kinds with an effect set here are the effect return and the stereo mix, the same two
    // that hasFxLibrary accepts for this family. Keep both in step, or the effect page opens with
    // no presets to list.
    const SetRow kOtherFamilySets[] = {
        { ZephraChInfo::kInput, { kCh, kCh, kCh, kCh, 0, 0 } },
        { ZephraChInfo::kInput2, { kCh | kSecondRange, kCh | kSecondRange, 0, 0, 0, 0 } },
        { ZephraChInfo::kStereoInput, { kStIn, kStIn | kFxRtn, 0, 0, 0, 0 } },
        { ZephraChInfo::kFxReturn, { kFxRtn, kStIn | kFxRtn, 0, 0, 0, kMixSt | kFxRtn } },
        { ZephraChInfo::kMix, { kMix, kOutputEq, 0, kOutputComp, kMix | kSt, 0 } },
        { ZephraChInfo::kStereoMix, { kMixSt, kOutputEq, 0, kOutputComp, 0, kMixSt | kFxRtn } },
        { ZephraChInfo::kMono, { kMono, kMono, 0, kOutputComp, 0, 0 } },
        { ZephraChInfo::kStereo, { kSt, kOutputEq, 0, kOutputComp, kMix | kSt, 0 } },
        { ZephraChInfo::kMatrix, { kMtx, kOutputEq, 0, 0, 0, 0 } },
    };

    // Library types are not contiguous with the columns: type 6 is column 4, for example. Types 4
    // and 5 (Leveler and Ducker) have no column, so the -1 makes itemChTypes report no set for
    // them.
    int32_t columnOf(int32_t libType)
    {
        switch (libType) {
        case 0:
            return kAll;
        case 1:
            return kEq;
        case 2:
            return kGate;
        case 3:
            return kComp;
        case 6:
            return kGeq;
        case 7:
            return kFx;
        default:
            return -1;
        }
    }

    struct ViewType {
        const char* view;
        LibraryType type;
    };
    constexpr int32_t kLibTypeFx = 7;
    // Entries are matched as substrings of the current view and the first hit wins. No name here
    // is contained in a different one ("View_SelChEQ" is not part of "View_SelChGEQ"), and a new
    // entry should keep it so or be placed with care.
    const ViewType kViewTypes[] = {
        { "View_SelChEQ", { 1, "EQ", "EQ" } },
        { "View_SelChGate", { 2, "Gate", "DYN 1" } },
        { "View_SelChComp", { 3, "COMP", "DYN 2" } },
        { "View_SelChLeveler", { 4, "Leveler", "Leveler" } },
        { "View_SelChDucker", { 5, "Ducker", "Ducker" } },
        { "View_SelChGEQ", { 6, "GEQ", "GEQ" } },
        { "View_SelChFx", { kLibTypeFx, "FX", "FX" } },
        { "View_ServiceFx", { kLibTypeFx, "FX", "FX" } },
    };
    const LibraryType kWholeChannel { 0, "CH", nullptr };

    // The channel's effect library on the effect page: a stereo mix anywhere, an effect bus here
    // and an effect return on the other family.
    bool hasFxLibrary(const ZephraChInfo& channel, int32_t mixerType)
    {
        const int32_t kind = channel.getKind();
        if (kind == ZephraChInfo::kStereoMix)
            return true;
        return isThisConsoleMixerType(mixerType) ? kind == ZephraChInfo::kFxBus : kind == ZephraChInfo::kFxReturn;
    }

    using Box = RecallFilterBox;
    constexpr const char* kHA = "/Setup/Library:0/PZ:0/Filter:0/HA:0";
    constexpr const char* kInputSelect = "/Setup/Library:0/PZ:0/Filter:0/InputSelect:0";
    constexpr const char* kName = "/Setup/Library:0/PZ:0/Filter:0/Name:0";
    constexpr const char* kSendTo = "/Setup/Library:0/PZ:0/Filter:0/SendTo:0";
    constexpr const char* kGEQ = "/Setup/Library:0/PZ:0/Filter:0/GEQ:0";
    constexpr const char* kFX = "/Setup/Library:0/PZ:0/Filter:0/FX:0";
    constexpr const char* kInsFX = "/Setup/Library:0/PZ:0/Filter:0/InsFX:0";
    constexpr Box kHidden { nullptr, nullptr, 0 };
    constexpr Box kNameBox { "Name", kName, 0x01 };
    // Indexed by the result of recallFilterKind, so the row order must follow its numbers 0 to 6.
    // Bit 0x08 stands for GEQ in one row and FX in another, which works because no row holds both.
    // The "Send To" boxes of rows 1 and 2 are shown but carry no mask bit.
    const Box kThisFamilyBoxes[][kRecallFilterBoxes] = {
        { { "HA", kHA, 0x02 }, { "Input\nPatch", kInputSelect, 0x04 }, kNameBox, { "Send\nTo", kSendTo, 0x10 } },
        { { "HA", kHA, 0x02 }, { "Input\nPatch", kInputSelect, 0x04 }, kNameBox, { "Send\nTo", kSendTo, 0 } },
        { { "HA", kHA, 0x02 }, { "Input\nPatch", kInputSelect, 0x04 }, kNameBox, { "Send\nTo", kSendTo, 0 } },
        { kHidden, kHidden, kHidden, kHidden },
        { { "GEQ", kGEQ, 0x08 }, kNameBox, kHidden, kHidden },
        { kNameBox, kHidden, kHidden, kHidden },
        { { "FX", kFX, 0x08 }, kNameBox, kHidden, kHidden },
    };
    // Same row order as the table above. Row 3, the stereo mix, binds its box to the insert effect
    // parameter, while row 6 hides everything.
    const Box kOtherFamilyBoxes[][kRecallFilterBoxes] = {
        { { "HA", kHA, 0x02 }, { "Input\nSelect", kInputSelect, 0x04 }, kNameBox, kHidden },
        { { "HA", kHA, 0x02 }, { "Input\nSelect", kInputSelect, 0x04 }, kNameBox, kHidden },
        { { "FX", kFX, 0x08 }, kNameBox, kHidden, kHidden },
        { { "FX", kInsFX, 0x08 }, kNameBox, kHidden, kHidden },
        { { "GEQ", kGEQ, 0x08 }, kNameBox, kHidden, kHidden },
        { kNameBox, kHidden, kHidden, kHidden },
        { kHidden, kHidden, kHidden, kHidden },
    };

    // The lists number "CH" presets of both input ranges from 0; the other family splits there.
    constexpr uint32_t kFirstInputRange = 32;

    QString numbered(const std::string& name, int32_t number)
    {
        return QString::fromStdString(name) + QString::number(number);
    }

    // The arg calls apply to the literal alone, before the name is put in front, so a percent sign
    // in the name is never taken as a placeholder.
    QString pair(const std::string& name, int32_t first)
    {
        return QString::fromStdString(name) + QStringLiteral("%1/%2").arg(first).arg(first + 1);
    }

    // Mono-numbered channels that may pair: "CH5", or "CH5/6" while linked.
    QString pairable(const ZephraChInfo& channel, MMSFUNC::IStereoLinkControl& links, int32_t offset)
    {
        const std::string name = channel.getName(ZephraChInfo::kNameShort);
        const int32_t number = channel.getNumber();
        ZephraChInfo partner;
        // A failed partner lookup is treated like an unlinked channel, so the text falls back to a
        // single number.
        if (!links.isLinked(channel) || links.getPartner(channel, partner) != 0)
            return numbered(name, number + offset + 1);
        // Taking the lower number gives both halves of a link the same text: numbers 4 and 5 with
        // offset 0 both give "5/6" after the name.
        return pair(name, std::min(number, partner.getNumber()) + offset + 1);
    }

    // A negative integer wraps to a large value, -1 to 4294967295, and so fails any ordinary upper
    // bound in selectedChannel.
    uint32_t unsignedOf(const KVariant& value)
    {
        return static_cast<uint32_t>(value.getInteger());
    }
} // namespace

LibraryType libraryTypeOf(const QString& currentView, const ZephraChInfo& channel, int32_t mixerType)
{
    for (const ViewType& entry : kViewTypes) {
        if (!currentView.contains(QLatin1String(entry.view)))
            continue;
        // Both effect views share library type 7, so the view name has to be compared too: the
        // service view keeps the effect library whatever the channel is. A channel without one
        // gets the whole-channel library, and no later entry is tried.
        if (entry.type.libType == kLibTypeFx && QLatin1String(entry.view) == QLatin1String("View_SelChFx")
            && !hasFxLibrary(channel, mixerType))
            return kWholeChannel;
        return entry.type;
    }
    return kWholeChannel;
}

bool isLibraryTypeAvailable(int32_t libType, const ZephraChInfo& channel)
{
    const int32_t channelClass = getLibraryChannelClass(channel.getKind());
    // Channel class 6 is refused before the library type is looked at, so not even whole-channel
    // presets can be recalled there.
    if (channelClass == 6)
        return false;
    if (libType == 0)
        return true;
    int32_t module = 0;
    switch (libType) {
    case 1:
        module = 0x08;
        break;
    case 2:
        module = 0x40;
        break;
    case 3:
        module = 0x80;
        break;
    case 4:
        module = 0x2000;
        break;
    case 5:
        module = 0x4000;
        break;
    case 6:
        module = 0x10;
        break;
    case kLibTypeFx:
        // The effect module has a different bit per channel class, 0x100 for class 3 and 0x800 for
        // class 1. Other classes get 0, which the final test turns into false.
        module = channelClass == 3 ? 0x100 : channelClass == 1 ? 0x800 : 0;
        break;
    default:
        return false;
    }
    return module != 0 && channel.isValid() && (channel.getModuleMask() & module) != 0;
}

bool itemChTypes(int32_t mixerType, int32_t kind, int32_t libType, uint8_t (&chTypes)[LibraryItemCache::kChTypeCount],
    bool& secondRange)
{
    // Both outputs are cleared before the first return, so a false result leaves no flags from an
    // earlier call.
    std::fill(std::begin(chTypes), std::end(chTypes), uint8_t { 0 });
    secondRange = false;
    const int32_t column = columnOf(libType);
    if (column < 0)
        return false;
    const bool thisFamily = isThisConsoleMixerType(mixerType);
    const SetRow* rows = thisFamily ? kThisFamilySets : kOtherFamilySets;
    // The two tables differ in length, and the pointer above no longer knows its size, so the
    // count must be chosen by the same condition.
    const size_t count = thisFamily ? std::size(kThisFamilySets) : std::size(kOtherFamilySets);
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].kind != kind)
            continue;
        const uint32_t set = rows[i].sets[column];
        if (set == 0)
            return false;
        // The loop ends at code 13 and thus never meets bit 31, which is reported separately. For
        // kInput2 and the equaliser on the other family the set is 0x80000001: chTypes[0] becomes
        // 1 and secondRange true.
        for (int32_t type = 0; type < LibraryItemCache::kChTypeCount; ++type)
            chTypes[type] = (set & bit(type)) != 0 ? 1 : 0;
        secondRange = (set & kSecondRange) != 0;
        return true;
    }
    return false;
}

// The result doubles as the row index of the box tables. Kinds not named here, the DCA among them,
// get 8.
int32_t recallFilterKind(int32_t kind)
{
    switch (kind) {
    case ZephraChInfo::kInput:
    case ZephraChInfo::kInput2:
        return 0;
    case ZephraChInfo::kStereoInput:
        return 1;
    case ZephraChInfo::kFxReturn:
        return 2;
    case ZephraChInfo::kStereoMix:
        return 3;
    case ZephraChInfo::kMix:
    case ZephraChInfo::kStereo:
        return 4;
    case ZephraChInfo::kMono:
    case ZephraChInfo::kMatrix:
        return 5;
    case ZephraChInfo::kFxBus:
        return 6;
    default:
        return kNoRecallFilter;
    }
}

const RecallFilterBox* recallFilterBoxes(int32_t mixerType, int32_t filterKind)
{
    // The tables have seven rows, so 6 is the last valid index; 7 and 8 both give null. Adding a
    // row means changing this bound.
    if (filterKind < 0 || filterKind >= kNoRecallFilter - 1)
        return nullptr;
    return isThisConsoleMixerType(mixerType) ? kThisFamilyBoxes[filterKind] : kOtherFamilyBoxes[filterKind];
}

ChannelCode channelCodeOf(const ZephraChInfo& channel)
{
    const int32_t number = channel.getNumber();
    switch (channel.getKind()) {
    case ZephraChInfo::kInput:
        return { C::kChTypeCh, number };
    case ZephraChInfo::kInput2:
        // The second input range continues after the first: with 32 input channels, number 4 is
        // stored as channel 36.
        return { C::kChTypeCh, number + ZephraChInfo::getInputChCount() };
    case ZephraChInfo::kStereoInput:
        return { C::kChTypeStIn, number };
    case ZephraChInfo::kFxReturn:
        return { C::kChTypeFxReturn, number };
    case ZephraChInfo::kDCA:
        return { C::kChTypeDca, number };
    case ZephraChInfo::kMix:
        return { C::kChTypeMix, number };
    case ZephraChInfo::kStereoMix:
        return { C::kChTypeMixStereo, number };
    case ZephraChInfo::kMono:
        return { C::kChTypeMono, number };
    case ZephraChInfo::kStereo:
        return { C::kChTypeStereo, number };
    case ZephraChInfo::kMatrix:
        return { C::kChTypeMatrix, number };
    case ZephraChInfo::kFxBus:
        return { C::kChTypeFxBus, number };
    default:
        return { C::kChTypeUnknown, number };
    }
}

bool conflicts(int32_t mixerType, const ChannelCode& channel, int32_t rowChType, uint32_t rowChannel)
{
    if (isThisConsoleMixerType(mixerType)) {
        // Stereo inputs and effect returns take each other's presets.
        const bool stereoPair = (rowChType == C::kChTypeStIn && channel.chType == C::kChTypeFxReturn)
            || (rowChType == C::kChTypeFxReturn && channel.chType == C::kChTypeStIn);
        // Channel numbers play no part on this family; only the types have to agree.
        return rowChType != channel.chType && !stereoPair;
    }
    if (rowChType != channel.chType)
        return true;
    // A conflict arises when the two channels lie on different sides of 32: channel 5 clashes with
    // a preset of channel 40 but not with one of channel 31. The types are equal by now, so
    // testing one of them is enough.
    return rowChType == C::kChTypeCh
        && ((static_cast<uint32_t>(channel.channel) < kFirstInputRange) != (rowChannel < kFirstInputRange));
}

QString targetChannelText(const ZephraChInfo& channel, MMSFUNC::IStereoLinkControl& links, int32_t mixerType)
{
    const std::string name = channel.getName(ZephraChInfo::kNameShort);
    const int32_t number = channel.getNumber();
    switch (channel.getKind()) {
    case ZephraChInfo::kInput:
    case ZephraChInfo::kMix:
    case ZephraChInfo::kMatrix:
        return pairable(channel, links, 0);
    case ZephraChInfo::kInput2:
        return pairable(channel, links, ZephraChInfo::getInputChCount());
    case ZephraChInfo::kStereoInput:
        if (isThisConsoleMixerType(mixerType))
            return QString::fromStdString(name) + QStringLiteral(" L/R");
        // Left and right have consecutive numbers but share one name, so halving joins them: 0 and
        // 1 give 1, 2 and 3 give 2.
        return numbered(name, number / 2 + 1) + QStringLiteral(" L/R");
    case ZephraChInfo::kFxReturn:
        return numbered(name, number / 2 + 1) + QStringLiteral(" L/R");
    case ZephraChInfo::kStereoMix:
        // Clearing the lowest bit moves to the left side of the pair, and stereo mixes are counted
        // on after the mono ones. With 16 mix channels, number 3 gives 2 + 16 + 1 = 19, shown as
        // "19/20".
        return pair(name, (number & ~1) + ZephraChInfo::getMixChCount() + 1);
    case ZephraChInfo::kMono:
        return QString::fromStdString(name);
    case ZephraChInfo::kStereo:
        return QString::fromStdString(name) + QStringLiteral(" L/R");
    case ZephraChInfo::kFxBus:
        return numbered(name, number + 1);
    default:
        return QString();
    }
}

ZephraChInfo selectedChannel(ModelFramework::IModelData* selected, const QVariantMap& properties)
{
    uint32_t value = 0;
    bool bounded = false;
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    if (selected != nullptr) {
        int32_t error = 0;
        value = unsignedOf(selected->getValue(0, nullptr, &error));
        const KVariant low = selected->getMinimum(&error);
        const KVariant high = selected->getMaximum(&error);
        // A parameter without a range takes any channel id.
        bounded = low.isValid() && high.isValid();
        minimum = bounded ? unsignedOf(low) : 0;
        maximum = bounded ? unsignedOf(high) : 0;
    }
    const QVariant handedOver = properties.value(QStringLiteral("_SelectedChannel"));
    bool ok = false;
    const uint32_t requested = handedOver.toUInt(&ok);
    // The upper bound is exclusive: with a range of 0 to 72, 71 is taken and 72 ignored. A missing
    // or non-numeric property leaves ok false and keeps the parameter's value.
    if (ok && (!bounded || (requested >= minimum && requested < maximum)))
        value = requested;
    return ZephraChInfo(value);
}

} // namespace LibraryViewRules
} // namespace ZEPHRA
