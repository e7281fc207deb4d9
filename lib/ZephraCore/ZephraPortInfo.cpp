/*
 * Identifies a console port by kind, unit and number, checks it against the table row of the
 * current mixer type and builds its names and addresses. The setters go through one check before
 * they store anything, while the constructor stores unchecked, so isValid can be false. The texts
 * come from the kind's static record, which must be looked up again whenever the kind changes.
 */
#include "ZephraCore/ZephraPortInfo.h"

#include "ZephraCore/ZephraLabelText.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraCore/ZephraPortKindInfo.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

    int32_t currentPortCount(int32_t kind)
    {
        return portCount(ZephraPortInfo::getMixerTypeRow(), kind);
    }

} // namespace

ZephraPortInfo::ZephraPortInfo(int32_t kind, int32_t unit, int32_t number)
    : m_Kind(kind)
    , m_Unit(unit)
    , m_Number(number)
{
    updateKindInfo();
}

ZephraPortInfo::~ZephraPortInfo() = default;

// Both counts must admit the port. With mixer type 6 the omni output has 1 unit of 8 ports, so
// unit 0 with numbers 0 to 7 passes and number 8 fails. Kind 11 fails although it has a record.
bool ZephraPortInfo::checkValue(int32_t kind, int32_t unit, int32_t number)
{
    const int32_t row = getMixerTypeRow();
    // As unsigned: negative units and numbers fail.
    return kind >= 0 && kind <= kDanteOutput
        && static_cast<uint32_t>(unit) < static_cast<uint32_t>(portUnitCount(row, kind))
        && static_cast<uint32_t>(number) < static_cast<uint32_t>(portCount(row, kind));
}

bool ZephraPortInfo::isValid() const
{
    return checkValue(m_Kind, m_Unit, m_Number);
}

int32_t ZephraPortInfo::set(int32_t kind, int32_t unit, int32_t number)
{
    if (!checkValue(kind, unit, number))
        return kFailed;
    m_Kind = kind;
    m_Unit = unit;
    m_Number = number;
    updateKindInfo();
    return 0;
}

int32_t ZephraPortInfo::setUnitAndNumber(int32_t unit, int32_t number)
{
    if (!checkValue(m_Kind, unit, number))
        return kFailed;
    // The kind stays, so the record needs no new lookup.
    m_Unit = unit;
    m_Number = number;
    return 0;
}

int32_t ZephraPortInfo::setNumber(int32_t number)
{
    return setUnitAndNumber(m_Unit, number);
}

void ZephraPortInfo::updateKindInfo()
{
    // Null for a kind without a record, such as 10; the name and address methods test for that.
    m_KindInfo = findPortKind(m_Kind);
}

const char* ZephraPortInfo::getKindName(bool shortName) const
{
    if (!m_KindInfo)
        return "??";
    return shortName ? m_KindInfo->shortName : m_KindInfo->longName;
}

int32_t ZephraPortInfo::getAddress(std::string& text, bool withRoot) const
{
    if (!m_KindInfo)
        return kFailed;
    text = withRoot ? m_KindInfo->fieldRoot : "";
    // A recorder port with unit 0 and number 1 gives "Recorder:0/Record:0/OutputPort:1" after the
    // root.
    text += std::string(m_KindInfo->node) + ":" + std::to_string(m_Unit) + "/" + m_KindInfo->leaf + ":"
        + std::to_string(m_Number);
    return 0;
}

int32_t ZephraPortInfo::getLabel(std::string& text) const
{
    text = getKindName(true);
    switch (m_Kind) {
    case kSlotInput:
    case kOmniOutput:
    case kSlotOutput:
    case kUSBInput:
    case kUSBOutput:
    case kDanteInput:
    case kDanteOutput:
        // Numbers count from 0 but labels from 1: number 3 shows as 4.
        text += paddedNumber(m_Number + 1, 2);
        break;
    case kPlaybackOutput:
    case kRecorderInput:
        text += std::string(" ") + sideLetter(m_Number);
        break;
    default:
        // A built-in input is labelled "IN", not "IN 1".
        break;
    }
    return 0;
}

std::string ZephraPortInfo::getName(int32_t nameType) const
{
    std::string text;
    switch (nameType) {
    case kNameAddress:
    case kNameAddressWithoutRoot:
        return getAddress(text, nameType == kNameAddress) == 0 ? text : "??";
    case kNameLong:
        return getKindName(false);
    case kNameShort:
        return getKindName(true);
    case kNameLabel:
        getLabel(text);
        return text;
    default:
        return "??";
    }
}

int32_t ZephraPortInfo::getMixerTypeRow()
{
    // Read afresh, so a port that was valid can stop being so when the mixer type changes.
    return portCountRow(readCurrentMixerType());
}

int32_t ZephraPortInfo::getOmniOutCount()
{
    return currentPortCount(kOmniOutput);
}

int32_t ZephraPortInfo::getRecorderInCount()
{
    return currentPortCount(kRecorderInput);
}

int32_t ZephraPortInfo::getUsbOutCount()
{
    return currentPortCount(kUSBOutput);
}

int32_t ZephraPortInfo::getDanteInputCount()
{
    return currentPortCount(kDanteInput);
}

} // namespace ZEPHRA
