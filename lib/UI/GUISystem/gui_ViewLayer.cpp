/*
 * Keeps a layer's names, its rectangle and the name of the view it shows. The view is known by
 * name only, so showing or closing it is left to the caller.
 */
#include "UI/GUISystem/gui_ViewLayer.h"

#include "UI/GUISystem/gui_Result.h"

#include <QSize>

namespace UIWidgets {

ViewLayer::ViewLayer() = default;

ViewLayer::~ViewLayer() = default;

int32_t ViewLayer::initialise(
    const QString& name, const QString& baseLayerName, int32_t x, int32_t y, int32_t width, int32_t height)
{
    m_name = name;
    m_baseLayerName = baseLayerName;
    m_rect = QRect(x, y, width, height);
    return kResultOk;
}

bool ViewLayer::isNull() const
{
    return false;
}

int32_t ViewLayer::setCurrentView(const QString& viewName)
{
    m_currentView = viewName;
    return kResultOk;
}

int32_t ViewLayer::clearCurrentView()
{
    m_currentView.clear();
    return kResultOk;
}

int32_t ViewLayer::centeredRect(QRect& out, const QSize& size) const
{
    // Integer division: a width of 101 in a layer 200 wide at left 10 gives 10 + 99 / 2 = 59.
    const int x = m_rect.left() + (m_rect.width() - size.width()) / 2;
    const int y = m_rect.top() + (m_rect.height() - size.height()) / 2;
    out = QRect(QPoint(x, y), size);
    return kResultOk;
}

} // namespace UIWidgets
