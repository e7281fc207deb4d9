#pragma once

#include <qnamespace.h>
#include <QPoint>

#include <cstdint>

class QWidget;

namespace ZEPHRA {
class Widget_ChBar;
class Widget_EditorChStrip;
class ZephraClientGUI;
}

// The mouse, the wheel and the keys as a user works them on the whole editor: every event at
// its on-screen place on the main window's graphics view, or where the toolkit delivers a key.
namespace EditorTest {

// The graphics view's viewport: where the user's mouse and wheel arrive.
QWidget* screenOf(ZEPHRA::ZephraClientGUI& gui);
// Where a point of a widget of the editor window shows on the graphics view.
QPoint placeOf(ZEPHRA::ZephraClientGUI& gui, const QWidget* widget, const QPoint& local);
void clickAt(ZEPHRA::ZephraClientGUI& gui, const QWidget* widget, const QPoint& local);
void clickOn(ZEPHRA::ZephraClientGUI& gui, const QWidget* widget);
// Wheel notches over the widget's centre: up for positive, down for negative.
void wheelOver(ZEPHRA::ZephraClientGUI& gui, const QWidget* widget, int notches,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key where the toolkit delivers it: an open menu, else the focus widget of the active window.
void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The window shown, raised and active.
bool activate(QWidget& window);
// The overview in front, its opening fade over and the system-message banner open: no later
// opening moves the focus or lies over the strips.
bool overviewSettled(ZEPHRA::ZephraClientGUI& gui);
// The overview's visible bar of input channel `number` (0 based); null when none shows.
ZEPHRA::Widget_ChBar* overviewBar(ZEPHRA::ZephraClientGUI& gui, int32_t number);
// The editor's visible strip of input channel `number` (0 based); null when none shows.
ZEPHRA::Widget_EditorChStrip* editorStrip(int32_t number);

} // namespace EditorTest
