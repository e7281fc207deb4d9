/*
 * Joins a patch value with the table record of its source kind and forms addresses, names and
 * labels from the two. The constructors and setValue look the record up again after each change,
 * as does setId when it succeeds, because the kind and the current mixer type together select it.
 * The text functions then read the kept pointer and test the special marker before they use it.
 */
#include "ZephraCore/PatchInfo.h"

#include "ZephraCore/PatchSourceInfo.h"
#include "ZephraCore/ZephraLabelText.h"
#include "ZephraCore/ZephraMixerType.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
    constexpr int32_t kUnlistedPortKind = 20;
    // Effect outputs count 16 points per rack.
    constexpr uint32_t kEffectPointsPerRack = 16;
    // Indexed by the point within a rack, so its length must match kEffectPointsPerRack.
    constexpr char kEffectPointLetters[] = "LR**************";

} // namespace

PatchInfo::PatchInfo()
{
    updateSourceInfo();
}

PatchInfo::PatchInfo(uint32_t id)
    : m_Value(id)
{
    updateSourceInfo();
}

PatchInfo::PatchInfo(int32_t special, int32_t kind, int32_t unit, int32_t sub, int32_t number)
    : m_Value(special, kind, unit, sub, number)
{
    updateSourceInfo();
}

PatchInfo::~PatchInfo() = default;

int32_t PatchInfo::setId(uint32_t id)
{
    // A refused id has already changed m_Value: its parts are 0 and its marker is set. m_Source
    // still points to the previous record, which stays hidden because shortName, getAddress and
    // the long name test the marker first.
    if (m_Value.setId(id) != 0)
        return kFailed;
    updateSourceInfo();
    return 0;
}

int32_t PatchInfo::setValue(const PatchValue& value)
{
    m_Value = value;
    updateSourceInfo();
    return 0;
}

void PatchInfo::updateSourceInfo()
{
    m_Source = findPatchSource(m_Value.getKind(), isThisConsoleMixerType(readCurrentMixerType()));
}

const char* PatchInfo::shortName() const
{
    return m_Value.getSpecial() == 0 && m_Source ? m_Source->shortName : "??";
}

int32_t PatchInfo::getAddress(std::string& text, bool withRoot) const
{
    text.clear();
    if (m_Value.getSpecial() != 0 || !m_Source || !m_Source->leaf)
        return kFailed;
    if (withRoot && m_Source->fieldRoot)
        text = m_Source->fieldRoot;
    // The unit appears only for sources with a node; for the others it is left out of the address.
    if (m_Source->node)
        text += std::string(m_Source->node) + ":" + std::to_string(m_Value.getUnit()) + "/";
    text += std::string(m_Source->leaf) + ":" + std::to_string(m_Value.getNumber());
    return 0;
}

int32_t PatchInfo::getLabel(std::string& text) const
{
    text = shortName();
    const int32_t number = m_Value.getNumber();
    switch (m_Value.getKind()) {
    case PatchValue::kBuiltInInput:
    case PatchValue::kUSBInput:
    case PatchValue::kDanteInput:
    case kUnlistedPortKind:
    case PatchValue::kInputChannel:
    case PatchValue::kMix:
    case PatchValue::kMatrix:
        text += paddedNumber(number + 1, 2);
        break;
    case PatchValue::kStereoInput:
        if (isThisConsoleMixerType(readCurrentMixerType())) {
            text += std::string(" ") + sideLetter(number);
            break;
        }
        [[fallthrough]];
    case PatchValue::kFxReturn:
        // Numbers count single sides, two to a pair: number 3 gives 3 / 2 + 1 = 2, followed by the
        // side letter of 3.
        text += std::to_string(number / 2 + 1) + sideLetter(number);
        break;
    case PatchValue::kStereo:
    case PatchValue::kCue:
    case PatchValue::kMonitor:
    case PatchValue::kPlayback:
        text += std::string(" ") + sideLetter(number);
        break;
    // Number 17 gives rack 17 / 16 + 1 = 2 and point 17 % 16 = 1, so the label ends in "2R".
    case PatchValue::kEffectOutput:
        // Unsigned: a negative number from the part constructor must not index before the letters.
        text += std::to_string(number / static_cast<int32_t>(kEffectPointsPerRack) + 1)
            + kEffectPointLetters[static_cast<uint32_t>(number) % kEffectPointsPerRack];
        break;
    default:
        break;
    }
    return 0;
}

std::string PatchInfo::getName(int32_t nameType) const
{
    std::string text;
    switch (nameType) {
    case kNameAddress:
    case kNameAddressWithoutRoot:
        // The result can be ignored: on failure getAddress leaves the text empty, and that is the
        // name returned.
        getAddress(text, nameType == kNameAddress);
        return text;
    case kNameLong:
        return m_Value.getSpecial() == 0 && m_Source ? m_Source->longName : "??";
    case kNameShort:
        return shortName();
    case kNameLabel:
        getLabel(text);
        return text;
    default:
        return "??";
    }
}

} // namespace ZEPHRA
