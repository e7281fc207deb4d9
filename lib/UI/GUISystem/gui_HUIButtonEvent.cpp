/*
 * Passes the caller's panel button type and panel id straight to HUIEvent, without checking the
 * type.
 */
#include "UI/GUISystem/gui_HUIButtonEvent.h"

namespace UIWidgets {

HUIButtonEvent::HUIButtonEvent(const PanelId& panelId, QEvent::Type type)
    : HUIEvent(type, panelId)
{
}

const char* HUIButtonEvent::name() const
{
    return "HUIButtonEvent";
}

} // namespace UIWidgets
