#include "UI/GUISystem/gui_DesktopWindow.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QWidget>

namespace UIWidgets {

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

} // namespace UIWidgets
