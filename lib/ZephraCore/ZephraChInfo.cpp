/*
 * Describes one mixer channel by kind, number and attributes, and turns it into a packed id, a
 * model address or a label and steps to its neighbours. Constructors, set and setId test their
 * input with checkValue and then call store, which replaces the attributes with the defaults of
 * the kind. Channel counts come from a table row chosen by the mixer type, which is cached for the
 * whole process once it is known. A channel can therefore be valid in form and still not exist on
 * the current mixer; isAvailable makes that second test.
 */
#include "ZephraCore/ZephraChInfo.h"

#include "ZephraCore/ZephraChKindInfo.h"
#include "ZephraCore/ZephraChTables.h"
#include "ZephraCore/ZephraLabelText.h"
#include "ZephraCore/ZephraMixerType.h"
#include "klib/Format.h"

#include <atomic>

namespace ZEPHRA {

namespace {

    constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001);
    constexpr int32_t kBadId = static_cast<int32_t>(0x80000002);
    // An id holds the kind in bits 26..29, the number in bits 20..25 and the attributes in bits
    // 0..19; this value is the first one past the four kind bits.
    constexpr uint32_t kFirstInvalidId = 0x40000000;
    constexpr int32_t kMaxPackedNumber = 0x3F;
    constexpr uint32_t kAttributeMask = 0xFFFFF;
    constexpr uint32_t kDebugTextSize = 50;
    constexpr int32_t kAutoMixerChannels = 8;

    // The channel cycle: monitor, then stereo, then mono.
    constexpr int32_t kKindCycle[] = { 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 12, 14, 15 };
    constexpr int32_t kKindCycleLength = sizeof kKindCycle / sizeof kKindCycle[0];

    // Kept once it is not 0: the mixer type is chosen once at start-up.
    std::atomic<int32_t> g_CachedMixerType { 0 };

    bool isThisConsole()
    {
        return isThisConsoleMixerType(ZephraChInfo::getMixerType());
    }

    // Chosen at first use and kept; before the mixer type is chosen this console's names apply.
    bool usesThisConsoleNames()
    {
        static const bool thisConsole = isThisConsole();
        return thisConsole;
    }

    // Decides kStereoFlag in updateStereoFlag, so a change here also changes the attribute bits
    // that toId packs.
    bool isStereoKind(int32_t kind)
    {
        return kind == 5 || kind == 6 || kind == 10 || kind == 11 || kind == 13;
    }

    // Kinds that stepKind passes over. They can still be set directly, so a step may start from
    // one of them.
    bool isSkippedKind(int32_t kind, bool thisConsole)
    {
        if (thisConsole)
            return kind == 4 || kind == 7 || kind == 8 || kind == 10 || kind == 11 || kind == 12;
        return kind == 8 || kind == 11;
    }

    // A kind outside the cycle gives -1, and stepKind then answers that kind unchanged.
    int32_t cyclePosition(int32_t kind)
    {
        for (int32_t i = 0; i < kKindCycleLength; ++i) {
            if (kKindCycle[i] == kind)
                return i;
        }
        return -1;
    }

    int32_t currentCount(int32_t column)
    {
        return chCount(ZephraChInfo::getMixerTypeRow(), column);
    }

    // Counts are in single sides; an odd side is dropped, so 5 gives 2 pairs.
    int32_t halved(int32_t count, bool pairs)
    {
        return pairs ? count / 2 : count;
    }

} // namespace

ZephraChInfo::ZephraChInfo(int32_t kind, int32_t number)
{
    // Done first, so that a refused kind or number leaves -1 in all three fields.
    makeInvalid();
    if (checkValue(kind, number, getDefaultAttributes(kind)))
        store(kind, number);
}

ZephraChInfo::ZephraChInfo(int32_t kind, int32_t number, int32_t attributes)
{
    makeInvalid();
    // The given attributes are only checked; store puts the defaults of the kind in their place.
    if (checkValue(kind, number, attributes))
        store(kind, number);
}

ZephraChInfo::ZephraChInfo(uint32_t id)
{
    setId(id);
}

ZephraChInfo::~ZephraChInfo() = default;

void ZephraChInfo::makeInvalid()
{
    m_Kind = -1;
    m_Number = -1;
    m_Attributes = -1;
}

// Makes no check of its own: callers must have verified the kind, and setKind passes -1 as the
// number on purpose.
void ZephraChInfo::store(int32_t kind, int32_t number)
{
    m_Kind = kind;
    m_Number = number;
    m_Attributes = getDefaultAttributes(kind);
    updateStereoFlag();
}

void ZephraChInfo::updateStereoFlag()
{
    // The value -1 marks a kind without attributes. Clearing the flag in it would give another
    // negative number, which checkValue refuses for such a kind.
    if (m_Attributes == -1)
        return;
    if (isStereoKind(m_Kind))
        m_Attributes |= kStereoFlag;
    else
        m_Attributes &= ~kStereoFlag;
}

int32_t ZephraChInfo::clear()
{
    m_Kind = kNone;
    m_Number = -1;
    m_Attributes = -1;
    return 0;
}

int32_t ZephraChInfo::set(int32_t kind, int32_t number, int32_t attributes)
{
    if (!checkValue(kind, number, attributes))
        return kBadArgument;
    store(kind, number);
    return 0;
}

int32_t ZephraChInfo::setKind(int32_t kind)
{
    if (!chKindRecord(kind))
        return kBadArgument;
    // A kind with numbers fails isValid after this until setNumber gives it a number of 0 or more.
    store(kind, -1);
    return 0;
}

int32_t ZephraChInfo::setNumber(int32_t number)
{
    const ZephraChKindRecord* record = chKindRecord(m_Kind);
    // A kind with numbers needs 0 or more, and a kind without them accepts only -1. The number is
    // not compared with the mixer's channel count here.
    if (!record || (record->hasNumber ? number < 0 : number != -1))
        return kBadArgument;
    store(m_Kind, number);
    return 0;
}

int32_t ZephraChInfo::setAttributes(int32_t attributes)
{
    const ZephraChKindRecord* record = chKindRecord(m_Kind);
    if (!record)
        return kBadArgument;
    if (!record->hasAttributes)
        return 1;
    // The stored number is checked too, so after setKind on a kind with numbers, setNumber must
    // come first. A refusal is not without effect: it sets the attributes to -1, which makes such
    // a channel invalid.
    if (!checkValue(m_Kind, m_Number, attributes)) {
        m_Attributes = -1;
        return kBadArgument;
    }
    store(m_Kind, m_Number);
    return 0;
}

int32_t ZephraChInfo::setId(uint32_t id)
{
    makeInvalid();
    if (id >= kFirstInvalidId)
        return kBadId;
    // The test above leaves kinds 0..15. As an example, 0x08500000 holds kind 2 and number bits of
    // 5.
    const int32_t kind = static_cast<int32_t>(id >> 26);
    const ZephraChKindRecord* record = chKindRecord(kind);
    // For a kind without numbers the bits are ignored and -1 is used, the only number checkValue
    // accepts for it. The attributes follow the same rule.
    const int32_t number = record->hasNumber ? static_cast<int32_t>((id >> 20) & kMaxPackedNumber) : -1;
    const int32_t attributes = record->hasAttributes ? static_cast<int32_t>(id & kAttributeMask) : -1;
    if (!checkValue(kind, number, attributes))
        return kBadId;
    // The packed attribute bits are not kept: the kind decides them.
    store(kind, number);
    return 0;
}

uint32_t ZephraChInfo::toId() const
{
    // A number beyond six bits would spill into the kind: such a channel has no id.
    if (!isValid() || m_Number > kMaxPackedNumber)
        return kInvalidId;
    const ZephraChKindRecord* record = chKindRecord(m_Kind);
    uint32_t id = static_cast<uint32_t>(m_Kind) << 26;
    if (record->hasNumber)
        id |= static_cast<uint32_t>(m_Number) << 20;
    // The mask keeps attribute bits from reaching the number field at bit 20.
    if (record->hasAttributes && m_Attributes >= 0)
        id |= static_cast<uint32_t>(m_Attributes) & kAttributeMask;
    return id;
}

// The one rule for a well-formed channel. A record whose own kind differs from the requested one
// is refused, and kAnyAttributes skips only the attribute test. No upper limit on the number is
// applied.
bool ZephraChInfo::checkValue(int32_t kind, int32_t number, int32_t attributes)
{
    const ZephraChKindRecord* record = chKindRecord(kind);
    if (!record || record->kind != kind)
        return false;
    if (record->hasNumber ? number < 0 : number != -1)
        return false;
    if (attributes == kAnyAttributes)
        return true;
    return record->hasAttributes ? attributes >= 0 : attributes == -1;
}

bool ZephraChInfo::isValid() const
{
    return checkValue(m_Kind, m_Number, m_Attributes);
}

bool ZephraChInfo::isAvailable() const
{
    // A kind without numbers holds -1, which lies below even a count of 0, so for it validity
    // alone decides.
    return isValid() && m_Number < getChCount();
}

bool ZephraChInfo::isInputSide() const
{
    // A range test: it depends on the order of the kind values, as isOutputSide does.
    return m_Kind >= kInput && m_Kind <= kDCA;
}

bool ZephraChInfo::isOutputSide() const
{
    return m_Kind >= kMix && m_Kind <= kFxBus;
}

bool ZephraChInfo::hasAutoMixer() const
{
    const int32_t type = getMixerType();
    return !isThisConsoleMixerType(type) && isValid() && m_Kind == kInput && m_Number < kAutoMixerChannels;
}

bool ZephraChInfo::operator==(const ZephraChInfo& other) const
{
    // XOR leaves the bits that differ, and the mask drops the stereo flag from them, so two
    // channels that differ only in that flag are equal.
    const uint32_t difference = static_cast<uint32_t>(m_Attributes ^ other.m_Attributes);
    return m_Kind == other.m_Kind && m_Number == other.m_Number
        && (difference & ~static_cast<uint32_t>(kStereoFlag)) == 0;
}

bool ZephraChInfo::operator<(const ZephraChInfo& other) const
{
    // Attributes take no part in the order, so a sorted set treats two channels that differ only
    // in them as the same key.
    if (m_Kind != other.m_Kind)
        return m_Kind < other.m_Kind;
    return m_Number < other.m_Number;
}

int32_t ZephraChInfo::increment()
{
    // With a count of 8, number 6 moves to 7, and 7 moves on to channel 0 of the next kind that
    // has channels. The answer is the new number, not a status.
    if (m_Number + 1 < getChCount()) {
        ++m_Number;
        return m_Number;
    }
    const int32_t start = m_Kind;
    int32_t kind = stepKind(start, 1);
    // Bounded by the cycle: a start kind that is skipped is never met again.
    for (int32_t steps = 0; steps < kKindCycleLength && kind != start && countOfKind(kind) == 0; ++steps)
        kind = stepKind(kind, 1);
    store(kind, 0);
    return m_Number;
}

int32_t ZephraChInfo::decrement()
{
    if (m_Number - 1 >= 0) {
        --m_Number;
        return m_Number;
    }
    const int32_t start = m_Kind;
    int32_t kind = stepKind(start, -1);
    // Going backwards enters a kind at its last channel: a count of 16 gives number 15. A kind
    // without channels gives -1, which keeps the loop below searching.
    int32_t number = countOfKind(kind) - 1;
    for (int32_t steps = 0; number < 0; ++steps) {
        // Reached only when the kind has no channels: back at the start, or after a full cycle
        // without meeting it, the search ends with number 0.
        if (kind == start || steps >= kKindCycleLength) {
            number = 0;
            break;
        }
        kind = stepKind(kind, -1);
        number = countOfKind(kind) - 1;
    }
    store(kind, number);
    return m_Number;
}

int32_t ZephraChInfo::stepKind(int32_t kind, int32_t step)
{
    const int32_t position = cyclePosition(kind);
    if (position < 0 || step == 0)
        return kind;
    // Read directly: the cycle follows the mixer type even before the cache holds it.
    const bool thisConsole = isThisConsoleMixerType(readCurrentMixerType());
    // Only the sign of the step counts; its size does not move further.
    const int32_t direction = step > 0 ? 1 : -1;
    for (int32_t i = 1; i < kKindCycleLength; ++i) {
        // Adding the length keeps the dividend positive when going backwards: from position 0, (0
        // - 1 + 13) % 13 = 12, the last entry. Forwards on this console, kind 9 passes over 10 and
        // 11 and reaches 13.
        const int32_t next = kKindCycle[(position + direction * i + kKindCycleLength) % kKindCycleLength];
        if (!isSkippedKind(next, thisConsole))
            return next;
    }
    return kind;
}

int32_t ZephraChInfo::countOfKind(int32_t kind)
{
    // Here and for kMix to kMatrix the column is the distance from kInput, so the kind values and
    // the table columns must keep the same order.
    if (kind >= kInput && kind <= kDCA)
        return currentCount(kind - kInput);
    // The column is shared with groups, which it counts on the other family, so the DAW count is 0
    // there.
    if (kind == kDAW)
        return isThisConsole() ? currentCount(kColumnDAWOrGroup) : 0;
    if (kind >= kMix && kind <= kMatrix)
        return currentCount(kind - kInput);
    if (kind == kFxBus)
        return currentCount(kColumnFxBus);
    return 0;
}

int32_t ZephraChInfo::getChCount() const
{
    return countOfKind(m_Kind);
}

int32_t ZephraChInfo::getModuleMask() const
{
    return chOtherFamilyModuleMask(m_Kind);
}

int32_t ZephraChInfo::modelIndex() const
{
    // The second input block continues the numbering of the first in the model: with 32 inputs,
    // its number 0 has index 32.
    return m_Kind == kInput2 ? m_Number + getInputChCount() : m_Number;
}

int32_t ZephraChInfo::getAddress(std::string& text, bool withRoot) const
{
    text.clear();
    const ZephraChKindInfo* info = getKindInfo(m_Kind);
    if (!isValid() || !info || !info->pathWord)
        return kBadArgument;
    if (withRoot && info->fieldRoot)
        text = info->fieldRoot;
    text += info->pathWord;
    text += ':';
    text += std::to_string(modelIndex());
    return 0;
}

int32_t ZephraChInfo::getAddressNode(std::string& text, int32_t& index) const
{
    text.clear();
    index = 0;
    const ZephraChKindInfo* info = getKindInfo(m_Kind);
    if (!isValid() || !info || !info->pathWord)
        return kBadArgument;
    text = info->pathWord;
    index = modelIndex();
    return 0;
}

int32_t ZephraChInfo::getDebugString(std::string& text) const
{
    const ZephraChKindRecord* record = chKindRecord(m_Kind);
    if (!record) {
        text = "(UnknownCategory)";
    } else {
        // A kind without numbers passes an empty text, so the format call has the same arguments
        // for either sort of kind.
        const std::string number = record->hasNumber ? formatChNumber(record->numberFormat, m_Number) : "";
        char buffer[kDebugTextSize];
        formatText(buffer, sizeof buffer, nullptr, record->debugFormat, number.c_str());
        text = buffer;
    }
    if (!isValid())
        text += " [Invalid]";
    return 0;
}

int32_t ZephraChInfo::getLabel(std::string& text, bool withSide) const
{
    const ZephraChKindInfo* info = getKindInfo(m_Kind);
    if (!info) {
        text = "??";
        return 0;
    }
    text = info->shortName;
    switch (m_Kind) {
    case kInput:
    case kDAW:
    case kMix:
    case kFxBus:
        text += paddedNumber(m_Number + 1, 2);
        break;
    case kInput2:
        // Continues after the first input block: with 32 inputs, number 0 is shown as 33.
        text += std::to_string(m_Number + getInputChCount() + 1);
        break;
    case kDCA:
    case kMatrix:
        text += std::to_string(m_Number + 1);
        break;
    case kStereoInput:
        // On this console the label has no pair number, only the side; elsewhere stereo inputs are
        // numbered in pairs like effect returns.
        if (isThisConsole()) {
            if (withSide)
                text += std::string(" ") + sideLetter(m_Number);
            break;
        }
        [[fallthrough]];
    case kFxReturn:
        // Two sides share one number: 2 and 3 both give 2, and only the side letter tells them
        // apart.
        text += std::to_string(m_Number / 2 + 1);
        if (withSide)
            text += sideLetter(m_Number);
        break;
    case kStereoMix: {
        // Stereo mixes are numbered after the mono ones. With 16 of those, number 3 is shown as 20
        // with its side, or as the pair 19/20 without it, since 3 - 1 + 16 + 1 = 19.
        const int32_t mixes = getMixChCount();
        if (withSide) {
            text += paddedNumber(m_Number + mixes + 1, 2);
        } else {
            const int32_t first = m_Number - m_Number % 2 + mixes + 1;
            text += paddedNumber(first, 2) + "/" + paddedNumber(first + 1, 2);
        }
        break;
    }
    case kMonitor:
    case kStereo:
        if (withSide)
            text += std::string(" ") + sideLetter(m_Number);
        break;
    default:
        break;
    }
    return 0;
}

std::string ZephraChInfo::getName(int32_t nameType) const
{
    if (!chKindRecord(m_Kind))
        return "??";
    std::string text;
    switch (nameType) {
    case kNameAddress:
    case kNameAddressWithoutRoot:
        getAddress(text, nameType == kNameAddress);
        return text;
    case kNameLong:
        return getKindName(m_Kind, false);
    case kNameShort:
        return getKindName(m_Kind, true);
    case kNameDebug:
        getDebugString(text);
        return text;
    case kNameLabel:
    case kNameLabelWithoutSide:
        getLabel(text, nameType == kNameLabel);
        return text;
    default:
        return "??";
    }
}

int32_t ZephraChInfo::getDefaultAttributes(int32_t kind)
{
    return chDefaultAttributes(kind);
}

const ZephraChKindInfo* ZephraChInfo::getKindInfo(int32_t kind)
{
    return chKindNaming(kind, usesThisConsoleNames());
}

const char* ZephraChInfo::getKindName(int32_t kind, bool shortName)
{
    const ZephraChKindInfo* info = getKindInfo(kind);
    if (!info)
        return "??";
    return shortName ? info->shortName : info->longName;
}

int32_t ZephraChInfo::getMixerType()
{
    const int32_t cached = g_CachedMixerType.load(std::memory_order_relaxed);
    if (cached != 0)
        return cached;
    const int32_t type = readCurrentMixerType();
    // Zero is not cached, so a call made before the type is chosen does not fix the answer and the
    // next call reads again. Relaxed order is enough because no other data is published through
    // this value.
    if (type != 0)
        g_CachedMixerType.store(type, std::memory_order_relaxed);
    return type;
}

int32_t ZephraChInfo::getMixerTypeRow()
{
    return chCountRow(getMixerType());
}

int32_t ZephraChInfo::getInputChCount()
{
    return currentCount(kColumnInput);
}

int32_t ZephraChInfo::getInput2ChCount()
{
    return currentCount(kColumnInput2);
}

int32_t ZephraChInfo::getTotalInputChCount()
{
    return getInputChCount() + getInput2ChCount();
}

int32_t ZephraChInfo::getDCAChCount()
{
    return currentCount(kColumnDCA);
}

int32_t ZephraChInfo::getMixChCount()
{
    return currentCount(kColumnMix);
}

int32_t ZephraChInfo::getMonoChCount()
{
    return currentCount(kColumnMono);
}

int32_t ZephraChInfo::getMatrixChCount()
{
    return currentCount(kColumnMatrix);
}

int32_t ZephraChInfo::getOmniOutCount()
{
    return currentCount(kColumnOmniOut);
}

// Answers the table column for the current mixer type, as the other count functions do.
int32_t ZephraChInfo::getSlotInputCount()
{
    return currentCount(kColumnSlotInput);
}

int32_t ZephraChInfo::getFxBusChCount()
{
    return currentCount(kColumnFxBus);
}

int32_t ZephraChInfo::getStInChCount(bool pairs)
{
    return halved(currentCount(kColumnStereoInput), pairs);
}

int32_t ZephraChInfo::getFxRtnChCount(bool pairs)
{
    return halved(currentCount(kColumnFxReturn), pairs);
}

int32_t ZephraChInfo::getDAWChCount(bool pairs)
{
    // This and getGroupChCount read the same column, and the console family decides which one
    // reports it; the other answers 0.
    return isThisConsole() ? halved(currentCount(kColumnDAWOrGroup), pairs) : 0;
}

int32_t ZephraChInfo::getGroupChCount(bool pairs)
{
    return isThisConsole() ? 0 : halved(currentCount(kColumnDAWOrGroup), pairs);
}

int32_t ZephraChInfo::getStMixChCount(bool pairs)
{
    // Halving applies only to the answer; the table itself and getChCount keep counting single
    // sides.
    return halved(currentCount(kColumnStereoMix), pairs);
}

int32_t ZephraChInfo::getMonitorChCount(bool pairs)
{
    return halved(currentCount(kColumnMonitor), pairs);
}

int32_t ZephraChInfo::getStereoChCount(bool pairs)
{
    return halved(currentCount(kColumnStereo), pairs);
}

} // namespace ZEPHRA
