#include "UI/GUISystem/gui_GUICloseViewEvent.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"

namespace UIWidgets {

GUICloseViewEvent::GUICloseViewEvent(const QString& layerName, const QString& viewName)
    : GUIEvent(GUIEventTypes::instance().close)
    , m_layerName(layerName)
    , m_viewName(viewName)
{
}

} // namespace UIWidgets
