#pragma once

#include "UI/GUISystem/gui_PanelId.h"

#include <QEvent>

namespace UIWidgets {

// A console panel event (key, encoder, potentiometer, touch-sense strip) of one of the
// registered panel types, carrying the control's panel id. Potentiometer and touch-sense events
// are plain HUIEvents of their own types.
class HUIEvent : public QEvent {
public:
    HUIEvent(QEvent::Type type, const PanelId& panelId);
    ~HUIEvent() override;

    // A diagnostic name.
    virtual const char* name() const;

    const PanelId& panelId() const { return m_panelId; }

private:
    PanelId m_panelId;
};

} // namespace UIWidgets
