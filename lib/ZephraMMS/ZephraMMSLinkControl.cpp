/*
 * Reads and changes stereo pairing and left/right link switches through sixteen addresses in the
 * "Mixing" field. initialize() has to come first, because until then the address list is empty and
 * reads and writes of a switch fail. A channel's kind selects the switch and modelIndex() the
 * element it is read from. The turn, link and unlink requests ask for the user's rights before
 * they write, and a refusal is reported to the user. Writes go through setLinkSwitch(), and the
 * storage code gets its own control from the factory that installParameterLinks() registers.
 */
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraMMS/ZephraLinkRights.h"
#include "ZephraMMS/ZephraMMSLinkConstants.h"
#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "klib/KVariant.h"

#include <cstdlib>

namespace ZEPHRA {

namespace {

    constexpr int32_t kMixingField = 0;
    constexpr const char* kMixingRoot = "Mixing";
    // One past the last switch number, so the range checks in getLinkSwitch() and setLinkSwitch()
    // refuse it as well.
    constexpr uint32_t kNoSwitch = ZephraMMSLinkControl::kSwitchCount;
    constexpr int32_t kMaxAdjustedBands = 15;

    // Positions in kSwitchPaths, so the two must change together. The numbers of the delay and
    // graphic-EQ link switches are kept in the table of switchIndex() instead.
    enum Switch : uint32_t {
        kInputRelation = 0,
        kMixRelation = 4,
        kMixPanLink = 5,
        kStMixPanLink = 9,
        kMatrixRelation = 13,
        kMatrixPanLink = 14,
        kMixGEQGain = 8,
        kStereoGEQGain = 12,
    };

    constexpr const char* kSwitchPaths[ZephraMMSLinkControl::kSwitchCount] = {
        "InputChannel/Signal/Relation",
        "InputChannel/Delay/LRLink",
        "StInChannel/Delay/LRLink",
        "FxRtnChannel/Delay/LRLink",
        "Mix/Signal/Relation",
        "Mix/Signal/PanLink",
        "Mix/Delay/LRLink",
        "Mix/GEQ/LRLink",
        "Mix/GEQ/Band/Gain",
        "StMix/Signal/PanLink",
        "Stereo/Delay/LRLink",
        "Stereo/GEQ/LRLink",
        "Stereo/GEQ/Band/Gain",
        "Matrix/Signal/Relation",
        "Matrix/Signal/PanLink",
        "Matrix/Delay/LRLink",
    };

    bool isInputKind(int32_t kind)
    {
        return kind == ZephraChInfo::kInput || kind == ZephraChInfo::kInput2;
    }

    // Fixed pairs start at an even number: 4 gives 5, and 5 gives 4.
    int32_t neighbour(int32_t number)
    {
        return (number & 1) != 0 ? number - 1 : number + 1;
    }

    std::unique_ptr<MMSFUNC::IStereoLinkControl> makeLinkControl(MMSFUNC::FieldCollection& collection)
    {
        auto control = std::make_unique<ZephraMMSLinkControl>();
        static_cast<void>(control->initialize(&collection));
        return control;
    }

} // namespace

ZephraMMSLinkControl::ZephraMMSLinkControl()
{
    m_switches.reserve(kSwitchCount);
}

ZephraMMSLinkControl::~ZephraMMSLinkControl() = default;

int32_t ZephraMMSLinkControl::initialize(MMSFUNC::FieldCollection* collection)
{
    // Without this a second call would append its addresses behind the old ones, and the switch
    // numbers would still reach the previous collection.
    m_switches.clear();
    for (const char* path : kSwitchPaths)
        m_switches.emplace_back(collection, kMixingField, kMixingRoot, path);
    m_collection = collection;
    return kLinkOk;
}

int32_t ZephraMMSLinkControl::getLinkSwitch(KVariant& value, int32_t index, uint32_t switchNumber)
{
    // Emptied before the range check, so a failed read cannot leave the caller's old content
    // looking like an answer.
    value.clear();
    if (switchNumber >= m_switches.size())
        return kLinkFailed;
    // The index is set on a local copy, not on the stored address that later calls start from.
    MMSFUNC::MMSAddress address = m_switches[switchNumber];
    if (address.setIndex(0, index) != 0 || address.getValue(value) != 0) {
        value.clear();
        return kLinkFailed;
    }
    return kLinkOk;
}

int32_t ZephraMMSLinkControl::setLinkSwitch(const KVariant& value, int32_t index, uint32_t switchNumber)
{
    if (switchNumber >= m_switches.size())
        return kLinkFailed;
    MMSFUNC::MMSAddress address = m_switches[switchNumber];
    if (address.setIndex(0, index) != 0)
        return kLinkFailed;
    // The write's own answer is passed on. switchOn(), switchOff() and unlinkStereo() treat
    // negative answers as failure and turn the others into 0.
    return address.setValue(value, 0);
}

// Finds the row of the kind and takes the column of the module: kMix gives 6 for the delay and 7
// for the graphic EQ, kMatrix gives 15 for the delay and kNoSwitch for the EQ. A kind or module
// that is not listed gives kNoSwitch.
uint32_t ZephraMMSLinkControl::switchIndex(int32_t kind, int32_t module)
{
    struct Row {
        int32_t kind;
        uint32_t delay;
        uint32_t geq;
    };
    static constexpr Row kRows[] = {
        { ZephraChInfo::kInput, 1, kNoSwitch },
        { ZephraChInfo::kStereoInput, 2, kNoSwitch },
        { ZephraChInfo::kFxReturn, 3, kNoSwitch },
        { ZephraChInfo::kMix, 6, 7 },
        { ZephraChInfo::kStereo, 10, 11 },
        { ZephraChInfo::kMatrix, 15, kNoSwitch },
    };
    for (const Row& row : kRows) {
        if (row.kind != kind)
            continue;
        if (module == kModuleDelay)
            return row.delay;
        return module == kModuleGEQ ? row.geq : kNoSwitch;
    }
    return kNoSwitch;
}

// The model counts both input ranges in one run, so kInput2 numbers are moved up: if
// getInputChCount() is 64, kInput2 number 3 has index 67. Other kinds use their number unchanged.
int32_t ZephraMMSLinkControl::modelIndex(const ZephraChInfo& channel)
{
    const int32_t number = channel.getNumber();
    return channel.getKind() == ZephraChInfo::kInput2 ? number + ZephraChInfo::getInputChCount() : number;
}

uint32_t ZephraMMSLinkControl::relationSwitch(int32_t kind)
{
    if (isInputKind(kind))
        return kInputRelation;
    if (kind == ZephraChInfo::kMix)
        return kMixRelation;
    return kind == ZephraChInfo::kMatrix ? kMatrixRelation : kNoSwitch;
}

// Unlike relationSwitch() this also covers kStereoMix, whose pairing is fixed but whose pan link
// can still be switched.
uint32_t ZephraMMSLinkControl::panLinkSwitch(int32_t kind)
{
    if (kind == ZephraChInfo::kMix)
        return kMixPanLink;
    if (kind == ZephraChInfo::kStereoMix)
        return kStMixPanLink;
    return kind == ZephraChInfo::kMatrix ? kMatrixPanLink : kNoSwitch;
}

// A failed read counts as unequal, so a switch that cannot be reached looks off or unpaired to the
// caller.
bool ZephraMMSLinkControl::switchReads(int32_t index, uint32_t switchNumber, uint32_t constant)
{
    KVariant value;
    return getLinkSwitch(value, index, switchNumber) == kLinkOk && value == getLinkConstant(constant);
}

// Five kinds are stereo by nature and answer true without a read. Inputs, mixes and matrices are
// linked when their relation reads 128 or 1, and the remaining kinds are not linked.
bool ZephraMMSLinkControl::isLinked(const ZephraChInfo& channel)
{
    switch (channel.getKind()) {
    case ZephraChInfo::kStereoInput:
    case ZephraChInfo::kFxReturn:
    case ZephraChInfo::kStereoMix:
    case ZephraChInfo::kMonitor:
    case ZephraChInfo::kStereo:
        return true;
    default:
        break;
    }
    const uint32_t relation = relationSwitch(channel.getKind());
    if (relation == kNoSwitch)
        return false;
    const int32_t index = modelIndex(channel);
    return switchReads(index, relation, kLinkRelationNext) || switchReads(index, relation, kLinkRelationPrevious);
}

// Kinds with fixed pairs answer from the number alone, even when a mix or matrix is not linked, so
// a partner is no proof of a link. Inputs may pair with either side, so their relation decides:
// input 6 gives 7 for relation 128, 5 for relation 1 and -1 for 0.
int32_t ZephraMMSLinkControl::getPartnerIndex(const ZephraChInfo& channel)
{
    const int32_t kind = channel.getKind();
    const int32_t number = channel.getNumber();
    switch (kind) {
    case ZephraChInfo::kStereoInput:
    case ZephraChInfo::kFxReturn:
    case ZephraChInfo::kMix:
    case ZephraChInfo::kStereoMix:
    case ZephraChInfo::kStereo:
    case ZephraChInfo::kMatrix:
        return neighbour(number);
    default:
        break;
    }
    // kMonitor ends here too: isLinked() answers true for it, yet it has no partner number.
    if (!isInputKind(kind))
        return -1;
    const int32_t index = modelIndex(channel);
    if (switchReads(index, kInputRelation, kLinkRelationNext))
        return number + 1;
    return switchReads(index, kInputRelation, kLinkRelationPrevious) ? number - 1 : -1;
}

int32_t ZephraMMSLinkControl::getPartner(const ZephraChInfo& channel, ZephraChInfo& partner)
{
    // The partner is emptied before the channel is read, so the two arguments must be different
    // objects.
    partner.clear();
    const int32_t number = getPartnerIndex(channel);
    if (number == -1)
        return kLinkFailed;
    int32_t result = partner.setKind(channel.getKind());
    if (result >= 0)
        result = partner.setNumber(number);
    if (result < 0)
        return result;
    // A failure in this step or an earlier one leaves the partner partly filled, so use it only
    // when the result is 0.
    result = partner.setAttributes(channel.getAttributes());
    return result < 0 ? result : kLinkOk;
}

bool ZephraMMSLinkControl::isLinkSwitchOn(const ZephraChInfo& channel, int32_t module)
{
    const uint32_t switchNumber = switchIndex(channel.getKind(), module);
    // The stored switch may still read 1 on a channel whose pair was broken, so pairing is tested
    // first and such a channel answers false.
    if (switchNumber == kNoSwitch || !isLinked(channel))
        return false;
    return switchReads(modelIndex(channel), switchNumber, kLinkSwitchOn);
}

bool ZephraMMSLinkControl::isPanLinkOn(const ZephraChInfo& channel)
{
    const uint32_t switchNumber = panLinkSwitch(channel.getKind());
    if (switchNumber == kNoSwitch || !isLinked(channel))
        return false;
    return switchReads(modelIndex(channel), switchNumber, kLinkSwitchOn);
}

// Pairing inputs needs the stereo-link right, pairing mixes and matrices the bus-setup right.
// Other kinds are denied whatever the user's rights are.
bool ZephraMMSLinkControl::checkUserLevel(const ZephraChInfo& channel)
{
    const int32_t kind = channel.getKind();
    if (isInputKind(kind))
        return linkRights().isPermitted(IZephraLinkRights::kRightStereoLink);
    if (kind == ZephraChInfo::kMix || kind == ZephraChInfo::kMatrix)
        return linkRights().isPermitted(IZephraLinkRights::kRightBusSetup);
    return false;
}

bool ZephraMMSLinkControl::checkModuleRight(const ZephraChInfo& channel, int32_t module)
{
    const int32_t kind = channel.getKind();
    if (module == kModuleDelay
        && (kind == ZephraChInfo::kInput || kind == ZephraChInfo::kStereoInput || kind == ZephraChInfo::kFxReturn
            || kind == ZephraChInfo::kMix || kind == ZephraChInfo::kStereo || kind == ZephraChInfo::kMatrix))
        return linkRights().isChPermitted(channel, IZephraLinkRights::kClassProcessing);
    if (module == kModuleGEQ && (kind == ZephraChInfo::kMix || kind == ZephraChInfo::kStereo))
        return linkRights().isChPermitted(channel, IZephraLinkRights::kClassFxGeq);
    // Combinations without a link switch pass here; switchIndex() then gives kNoSwitch and the
    // request ends as a failure, not as a denial.
    return true;
}

int32_t ZephraMMSLinkControl::refuse()
{
    static_cast<void>(linkRights().notifyPermissionDenied());
    return kLinkRefused;
}

int32_t ZephraMMSLinkControl::switchOn(const ZephraChInfo& channel, uint32_t switchNumber)
{
    if (switchNumber == kNoSwitch || !isLinked(channel))
        return kLinkFailed;
    // Only this channel's side is written; the other side is left to the field's link nodes.
    const int32_t result = setLinkSwitch(getLinkConstant(kLinkSwitchOn), modelIndex(channel), switchNumber);
    return result < 0 ? result : kLinkOk;
}

int32_t ZephraMMSLinkControl::switchOff(const ZephraChInfo& channel, uint32_t switchNumber)
{
    if (switchNumber == kNoSwitch || !isLinked(channel))
        return kLinkFailed;
    const int32_t index = modelIndex(channel);
    // Switching off something that is not on fails without a write, so the link nodes see no
    // needless change. switchOn() has no such test and writes again.
    if (!switchReads(index, switchNumber, kLinkSwitchOn))
        return kLinkFailed;
    const int32_t result = setLinkSwitch(getLinkConstant(kLinkSwitchOff), index, switchNumber);
    return result < 0 ? result : kLinkOk;
}

int32_t ZephraMMSLinkControl::turnLinkSwitchOn(const ZephraChInfo& channel, int32_t module)
{
    // The right is asked before the pairing, so a user without it gets the denial even for an
    // unlinked channel.
    if (!checkModuleRight(channel, module))
        return refuse();
    return switchOn(channel, switchIndex(channel.getKind(), module));
}

int32_t ZephraMMSLinkControl::turnLinkSwitchOff(const ZephraChInfo& channel, int32_t module)
{
    if (!checkModuleRight(channel, module))
        return refuse();
    return switchOff(channel, switchIndex(channel.getKind(), module));
}

int32_t ZephraMMSLinkControl::turnPanLinkOn(const ZephraChInfo& channel)
{
    if (!linkRights().isPermitted(IZephraLinkRights::kRightBusSetup))
        return refuse();
    return switchOn(channel, panLinkSwitch(channel.getKind()));
}

int32_t ZephraMMSLinkControl::turnPanLinkOff(const ZephraChInfo& channel)
{
    if (!linkRights().isPermitted(IZephraLinkRights::kRightBusSetup))
        return refuse();
    return switchOff(channel, panLinkSwitch(channel.getKind()));
}

int32_t ZephraMMSLinkControl::unlinkStereo(const ZephraChInfo& channel)
{
    if (!checkUserLevel(channel))
        return refuse();
    if (!isLinked(channel))
        return kLinkFailed;
    const uint32_t relation = relationSwitch(channel.getKind());
    if (relation == kNoSwitch)
        return kLinkFailed;
    // The partner must be found before the first write: once its own relation reads 0, an input
    // channel answers -1.
    const int32_t partner = getPartnerIndex(channel);
    // Partner numbers lack the shift of the second input range, and this difference restores it.
    // If getInputChCount() is 64, kInput2 number 3 has index 67 and offset 64, so partner 4 is
    // written at 68.
    const int32_t offset = modelIndex(channel) - channel.getNumber();
    int32_t result = setLinkSwitch(getLinkConstant(kLinkRelationNone), modelIndex(channel), relation);
    if (result < 0)
        return result;
    // If this second write fails, the first one stands and the channel itself is already unpaired.
    result = setLinkSwitch(getLinkConstant(kLinkRelationNone), partner + offset, relation);
    return result < 0 ? result : kLinkOk;
}

// Both channels must be of the same kind, so an input of one range cannot pair with one of the
// other. The new relation is written on the first channel alone and points towards the second.
int32_t ZephraMMSLinkControl::linkStereo(const ZephraChInfo& first, const ZephraChInfo& second)
{
    if (!checkUserLevel(first))
        return refuse();
    const int32_t kind = first.getKind();
    if (kind != second.getKind())
        return kLinkFailed;
    const int32_t c = modelIndex(first);
    const int32_t d = modelIndex(second);
    const uint32_t relation = relationSwitch(kind);
    if (relation == kInputRelation) {
        // Inputs may pair with either adjacent channel, so 5 and 6 are accepted as well as 4 and
        // 5.
        if (std::abs(c - d) != 1)
            return kLinkFailed;
    } else if (relation == kNoSwitch || d != neighbour(c)) {
        // Buses keep their fixed pairs: 2 and 3 pass, 3 and 4 do not.
        return kLinkFailed;
    }
    // Break the old pairs first; the stereo-link node pairs the second channel when it sees
    // the first one's relation change.
    for (const ZephraChInfo* channel : { &first, &second }) {
        // If inputs 4 and 5 are paired and 5 is to join 6, this clears 4; input 6 has no partner
        // and is skipped. Mixes and matrices always have a partner number, so the two channels
        // clear each other. A failed clear does not stop the new link.
        const int32_t partner = getPartnerIndex(*channel);
        if (partner != -1)
            static_cast<void>(setLinkSwitch(
                getLinkConstant(kLinkRelationNone), partner + modelIndex(*channel) - channel->getNumber(), relation));
    }
    // Linking 4 to 5 writes 128 at 4, while linking 5 to 4 writes 1 at 5.
    const uint32_t written = c > d ? kLinkRelationPrevious : kLinkRelationNext;
    return setLinkSwitch(getLinkConstant(written), c, relation);
}

// Counts the bands whose gain is not flat and takes them from 15: 4 adjusted bands leave 11, and
// 20 leave 0.
int32_t ZephraMMSLinkControl::countAdjustedGEQBands(const ZephraChInfo& channel, int32_t& remaining)
{
    uint32_t gains = kNoSwitch;
    if (channel.getKind() == ZephraChInfo::kMix)
        gains = kMixGEQGain;
    else if (channel.getKind() == ZephraChInfo::kStereo)
        gains = kStereoGEQGain;
    // On this path the caller's count is left untouched, so the result has to be checked before it
    // is used.
    if (gains == kNoSwitch || gains >= m_switches.size())
        return kLinkFailed;
    MMSFUNC::MMSAddress address = m_switches[gains];
    constexpr uint32_t kBandLevel = 2;
    // Both ends count, so indexes 0 to 30 make 31 bands. An address too short to have a band level
    // gives none, and all 15 remain.
    const int32_t bands
        = address.depth() > kBandLevel ? address.getMaxIndex(kBandLevel) - address.getMinIndex(kBandLevel) + 1 : 0;
    int32_t adjusted = 0;
    for (int32_t band = 0; band < bands; ++band) {
        KVariant gain;
        if (address.setIndices(modelIndex(channel), 0, band, 0, 0) != 0 || address.getValue(gain) != 0)
            gain.clear();
        if (gain != getLinkConstant(kLinkGainFlat))
            ++adjusted;
    }
    remaining = adjusted < kMaxAdjustedBands ? kMaxAdjustedBands - adjusted : 0;
    return kLinkOk;
}

void installParameterLinks()
{
    MMSFUNC::setStereoLinkControlFactory(&makeLinkControl);
}

} // namespace ZEPHRA
