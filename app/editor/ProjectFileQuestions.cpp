/*
 * Puts the decisions around project saves and loads to the user and returns the answer; acting on
 * it is left to the caller. The ask functions build a text, log it as a question and map the index
 * of the pressed button to a result. The tell functions build a text and hand it to one shared box
 * with a single OK button, which logs it as a notice. Both wait for the user before they return.
 * Model names pass through modelText before they are shown.
 */
#include "editor/ProjectFileQuestions.h"

#include "editor/EditorDialogs.h"
#include "editor/EditorIdentity.h"
#include "editor/ZephraRunLog.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QStringList>

namespace ZEPHRA {

namespace ProjectFileQuestions {

    namespace {

        // Free functions have no class context for translation, so these texts are looked up under
        // the fixed name "ProjectFileQuestions". The Cancel buttons use QMessageBox::tr instead
        // and so take the toolkit's own translation.
        QString tr(const char* text)
        {
            return QCoreApplication::translate("ProjectFileQuestions", text);
        }

        void tell(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
        {
            // Logged before exec, which blocks until the box is answered: the log has the notice
            // even while the box is still open.
            writeRunLog(QStringLiteral("notice: %1").arg(text));
            QMessageBox box(icon, title, text, QMessageBox::Ok, desktopWindowOf(parent));
            giveEditorIdentity(box);
            box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            box.exec();
        }

        // What the file's model has that the editor's lacks, and what happens to it.
        QString lackedPart(const QString& fileModel, const QString& editorModel)
        {
            // The editor's model alone picks the text. With a TZ8S file in a TZ8 editor the second
            // one is used: "The TZ8 has every part the TZ8 STANDARD has".
            if (editorModel == QLatin1String("TZ8S"))
                return tr("The %1 has no Dante ports: the show's Dante patches and settings are loaded and kept, "
                          "but they do nothing here (Dante patches are shown struck out).")
                    .arg(modelText(editorModel));
            return tr("The %1 has every part the %2 has: the whole show loads, and the Dante ports the %2 lacks "
                      "take the settings the show holds for them.")
                .arg(modelText(editorModel), modelText(fileModel));
        }

    } // namespace

    QString modelText(const QString& productSubName)
    {
        return productSubName == QLatin1String("TZ8S") ? QStringLiteral("TZ8 STANDARD") : productSubName;
    }

    ChangedOnDisk askChangedOnDisk(QWidget* parent, const QString& title, const QString& fileName)
    {
        // The strings go through arg together where a text takes several, so a percent sign in a
        // file name is not taken for a later placeholder. Here the file name is the only one.
        const QString text = tr("\"%1\" has changed on disk since it was opened or last saved in this editor, "
                                "perhaps by another editor.\nOverwriting it replaces those changes with the show "
                                "in this editor.")
                                 .arg(fileName);
        writeRunLog(QStringLiteral("question: %1").arg(text));
        // The two numbers after the buttons are the indexes of the default and of the escape
        // button: 0 is "Save As...", 2 is "Cancel". The cases below count the buttons in the same
        // order, so a reordered list needs all of them changed.
        switch (EditorDialogs::askChoice(parent, QMessageBox::Warning, title, text,
            { { tr("Save As..."), QMessageBox::AcceptRole }, { tr("Overwrite"), QMessageBox::DestructiveRole },
                { QMessageBox::tr("Cancel"), QMessageBox::RejectRole } },
            0, 2)) {
        case 0:
            return ChangedOnDisk::SaveAs;
        case 1:
            return ChangedOnDisk::Overwrite;
        // Takes index 2 and every result that is no button index, so an unexpected answer never
        // overwrites the file.
        default:
            return ChangedOnDisk::Cancel;
        }
    }

    bool askLoadOtherModel(QWidget* parent, const QString& title, const QString& fileName, const QString& fileModel,
        const QString& editorModel)
    {
        // The four values are filled in one pass, and %3 stands twice: both places get the
        // editor's model. For a TZ8S file in a TZ8 editor the text begins "was made for the TZ8
        // STANDARD; this editor edits the TZ8".
        const QString text = tr("\"%1\" was made for the %2; this editor edits the %3.\n%4\nA later save writes "
                                "the show as a %3 show.\nLoad it?")
                                 .arg(fileName, modelText(fileModel), modelText(editorModel),
                                     lackedPart(fileModel, editorModel));
        writeRunLog(QStringLiteral("question: %1").arg(text));
        // Only index 0, "Load", gives true. Default and escape are both 1, so Enter on the
        // untouched box and Escape leave the show in the editor alone.
        return EditorDialogs::askChoice(parent, QMessageBox::Question, title, text,
                   { { tr("Load"), QMessageBox::AcceptRole }, { QMessageBox::tr("Cancel"), QMessageBox::RejectRole } },
                   1, 1)
            == 0;
    }

    bool askSaveOverOtherModel(QWidget* parent, const QString& title, const QString& fileName,
        const QString& fileModel, const QString& editorModel)
    {
        const QString text = tr("\"%1\" holds a %2 show; this editor edits the %3.\nSaving writes this show over it "
                                "as a %3 show.\nSave over it?")
                                 .arg(fileName, modelText(fileModel), modelText(editorModel));
        writeRunLog(QStringLiteral("question: %1").arg(text));
        // As for a load, only the first button gives true; Enter and Escape both keep the file.
        return EditorDialogs::askChoice(parent, QMessageBox::Question, title, text,
                   { { tr("Save"), QMessageBox::AcceptRole }, { QMessageBox::tr("Cancel"), QMessageBox::RejectRole } },
                   1, 1)
            == 0;
    }

    QString itemText(const MMSFUNC::UnloadedItem& item)
    {
        const QString name = QString::fromStdString(item.name);
        // Every bank but 1 reads as 'A' here, so a kind that uses another bank number must be
        // handled before the letter is used, as the Dante presets of bank 2 are.
        const QChar bank = QLatin1Char(item.bank == 1 ? 'B' : 'A');
        switch (item.kind) {
        case MMSFUNC::UnloadedItem::kScene:
            // A negative number marks a scene known only by its file, so the file name stands in
            // for the scene number.
            if (item.number < 0)
                return tr("Scene file \"%1\" of bank %2").arg(name).arg(bank);
            // The number is padded to at least two digits: bank 0, number 5 gives "Scene A05", and
            // bank 1, number 12 gives "Scene B12".
            return name.isEmpty()
                ? tr("Scene %1%2").arg(bank).arg(item.number, 2, 10, QLatin1Char('0'))
                : tr("Scene %1%2 \"%3\"").arg(bank).arg(item.number, 2, 10, QLatin1Char('0')).arg(name);
        case MMSFUNC::UnloadedItem::kLibraryPreset:
            if (item.bank == 2)
                return tr("Dante library preset \"%1\"").arg(name);
            return tr("Library bank %1 preset \"%2\"").arg(bank).arg(name);
        case MMSFUNC::UnloadedItem::kCurrentMemory: return tr("The current memory (the show's settings)");
        case MMSFUNC::UnloadedItem::kSceneList: return tr("The scene list (no scene was loaded)");
        }
        // Reached for a kind without a case above; the bare name is still worth listing.
        return name;
    }

    void tellItemsNotLoaded(
        QWidget* parent, const QString& title, const QString& fileName, const std::vector<MMSFUNC::UnloadedItem>& items)
    {
        // One indented line for each item, in the order of the report.
        QStringList lines;
        for (const MMSFUNC::UnloadedItem& item : items)
            lines << QStringLiteral("    ") + itemText(item);
        // The box only announces that the window stays "Untitled"; keeping it so is up to the
        // caller.
        tell(parent, QMessageBox::Warning, title,
            tr("These items of \"%1\" could not be read and were not loaded:\n%2\nThe rest of the show was loaded. "
               "The window stays \"Untitled\", so that a save does not write the project without these items.")
                .arg(fileName, lines.join(QLatin1Char('\n'))));
    }

    void tellInterruptedLoadKept(QWidget* parent, const QString& title, const QString& fileName, const QString& folder)
    {
        // The text promises an unchanged show, so this fits only a load that stopped before it
        // replaced anything.
        tell(parent, QMessageBox::Critical, title,
            tr("\"%1\" was not loaded: an earlier load that was cut short left the files it replaced in \"%2\", "
               "and they could not be put back.\nThe show in the editor is unchanged. Make sure that folder and the "
               "show's folders can be written; the next load tries again.")
                .arg(fileName, folder));
    }

    void tellShowPutBack(QWidget* parent, const QString& title, const QString& headline, const QString& operation)
    {
        // The operation opens the second sentence and so needs its capital and article: "A project
        // load was under way when ...".
        tell(parent, QMessageBox::Warning, title,
            tr("%1\n%2 was under way when the editor last ended and did not finish: the show from before it is "
               "back, whole.")
                .arg(headline, operation));
    }

    void tellFolderGone(QWidget* parent, const QString& title, const QString& fileName, const QString& folder)
    {
        tell(parent, QMessageBox::Information, title,
            tr("\"%1\" cannot be saved where it was: its folder \"%2\" no longer exists.\nChoose where to save the "
               "show.")
                .arg(fileName, folder));
    }

} // namespace ProjectFileQuestions

} // namespace ZEPHRA
