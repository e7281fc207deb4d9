/*
 * Gives the editor's modal dialogs their common frame and switches the main window's menus off
 * during construction, before the dialog is shown.
 */
#include "editor/ZephraEditorModalDlg.h"

#include "editor/ZephraClientGUI.h"

#include <QCoreApplication>

namespace ZEPHRA {

ZephraEditorModalDlg::ZephraEditorModalDlg(QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
{
    setModal(true);
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);
    setSizeGripEnabled(false);
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application or an object of this name the dialog still opens.
    auto* gui = application != nullptr ? application->findChild<ZephraClientGUI*>(QStringLiteral("GUISystem")) : nullptr;
    if (gui != nullptr)
        gui->setMenuEnabled(false, false);
}

ZephraEditorModalDlg::~ZephraEditorModalDlg() = default;

} // namespace ZEPHRA
