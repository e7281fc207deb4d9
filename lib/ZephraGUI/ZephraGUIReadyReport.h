#pragma once

#include <cstdint>

namespace ZEPHRA {

// The GUI tells the system it has shown its first screen: "GUIBridge" is asked to set "GUIState"
// to 1 and commit it on its own task, so that the shared state is never written from the GUI
// thread. 0 when the request is queued; 0x80000000 while "GUIBridge" does not run yet (the
// caller tries again later) or its ring is full.
int32_t reportGUIReady();

// The command name of the request above, as "GUIBridge" recognises it.
constexpr const char* kGUIReadyCommand = "GUIReady";

} // namespace ZEPHRA
