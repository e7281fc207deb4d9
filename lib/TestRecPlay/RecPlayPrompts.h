#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace UI {

// Every modal question of the recorder window goes through here, so that tests can answer them
// offscreen. The standard prompts use the Qt dialogs.
class IRecPlayPrompts {
public:
    virtual ~IRecPlayPrompts() = default;
    // An empty name when nothing was chosen.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString existingDirectory(QWidget* parent, const QString& caption, const QString& folder) = 0;
    // Runs a dialog (or message box) until it closes; its result.
    virtual int runDialog(QDialog* dialog) = 0;
};

IRecPlayPrompts& recPlayPrompts();
// Replaces the prompts (not owned); null brings the standard ones back.
void setRecPlayPrompts(IRecPlayPrompts* prompts);

} // namespace UI
