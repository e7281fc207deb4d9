/*
 * Routes modal questions through one replaceable object: callers ask recPlayPrompts each time, and
 * setRecPlayPrompts swaps the pointer behind it.
 */
#include "TestRecPlay/RecPlayPrompts.h"

#include <QDialog>
#include <QFileDialog>

namespace UI {

namespace {

class StandardPrompts : public IRecPlayPrompts {
public:
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }
    QString existingDirectory(QWidget* parent, const QString& caption, const QString& folder) override
    {
        return QFileDialog::getExistingDirectory(parent, caption, folder, QFileDialog::ShowDirsOnly);
    }
    int runDialog(QDialog* dialog) override { return dialog->exec(); }
};

StandardPrompts g_standard;
// Never null, as setRecPlayPrompts turns null into g_standard. A replacement belongs to its caller
// and must stay alive until it is swapped out.
IRecPlayPrompts* g_prompts = &g_standard;

} // namespace

IRecPlayPrompts& recPlayPrompts()
{
    return *g_prompts;
}

void setRecPlayPrompts(IRecPlayPrompts* prompts)
{
    g_prompts = prompts != nullptr ? prompts : &g_standard;
}

} // namespace UI
