#include "UI/GUISystem/gui_GUIEventTypes.h"

namespace UIWidgets {

namespace {
    QEvent::Type registerType()
    {
        return static_cast<QEvent::Type>(QEvent::registerEventType());
    }

    GUIEventTypes registerAll()
    {
        GUIEventTypes types {};
        types.close = registerType();
        types.notify = registerType();
        types.open = registerType();
        types.refresh = registerType();
        types.buttonA = registerType();
        types.buttonPress = registerType();
        types.buttonRelease = registerType();
        types.buttonB = registerType();
        types.encoder = registerType();
        types.potentiometer = registerType();
        types.discarded = registerType();
        types.touchSensePress = registerType();
        types.touchSenseRelease = registerType();
        return types;
    }
} // namespace

const GUIEventTypes& GUIEventTypes::instance()
{
    static const GUIEventTypes types = registerAll();
    return types;
}

bool GUIEventTypes::isButton(QEvent::Type type) const
{
    return type == buttonA || type == buttonPress || type == buttonRelease || type == buttonB;
}

bool GUIEventTypes::isRoutedPanel(QEvent::Type type) const
{
    return isButton(type) || type == encoder || type == potentiometer || type == touchSensePress
        || type == touchSenseRelease;
}

bool GUIEventTypes::isRequest(QEvent::Type type) const
{
    return type == close || type == notify || type == open || type == refresh;
}

} // namespace UIWidgets
