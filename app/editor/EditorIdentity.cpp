#include "editor/EditorIdentity.h"

#include <QCoreApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QWidget>

namespace ZEPHRA {

QIcon editorIcon()
{
    return QIcon(QStringLiteral(":/Editor/Icon/editor_icon"));
}

void giveEditorIdentity(QWidget& window)
{
    if (window.windowTitle().isEmpty())
        window.setWindowTitle(QCoreApplication::applicationName());
    window.setWindowIcon(editorIcon());
}

QWidget* desktopWindowOf(QWidget* widget)
{
    QWidget* window = widget != nullptr ? widget->window() : nullptr;
    while (window != nullptr) {
        const QGraphicsProxyWidget* proxy = window->graphicsProxyWidget();
        if (proxy == nullptr || proxy->scene() == nullptr || proxy->scene()->views().isEmpty())
            return window;
        window = proxy->scene()->views().first()->window();
    }
    return nullptr;
}

} // namespace ZEPHRA
