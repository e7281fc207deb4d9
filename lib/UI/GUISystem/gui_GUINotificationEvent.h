#pragma once

#include "UI/GUISystem/gui_GUIEvent.h"

#include <QString>
#include <QVariantMap>

namespace UIWidgets {

// Hands a property map (keyed "_NotificationType") to the view of a layer, or to every open
// view when the layer name names no layer.
class GUINotificationEvent : public GUIEvent {
public:
    GUINotificationEvent(const QVariantMap& properties, const QString& layerName, const QString& viewName);

    const QVariantMap& properties() const { return m_properties; }
    const QString& layerName() const { return m_layerName; }
    const QString& viewName() const { return m_viewName; }

private:
    QVariantMap m_properties;
    QString m_layerName;
    QString m_viewName;
};

} // namespace UIWidgets
