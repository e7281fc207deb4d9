/*
 * Marks the editor's windows with its icon and, where untitled, the application's name, and finds
 * the desktop window that a box should have as parent.
 */
#include "editor/EditorIdentity.h"

#include "UI/GUISystem/gui_DesktopWindow.h"

#include <QCoreApplication>
#include <QWidget>

namespace ZEPHRA {

QIcon editorIcon()
{
    return QIcon(QStringLiteral(":/Editor/Icon/editor_icon"));
}

void giveEditorIdentity(QWidget& window)
{
    if (window.windowTitle().isEmpty())
        window.setWindowTitle(QCoreApplication::applicationName());
    window.setWindowIcon(editorIcon());
}

QWidget* desktopWindowOf(QWidget* widget)
{
    return UIWidgets::desktopWindowOf(widget);
}

} // namespace ZEPHRA
