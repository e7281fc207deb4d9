/*
 * Builds the encoder event with the type held by the shared GUIEventTypes instance, so callers
 * pass none; delta and acceleration are stored unclamped.
 */
#include "UI/GUISystem/gui_HUIEncoderEvent.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"

namespace UIWidgets {

HUIEncoderEvent::HUIEncoderEvent(const PanelId& panelId, int32_t delta, int32_t acceleration, uint8_t fineStep)
    : HUIEvent(GUIEventTypes::instance().encoder, panelId)
    , m_delta(delta)
    , m_acceleration(acceleration)
    , m_fineStep(fineStep)
{
}

const char* HUIEncoderEvent::name() const
{
    return "HUIEncoderEvent";
}

} // namespace UIWidgets
