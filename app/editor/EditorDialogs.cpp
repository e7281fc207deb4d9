/*
 * Puts each question to the user through a function pointer that starts at a standard dialog and
 * can be exchanged, so callers use the same entry points whichever function answers. The file
 * dialogs and the critical and information boxes first take the keys away from the console screen,
 * then call their slot. Save paths are completed from the filter's suffixes, both inside the
 * standard save dialog, where the overwrite question needs the final name, and again on whatever
 * the slot answers. The slots are plain globals without a lock.
 */
#include "editor/EditorDialogs.h"

#include "editor/EditorIdentity.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraRunLog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace ZEPHRA {

namespace EditorDialogs {

    namespace {

        QString standardOpenFile(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter)
        {
            return QFileDialog::getOpenFileName(parent, caption, startPath, filter);
        }

        struct FilterSuffixes {
            QStringList suffixes; // lower case, the first filter's first
            bool anyFile = false;
        };

        // "TZ8F (*.tz8f);;All Files (*)": the suffixes the patterns in parentheses name.
        FilterSuffixes suffixesOf(const QString& filter)
        {
            // For "TZ8F (*.tz8f);;All Files (*)" the groups are "*.tz8f" and "*", which gives the
            // suffix list "tz8f" and anyFile true.
            FilterSuffixes found;
            static const QRegularExpression patterns(QStringLiteral("\\(([^)]*)\\)"));
            QRegularExpressionMatchIterator groups = patterns.globalMatch(filter);
            while (groups.hasNext()) {
                const QString group = groups.next().captured(1);
                for (const QString& pattern : group.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    // Tested before the "*." prefix, since "*.*" would otherwise be stored as a
                    // suffix named "*". Patterns of other shapes, such as "take?.wav", are passed
                    // over.
                    if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*"))
                        found.anyFile = true;
                    else if (pattern.startsWith(QLatin1String("*.")))
                        found.suffixes << pattern.mid(2).toLower();
                }
            }
            return found;
        }

        bool confirmReplace(QWidget* parent, const QString& path)
        {
            const QString text = QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                                     .arg(QDir::toNativeSeparators(QFileInfo(path).fileName()));
            // The title stays empty here and is filled in by giveEditorIdentity.
            QMessageBox box(
                QMessageBox::Warning, QString(), text, QMessageBox::Yes | QMessageBox::No, desktopWindowOf(parent));
            giveEditorIdentity(box);
            // Return on an unread box then keeps the existing file.
            box.setDefaultButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes;
        }

        QString standardSaveFile(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter)
        {
            QFileDialog dialog(parent, caption, startPath, filter);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            const FilterSuffixes suffixes = suffixesOf(filter);
            // Qt adds this suffix only to a name typed without one; completeSavePath below also
            // handles a name whose suffix no filter names.
            if (!suffixes.suffixes.isEmpty())
                dialog.setDefaultSuffix(suffixes.suffixes.first());
            // The name written may be longer than the one typed: it is the completed name that
            // must not replace a file unasked.
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            // Answering No to the replacement brings the same dialog up again, so the user can
            // choose another name; cancelling it ends the loop with an empty path.
            for (;;) {
                if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                    return QString();
                const QString path = completeSavePath(dialog.selectedFiles().first(), filter);
                if (!QFileInfo::exists(path) || confirmReplace(&dialog, path))
                    return path;
            }
        }

        SaveFirstAnswer standardSaveFirst(QWidget* parent, const QString& title, const QString& question)
        {
            // The answer is an index into this list, so the case numbers below and the trailing 0
            // (default, Save) and 2 (escape, Cancel) must change together with the order of the
            // buttons.
            switch (askChoice(parent, QMessageBox::Question, title, question,
                { { QMessageBox::tr("Save"), QMessageBox::AcceptRole },
                    { QMessageBox::tr("Don't Save"), QMessageBox::DestructiveRole },
                    { QMessageBox::tr("Cancel"), QMessageBox::RejectRole } },
                0, 2)) {
            case 0:
                return SaveFirstAnswer::Save;
            case 1:
                return SaveFirstAnswer::DontSave;
            default:
                return SaveFirstAnswer::Cancel;
            }
        }

        void standardCritical(QWidget* parent, const QString& title, const QString& text)
        {
            QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, desktopWindowOf(parent));
            giveEditorIdentity(box);
            box.exec();
        }

        void standardInformation(QWidget* parent, const QString& title, const QString& text)
        {
            QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, desktopWindowOf(parent));
            giveEditorIdentity(box);
            box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            box.exec();
        }

        // The console screen takes keys application-wide (Escape, letters): while a dialog is up
        // they are the dialog's. The main window takes them back when it is active again.
        void holdConsoleInput()
        {
            // Without an application object, or without a ZephraClientGUI under that name, there
            // are no console keys to hold and the dialog simply goes ahead.
            QCoreApplication* application = QCoreApplication::instance();
            auto* gui = application != nullptr
                ? qobject_cast<ZephraClientGUI*>(application->findChild<QObject*>(QStringLiteral("GUISystem")))
                : nullptr;
            if (gui != nullptr)
                gui->setMenuEnabled(false, false);
        }

        FileDialogFunction g_openFile = standardOpenFile;
        FileDialogFunction g_saveFile = standardSaveFile;
        SaveFirstFunction g_saveFirst = standardSaveFirst;
        bool standardUrlOpener(const QUrl& url)
        {
            return QDesktopServices::openUrl(url);
        }

        CriticalFunction g_critical = standardCritical;
        UrlOpenerFunction g_urlOpener = standardUrlOpener;
        InformationFunction g_information = standardInformation;

        // A slot is never left null: it starts at its standard function and a null replacement
        // puts that one back, so the callers below call it unchecked. The previous function is
        // returned so that a test can restore it afterwards.
        template <typename Function> Function exchange(Function& slot, Function replacement, Function standard)
        {
            const Function previous = slot;
            slot = replacement != nullptr ? replacement : standard;
            return previous;
        }

    } // namespace

    int askChoice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
        std::initializer_list<Choice> choices, int defaultChoice, int escapeChoice)
    {
        QMessageBox box(icon, title, text, QMessageBox::NoButton, desktopWindowOf(parent));
        giveEditorIdentity(box);
        std::vector<QPushButton*> buttons;
        for (const Choice& choice : choices)
            buttons.push_back(box.addButton(choice.text, choice.role));
        // Both indices must lie within the choices; at() throws std::out_of_range for others, an
        // empty list included.
        box.setDefaultButton(buttons.at(static_cast<size_t>(defaultChoice)));
        box.setEscapeButton(buttons.at(static_cast<size_t>(escapeChoice)));
        box.exec();
        // The button is found by its pointer, and its position is the answer: the second of three
        // gives 1. When the box reports none of these buttons, the escape choice stands in.
        const auto pressed = std::find(buttons.begin(), buttons.end(), box.clickedButton());
        return pressed != buttons.end() ? static_cast<int>(pressed - buttons.begin()) : escapeChoice;
    }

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

    InformationFunction setInformationBox(InformationFunction function)
    {
        return exchange(g_information, function, &standardInformation);
    }

    UrlOpenerFunction setUrlOpener(UrlOpenerFunction function)
    {
        return exchange(g_urlOpener, function, &standardUrlOpener);
    }

    bool openUrl(const QUrl& url)
    {
        return g_urlOpener(url);
    }

    QString openFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter)
    {
        // Has to come before the call, which in the standard dialog blocks until the user is done.
        holdConsoleInput();
        return g_openFile(parent, caption, startPath, filter);
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter)
    {
        holdConsoleInput();
        // A replacement function may answer a bare name, so it is completed here too. A path the
        // standard dialog has already completed, such as "mix.tz8f", ends in a named suffix and
        // passes unchanged.
        return completeSavePath(g_saveFile(parent, caption, startPath, filter), filter);
    }

    QString completeSavePath(const QString& path, const QString& filter)
    {
        const FilterSuffixes found = suffixesOf(filter);
        // An empty path means cancelled and must stay empty; with a suffix added it would become a
        // file called ".tz8f". A filter that names no suffix leaves nothing to add.
        if (path.isEmpty() || found.suffixes.isEmpty())
            return path;
        // Only the part after the last dot counts, compared without regard to case. With "TZ8F
        // (*.tz8f)" alone, "Show.TZ8F" stays as typed and "show.v2" becomes "show.v2.tz8f"; with
        // "All Files (*)" beside it, "show.v2" stays too.
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (!suffix.isEmpty() && (found.anyFile || found.suffixes.contains(suffix)))
            return path;
        // Appended rather than put in place of the old ending, so a dot inside a name loses
        // nothing.
        return path + QLatin1Char('.') + found.suffixes.first();
    }

    SaveFirstAnswer askSaveFirst(QWidget* parent, const QString& title, const QString& question)
    {
        writeRunLog(QStringLiteral("prompt: %1").arg(question));
        return g_saveFirst(parent, title, question);
    }

    void showCritical(QWidget* parent, const QString& title, const QString& text)
    {
        holdConsoleInput();
        g_critical(parent, title, text);
    }

    void showInformation(QWidget* parent, const QString& title, const QString& text)
    {
        // Logged before the box blocks, so the text is on record while the box is still open.
        writeRunLog(QStringLiteral("information: %1").arg(text));
        holdConsoleInput();
        g_information(parent, title, text);
    }

} // namespace EditorDialogs

} // namespace ZEPHRA
