#pragma once

#include "UI/GUISystem/gui_GUIEvent.h"

#include <QString>

namespace UIWidgets {

// Asks the GUI system to close what a layer shows; an empty view name closes whatever it is.
class GUICloseViewEvent : public GUIEvent {
public:
    GUICloseViewEvent(const QString& layerName, const QString& viewName);

    const QString& layerName() const { return m_layerName; }
    const QString& viewName() const { return m_viewName; }

private:
    QString m_layerName;
    QString m_viewName;
};

} // namespace UIWidgets
