/*
 * Shows one picture from the shared resource cache at its own size from the top left corner,
 * without scaling it to the widget; while no picture is loaded, painting is left to QWidget.
 */
#include "editor/Widget_EditorBase.h"

#include "UI/GUISystem/gui_ResourceCache.h"

#include <QPainter>

namespace ZEPHRA {

void loadEditorImage(QPixmap& pixmap, const char* path)
{
    if (path != nullptr)
        pixmap = UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(path));
}

Widget_EditorBase::Widget_EditorBase(QWidget* parent)
    : QWidget(parent)
{
}

void Widget_EditorBase::setImage(const char* path)
{
    loadEditorImage(m_image, path);
    update();
}

void Widget_EditorBase::paintEvent(QPaintEvent* event)
{
    if (m_image.isNull()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_image);
}

} // namespace ZEPHRA
