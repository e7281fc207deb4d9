#include "UI/GUISystem/gui_GUIEvent.h"

namespace UIWidgets {

GUIEvent::GUIEvent(QEvent::Type type)
    : QEvent(type)
{
}

GUIEvent::~GUIEvent() = default;

const char* GUIEvent::name() const
{
    return "???";
}

} // namespace UIWidgets
