#pragma once

class QWidget;

namespace ZEPHRA {

// The two tool windows of the File menu, made on first use. Null while the editor has no such
// window: the menu entry then does nothing.
namespace EditorToolWindows {

    // "Manage Library/Scene", a child of the main window.
    QWidget* createLibrarySceneManager(QWidget* mainWindow);
    // "Ch Names", a window of its own.
    QWidget* createChNames();

} // namespace EditorToolWindows

} // namespace ZEPHRA
