/*
 * Draws a button from one of two pixmaps, chosen at paint time by whether it is down, and leaves
 * the painting to QPushButton while neither is loaded.
 */
#include "editor/Widget_EditorPushButton.h"

#include "editor/Widget_EditorBase.h"

#include <QPainter>

namespace ZEPHRA {

Widget_EditorPushButton::Widget_EditorPushButton(QWidget* parent)
    : QPushButton(parent)
{
}

void Widget_EditorPushButton::setImages(const char* normalPath, const char* pressedPath)
{
    loadEditorImage(m_normal, normalPath);
    loadEditorImage(m_pressed, pressedPath);
    update();
}

void Widget_EditorPushButton::paintEvent(QPaintEvent* event)
{
    const QPixmap* shown = nullptr;
    // Without a pressed picture, a button held down keeps showing the normal one.
    if (isDown() && !m_pressed.isNull())
        shown = &m_pressed;
    else if (!m_normal.isNull())
        shown = &m_normal;
    if (shown == nullptr) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, *shown);
}

} // namespace ZEPHRA
