#pragma once

#include <QEvent>

namespace UIWidgets {

// Base of the GUI system's request events (open, refresh, close, notify).
class GUIEvent : public QEvent {
public:
    explicit GUIEvent(QEvent::Type type);
    ~GUIEvent() override;

    // A diagnostic name.
    virtual const char* name() const;
};

} // namespace UIWidgets
