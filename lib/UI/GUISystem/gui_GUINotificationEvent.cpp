#include "UI/GUISystem/gui_GUINotificationEvent.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"

namespace UIWidgets {

GUINotificationEvent::GUINotificationEvent(
    const QVariantMap& properties, const QString& layerName, const QString& viewName)
    : GUIEvent(GUIEventTypes::instance().notify)
    , m_properties(properties)
    , m_layerName(layerName)
    , m_viewName(viewName)
{
}

} // namespace UIWidgets
