#pragma once

#include <Qt>
#include <QString>

class QDialog;
class QDrag;
class QWidget;

namespace UI {

// Every modal question of the explorer goes through here, so that tests can answer them
// without a running event loop. The standard prompts use the Qt dialogs.
class IExplorerPrompts {
public:
    virtual ~IExplorerPrompts() = default;
    // An empty name when nothing was chosen.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) = 0;
    // False when the user cancelled.
    virtual bool textInput(QWidget* parent, const QString& title, const QString& label, QString* text) = 0;
    virtual void information(QWidget* parent, const QString& title, const QString& text) = 0;
    // Runs a dialog until it closes: QDialog::Accepted or QDialog::Rejected.
    virtual int runDialog(QDialog* dialog) = 0;
    virtual Qt::DropAction runDrag(QDrag* drag, Qt::DropAction action) = 0;
};

IExplorerPrompts& explorerPrompts();
// Replaces the prompts (not owned); null brings the standard ones back.
void setExplorerPrompts(IExplorerPrompts* prompts);

} // namespace UI
