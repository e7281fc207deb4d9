/*
 * Plays mouse, wheel and keyboard input into the running editor and finds the widgets to aim at. A
 * click or wheel turn starts from a widget's own coordinates, which placeOf() turns into a place
 * on the graphics view's viewport, so the event takes the same way in as a user's. Keys go by
 * popup and focus instead, which is why a test first makes the window active. The lookups return
 * what is visible at the moment of the call, and the waiting helpers poll until the editor has
 * settled.
 */
#include "EditorInput.h"

#include "RunningEditor.h"

#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "editor/Widget_EditorChStrip.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorWindow.h"
#include "editor/ZephraGraphicsView.h"

#include <QApplication>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>
#include <QWindow>

using namespace ZEPHRA;

namespace EditorTest {

QWidget* screenOf(ZephraClientGUI& gui)
{
    return gui.mainWindow()->graphicsView()->viewport();
}

// Goes in two steps: from the widget to the editor window, then from the scene to the view, with
// the window's coordinates used as scene coordinates. The view's scale and scrolling are thereby
// included. mapTo() needs the widget to be inside the editor window.
QPoint placeOf(ZephraClientGUI& gui, const QWidget* widget, const QPoint& local)
{
    const QPoint inEditor = widget->mapTo(gui.mainWindow()->editorWindow(), local);
    return gui.mainWindow()->graphicsView()->mapFromScene(QPointF(inEditor));
}

void clickAt(ZephraClientGUI& gui, const QWidget* widget, const QPoint& local)
{
    QTest::mouseClick(screenOf(gui), Qt::LeftButton, Qt::NoModifier, placeOf(gui, widget, local));
}

void clickOn(ZephraClientGUI& gui, const QWidget* widget)
{
    clickAt(gui, widget, widget->rect().center());
}

void wheelOver(ZephraClientGUI& gui, const QWidget* widget, int notches, Qt::KeyboardModifiers modifiers)
{
    // As the window system delivers it: to the window, which offers it to the widget under the
    // pointer and, while nobody takes it, to that one's parents.
    QWidget* window = gui.mainWindow();
    const QPointF at(screenOf(gui)->mapTo(window, placeOf(gui, widget, widget->rect().center())));
    // Qt counts 120 units of angle to a wheel notch, so 2 notches send 240 and -1 sends -120.
    QWheelEvent event(at, QPointF(window->mapToGlobal(at.toPoint())), QPoint(), QPoint(0, 120 * notches),
        Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    // Marks the event as coming from the window system, which an event built by hand does not
    // claim by itself.
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(window->windowHandle(), &event);
}

void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // An open popup takes the keys before the focus widget does. The active window is the last
    // resort, and with none of the three the key is dropped silently.
    QWidget* target = QApplication::activePopupWidget();
    if (target == nullptr)
        target = QApplication::focusWidget();
    if (target == nullptr)
        target = QApplication::activeWindow();
    if (target != nullptr)
        QTest::keyClick(target, key, modifiers);
}

bool activate(QWidget& window)
{
    window.show();
    window.raise();
    QApplication::setActiveWindow(&window);
    // Activation is granted by the window system some time after the request, so the result is
    // waited for.
    return spinUntil([&] { return window.isActiveWindow(); });
}

bool overviewSettled(ZephraClientGUI& gui)
{
    // The holder, its view and the fade widget are looked up again on each pass, since they may
    // not exist yet when the wait begins. A missing fade widget counts as not settled.
    return spinUntil([&] {
        UIWidgets::ViewHolder* holder = gui.holder(QStringLiteral("View_Overview"));
        QWidget* overview = holder != nullptr ? holder->instance() : nullptr;
        QWidget* fade = overview != nullptr ? overview->findChild<QWidget*>(QStringLiteral("FloatingWidget")) : nullptr;
        return gui.layer("LayerMain").currentView() == "View_Overview"
            && gui.layer("LayerSysMessage").currentView() == "View_SystemMessage" && fade != nullptr
            && fade->isHidden();
    });
}

Widget_ChBar* overviewBar(ZephraClientGUI& gui, int32_t number)
{
    UIWidgets::ViewHolder* holder = gui.holder(QStringLiteral("View_Overview"));
    QWidget* overview = holder != nullptr ? holder->instance() : nullptr;
    if (overview == nullptr)
        return nullptr;
    const ZephraChInfo channel(ZephraChInfo::kInput, number);
    for (Widget_ChBar* bar : overview->findChildren<Widget_ChBar*>()) {
        // Hidden bars are passed over even when they carry the wanted channel, as a user could not
        // reach them.
        if (bar->isVisible() && bar->chInfo() == channel)
            return bar;
    }
    return nullptr;
}

Widget_EditorChStrip* editorStrip(int32_t number)
{
    // Searches all widgets of the application and so needs no GUI object; it presumes that one
    // editor is running.
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* each = qobject_cast<Widget_EditorChStrip*>(widget);
        if (each != nullptr && each->isVisible() && each->channel() == ZephraChInfo(ZephraChInfo::kInput, number))
            return each;
    }
    return nullptr;
}

} // namespace EditorTest
