/*
 * Answers questions about channel references on the current mixer: whether a kind and index exist,
 * which channel they stand for, which channels belong with it and which source feeds it. Switches
 * and small tables map the kinds to counts, names, patch paths and channel kinds, and the counts
 * are asked for anew on each call. The functions that depend on live settings read the Mixing
 * field through MMSAddress or ask the stereo-link control. They clear their output first, so after
 * a failure it is empty.
 */
#include "MMSFunc/config/ZephraAddressSupport.h"
#include "MMSFunc/mmsf_Result.h"

#include "MMSFunc/config/mmsf_ChannelRef.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraPortInfo.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <memory>

namespace MMSFUNC {

namespace {
    constexpr int32_t kMixingField = FieldCollectionForPZ::kMixingRow;

    struct KindNameRow {
        uint32_t kind;
        const char* name;
    };

    // Indexed directly by kind, so row n must hold kind n. The kind column lets channelKindName
    // catch a row in the wrong place. If a kind were added without a row, the last row would be
    // zero-filled, and its kind 0 would fail that check too.
    constexpr KindNameRow kKindNames[kRefKindCount] = {
        { 0, "" },
        { 1, "CH" },
        { 2, "STIN" },
        { 3, "FXRN" },
        { 4, "GRP" },
        { 5, "MX" },
        { 6, "MXst" },
        { 7, "ST" },
        { 8, "MONO" },
        { 9, "DCA" },
        { 10, "FX" },
        { 11, "InFX" },
        { 12, "OUTP" },
        { 13, "SLTI" },
        { 14, "MTX" },
        { 15, "FXBS" },
        { 16, "" },
        { 17, "" },
        { 18, "" },
        { 19, "" },
        { 20, "" },
        { 21, "DNTP" },
        { 22, "" },
    };

    // Kinds that stand for one channel kind each; the input kind spans both input ranges.
    struct ChannelKindRow {
        uint32_t refKind;
        int32_t channelKind;
    };

    // Read in both directions: channelRefKindOf searches by channel kind, channelOfRef by
    // reference kind. Both take the first match, so a value must not appear twice in either
    // column.
    constexpr ChannelKindRow kChannelKinds[] = {
        { kRefStereoInput, ZEPHRA::ZephraChInfo::kStereoInput },
        { kRefFxReturn, ZEPHRA::ZephraChInfo::kFxReturn },
        { kRefMix, ZEPHRA::ZephraChInfo::kMix },
        { kRefStereoMix, ZEPHRA::ZephraChInfo::kStereoMix },
        { kRefStereo, ZEPHRA::ZephraChInfo::kStereo },
        { kRefMono, ZEPHRA::ZephraChInfo::kMono },
        { kRefDCA, ZEPHRA::ZephraChInfo::kDCA },
        { kRefMatrix, ZEPHRA::ZephraChInfo::kMatrix },
        { kRefFxBus, ZEPHRA::ZephraChInfo::kFxBus },
    };

    uint32_t nonNegative(int32_t count)
    {
        // A plain cast would turn a count of -1 into 4294967295 and make nearly every index valid.
        return count > 0 ? static_cast<uint32_t>(count) : 0;
    }

    // How many indexes a kind has on the current mixer type.
    uint32_t indexCount(uint32_t kind)
    {
        using ZEPHRA::ZephraChInfo;
        switch (kind) {
        case kRefInput:
            return nonNegative(ZephraChInfo::getTotalInputChCount());
        case kRefStereoInput:
            return nonNegative(ZephraChInfo::getStInChCount(false));
        case kRefFxReturn:
            return nonNegative(ZephraChInfo::getFxRtnChCount(false));
        case kRefGroup:
            return nonNegative(ZephraChInfo::getGroupChCount(false));
        case kRefMix:
            return nonNegative(ZephraChInfo::getMixChCount());
        case kRefStereoMix:
            return nonNegative(ZephraChInfo::getStMixChCount(false));
        case kRefStereo:
            return nonNegative(ZephraChInfo::getStereoChCount(false));
        case kRefMono:
            return nonNegative(ZephraChInfo::getMonoChCount());
        case kRefDCA:
            return nonNegative(ZephraChInfo::getDCAChCount());
        case kRefFxRack:
            return nonNegative(ZephraChInfo::getFxRtnChCount(true));
        case kRefInsertFx:
            return nonNegative(ZephraChInfo::getStMixChCount(true));
        case kRefOmniOut:
            return nonNegative(ZephraChInfo::getOmniOutCount());
        case kRefSlotInput:
            return nonNegative(ZephraChInfo::getSlotInputCount());
        case kRefMatrix:
            return nonNegative(ZephraChInfo::getMatrixChCount());
        case kRefFxBus:
            return nonNegative(ZephraChInfo::getFxBusChCount());
        // These kinds have a single item, so index 0 is the only valid one.
        case kRefSingle16:
        case kRefSingle17:
        case kRefSingle18:
        case kRefDantePatch:
            return 1;
        // Two channels make one pair: 16 mixes give pair indexes 0 to 7. The division rounds down,
        // so an odd channel at the end has no pair.
        case kRefMixPair:
            return nonNegative(ZephraChInfo::getMixChCount()) / 2;
        case kRefMatrixPair:
            return nonNegative(ZephraChInfo::getMatrixChCount()) / 2;
        case kRefDanteInputPort:
            return nonNegative(ZEPHRA::ZephraPortInfo::getDanteInputCount());
        default:
            return 0;
        }
    }

    // The source kind a patch kind feeds; 0 for patch kinds that are no input source.
    uint32_t sourceKindOfPatch(int32_t patchKind)
    {
        switch (patchKind) {
        case ZEPHRA::PatchValue::kBuiltInInput:
            return kSourceInput;
        case ZEPHRA::PatchValue::kUSBInput:
            return kSourceUSB;
        case ZEPHRA::PatchValue::kPlayback:
            return kSourcePlayback;
        case ZEPHRA::PatchValue::kDanteInput:
            return kSourceDante;
        // InputSourceKind starts at 1, so 0 can't be mistaken for a source.
        default:
            return 0;
        }
    }

    // Appends (1, i) for every input channel i assigned to the group.
    void appendGroupMembers(FieldCollection* collection, std::vector<ChannelRef>& members, uint32_t group)
    {
        // One address serves the whole loop and only its indexes change: the input on level 0, the
        // group on level 1.
        MMSAddress assign(collection, kMixingField, nullptr, "InputChannel/SubGroup/Assign");
        const uint32_t inputs = indexCount(kRefInput);
        for (uint32_t input = 0; input < inputs; ++input) {
            // An index that can't be set ends the search and keeps the members found so far,
            // whereas a failed read further down skips just that input.
            if (assign.setIndex(0, static_cast<int32_t>(input)) != 0
                || assign.setIndex(1, static_cast<int32_t>(group)) != 0)
                return;
            int32_t result = 0;
            const KVariant value = assign.value(&result);
            if (result == 0 && value.getInteger() != 0)
                members.emplace_back(kRefInput, input);
        }
    }

} // namespace

bool isValidChannelRef(uint32_t kind, uint32_t index)
{
    // An unknown kind has a count of 0, so even index 0 fails here and the kind needs no test of
    // its own.
    return index < indexCount(kind);
}

const char* channelPatchSourcePath(uint32_t kind)
{
    switch (kind) {
    case kRefInput:
        return "InputChannel/Patch/Source";
    case kRefStereoInput:
        return "StInChannel/Patch/Source";
    case kRefFxReturn:
        return "FxRtnChannel/Patch/Source";
    default:
        return nullptr;
    }
}

const char* channelKindName(uint32_t kind)
{
    // The range test has to come first, because the second test already reads the table at that
    // position.
    if (kind >= kRefKindCount || kKindNames[kind].kind != kind) {
        K_DBGBRK();
        return nullptr;
    }
    return kKindNames[kind].name;
}

uint32_t channelRefKindOf(int32_t channelKind)
{
    using ZEPHRA::ZephraChInfo;
    // Both input ranges collapse into one kind, so the range can later be told only from the
    // index, as channelOfRef does. An index from the second range must have the first range's
    // length added before it goes into a reference.
    if (channelKind == ZephraChInfo::kInput || channelKind == ZephraChInfo::kInput2)
        return kRefInput;
    for (const ChannelKindRow& row : kChannelKinds) {
        if (row.channelKind == channelKind)
            return row.refKind;
    }
    return kRefNone;
}

ZEPHRA::ZephraChInfo channelOfRef(const ChannelRef& reference)
{
    using ZEPHRA::ZephraChInfo;
    if (!reference.isValid())
        return ZephraChInfo();
    const int32_t index = static_cast<int32_t>(reference.index());
    if (reference.kind() == kRefInput) {
        // Input references count through both ranges without a gap. With 48 channels in the first
        // range, index 47 becomes kInput 47 and index 48 becomes kInput2 0.
        const int32_t firstRange = ZephraChInfo::getInputChCount();
        return index < firstRange ? ZephraChInfo(ZephraChInfo::kInput, index)
                                  : ZephraChInfo(ZephraChInfo::kInput2, index - firstRange);
    }
    for (const ChannelKindRow& row : kChannelKinds) {
        if (row.refKind == reference.kind())
            return ZephraChInfo(row.channelKind, index);
    }
    return ZephraChInfo();
}

int32_t channelLinkPartner(FieldCollection* collection, ChannelRef& partner, const ChannelRef& reference)
{
    // Cleared before reference is read, so partner and reference must be two different objects.
    partner.clear();
    if (!reference.isValid())
        return kResultFailed;
    const ZEPHRA::ZephraChInfo channel = channelOfRef(reference);
    // A kind without a channel, or a call without a collection, simply has no partner. Success
    // therefore doesn't mean that one was found, and callers have to look at partner itself.
    if (!channel.isValid() || collection == nullptr)
        return 0;
    std::unique_ptr<IStereoLinkControl> links = makeStereoLinkControl(*collection);
    if (!links || !links->isLinked(channel))
        return 0;
    ZEPHRA::ZephraChInfo other;
    if (links->getPartner(channel, other) != 0 || !other.isValid())
        return 0;
    // Converted into a local first, so partner stays empty when the other channel has no valid
    // reference.
    ChannelRef found;
    if (found.assignChInfo(other) == 0 && found.isValid())
        partner = found;
    return 0;
}

int32_t channelMembers(FieldCollection* collection, std::vector<ChannelRef>& members, const ChannelRef& reference)
{
    // reference must not be an element of members, since this would destroy it before it is used.
    members.clear();
    if (!reference.isValid())
        return kResultFailed;
    // The order is fixed: the reference itself, then its partner, then the inputs of a group. A
    // caller can rely on the first element being the channel it asked for.
    members.push_back(reference);
    ChannelRef partner;
    if (channelLinkPartner(collection, partner, reference) == 0 && !partner.isEmpty())
        members.push_back(partner);
    // The index is that of the reference, so the inputs assigned to a linked partner group are not
    // added.
    if (reference.kind() == kRefGroup)
        appendGroupMembers(collection, members, reference.index());
    return members.empty() ? kResultFailed : 0;
}

int32_t channelInputSource(FieldCollection* collection, ChannelRef& source, const ChannelRef& reference)
{
    source.clear();
    if (!reference.isValid())
        return kResultFailed;
    const char* path = channelPatchSourcePath(reference.kind());
    if (path == nullptr)
        return kResultFailed;
    MMSAddress patch(collection, kMixingField, nullptr, path);
    if (patch.setIndex(0, static_cast<int32_t>(reference.index())) != 0)
        return kResultFailed;
    KVariant value;
    if (patch.getValue(value) != 0)
        return kResultFailed;
    // The stored integer holds the whole patch. PatchValue splits it into a kind, which selects
    // the source kind, and a number, which becomes the source index.
    const ZEPHRA::PatchValue patched(static_cast<uint32_t>(value.getInteger()));
    const uint32_t sourceKind = sourceKindOfPatch(patched.getKind());
    if (sourceKind != 0)
        source.setInputSource(sourceKind, static_cast<uint32_t>(patched.getNumber()));
    return 0;
}

void otherFamilyInputSource(ChannelRef& source, int32_t selectValue, const ChannelRef& reference)
{
    source.clear();
    // The range check on selectValue also guards the array accesses below.
    if (!reference.isValid() || selectValue < 0 || selectValue > 2)
        return;
    const uint32_t index = reference.index();
    if (reference.kind() == kRefInput) {
        // selectValue picks the source kind and the index carries over unchanged: input 5 with
        // value 1 becomes kSourceUSB 5.
        static constexpr uint32_t kInputSources[3] = { kSourceInput, kSourceUSB, kSourceOtherFamilyExtra };
        source.setInputSource(kInputSources[selectValue], index);
    } else if (reference.kind() == kRefStereoInput && selectValue < 2) {
        // Stereo inputs have two choices, so value 2 must be kept out by the condition above and
        // leaves source empty. Stereo input 5 with value 1 becomes kSourcePlayback 5.
        static constexpr uint32_t kStereoSources[2] = { kSourceStereoInput, kSourcePlayback };
        source.setInputSource(kStereoSources[selectValue], index);
    }
}

const char* undoPath(int32_t undoKind)
{
    switch (undoKind) {
    case kUndoStore:
        return "../storeUndo";
    case kUndoRemove:
        return "../removeUndo";
    case kUndoCopy:
        return "../copyUndo";
    default:
        return "";
    }
}

} // namespace MMSFUNC
