#include "UI/GUISystem/gui_HUIEvent.h"

namespace UIWidgets {

HUIEvent::HUIEvent(QEvent::Type type, const PanelId& panelId)
    : QEvent(type)
    , m_panelId(panelId)
{
}

HUIEvent::~HUIEvent() = default;

const char* HUIEvent::name() const
{
    return "???";
}

} // namespace UIWidgets
