#pragma once

#include "UI/GUISystem/gui_HUIEvent.h"

#include <cstdint>

namespace UIWidgets {

// A console encoder turned by `delta` steps. Acceleration runs 1..10 (receivers take 0 as 1);
// the step-mode flag asks for fine steps (step mode 1) when set, normal steps (2) when clear.
class HUIEncoderEvent : public HUIEvent {
public:
    HUIEncoderEvent(const PanelId& panelId, int32_t delta, int32_t acceleration, uint8_t fineStep);

    const char* name() const override;

    int32_t delta() const { return m_delta; }
    int32_t acceleration() const { return m_acceleration; }
    uint8_t stepModeFlag() const { return m_fineStep; }
    // The step mode the flag asks for: 1 fine, 2 normal.
    uint32_t stepMode() const { return m_fineStep != 0 ? 1 : 2; }

private:
    int32_t m_delta;
    int32_t m_acceleration;
    uint8_t m_fineStep;
};

} // namespace UIWidgets
