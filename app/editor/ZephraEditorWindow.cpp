/*
 * Builds two nested black areas and keeps them in place as the window changes size. The editor
 * area lies in the central widget and follows the window's size; the console screen area is its
 * child, keeps its 800 x 480 and is only moved sideways.
 */
#include "editor/ZephraEditorWindow.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <new>

namespace ZEPHRA {

namespace {

    // The virtual desktop's width, but never below the editor's own: a smaller desktop must not
    // squeeze the inner widget under its minimum.
    int maximumInnerWidth()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const int desktop = screen != nullptr ? screen->virtualGeometry().width() : 0;
        return std::max(desktop, ZephraEditorWindow::kEditorWidth);
    }

} // namespace

ZephraEditorWindow::ZephraEditorWindow(int width, int height, UIWidgets::IGUISystem* guiSystem)
    : UIWidgets::Window(width, height, guiSystem)
{
    setWindowFlags(Qt::FramelessWindowHint);
    UIWidgets::PAWidget& inner = centralPAWidget();
    inner.setMinimumSize(kEditorWidth, kEditorHeight);
    // The desktop is measured once, here; a screen added later doesn't raise the limit.
    inner.setMaximumSize(maximumInnerWidth(), kMaximumHeight);

    m_editorArea = makeArea(&inner, QRect(0, 0, kEditorWidth, kEditorHeight));
    // The console area needs the editor area as its parent. Both pointers stay null here, which is
    // why resizeEvent tests them.
    if (m_editorArea == nullptr)
        return;
    m_consoleScreenArea = makeArea(m_editorArea, QRect(kConsoleX, 0, kConsoleWidth, kConsoleHeight));
}

ZephraEditorWindow::~ZephraEditorWindow() = default;

UIWidgets::PABase* ZephraEditorWindow::makeArea(QWidget* parent, const QRect& geometry)
{
    auto* area = new (std::nothrow) UIWidgets::PABase(parent);
    if (area == nullptr) {
        K_DBGBRK();
        return nullptr;
    }
    area->setGeometry(geometry);
    area->setBackground(KVariant(), UIWidgets::BackgroundColour, "#000000");
    return area;
}

int ZephraEditorWindow::consoleScreenX(int width)
{
    // Half of the extra width goes to the left of the layout: 1280 gives 122, and 1480 gives 100 +
    // 122 = 222.
    return (width - kEditorWidth) / 2 + kConsoleX;
}

void ZephraEditorWindow::resizeEvent(QResizeEvent* event)
{
    if (event->size() == event->oldSize())
        return;
    UIWidgets::Window::resizeEvent(event);
    const QSize size = event->size();
    // The central widget clamps this to the limits set in the constructor, while the editor area
    // below takes the event's size.
    centralPAWidget().resize(size);
    if (m_editorArea != nullptr)
        m_editorArea->resize(size);
    if (m_consoleScreenArea != nullptr && size.width() > kEditorWidth)
        m_consoleScreenArea->move(consoleScreenX(size.width()), 0);
}

} // namespace ZEPHRA
