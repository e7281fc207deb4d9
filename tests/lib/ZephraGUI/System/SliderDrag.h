#pragma once

#include "ConsoleGUITestSupport.h"

#include "UI/GUIWidget/gui_PASlider2.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>

namespace ConsoleGUITest {

// Presses the slider's knob and drags it `pixels` towards the maximum, as a finger does. The
// events go straight to the slider: QTest's moves go to the widget under the cursor, not to the
// pressed one, and moves closer in time than the widgets' throttle are dropped.
inline void dragKnob(UIWidgets::PASlider2& slider, int pixels)
{
    const QPoint from = slider.knobPoint();
    const QPoint offset
        = slider.orientation() == UIWidgets::PASlider2::kVertical ? QPoint(0, -pixels) : QPoint(pixels, 0);
    const auto send = [&](QEvent::Type type, const QPoint& at) {
        QMouseEvent event(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&slider, &event);
    };
    send(QEvent::MouseButtonPress, from);
    for (const QPoint& at : { from + offset / 4, from + offset }) {
        TestConsoleGUI::spin(40);
        send(QEvent::MouseMove, at);
    }
    send(QEvent::MouseButtonRelease, from + offset);
}

} // namespace ConsoleGUITest
