#pragma once

#include <QString>

class QWidget;

namespace ZEPHRA {

// The standard dialogs the editor asks the user with, each through one function that tests
// replace so that they answer without a user. GUI thread only.
namespace EditorDialogs {

    enum class SaveFirstAnswer { Save, DontSave, Cancel };

    using FileDialogFunction
        = QString (*)(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter);
    using SaveFirstFunction = SaveFirstAnswer (*)(QWidget* parent, const QString& title, const QString& question);
    using CriticalFunction = void (*)(QWidget* parent, const QString& title, const QString& text);

    // Each setter answers the function it replaces; null restores the standard dialog.
    FileDialogFunction setOpenFileDialog(FileDialogFunction function);
    FileDialogFunction setSaveFileDialog(FileDialogFunction function);
    SaveFirstFunction setSaveFirstPrompt(SaveFirstFunction function);
    CriticalFunction setCriticalBox(CriticalFunction function);

    // Empty when cancelled.
    QString openFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter);
    QString saveFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter);
    // The question with the buttons "Save", "Don't Save" and "Cancel" ("Save" the default, escape
    // "Cancel"); written to the run log first.
    SaveFirstAnswer askSaveFirst(QWidget* parent, const QString& title, const QString& question);
    void showCritical(QWidget* parent, const QString& title, const QString& text);

} // namespace EditorDialogs

} // namespace ZEPHRA
