#pragma once

class QWidget;

namespace ZEPHRA {

// The File menu's tool window made here on first use. Null while the editor has no such window:
// the menu entry then does nothing.
namespace EditorToolWindows {

    // "Manage Library/Scene", a child of the main window.
    QWidget* createLibrarySceneManager(QWidget* mainWindow);

} // namespace EditorToolWindows

} // namespace ZEPHRA
