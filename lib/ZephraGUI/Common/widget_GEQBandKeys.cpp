/*
 * Tells a tap from a hold on a key over a band fader, and sets up, resets, tests or steps such a
 * fader's gain. press() remembers a fader and starts a one-shot timer. Whichever comes first,
 * release(), cancel() or the timeout, clears the fader, so one press counts as a tap or as a hold
 * but not both. The free functions reach the gain through the fader's model data in slot 0, which
 * may be null.
 */
#include "ZephraGUI/Common/widget_GEQBandKeys.h"

#include "ZephraGUI/Common/widget_Slider.h"

#include "ZephraCore/ZephraProductInfo.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_LocalValue.h"
#include "UI/GUISystem/gui_Result.h"

#include "ModelFramework/IModelData.h"
#include "klib/KVariant.h"

namespace ZEPHRA {

GEQShiftKey::GEQShiftKey(QObject* parent)
    : QObject(parent)
{
    m_timer.setInterval(kHoldMs);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &GEQShiftKey::onHoldTime);
}

void GEQShiftKey::press(Widget_Slider* focused)
{
    if (focused == nullptr)
        return;
    m_fader = focused;
    m_timer.start();
}

bool GEQShiftKey::release()
{
    m_timer.stop();
    const bool tap = m_fader != nullptr;
    m_fader = nullptr;
    return tap;
}

void GEQShiftKey::cancel()
{
    m_timer.stop();
    m_fader = nullptr;
}

void GEQShiftKey::onHoldTime()
{
    // The signal goes out before the fader is cleared, so a directly connected slot can still read
    // fader().
    emit held();
    // Held: the release that follows is no tap.
    m_fader = nullptr;
}

namespace GEQBandFader {

    void prepare(Widget_Slider& fader)
    {
        fader.setResetOnDoubleClick(true);
        // A touch screen tells no double click of its own.
        if (ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kFirmware)
            fader.setDoubleClickSynthesis(true);
    }

    int32_t resetToNominal(Widget_Slider& fader)
    {
        ModelFramework::IModelData* gain = fader.modelData(0);
        if (gain == nullptr)
            return UIWidgets::kResultFailed;
        int32_t error = 0;
        // When the default cannot be read, nothing is written and the band keeps its gain.
        const KVariant nominal = gain->getDefault(&error);
        return error == 0 ? gain->setValue(nominal, 0) : UIWidgets::kResultFailed;
    }

    bool isOffNominal(const Widget_Slider* fader)
    {
        ModelFramework::IModelData* gain = fader != nullptr ? fader->modelData(0) : nullptr;
        if (gain == nullptr)
            return false;
        int32_t error = 0;
        return gain->getValue(0, nullptr, &error).getInteger() != gain->getDefault(&error).getInteger();
    }

    int32_t stepGain(Widget_Slider& fader, const UIWidgets::HUIEncoderEvent& event, uint32_t origin)
    {
        ModelFramework::IModelData* gain = fader.modelData(0);
        // An acceleration of 0 becomes speed 1, so a slow turn still counts; other values pass
        // unchanged.
        const auto speed = static_cast<uint32_t>(event.acceleration() == 0 ? 1 : event.acceleration());
        UIWidgets::LocalValue stepper;
        return stepper.stepValue(
            gain, gain != nullptr ? fader.expression(0) : nullptr, event.delta(), speed, event.stepMode(), origin);
    }

} // namespace GEQBandFader

} // namespace ZEPHRA
