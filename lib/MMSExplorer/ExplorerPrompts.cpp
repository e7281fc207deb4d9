/*
 * Routes the explorer's questions through one replaceable pointer, which starts at the prompts
 * backed by Qt dialogs. The pointer is read at each call of explorerPrompts, so a replacement
 * takes effect with the next question.
 */
#include "MMSExplorer/ExplorerPrompts.h"

#include <QDialog>
#include <QDrag>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace UI {

namespace {

class StandardPrompts : public IExplorerPrompts {
public:
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, folder, filter);
    }

    bool textInput(QWidget* parent, const QString& title, const QString& label, QString* text) override
    {
        // Tells a confirmed empty text from a cancelled prompt, as getText gives an empty string
        // for both.
        bool ok = false;
        *text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), &ok);
        return ok;
    }

    void information(QWidget* parent, const QString& title, const QString& text) override
    {
        QMessageBox::information(parent, title, text, QMessageBox::Ok);
    }

    int runDialog(QDialog* dialog) override { return dialog->exec(); }

    Qt::DropAction runDrag(QDrag* drag, Qt::DropAction action) override { return drag->exec(action); }
};

StandardPrompts g_standardPrompts;
IExplorerPrompts* g_prompts = &g_standardPrompts;

} // namespace

// Dereferences without a check: g_prompts is never null, because setExplorerPrompts turns null
// into the standard prompts.
IExplorerPrompts& explorerPrompts()
{
    return *g_prompts;
}

// Only the pointer is kept, so a replacement has to be unset before it is destroyed.
void setExplorerPrompts(IExplorerPrompts* prompts)
{
    g_prompts = prompts != nullptr ? prompts : &g_standardPrompts;
}

} // namespace UI
