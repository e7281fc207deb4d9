#pragma once

#include <qnamespace.h>
#include <QImage>
#include <QPoint>
#include <QVector>

#include <cstdint>
#include <functional>

class QWidget;

namespace ZEPHRA {
class Widget_ChBar;
class ZephraClientGUI;
} // namespace ZEPHRA

// The mouse, the keys and the wheel as a user works them on the whole editor: every event is
// synthesized at its on-screen place on the main window's graphics view (or sent where the
// toolkit delivers a key), never by calling a slot.
namespace EditorTest {

// The graphics view's viewport: where the user's mouse and wheel arrive.
QWidget* screen(ZEPHRA::ZephraClientGUI& gui);
// Where a point of a widget of the editor window shows on the graphics view.
QPoint placeOf(ZEPHRA::ZephraClientGUI& gui, const QWidget* widget, const QPoint& local);
void click(ZEPHRA::ZephraClientGUI& gui, const QWidget* widget, const QPoint& local);
void click(ZEPHRA::ZephraClientGUI& gui, const QWidget* widget);
// Two clicks at the widget's centre, close enough in time for the toolkit to make the second a
// double click; the second comes once `answered` holds, as a user's second click comes after the
// editor answered the first.
void doubleClick(ZEPHRA::ZephraClientGUI& gui, const QWidget* widget, const std::function<bool()>& answered);
// A left-button drag in pieces, as the window system delivers it to the main window: pressed at
// a point of a widget when made, moved by steps, released where the last move ended.
class PointerDrag {
public:
    PointerDrag(ZEPHRA::ZephraClientGUI& gui, const QWidget* widget, const QPoint& from);
    void moveBy(const QPoint& step);
    void release();

private:
    QWidget* m_window;
    QPoint m_at;
};
// A left-button drag on a widget as the window system delivers it to the main window: press at
// `from`, one move per entry of `steps` (each relative to the last point), release where the
// last move ended.
void drag(ZEPHRA::ZephraClientGUI& gui, const QWidget* widget, const QPoint& from, const QVector<QPoint>& steps);
// One notch of the wheel over the widget: up for +1, down for -1.
void wheel(ZEPHRA::ZephraClientGUI& gui, const QWidget* widget, int notches,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key where the toolkit delivers it: an open menu, else the focus widget of the active window.
void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key held down where the toolkit delivers it: its press; once `answered` holds (the
// keyboard's repeats come after the editor took the press) `repeats` repeats, each a release and
// a press marked as repeated as the window system sends them; then its release.
void holdKey(Qt::Key pressed, int repeats, const std::function<bool()>& answered);
bool activate(QWidget& window);
// The instance of a registered view, null when it has none.
QWidget* viewOf(ZEPHRA::ZephraClientGUI& gui, const char* name);
// The overview's visible bar of input channel `number` (0-based).
ZEPHRA::Widget_ChBar* overviewTile(ZEPHRA::ZephraClientGUI& gui, int32_t number);
// The overview in front, its opening fade over and the system-message banner open: no later
// opening moves the focus or lies over the strips.
bool screenSettled(ZEPHRA::ZephraClientGUI& gui);
// What the editor's screen shows where the widget lies, once the posted repaints have run.
QImage onScreen(ZEPHRA::ZephraClientGUI& gui, const QWidget& widget);

} // namespace EditorTest
