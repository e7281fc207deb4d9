/*
 * Runs the library tab, where presets are known by file path and not by row. The constructor
 * builds the panes and columns, then opens the stored folder. Copy and cut put pairs of source
 * path and new file name on the shared clipboard. Paste checks them with canPasteItems, lets the
 * proxy write the files, then reloads the bank and selects what was written. A drop joins that
 * path at the reload, as the proxy reports the files in droppedFile. Row positions serve only as a
 * fallback, when the selected files are gone after a reload.
 */
#include "editor/LibSceneManager/ZephraEditorFileManagerLibraryPage.h"

#include "editor/LibSceneManager/FileManagerClipboard.h"
#include "editor/LibSceneManager/ManagerFileHelpers.h"
#include "editor/LibSceneManager/ManagerMessages.h"
#include "editor/LibSceneManager/ZephraEditorItemDelegate.h"
#include "editor/LibSceneManager/ZephraEditorLibraryFileModel.h"
#include "editor/LibSceneManager/ZephraEditorLibrarySceneManagerDesign.h"
#include "editor/LibSceneManager/ZephraEditorMixerModelLibrary.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModelMixerLib.h"
#include "editor/LibSceneManager/ZephraEditorTableView.h"
#include "editor/ZephraEditorSetting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QItemSelectionModel>

#include <algorithm>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int kFilePathRole = ZephraEditorAbstractMixerModel::FilePathRole;
    using Mixer = ZephraEditorMixerModelLibrary;

    // Both name the same folder (links and "." resolved where they exist).
    bool isSameFolder(const QString& one, const QString& other)
    {
        // canonicalFilePath is empty for a path that does not exist, and then the absolute paths
        // are compared instead. If only the first exists, the second's canonical path is empty and
        // the two differ. A link and the folder it leads to count as the same.
        const QString canonical = QFileInfo(one).canonicalFilePath();
        return canonical.isEmpty() ? QFileInfo(one).absoluteFilePath() == QFileInfo(other).absoluteFilePath()
                                   : canonical == QFileInfo(other).canonicalFilePath();
    }

} // namespace

ZephraEditorFileManagerLibraryPage::ZephraEditorFileManagerLibraryPage(
    QWidget* window, ZephraEditorLibrarySceneManagerDesign* form)
    : ZephraEditorFileManagerBankPage(window)
{
    auto* mixerProxy = new ZephraEditorSortFilterModelMixerLib(this);
    const ManagerPageViews views = createPanes(form->library, new ZephraEditorLibraryFileModel(this), mixerProxy);
    // The filter columns use the same numbers as the column table below: 1 is the file name, 2 and
    // 7 are edited as text, and 4 is the category. Moving a column means changing both.
    m_pcProxy->setFilterColumns({ 1, 2, 7, 4 });
    using C = ManagerColumn;
    setupManagerColumns(*views.pcView,
        { { 0, new ZephraEditorCheckBoxDelegate, C::kFixed }, { 1, new ZephraEditorFileNameDelegate, C::kInitial },
            { 2, new ZephraEditorStringDelegate(16, false), C::kInitial },
            { 3, new ZephraEditorLockDelegate(0), C::kFixed },
            { 4, new ZephraEditorCategoryComboBoxDelegate, C::kInitial },
            { 5, new ZephraEditorIconComboBoxDelegate, C::kInitial },
            { 6, new ZephraEditorColorComboBoxDelegate, C::kInitial },
            { 7, new ZephraEditorStringDelegate(32, true), C::kInitial }, { 8, nullptr, C::kInitial } },
        libraryFileColumnWidth);
    setupManagerColumns(*views.mixerView,
        { { Mixer::kMark, new ZephraEditorCheckBoxDelegate, C::kFixed },
            { Mixer::kTitle, new ZephraEditorStringDelegate(16, false), C::kStretch },
            { Mixer::kLock, new ZephraEditorLockDelegate(0), C::kFixed },
            { Mixer::kCategory, new ZephraEditorCategoryComboBoxDelegate, C::kInitial },
            { Mixer::kIcon, new ZephraEditorIconComboBoxDelegate, C::kInitial },
            { Mixer::kColor, new ZephraEditorColorComboBoxDelegate, C::kInitial },
            { Mixer::kRate, new ZephraEditorRatingDelegate, C::kFixed },
            // Its own width, as on the scene page: stretched beside the title it was squeezed to "Co..".
            { Mixer::kComment, new ZephraEditorStringDelegate(32, true), C::kInitial },
            { Mixer::kDate, nullptr, C::kInitial } },
        libraryColumnWidth);
    connect(mixerProxy, &ZephraEditorSortFilterModel::droppedFile, this,
        &ZephraEditorFileManagerLibraryPage::onDropMixerLibFile);
    finishPanes(*form, form->library, views, ZephraEditorSetting::getInstance().libraryManagerFolder);
}

ZephraEditorSortFilterModelMixerLib* ZephraEditorFileManagerLibraryPage::mixerProxy() const
{
    // The cast is unchecked. It holds because the constructor passes this type to createPanes,
    // which stores it in m_mixerProxy.
    return static_cast<ZephraEditorSortFilterModelMixerLib*>(m_mixerProxy);
}

int32_t ZephraEditorFileManagerLibraryPage::saveCurrentFolder()
{
    if (m_pcProxy == nullptr)
        return kFailed;
    // This is the setting the constructor hands to finishPanes, so a page built later opens on
    // this folder.
    ZephraEditorSetting::getInstance().libraryManagerFolder = m_pcProxy->currentFolder();
    return 0;
}

bool ZephraEditorFileManagerLibraryPage::isPresetRow(const QModelIndex& row) const
{
    // The index may be in any column of the row, as the path is read from the mark column. The
    // file has to exist on disk as well as have the suffix.
    return isFileWithSuffix(QFileInfo(row.sibling(row.row(), Mixer::kMark).data(kFilePathRole).toString()), { "tz8p" });
}

bool ZephraEditorFileManagerLibraryPage::isLockedRow(const QModelIndex& row) const
{
    return row.sibling(row.row(), Mixer::kLock).data(Qt::DisplayRole).toInt() != 0;
}

int32_t ZephraEditorFileManagerLibraryPage::refreshMixerView()
{
    QItemSelectionModel* selection = m_mixerView != nullptr ? m_mixerView->selectionModel() : nullptr;
    if (selection == nullptr || m_mixerProxy == nullptr)
        return kFailed;
    // Paths are noted before the reload, because rows can move when files come or go and the
    // view's reset drops the selection. lowestRow starts at the row count so that any selected row
    // is lower.
    QStringList paths;
    int lowestRow = m_mixerProxy->rowCount();
    for (const QModelIndex& row : selection->selectedRows(Mixer::kMark)) {
        paths.append(row.data(kFilePathRole).toString());
        lowestRow = std::min(lowestRow, row.row());
    }
    const QModelIndex current = m_mixerView->currentIndex();

    m_mixerProxy->reload();
    // reset clears the selection and the current index but keeps the selection model, so the
    // selection pointer is still good afterwards.
    m_mixerView->reset();
    markMixerItems(paths);
    if (!paths.isEmpty() && selection->selectedRows(Mixer::kMark).isEmpty()) {
        // What was selected went: the preset that took its row is selected instead.
        const int row = lowestRow < m_mixerProxy->rowCount() ? lowestRow : lowestRow - 1;
        // With rows 3 and 5 of 10 gone, 8 rows remain and row 3 is selected. With only the last
        // row, 9, gone, 9 is no longer below the count of 9, so row 8 is taken. With the only
        // preset gone the result is -1 and nothing is marked.
        if (row >= 0)
            markMixerItems({ m_mixerProxy->index(row, Mixer::kMark).data(kFilePathRole).toString() });
    } else if (current.isValid()) {
        // Reached when the selection came through or there was none. The current item returns by
        // position, so it may now be a different preset.
        restoreManagerCurrent(*m_mixerView, current.row(), current.column());
    }
    updateMenus();
    return 0;
}

int32_t ZephraEditorFileManagerLibraryPage::markMixerItems(const QStringList& paths)
{
    return markManagerRows(m_mixerView, [&](const QModelIndex& row) {
        // The match is exact, so paths must be spelled the way the model gives them in
        // kFilePathRole.
        return paths.contains(row.data(kFilePathRole).toString(), Qt::CaseSensitive);
    });
}

int32_t ZephraEditorFileManagerLibraryPage::copyMixerItems(bool cut)
{
    QItemSelectionModel* selection = m_mixerView != nullptr ? m_mixerView->selectionModel() : nullptr;
    if (selection == nullptr || m_mixerProxy == nullptr)
        return kFailed;
    FileManagerClipboard::Entries entries;
    for (const QModelIndex& row : selection->selectedRows(Mixer::kMark)) {
        const QString path = row.data(kFilePathRole).toString();
        // A row whose file has gone is left out without failing the copy.
        if (!QFileInfo(path).isFile())
            continue;
        const QString title = row.sibling(row.row(), Mixer::kTitle).data(Qt::DisplayRole).toString();
        entries.append({ QFileInfo(path).absoluteFilePath(), titleFileName(title, QStringLiteral("tz8p")) });
    }
    // With nothing to copy the earlier clipboard contents stay, and the call still counts as a
    // success.
    if (entries.isEmpty())
        return 0;
    FileManagerClipboard::instance().assign(entries, cut, FileManagerClipboard::kLibraryItems, m_bank);
    updateMenus();
    return 0;
}

bool ZephraEditorFileManagerLibraryPage::canPasteItems(bool toMixer)
{
    const FileManagerClipboard& clipboard = FileManagerClipboard::instance();
    if (m_mixerProxy == nullptr || clipboard.entries().isEmpty())
        return false;
    // The cast gives both branches a common type, as the two proxies are different classes.
    const ZephraEditorSortFilterModel* destination = toMixer ? static_cast<ZephraEditorSortFilterModel*>(m_mixerProxy)
                                                             : m_pcProxy;
    const QString folder = destination != nullptr ? destination->currentFolder() : QString();
    for (const FileManagerClipboard::Entries::value_type& entry : clipboard.entries()) {
        const QFileInfo source(entry.first);
        // The two directions differ. Every entry for the bank must be an existing preset file,
        // while for the PC folder only an existing file with another suffix refuses the paste, and
        // a missing source passes.
        if (toMixer ? !isFileWithSuffix(source, { "tz8p" })
                    : source.isFile() && !isFileWithSuffix(source, { "tz8p", "tz8f" }))
            return false;
        // A cut back into its own folder would move nothing, so one such entry refuses the whole
        // paste. A copy into the same folder is allowed.
        if (clipboard.isCut() && isSameFolder(source.absolutePath(), folder))
            return false;
    }
    return true;
}

int32_t ZephraEditorFileManagerLibraryPage::pasteMixerItems()
{
    if (!canPasteItems(true))
        return kFailed;
    const FileManagerClipboard& clipboard = FileManagerClipboard::instance();
    // The whole clipboard is counted before a file is written, so a bank with room for 3 presets
    // takes none of 5.
    if (!mixerProxy()->canAccept(clipboard.entries().size())) {
        showManagerWarning(nullptr,
            tr("Operation Failed. Library %1 Memory Full.").arg(m_bank == 0 ? QStringLiteral("A") : QStringLiteral("B")),
            QMessageBox::Ok);
        return kFailed;
    }
    QStringList pasted;
    QList<int> done;
    mixerProxy()->pasteFiles(clipboard.entries(), clipboard.isCut(), pasted, done);
    // The reload has to come before the marking, because the new files have no rows to select
    // until the model has read them.
    showWrittenItems([&] { markMixerItems(pasted); });
    return 0;
}

bool ZephraEditorFileManagerLibraryPage::canPasteMixerItems(const QModelIndexList&)
{
    // The selected rows do not matter here: a library bank has no target slot to choose.
    return canPasteItems(true);
}

bool ZephraEditorFileManagerLibraryPage::canCopyMixerItems(const QModelIndexList& rows)
{
    // all_of is true for an empty list, so the empty selection has to be refused separately.
    return !rows.isEmpty()
        && std::all_of(rows.begin(), rows.end(), [this](const QModelIndex& row) { return isPresetRow(row); });
}

bool ZephraEditorFileManagerLibraryPage::canCutMixerItems(const QModelIndexList& rows)
{
    bool anyPreset = false;
    for (const QModelIndex& row : rows) {
        if (!isPresetRow(row))
            continue;
        // One locked preset refuses the whole cut, while rows that are not presets are skipped. An
        // unlocked preset beside such a row can therefore be cut, though canCopyMixerItems refuses
        // the same selection.
        if (isLockedRow(row))
            return false;
        anyPreset = true;
    }
    return anyPreset;
}

void ZephraEditorFileManagerLibraryPage::onDropMixerLibFile(QStringList files)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The files are already written when the signal arrives, so only the reload and the selection
    // are left to do.
    showWrittenItems([&] { markMixerItems(files); });
    QApplication::restoreOverrideCursor();
}

} // namespace ZEPHRA
