/*
 * Overlays the parent's whole area, optionally with translucent black, and turns a press that
 * reaches the popup itself into a hide followed by canceled().
 */
#include "UI/GUISystem/gui_LocalPopup.h"

#include <QMouseEvent>
#include <QPainter>

namespace UIWidgets {

namespace {
    constexpr int kDimAlpha = 192;
}

LocalPopup::LocalPopup(QWidget* parent, bool dimBackground)
    : PAWidget(parent)
    , m_dimBackground(dimBackground)
{
    if (parent != nullptr)
        setGeometry(parent->rect());
    setOpaquePaintEvent(false);
}

void LocalPopup::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from passing on to the parent widget.
    event->accept();
    hide();
    emit canceled();
}

void LocalPopup::paintEvent(QPaintEvent*)
{
    if (!m_dimBackground)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, kDimAlpha));
}

} // namespace UIWidgets
