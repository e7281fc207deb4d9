#include "UI/GUISystem/gui_GUIRefreshViewEvent.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"

namespace UIWidgets {

GUIRefreshViewEvent::GUIRefreshViewEvent(const QString& viewName)
    : GUIEvent(GUIEventTypes::instance().refresh)
    , m_viewName(viewName)
{
}

} // namespace UIWidgets
