/*
 * Swaps the editor's open, save, prompt and error dialogs for functions that log each request and,
 * where a reply is needed, take it from the front of a queue. A test calls install(), fills the
 * queues, runs editor code and reads the logs, then calls uninstall(). The replacements carry no
 * object, so the script and logs are static and shared by the whole process.
 */
#include "DialogScript.h"

namespace EditorTest {

using ZEPHRA::EditorDialogs::SaveFirstAnswer;

std::deque<SaveFirstAnswer> DialogScript::answers;
std::deque<QString> DialogScript::openPaths;
std::deque<QString> DialogScript::savePaths;
QStringList DialogScript::prompts;
QStringList DialogScript::criticals;
QStringList DialogScript::fileDialogs;

namespace {

    QString next(std::deque<QString>& paths, const QString& caption, const QString& startPath, const QString& filter)
    {
        // Logged before the queue is checked, so a dialog that ends up cancelled leaves its entry
        // too.
        DialogScript::fileDialogs << caption + "|" + startPath + "|" + filter;
        if (paths.empty())
            return QString();
        const QString path = paths.front();
        paths.pop_front();
        return path;
    }

    QString scriptedOpen(QWidget*, const QString& caption, const QString& startPath, const QString& filter)
    {
        return next(DialogScript::openPaths, caption, startPath, filter);
    }

    QString scriptedSave(QWidget*, const QString& caption, const QString& startPath, const QString& filter)
    {
        return next(DialogScript::savePaths, caption, startPath, filter);
    }

    SaveFirstAnswer scriptedPrompt(QWidget*, const QString& title, const QString& question)
    {
        DialogScript::prompts << title + "|" + question;
        if (DialogScript::answers.empty())
            return SaveFirstAnswer::Cancel;
        const SaveFirstAnswer answer = DialogScript::answers.front();
        DialogScript::answers.pop_front();
        return answer;
    }

    void scriptedCritical(QWidget*, const QString& title, const QString& text)
    {
        DialogScript::criticals << title + "|" + text;
    }

} // namespace

void DialogScript::install()
{
    // Clears the queues as well as the logs, so replies must be added after install(); earlier
    // ones are lost.
    answers.clear();
    openPaths.clear();
    savePaths.clear();
    prompts.clear();
    criticals.clear();
    fileDialogs.clear();
    ZEPHRA::EditorDialogs::setOpenFileDialog(scriptedOpen);
    ZEPHRA::EditorDialogs::setSaveFileDialog(scriptedSave);
    ZEPHRA::EditorDialogs::setSaveFirstPrompt(scriptedPrompt);
    ZEPHRA::EditorDialogs::setCriticalBox(scriptedCritical);
}

void DialogScript::uninstall()
{
    // Resets only the hooks; logs and unused replies stay readable until the next install().
    ZEPHRA::EditorDialogs::setOpenFileDialog(nullptr);
    ZEPHRA::EditorDialogs::setSaveFileDialog(nullptr);
    ZEPHRA::EditorDialogs::setSaveFirstPrompt(nullptr);
    ZEPHRA::EditorDialogs::setCriticalBox(nullptr);
}

} // namespace EditorTest
