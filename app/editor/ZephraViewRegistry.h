#pragma once

#include <cstdint>

namespace UIWidgets {
class GUISystem;
}

namespace ZEPHRA {

// The editor's view registry: every view name the editor can open, with its layer, its holder
// and whether the view is kept after it closes.
enum class ViewCourseKind { Console, Editor };

// Registers one holder per view of the course, as Qt children of the GUI system. The mixer type
// chooses the class of the selected channel's input view. 0, or 0x80000000 when a holder could
// not be made or registered (the others are registered all the same).
int32_t registerEditorViewHolders(UIWidgets::GUISystem& guiSystem, ViewCourseKind course, int32_t mixerType);

} // namespace ZEPHRA
