// The manager page's file operations: new folder, delete, copy, cut and paste through the shared
// clipboard (into either pane), and the extraction of a project file.
#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerAbstractPage_p.h"

#include "MMSFunc/mmsf_ILibraryList.h"
#include "MMSFunc/mmsf_ISceneList.h"
#include "editor/LibSceneManager/FileManagerClipboard.h"
#include "editor/LibSceneManager/LibraryItemCacheListForManager.h"
#include "editor/LibSceneManager/ManagerConsoleSource.h"
#include "editor/LibSceneManager/ManagerFileHelpers.h"
#include "editor/LibSceneManager/ManagerMessages.h"
#include "editor/LibSceneManager/SceneItemCacheListForManager.h"
#include "editor/LibSceneManager/ZephraEditorExtractProjectFileDlg.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerMimeData.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QSortFilterProxyModel>

#include <algorithm>

namespace ZEPHRA {

using namespace FileManagerPageDetail;

namespace {

    // The column onMenuNewFolder filters and compares on to find a row by its shown name.
    constexpr int kNameColumn = 1;
    const QString kNewFolderName = QStringLiteral("New Folder");
    // Lower case and without the dot, because holdsUnshownFile lowers a file's suffix before it
    // looks here.
    const QStringList kShownSuffixes = { QStringLiteral("tz8f"), QStringLiteral("tz8p"), QStringLiteral("tz8s") };

    // isDir() follows links, so the second test is what keeps a link to a folder out. Such a link
    // is handled as a single entry: it is not searched for unshown files and is pasted with the
    // kind File.
    bool isRealFolder(const QFileInfo& info) { return info.isDir() && !info.isSymLink(); }

    // exists() is false for a link whose target is gone. The second test lets such a link still
    // count as an entry that can be pasted.
    bool entryExists(const QFileInfo& info) { return info.exists() || info.isSymLink(); }

    // Both name the same folder, links resolved.
    bool isSameFolder(const QString& one, const QString& other)
    {
        // A path that does not exist has an empty canonical path, so without the emptiness test
        // two missing folders would pass for the same one.
        const QString canonical = QFileInfo(one).canonicalFilePath();
        return !canonical.isEmpty() && canonical == QFileInfo(other).canonicalFilePath();
    }

    // A file the panes do not show: a file of another suffix, or a folder holding one anywhere
    // below it (hidden and system files aside). Links are never followed, so a loop ends.
    bool holdsUnshownFile(const QFileInfo& entry)
    {
        // A link is judged by its own suffix here, whatever it points to.
        if (!isRealFolder(entry))
            return !kShownSuffixes.contains(entry.suffix().toLower());
        // Without the FollowSymlinks flag the iterator does not go down into linked folders, and
        // NoSymLinks leaves linked files out of the count. The walk stops at the first unshown
        // file, so a full pass is needed just for a folder that has none.
        QDirIterator files(entry.absoluteFilePath(), QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            files.next();
            if (!kShownSuffixes.contains(files.fileInfo().suffix().toLower()))
                return true;
        }
        return false;
    }

    // The kind the console's own removal knows a clipboard source by.
    int dragKindOf(int clipboardKind)
    {
        // The clipboard and the mime data number their kinds separately, so the value is mapped
        // and not passed through as it is.
        switch (clipboardKind) {
        case FileManagerClipboard::kLibraryItems: return ZephraEditorFileManagerMimeData::kLibraryItems;
        case FileManagerClipboard::kSceneItems: return ZephraEditorFileManagerMimeData::kSceneItems;
        default: return ZephraEditorFileManagerMimeData::kPCFiles;
        }
    }

} // namespace

bool ZephraEditorFileManagerAbstractPage::isWritableFolder(const QString& folder)
{
    // With an empty path no folder is open that could take an entry, so paste and New Folder are
    // both refused there.
    if (folder.isEmpty())
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// Decides for the clipboard as a whole, before anything is copied: one entry that cannot go into
// the current folder refuses the paste. With the folder D:/a on the clipboard and D:/a/b open, the
// answer is false even if the other entries would fit. pasteEntry repeats these tests entry by
// entry, since the disk may have changed in between.
bool ZephraEditorFileManagerAbstractPage::canPasteToCurrentFolder() const
{
    const QString target = m_history.current();
    if (!isWritableFolder(target))
        return false;
    const FileManagerClipboard& clipboard = FileManagerClipboard::instance();
    bool anyPath = false;
    for (const QPair<QString, QString>& entry : clipboard.entries()) {
        if (entry.first.isEmpty())
            continue;
        // Entries without a path are empty scene slots. A clipboard made up of nothing else leaves
        // this false, and paste stays off.
        anyPath = true;
        const QFileInfo source(entry.first);
        // A real folder is refused when the target is that folder or lies below it, copied or cut.
        // Another entry is refused just when it is cut and already in the target, where moving it
        // would change nothing; copying it there is allowed.
        if (isRealFolder(source)) {
            if (liesInFolderTree(target, source.absoluteFilePath()))
                return false;
        } else if (clipboard.isCut() && isSameFolder(source.absolutePath(), target)) {
            return false;
        }
    }
    return anyPath;
}

// Removes the selected entries after one question, or two when unshown files would go with them. A
// refused question returns kFailed like an error does. The caller keeps the folder watch off
// meanwhile (onMenuDelete), as the pane is refreshed here once at the end.
int32_t ZephraEditorFileManagerAbstractPage::deletePCItems()
{
    if (m_pcView == nullptr || m_pcProxy == nullptr || m_pcView->selectionModel() == nullptr)
        return kFailed;
    const QStringList paths = selectedPCPaths();
    // A drive is never removed, whoever asks.
    if (paths.isEmpty() || holdsDriveRoot(paths))
        return kFailed;
    if (!askManagerQuestion(m_pcView, tr("Delete?")))
        return kFailed;
    // This may walk whole folder trees, so it waits until the first question has been answered
    // with yes. any_of stops at the first path that holds such a file.
    const bool unshown = std::any_of(paths.begin(), paths.end(), [](const QString& path) { return holdsUnshownFile(QFileInfo(path)); });
    if (unshown
        && !askManagerQuestion(m_pcView,
            tr("Selected folder includes other types of files that aren't shown.\nAre you sure you want to delete it?")))
        return kFailed;
    bool failed = false;
    m_pcView->setUpdatesEnabled(false);
    // The removal stands before "|| failed" so that an earlier failure does not skip it. If the
    // first of three paths fails, the other two are still removed and the result stays failed.
    for (const QString& path : paths)
        failed = !ZephraEditorAbstractFileModel::removePath(path) || failed;
    // Needed after a failure too, since some of the paths may be gone. Painting is off until the
    // rows and the selection have settled.
    refreshPCView();
    m_pcView->setUpdatesEnabled(true);
    return failed ? kFailed : 0;
}

// Puts the selected paths on the shared clipboard. A cut changes nothing on disk yet: the sources
// are removed by the paste, after they have been copied. With nothing selected the clipboard keeps
// what it held and the result is 0.
int32_t ZephraEditorFileManagerAbstractPage::copyPCItems(bool cut)
{
    if (m_pcView == nullptr || m_pcProxy == nullptr || m_pcView->selectionModel() == nullptr)
        return kFailed;
    const QStringList paths = selectedPCPaths();
    // A drive whole would be copied without end.
    if (holdsDriveRoot(paths))
        return kFailed;
    FileManagerClipboard::Entries entries;
    // The second part of an entry is the name the paste gives the copy. For PC files it is the
    // file's own name.
    for (const QString& path : paths)
        entries.append({ path, QFileInfo(path).fileName() });
    if (!entries.isEmpty()) {
        FileManagerClipboard::instance().assign(entries, cut, FileManagerClipboard::kPCFiles, 0);
        // Whether Paste is enabled depends on the clipboard, so the states are decided again.
        updateMenus();
    }
    return 0;
}

// Pastes one entry by copying it first and, for a cut, removing the source afterwards; a copy that
// fails thus leaves the source as it was. Copies that stay are added to pasted, from which
// pastePCItems makes the new selection. Skipped does not count as a failure there. An entry's name
// may differ from its file's name on disk, which is why the test for "already there" compares both
// the name and the folder.
ZephraEditorFileManagerAbstractPage::PasteOutcome ZephraEditorFileManagerAbstractPage::pasteEntry(
    const QString& sourcePath, const QString& name, const QString& targetFolder, QStringList& pasted) const
{
    const FileManagerClipboard& clipboard = FileManagerClipboard::instance();
    const QFileInfo source(sourcePath);
    // The source may have gone since it was put on the clipboard. A link with a missing target
    // still passes.
    if (!entryExists(source))
        return PasteOutcome::Failed;
    const bool folder = isRealFolder(source);
    // A folder into itself or below it would copy without end.
    if (folder && liesInFolderTree(targetFolder, source.absoluteFilePath()))
        return PasteOutcome::Failed;
    // A cut entry already where it would go stays.
    if (clipboard.isCut() && source.fileName() == name && isSameFolder(source.absolutePath(), targetFolder))
        return PasteOutcome::Skipped;
    const QString copy = copyToFreeName(
        source.absoluteFilePath(), targetFolder, name, folder ? ManagerEntryKind::Folder : ManagerEntryKind::File);
    // An empty path is how copyToFreeName reports failure. The source has not been touched at this
    // point.
    if (copy.isEmpty())
        return PasteOutcome::Failed;
    // A copy ends here; what follows removes the source of a cut.
    if (!clipboard.isCut()) {
        pasted.append(copy);
        return PasteOutcome::Done;
    }
    // A console item leaves through its bank's list, never by deleting the file behind it.
    const bool removed = clipboard.sourceKind() == FileManagerClipboard::kPCFiles
        ? ZephraEditorAbstractFileModel::removePath(source.absoluteFilePath())
        : removeConsoleSource(dragKindOf(clipboard.sourceKind()), source.absoluteFilePath()) == 0;
    // A file whose source stays (a locked item, say) is not moved: its copy goes again, so a
    // second paste finds the entry as before. A folder may have lost part of its source: its
    // copy is kept whole.
    if (!removed && !folder) {
        ZephraEditorAbstractFileModel::removePath(copy);
        return PasteOutcome::Failed;
    }
    // Reached by a moved entry and by a folder whose source could not be removed completely. The
    // latter is listed, so its copy gets selected, yet it still counts as Failed.
    pasted.append(copy);
    return removed ? PasteOutcome::Done : PasteOutcome::Failed;
}

// Pastes the clipboard into the open folder, entry by entry, then selects what arrived. A failed
// entry does not stop the others, but makes the result kFailed. The clipboard itself is left
// alone; pasteItems tidies it after a cut.
int32_t ZephraEditorFileManagerAbstractPage::pastePCItems()
{
    if (m_pcView == nullptr || m_pcProxy == nullptr)
        return kFailed;
    const QString target = m_history.current();
    if (!isWritableFolder(target))
        return kFailed;
    // Held by value, because the events processed in the loop may run code that changes the
    // clipboard while it is being walked.
    const FileManagerClipboard::Entries entries = FileManagerClipboard::instance().entries();
    QStringList pasted;
    bool failed = false;
    for (const QPair<QString, QString>& entry : entries) {
        // An empty scene slot has nothing to give a PC folder.
        if (entry.first.isEmpty())
            continue;
        // pasteEntry comes first in the expression, so it runs for this entry even when an earlier
        // one has failed.
        failed = pasteEntry(entry.first, entry.second, target, pasted) == PasteOutcome::Failed || failed;
        // Lets the window repaint during a long paste. User input is held back, so no click or key
        // can start another action halfway through.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    {
        // The refresh and the selection would both decide the action states; they are held back
        // until the block ends, and the call below it decides them once. The refresh has to come
        // first, or the pasted files would have no rows to select.
        const MenuUpdatePause pause(*this);
        refreshPCView();
        selectPCItems(pasted);
    }
    updateMenus();
    return failed ? kFailed : 0;
}

// The focused pane takes the paste. With neither pane focused nothing happens, the result is 0 and
// a cut stays on the clipboard.
int32_t ZephraEditorFileManagerAbstractPage::pasteItems()
{
    if (m_pcView == nullptr || m_mixerView == nullptr)
        return kFailed;
    int32_t result = 0;
    if (m_pcView->hasFocus())
        result = pastePCItems();
    else if (m_mixerView->hasFocus())
        result = pasteMixerItems();
    else
        return 0;
    FileManagerClipboard& clipboard = FileManagerClipboard::instance();
    // Done whatever the result is, since a failed paste may still have moved some entries. The
    // source is refreshed first, while the clipboard still tells its kind and bank.
    if (clipboard.isCut()) {
        refreshCutSource();
        clipboard.dropMovedEntries();
    }
    return result;
}

// The pane that took the paste refreshes itself, but the entries may have left the other pane or
// another bank. This reloads the place they came from.
void ZephraEditorFileManagerAbstractPage::refreshCutSource()
{
    const FileManagerClipboard& clipboard = FileManagerClipboard::instance();
    switch (clipboard.sourceKind()) {
    case FileManagerClipboard::kPCFiles:
        refreshPCView();
        break;
    case FileManagerClipboard::kLibraryItems:
        // The bank's list is reloaded before the view, so that the view shows the list without the
        // moved items. A bank without a list skips the reload.
        if (MMSFUNC::ILibraryList* list = managerLibraryList(clipboard.sourceBank()))
            list->reload();
        refreshMixerView();
        break;
    case FileManagerClipboard::kSceneItems:
        if (MMSFUNC::ISceneList* list = managerSceneList(clipboard.sourceBank()))
            list->reload();
        refreshMixerView();
        break;
    default:
        break;
    }
}

void ZephraEditorFileManagerAbstractPage::onMenuNewFolder()
{
    if (m_pcView == nullptr || m_pcProxy == nullptr)
        return;
    const QString folder = m_history.current();
    QString name = kNewFolderName;
    // Changes name in place to one that is free in the folder; the same name is looked for again
    // after the reload.
    makeUniqueFolderName(folder, name);
    // With the watch off, the new folder does not set off a reload of its own; the model is
    // reloaded by hand below. Watching starts again whether or not the folder could be made.
    m_pcProxy->stopWatching();
    // The folder is tested first because QDir takes an empty path for the program's working folder
    // and would create the new one there.
    const bool made = isWritableFolder(folder) && QDir(folder).mkdir(name);
    m_pcProxy->startWatching(false);
    if (made) {
        if (m_pcView->selectionModel() != nullptr)
            m_pcView->selectionModel()->clearSelection();
        m_pcProxy->reload();
        // The row whose name is the new folder's, found through a filter of its own.
        QSortFilterProxyModel byName;
        byName.setSourceModel(m_pcView->model());
        byName.setFilterKeyColumn(kNameColumn);
        // A fixed string matches anywhere in the text, so "New Folder" would also let "New Folder
        // 2" through. The comparison in the loop picks the exact name.
        byName.setFilterRegExp(QRegExp(name, Qt::CaseSensitive, QRegExp::FixedString));
        for (int row = 0; row < byName.rowCount(); ++row) {
            // Maps back to a row of the view's model, which is then used as a row of m_pcProxy;
            // the two have to number their rows alike. If the find text hides the new folder, no
            // row matches and nothing is selected.
            const QModelIndex found = byName.mapToSource(byName.index(row, kNameColumn));
            if (found.data().toString() == name) {
                selectPCItems({ rowPath(*m_pcProxy, found.row()) });
                break;
            }
        }
    }
    updateMenus();
}

void ZephraEditorFileManagerAbstractPage::onMenuExtractProjectFile()
{
    if (m_pcView == nullptr)
        return;
    const QModelIndex current = m_pcView->currentIndex();
    // The path is read from the mark column, whichever column is current. Without a current row it
    // comes out empty, and the next test returns.
    const QFileInfo project(current.sibling(current.row(), kMarkColumn).data(ZephraEditorAbstractFileModel::EntryPathRole).toString());
    if (!current.isValid() || !hasSuffix(project, kProjectSuffix))
        return;
    ZephraEditorExtractProjectFileDlg dialog(window(), project.absoluteFilePath());
    dialog.exec();
    // The extraction may have written into the shown folder: the project's row, wherever it is now.
    selectPCItems({ project.absoluteFilePath() });
}

// Removes from the focused pane. On the PC side the folder watch is off while deletePCItems runs,
// so that removing many files does not reload the pane halfway; it starts again even when the user
// answers no.
void ZephraEditorFileManagerAbstractPage::onMenuDelete()
{
    if (m_pcView == nullptr || m_mixerView == nullptr)
        return;
    if (m_pcView->hasFocus()) {
        if (m_pcProxy != nullptr)
            m_pcProxy->stopWatching();
        deletePCItems();
        if (m_pcProxy != nullptr)
            m_pcProxy->startWatching(false);
    } else if (m_mixerView->hasFocus()) {
        deleteMixerItems();
    }
}

void ZephraEditorFileManagerAbstractPage::onMenuCut()
{
    copyByFocus(true);
}

void ZephraEditorFileManagerAbstractPage::onMenuCopy()
{
    copyByFocus(false);
}

// Fills the clipboard from the pane that has the focus, and leaves it as it is when neither has.
void ZephraEditorFileManagerAbstractPage::copyByFocus(bool cut)
{
    if (m_pcView == nullptr || m_mixerView == nullptr)
        return;
    if (m_pcView->hasFocus())
        copyPCItems(cut);
    else if (m_mixerView->hasFocus())
        copyMixerItems(cut);
}

void ZephraEditorFileManagerAbstractPage::onMenuPaste()
{
    if (m_pcProxy == nullptr)
        return;
    // Off for either pane, because a cut can take files out of the open folder even when they are
    // pasted into the mixer pane.
    m_pcProxy->stopWatching();
    {
        const WaitCursor wait;
        const MenuUpdatePause pause(*this);
        pasteItems();
    }
    // Has to stand after the block: while the pause lasts, updateMenus returns without doing
    // anything.
    updateMenus();
    m_pcProxy->startWatching(false);
}

} // namespace ZEPHRA
