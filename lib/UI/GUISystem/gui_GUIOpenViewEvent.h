#pragma once

#include "UI/GUISystem/gui_GUIEvent.h"

#include <QString>
#include <QVariantMap>

namespace UIWidgets {

// Asks the GUI system to open a view by name with a property map.
class GUIOpenViewEvent : public GUIEvent {
public:
    GUIOpenViewEvent(const QString& viewName, const QVariantMap& properties);

    const QString& viewName() const { return m_viewName; }
    const QVariantMap& properties() const { return m_properties; }

private:
    QString m_viewName;
    QVariantMap m_properties;
};

} // namespace UIWidgets
