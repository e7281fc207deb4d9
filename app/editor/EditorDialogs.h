#pragma once

#include <QMessageBox>
#include <QString>

#include <initializer_list>

class QUrl;
class QWidget;

namespace ZEPHRA {

// The standard dialogs the editor asks the user with, each through one function that tests
// replace so that they answer without a user. GUI thread only.
namespace EditorDialogs {

    enum class SaveFirstAnswer { Save, DontSave, Cancel };

    struct Choice {
        QString text;
        QMessageBox::ButtonRole role;
    };

    // A box of the editor with these buttons, in order: `defaultChoice` the default, `escapeChoice`
    // taken by Escape or by closing the box. The index of the button pressed.
    int askChoice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
        std::initializer_list<Choice> choices, int defaultChoice, int escapeChoice);

    using FileDialogFunction
        = QString (*)(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter);
    using SaveFirstFunction = SaveFirstAnswer (*)(QWidget* parent, const QString& title, const QString& question);
    using CriticalFunction = void (*)(QWidget* parent, const QString& title, const QString& text);

    using InformationFunction = void (*)(QWidget* parent, const QString& title, const QString& text);
    using UrlOpenerFunction = bool (*)(const QUrl& url);

    // Each setter answers the function it replaces; null restores the standard dialog.
    FileDialogFunction setOpenFileDialog(FileDialogFunction function);
    FileDialogFunction setSaveFileDialog(FileDialogFunction function);
    SaveFirstFunction setSaveFirstPrompt(SaveFirstFunction function);
    CriticalFunction setCriticalBox(CriticalFunction function);
    InformationFunction setInformationBox(InformationFunction function);
    UrlOpenerFunction setUrlOpener(UrlOpenerFunction function);

    // Empty when cancelled.
    QString openFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter);
    // The path to write for a name chosen in a save dialog with that filter: a name without
    // suffix, or with one no filter names (unless one filter takes any file), gets the first
    // filter's suffix. The standard dialog answers completed paths and asks before a completed
    // path replaces an existing file.
    QString saveFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter);
    QString completeSavePath(const QString& path, const QString& filter);
    // The question with the buttons "Save", "Don't Save" and "Cancel" ("Save" the default, escape
    // "Cancel"); written to the run log first.
    SaveFirstAnswer askSaveFirst(QWidget* parent, const QString& title, const QString& question);
    void showCritical(QWidget* parent, const QString& title, const QString& text);
    // The desktop's web browser on the address; false when none could be started.
    bool openUrl(const QUrl& url);
    // An information box whose text can be selected and copied.
    void showInformation(QWidget* parent, const QString& title, const QString& text);

} // namespace EditorDialogs

} // namespace ZEPHRA
