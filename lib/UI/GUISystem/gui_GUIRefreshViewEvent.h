#pragma once

#include "UI/GUISystem/gui_GUIEvent.h"

#include <QString>

namespace UIWidgets {

// Asks the GUI system to refresh a view; a null name means every open view (an empty one none).
class GUIRefreshViewEvent : public GUIEvent {
public:
    explicit GUIRefreshViewEvent(const QString& viewName);

    const QString& viewName() const { return m_viewName; }

private:
    QString m_viewName;
};

} // namespace UIWidgets
