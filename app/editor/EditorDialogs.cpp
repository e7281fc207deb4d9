#include "editor/EditorDialogs.h"

#include "editor/ZephraRunLog.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ZEPHRA {

namespace EditorDialogs {

    namespace {

        QString standardOpenFile(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter)
        {
            return QFileDialog::getOpenFileName(parent, caption, startPath, filter);
        }

        QString standardSaveFile(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter)
        {
            return QFileDialog::getSaveFileName(parent, caption, startPath, filter);
        }

        SaveFirstAnswer standardSaveFirst(QWidget* parent, const QString& title, const QString& question)
        {
            QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
            QPushButton* save = box.addButton(QMessageBox::tr("Save"), QMessageBox::AcceptRole);
            QPushButton* dontSave = box.addButton(QMessageBox::tr("Don't Save"), QMessageBox::DestructiveRole);
            QPushButton* cancel = box.addButton(QMessageBox::tr("Cancel"), QMessageBox::RejectRole);
            box.setDefaultButton(save);
            box.setEscapeButton(cancel);
            box.exec();
            if (box.clickedButton() == save)
                return SaveFirstAnswer::Save;
            if (box.clickedButton() == dontSave)
                return SaveFirstAnswer::DontSave;
            return SaveFirstAnswer::Cancel;
        }

        void standardCritical(QWidget* parent, const QString& title, const QString& text)
        {
            QMessageBox::critical(parent, title, text, QMessageBox::Ok);
        }

        FileDialogFunction g_openFile = standardOpenFile;
        FileDialogFunction g_saveFile = standardSaveFile;
        SaveFirstFunction g_saveFirst = standardSaveFirst;
        CriticalFunction g_critical = standardCritical;

        template <typename Function> Function exchange(Function& slot, Function replacement, Function standard)
        {
            const Function previous = slot;
            slot = replacement != nullptr ? replacement : standard;
            return previous;
        }

    } // namespace

    FileDialogFunction setOpenFileDialog(FileDialogFunction function)
    {
        return exchange(g_openFile, function, &standardOpenFile);
    }

    FileDialogFunction setSaveFileDialog(FileDialogFunction function)
    {
        return exchange(g_saveFile, function, &standardSaveFile);
    }

    SaveFirstFunction setSaveFirstPrompt(SaveFirstFunction function)
    {
        return exchange(g_saveFirst, function, &standardSaveFirst);
    }

    CriticalFunction setCriticalBox(CriticalFunction function)
    {
        return exchange(g_critical, function, &standardCritical);
    }

    QString openFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter)
    {
        return g_openFile(parent, caption, startPath, filter);
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter)
    {
        return g_saveFile(parent, caption, startPath, filter);
    }

    SaveFirstAnswer askSaveFirst(QWidget* parent, const QString& title, const QString& question)
    {
        writeRunLog(QStringLiteral("prompt: %1").arg(question));
        return g_saveFirst(parent, title, question);
    }

    void showCritical(QWidget* parent, const QString& title, const QString& text)
    {
        g_critical(parent, title, text);
    }

} // namespace EditorDialogs

} // namespace ZEPHRA
