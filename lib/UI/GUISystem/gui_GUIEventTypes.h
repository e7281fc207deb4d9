#pragma once

#include <QEvent>

namespace UIWidgets {

// The framework's own event numbers, asked of the toolkit once per process (any free user
// number each) in this order: the four request events, then the nine panel events. Every poster
// and receiver reads them from here.
struct GUIEventTypes {
    QEvent::Type close;
    QEvent::Type notify;
    QEvent::Type open;
    QEvent::Type refresh;
    QEvent::Type buttonA;
    QEvent::Type buttonPress;
    QEvent::Type buttonRelease;
    QEvent::Type buttonB;
    QEvent::Type encoder;
    QEvent::Type potentiometer;
    // Accepted and dropped by the GUI system; nothing posts it.
    QEvent::Type discarded;
    QEvent::Type touchSensePress;
    QEvent::Type touchSenseRelease;

    // Registers the numbers at the first call.
    static const GUIEventTypes& instance();

    bool isButton(QEvent::Type type) const;
    // One of the eight panel types the GUI system routes (every panel type but the discarded one).
    bool isRoutedPanel(QEvent::Type type) const;
    bool isRequest(QEvent::Type type) const;
};

} // namespace UIWidgets
