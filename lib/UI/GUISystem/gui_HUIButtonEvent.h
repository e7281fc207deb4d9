#pragma once

#include "UI/GUISystem/gui_HUIEvent.h"

namespace UIWidgets {

// A console key: its type is one of the four panel button types (press, release, A, B).
class HUIButtonEvent : public HUIEvent {
public:
    HUIButtonEvent(const PanelId& panelId, QEvent::Type type);

    const char* name() const override;
};

} // namespace UIWidgets
