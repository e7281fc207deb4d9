/*
 * Writes the key's EQ band to a band-select parameter and lights the LED while that parameter
 * holds the same band. Three observed parameters decide what is possible: the selected channel
 * sets the kind and the one-knob addresses, and the one-knob switch and mode restrict the bands. A
 * change of channel runs rebindToSelectedChannel before the LED is refreshed, so that the LED is
 * judged by the new channel's kind.
 */
#include "ZephraUDKey/Classes/ZephraUDKeyEQ.h"

#include "ModelFramework/IModelData.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraUDKey/Classes/ZephraUDKeySupport.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <cstring>
#include <string>

namespace ZEPHRA {

using UDKeySupport::kFailed;

namespace {

    struct BandName {
        const char* name;
        int32_t band;
    };
    const BandName kBandNames[] = {
        { "HPF", 0 },
        { "Low", 2 },
        { "Low-Mid", 3 },
        { "High-Mid", 4 },
        { "High", 5 },
        { "", 0 },
    };

    // Rows: channel kinds 0..15; columns: bands 0..5.
    constexpr bool kBands[ZephraChInfo::kKindCount][ZephraUDKeyEQ::kBandCount] = {
        { 0, 0, 0, 0, 0, 0 }, // 0
        { 0, 0, 0, 0, 0, 0 }, // 1
        { 0, 0, 0, 0, 0, 0 }, // 2
        { 1, 0, 1, 1, 1, 1 }, // 3 input
        { 1, 0, 1, 0, 0, 1 }, // 4 second input range
        { 0, 0, 1, 1, 1, 1 }, // 5 stereo input
        { 0, 0, 1, 1, 1, 1 }, // 6 effect return
        { 0, 0, 0, 0, 0, 0 }, // 7
        { 0, 0, 0, 0, 0, 0 }, // 8
        { 0, 0, 1, 1, 1, 1 }, // 9 mix
        { 0, 0, 1, 1, 1, 1 }, // 10 stereo mix
        { 0, 0, 0, 0, 0, 0 }, // 11
        { 0, 1, 1, 0, 0, 1 }, // 12 mono
        { 0, 0, 1, 1, 1, 1 }, // 13 stereo
        { 0, 0, 1, 1, 1, 1 }, // 14 matrix
        { 0, 0, 0, 0, 0, 0 }, // 15
    };

    // Sets ok only when the pointer is not null, the read did not return a negative result and the
    // value converts to an integer. A returned 0 alone does not tell a real zero from a null
    // pointer.
    int32_t integerOf(ModelFramework::IModelData* modelData, bool& ok)
    {
        ok = false;
        if (modelData == nullptr)
            return 0;
        int32_t result = 0;
        const KVariant value = modelData->getValue(0, nullptr, &result);
        const int32_t number = value.getInteger(&ok);
        ok = ok && result >= 0;
        return number;
    }

} // namespace

ZephraUDKeyEQ::~ZephraUDKeyEQ()
{
    // The key holds up to three observations besides its binding, and they are given back here so
    // that none outlives the key.
    releaseObserved(m_selectedChannel);
    releaseObserved(m_oneKnobOn);
    releaseObserved(m_oneKnobMode);
}

int32_t ZephraUDKeyEQ::bandOfName(const char* name)
{
    if (name == nullptr)
        return -1;
    for (const BandName& row : kBandNames) {
        if (std::strcmp(row.name, name) == 0)
            return row.band;
    }
    return -1;
}

// Checks both ranges before indexing, so the starting values of -1 for kind and band simply give
// false. Kind 4, for example, has bands 0, 2 and 5, so "High-Mid" (band 4) is refused there.
bool ZephraUDKeyEQ::hasBand(int32_t kind, int32_t band)
{
    return kind >= 0 && kind < ZephraChInfo::kKindCount && band >= 0 && band < kBandCount && kBands[kind][band];
}

int32_t ZephraUDKeyEQ::initialize()
{
    m_band = bandOfName(UDKeySupport::parameter2Text(*this).c_str());
    // Released before observing again, so that a repeated initialize does not pile up
    // observations.
    releaseObserved(m_selectedChannel);
    m_selectedChannel = observeModelData("/ConsoleSetup/Common:0/SelectedCH:0");
    rebindToSelectedChannel();
    return refreshLED();
}

int32_t ZephraUDKeyEQ::rebindToSelectedChannel()
{
    bool ok = false;
    const int32_t id = integerOf(m_selectedChannel, ok);
    const ZephraChInfo channel = ok ? ZephraChInfo(static_cast<uint32_t>(id)) : ZephraChInfo();
    const std::string address = UDKeySupport::channelAddress(channel);
    // Leaving here keeps the kind and the one-knob observations of the previous channel.
    if (!channel.isValid())
        return kFailed;
    // The band selection is kept per kind, not per channel. Moving between two channels of kind 3
    // keeps the binding to EQBandSelect:3 and replaces only the one-knob observations below.
    if (channel.getKind() != m_kind) {
        m_kind = channel.getKind();
        bindModelData(("/ConsoleStatus/GUI:0/PEQ:0/EQBandSelect:" + std::to_string(m_kind)).c_str());
    }
    releaseObserved(m_oneKnobOn);
    releaseObserved(m_oneKnobMode);
    if (!address.empty()) {
        m_oneKnobOn = observeModelData((address + "/PEQ:0/Bank:0/OneKnob:0/On:0").c_str());
        m_oneKnobMode = observeModelData((address + "/PEQ:0/Bank:0/OneKnob:0/Mode:0").c_str());
    }
    return 0;
}

void ZephraUDKeyEQ::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t)
{
    if (modelData == nullptr)
        return;
    if (modelData == m_selectedChannel)
        rebindToSelectedChannel();
    refreshLED();
}

bool ZephraUDKeyEQ::isBandAllowed() const
{
    bool ok = false;
    // One-knob EQ restricts the bands only while its switch reads nonzero; a channel without an
    // observed switch also gives 0 and so allows its bands.
    if (integerOf(m_oneKnobOn, ok) == 0)
        return true;
    if (m_oneKnobMode == nullptr)
        return false;
    int32_t result = 0;
    const KVariant mode = m_oneKnobMode->getValue(0, nullptr, &result);
    const char* text = result >= 0 ? mode.getString() : nullptr;
    const bool intensity = text != nullptr && std::strcmp(text, "Intensity") == 0;
    const bool input = m_kind == ZephraChInfo::kInput || m_kind == ZephraChInfo::kInput2;
    // While one-knob is on, just one case remains: band 0 on an input kind in "Intensity" mode.
    return intensity && input && m_band == 0;
}

bool ZephraUDKeyEQ::isBandUsable() const
{
    return hasBand(m_kind, m_band) && isBandAllowed();
}

int32_t ZephraUDKeyEQ::onPress()
{
    // The two tests of isBandUsable are made separately here, because each refusal has its own
    // warning.
    if (!hasBand(m_kind, m_band)) {
        showWarning("WMID_UNAVAILABLE_KNOB");
        return 0;
    }
    if (!isBandAllowed()) {
        showWarning("WMID_ONEKNOB_ENABLED");
        return 0;
    }
    // The cast cannot wrap, since hasBand has already refused a negative band.
    return writeBoundVariant(KVariant(static_cast<uint32_t>(m_band)));
}

int32_t ZephraUDKeyEQ::refreshLED()
{
    int32_t selected = 0;
    const bool lit = isBandUsable() && readBoundInteger(selected) && selected == m_band;
    return setLED(lit ? 1 : 0);
}

} // namespace ZEPHRA
