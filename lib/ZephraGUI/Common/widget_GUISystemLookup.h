#pragma once

namespace UIWidgets {
class IGUISystem;
}

namespace ZEPHRA {

// The GUI system: the application's child object named "GUISystem"; null without an application
// or when there is none (widgets outside a running console screen).
UIWidgets::IGUISystem* findGUISystem();

} // namespace ZEPHRA
