#include "UI/GUISystem/gui_GUIOpenViewEvent.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"

namespace UIWidgets {

GUIOpenViewEvent::GUIOpenViewEvent(const QString& viewName, const QVariantMap& properties)
    : GUIEvent(GUIEventTypes::instance().open)
    , m_viewName(viewName)
    , m_properties(properties)
{
}

} // namespace UIWidgets
