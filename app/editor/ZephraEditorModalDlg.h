#pragma once

#include <QDialog>

namespace ZEPHRA {

// The base of the editor's own modal dialogs: fixed-size frame without the help button, and
// while it is up the main window's menus and the console screen take no input (they come back
// when the main window is activated again).
class ZephraEditorModalDlg : public QDialog {
    Q_OBJECT
public:
    explicit ZephraEditorModalDlg(QWidget* parent);
    ~ZephraEditorModalDlg() override;
};

} // namespace ZEPHRA
