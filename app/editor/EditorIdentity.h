#pragma once

#include <QIcon>

class QWidget;

namespace ZEPHRA {

// The editor's icon (compiled-in artwork; register the artwork first).
QIcon editorIcon();
// Gives a window of the editor, a message box above all, the editor's icon and, when it has no
// title of its own, the editor's name as title, wherever it is made: the desktop never shows the
// toolkit's own name and icon for it.
void giveEditorIdentity(QWidget& window);
// The desktop window that shows the widget: for a widget of the editor window, which the main
// window shows through a graphics scene, the main window. A box made with a widget of the scene
// as parent would be drawn inside the scene, with the toolkit's frame, title and icon.
QWidget* desktopWindowOf(QWidget* widget);

} // namespace ZEPHRA
