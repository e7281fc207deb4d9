#pragma once

class QWidget;

namespace UIWidgets {

// The desktop window that shows the widget: for a widget shown through a graphics scene (the
// editor's console screen), the window of the scene's first view, followed out through nested
// scenes. Null for a null widget.
QWidget* desktopWindowOf(QWidget* widget);

} // namespace UIWidgets
