/*
 * Turns a widget and a point on it into the mouse, wheel and key events a user would cause, and
 * offers waits for the editor to be ready for them. Widgets live in an editor window shown through
 * a graphics view, so pointer positions go through placeOf first. Plain clicks and wheel turns go
 * to the view's viewport, while double clicks and drags enter at the main window with explicit
 * times. Those times come from the one counter QTest::lastMouseTimestamp, which must only grow.
 * Keys follow the focus, so the window has to be active before they are sent.
 */
#include "UserInput.h"

#include "RunningEditor.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorWindow.h"
#include "editor/ZephraGraphicsView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace ZEPHRA;

namespace EditorTest {

QWidget* screen(ZephraClientGUI& gui)
{
    return gui.mainWindow()->graphicsView()->viewport();
}

// Maps in two steps: from the widget to the editor window, then from scene to viewport
// coordinates. This takes the editor window's coordinates as scene coordinates, and the widget
// must be a descendant of that window, as mapTo requires.
QPoint placeOf(ZephraClientGUI& gui, const QWidget* widget, const QPoint& local)
{
    const QPoint inEditor = widget->mapTo(gui.mainWindow()->editorWindow(), local);
    return gui.mainWindow()->graphicsView()->mapFromScene(QPointF(inEditor));
}

void click(ZephraClientGUI& gui, const QWidget* widget, const QPoint& local)
{
    QTest::mouseClick(screen(gui), Qt::LeftButton, Qt::NoModifier, placeOf(gui, widget, local));
}

void click(ZephraClientGUI& gui, const QWidget* widget)
{
    click(gui, widget, widget->rect().center());
}

void doubleClick(ZephraClientGUI& gui, const QWidget* widget, const std::function<bool()>& answered)
{
    // The window system's events with their own times: the toolkit makes the second press a
    // double click by those times, however long the editor took in between.
    QWindow* window = gui.mainWindow()->windowHandle();
    // The window system's events carry positions relative to the main window, so the viewport
    // position is mapped once more.
    const QPointF at(screen(gui)->mapTo(gui.mainWindow(), placeOf(gui, widget, widget->rect().center())));
    const QPointF global(window->mapToGlobal(at.toPoint()));
    // Each event advances the counter by one millisecond. From a counter of 100 the presses carry
    // 101 and 103, well within the double click interval even if the wait between them took
    // seconds.
    const auto click = [&] {
        qt_handleMouseEvent(window, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
            Qt::NoModifier, ++QTest::lastMouseTimestamp);
        qt_handleMouseEvent(window, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
            Qt::NoModifier, ++QTest::lastMouseTimestamp);
    };
    click();
    EXPECT_TRUE(spinUntil(answered)) << "the first click is not answered";
    click();
    // Later clicks of the test are no double clicks.
    QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval();
    QApplication::processEvents();
}

namespace {

    // A left-button event as the window system hands it to the window, delivered at once.
    void sendLeftButton(QWidget* window, const QPoint& at, QEvent::Type type, Qt::MouseButtons held)
    {
        QWindow* handle = window->windowHandle();
        qt_handleMouseEvent(handle, QPointF(at), QPointF(handle->mapToGlobal(at)), held, Qt::LeftButton, type,
            Qt::NoModifier, ++QTest::lastMouseTimestamp);
    }

} // namespace

// The position is kept in main window coordinates, and computing it reads m_window, so m_window
// has to be declared before m_at.
PointerDrag::PointerDrag(ZephraClientGUI& gui, const QWidget* widget, const QPoint& from)
    : m_window(gui.mainWindow())
    , m_at(screen(gui)->mapTo(m_window, placeOf(gui, widget, from)))
{
    // Nothing runs between the press and the first move, as when a hand presses and moves on at
    // once: however slow the machine, no timer of the editor (a row's press delay) comes between.
    sendLeftButton(m_window, m_at, QEvent::MouseButtonPress, Qt::LeftButton);
}

// Steps add up from the last position, so moves of 23 and 23 end 46 pixels from the press. Events
// are processed after each one, letting the editor follow while the button is held.
void PointerDrag::moveBy(const QPoint& step)
{
    m_at += step;
    sendLeftButton(m_window, m_at, QEvent::MouseMove, Qt::LeftButton);
    QApplication::processEvents();
}

void PointerDrag::release()
{
    sendLeftButton(m_window, m_at, QEvent::MouseButtonRelease, Qt::NoButton);
    QApplication::processEvents();
    // Later clicks of the test are no double clicks.
    QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void drag(ZephraClientGUI& gui, const QWidget* widget, const QPoint& from, const QVector<QPoint>& steps)
{
    PointerDrag dragged(gui, widget, from);
    for (const QPoint& step : steps)
        dragged.moveBy(step);
    dragged.release();
}

void wheel(ZephraClientGUI& gui, const QWidget* widget, int notches, Qt::KeyboardModifiers modifiers)
{
    const QPointF at(placeOf(gui, widget, widget->rect().center()));
    // Qt counts 120 units for one notch, and a negative count turns the wheel down. Two notches
    // arrive as a single event of 240, not as two events.
    QWheelEvent event(at, QPointF(screen(gui)->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, 120 * notches),
        Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(screen(gui), &event);
}

namespace {

    // Where the toolkit delivers a key: an open menu, else the focus widget of the active window.
    QWidget* keyTarget()
    {
        QWidget* target = QApplication::activePopupWidget();
        if (target == nullptr)
            target = QApplication::focusWidget();
        return target != nullptr ? target : QApplication::activeWindow();
    }

    // The target is looked up anew for every event, so a press that moves the focus sends the
    // following events to the new widget.
    void sendKey(Qt::Key pressed, bool press, bool repeated)
    {
        QWidget* target = keyTarget();
        ASSERT_NE(target, nullptr);
        QTest::simulateEvent(target, press, pressed, Qt::NoModifier, QString(), repeated);
    }

} // namespace

void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = keyTarget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, pressed, modifiers);
}

// Imitates auto-repeat: each repeat is a release and a press both flagged as repeated, and only
// the last release is a real one. With 3 repeats the target gets 4 presses and 4 releases. An
// unanswered press is recorded without returning, so the key is still let go.
void holdKey(Qt::Key pressed, int repeats, const std::function<bool()>& answered)
{
    sendKey(pressed, true, false);
    EXPECT_TRUE(spinUntil(answered)) << "the press is not answered";
    for (int i = 0; i < repeats; ++i) {
        sendKey(pressed, false, true);
        sendKey(pressed, true, true);
        QApplication::processEvents();
    }
    sendKey(pressed, false, false);
    QApplication::processEvents();
}

bool activate(QWidget& window)
{
    window.show();
    window.raise();
    QApplication::setActiveWindow(&window);
    return spinUntil([&] { return window.isActiveWindow(); });
}

QWidget* viewOf(ZephraClientGUI& gui, const char* name)
{
    UIWidgets::ViewHolder* holder = gui.holder(QString::fromLatin1(name));
    return holder != nullptr ? holder->instance() : nullptr;
}

// Hidden bars are passed over even if they carry the channel. Null means there is no such tile
// yet, so a caller can poll this until it appears.
Widget_ChBar* overviewTile(ZephraClientGUI& gui, int32_t number)
{
    QWidget* overview = viewOf(gui, "View_Overview");
    if (overview == nullptr)
        return nullptr;
    const ZephraChInfo channel(ZephraChInfo::kInput, number);
    for (Widget_ChBar* bar : overview->findChildren<Widget_ChBar*>()) {
        if (bar->isVisible() && bar->chInfo() == channel)
            return bar;
    }
    return nullptr;
}

bool screenSettled(ZephraClientGUI& gui)
{
    return spinUntil([&] {
        QWidget* overview = viewOf(gui, "View_Overview");
        // The view is fetched again on each pass because it may not exist at first. A missing fade
        // widget counts as not settled, and isHidden asks for an explicit hide, which a merely
        // invisible parent would not satisfy.
        QWidget* fade = overview != nullptr ? overview->findChild<QWidget*>(QStringLiteral("FloatingWidget")) : nullptr;
        return gui.layer("LayerMain").currentView() == "View_Overview"
            && gui.layer("LayerSysMessage").currentView() == "View_SystemMessage" && fade != nullptr
            && fade->isHidden();
    });
}

QImage onScreen(ZephraClientGUI& gui, const QWidget& widget)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Both corners are mapped, not the size, so the area follows any scaling of the view. QRect
    // includes its corners: unscaled, (0, 0) and (99, 39) give 100 by 40 pixels.
    const QRect place(placeOf(gui, &widget, QPoint(0, 0)), placeOf(gui, &widget, widget.rect().bottomRight()));
    return screen(gui)->grab().toImage().copy(place);
}

} // namespace EditorTest
