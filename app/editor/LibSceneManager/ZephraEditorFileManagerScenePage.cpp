/*
 * Runs the scene tab, where a row is a slot position and an empty slot counts as an item. Copy
 * walks the selected slots in order and records an empty pair for each one without a file. Paste
 * takes the lowest selected row as its start, lets the proxy write the slots, then reloads the
 * bank and selects the rows written. A drop joins at the reload with the rows the proxy reports.
 * Selections are restored by position here, as an empty slot has no path to be found by.
 */
#include "editor/LibSceneManager/ZephraEditorFileManagerScenePage.h"

#include "editor/LibSceneManager/FileManagerClipboard.h"
#include "editor/LibSceneManager/ManagerFileHelpers.h"
#include "editor/LibSceneManager/ManagerMessages.h"
#include "editor/LibSceneManager/ZephraEditorItemDelegate.h"
#include "editor/LibSceneManager/ZephraEditorLibrarySceneManagerDesign.h"
#include "editor/LibSceneManager/ZephraEditorMixerModelScene.h"
#include "editor/LibSceneManager/ZephraEditorSceneFileModel.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModel.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModelMixerScene.h"
#include "editor/LibSceneManager/ZephraEditorTableView.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"
#include "editor/ZephraEditorSetting.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <algorithm>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int kFilePathRole = ZephraEditorAbstractMixerModel::FilePathRole;
    using Mixer = ZephraEditorMixerModelScene;

} // namespace

ZephraEditorFileManagerScenePage::ZephraEditorFileManagerScenePage(QWidget* window, ZephraEditorLibrarySceneManagerDesign* form)
    : ZephraEditorFileManagerBankPage(window)
{
    auto* mixerProxy = new ZephraEditorSortFilterModelMixerScene(this);
    const ManagerPageViews views = createPanes(form->scene, new ZephraEditorSceneFileModel(this), mixerProxy);
    m_pcProxy->setFilterColumns({ 1, 2, 4 });
    using C = ManagerColumn;
    setupManagerColumns(*views.pcView,
        { { 0, new ZephraEditorCheckBoxDelegate, C::kFixed }, { 1, new ZephraEditorFileNameDelegate, C::kInitial },
            { 2, new ZephraEditorStringDelegate(16, false), C::kInitial },
            { 3, new ZephraEditorLockDelegate(1), C::kFixed },
            { 4, new ZephraEditorStringDelegate(32, true), C::kInitial }, { 5, nullptr, C::kInitial } },
        sceneFileColumnWidth);
    views.mixerView->setHighlightFolders(true);
    views.mixerView->horizontalHeader()->adjustSize();
    setupManagerColumns(*views.mixerView,
        { { Mixer::kMark, new ZephraEditorCheckBoxDelegate, C::kFixed }, { Mixer::kNumber, nullptr, C::kFixed },
            { Mixer::kTitle, new ZephraEditorStringDelegate(16, false), C::kStretch },
            { Mixer::kLock, new ZephraEditorLockDelegate(1), C::kFixed },
            { Mixer::kComment, new ZephraEditorStringDelegate(32, true), C::kInitial },
            { Mixer::kDate, nullptr, C::kInitial } },
        sceneColumnWidth);
    // As storing over a scene asks: a paste or drop must not take stored scenes unasked.
    mixerProxy->setReplaceQuestion(
        [this] { return askManagerQuestion(m_mixerView, tr("The destination holds scenes. Overwrite them?")); });
    // Connected here and not in createPanes, because the signal and its slot work with slot rows
    // and exist only for scenes.
    connect(mixerProxy, &ZephraEditorSortFilterModelMixerScene::droppedScene, this,
        &ZephraEditorFileManagerScenePage::onDropMixerSceneFile);
    finishPanes(*form, form->scene, views, ZephraEditorSetting::getInstance().sceneManagerFolder);
}

ZephraEditorSortFilterModelMixerScene* ZephraEditorFileManagerScenePage::mixerProxy() const
{
    return static_cast<ZephraEditorSortFilterModelMixerScene*>(m_mixerProxy);
}

uint ZephraEditorFileManagerScenePage::slotState(int row) const
{
    // The state is the number shown in the lock column. A row outside the bank has no data and
    // reads as 0, the same as an empty slot.
    return m_mixerProxy->index(row, Mixer::kLock).data(Qt::DisplayRole).toUInt();
}

bool ZephraEditorFileManagerScenePage::isSceneRow(const QModelIndex& row) const
{
    // An empty slot gives an empty path and so false, which is how the cut check tells it from a
    // stored scene.
    return isFileWithSuffix(QFileInfo(row.sibling(row.row(), Mixer::kMark).data(kFilePathRole).toString()), { "tz8s" });
}

int ZephraEditorFileManagerScenePage::firstSelectedRow(const QModelIndexList& rows) const
{
    // min_element on an empty list gives end(), which must not be dereferenced.
    if (rows.isEmpty())
        return -1;
    // The lowest row is searched for because a selection model does not promise its rows in table
    // order; they may follow the order of clicking.
    return std::min_element(rows.begin(), rows.end(), [](const QModelIndex& one, const QModelIndex& other) {
        return one.row() < other.row();
    })->row();
}

int32_t ZephraEditorFileManagerScenePage::refreshMixerView()
{
    QItemSelectionModel* selection = m_mixerView != nullptr ? m_mixerView->selectionModel() : nullptr;
    if (selection == nullptr || m_mixerProxy == nullptr)
        return kFailed;
    // Only row numbers are kept. Slots do not move, so after a deletion the same positions are
    // selected again, now empty.
    QList<int> rows;
    for (const QModelIndex& row : selection->selectedRows(Mixer::kMark))
        rows.append(row.row());
    const QModelIndex current = m_mixerView->currentIndex();

    m_mixerProxy->reload();
    m_mixerView->reset();
    for (int row : rows) {
        // A position that the reloaded bank does not have gives an invalid index and is dropped.
        const QModelIndex mark = m_mixerProxy->index(row, Mixer::kMark);
        // The mark selects the row through the model's changeMarking.
        if (mark.isValid() && !mark.data(Qt::CheckStateRole).toBool())
            m_mixerProxy->setData(mark, true, Qt::CheckStateRole);
    }
    // current dates from before the reload, so only the row and column numbers it holds are used,
    // never its data.
    if (current.isValid())
        restoreManagerCurrent(*m_mixerView, current.row(), current.column());
    updateMenus();
    return 0;
}

int32_t ZephraEditorFileManagerScenePage::markMixerItems(const QList<uint32_t>& rows)
{
    // The rows are positions in the console proxy as it is shown, the same numbering that
    // pasteScenes and droppedScene report.
    return markManagerRows(
        m_mixerView, [&](const QModelIndex& row) { return rows.contains(static_cast<uint32_t>(row.row())); });
}

int32_t ZephraEditorFileManagerScenePage::copyMixerItems(bool cut)
{
    QItemSelectionModel* selection = m_mixerView != nullptr ? m_mixerView->selectionModel() : nullptr;
    if (selection == nullptr || m_mixerProxy == nullptr)
        return kFailed;
    FileManagerClipboard::Entries entries;
    // Walks the table instead of selectedRows, because the order of the entries decides which slot
    // each one lands in. With slots 4, 5 and 7 selected and 5 empty, there are three entries with
    // the middle one empty. Pasted at slot 10 they stand for 10, 11 and 12, so the gap at 6 is not
    // kept.
    for (int row = 0; row < m_mixerProxy->rowCount(); ++row) {
        if (!selection->isRowSelected(row, QModelIndex()))
            continue;
        const QFileInfo file(m_mixerProxy->index(row, Mixer::kMark).data(kFilePathRole).toString());
        if (!file.isFile()) {
            // The empty pair holds the place of an empty slot. Without it the scenes after it
            // would each land one slot too early.
            entries.append({ QString(), QString() });
            continue;
        }
        const QString title = m_mixerProxy->index(row, Mixer::kTitle).data(Qt::DisplayRole).toString();
        entries.append({ file.absoluteFilePath(), titleFileName(title, QStringLiteral("tz8s")) });
    }
    if (entries.isEmpty())
        return 0;
    FileManagerClipboard::instance().assign(entries, cut, FileManagerClipboard::kSceneItems, m_bank);
    updateMenus();
    return 0;
}

bool ZephraEditorFileManagerScenePage::canPasteItems(bool toMixer)
{
    const FileManagerClipboard::Entries& entries = FileManagerClipboard::instance().entries();
    if (entries.isEmpty())
        return false;
    for (const FileManagerClipboard::Entries::value_type& entry : entries) {
        // An empty slot suits either side, so a clipboard of nothing but empty slots passes too.
        if (entry.first.isEmpty())
            continue;
        const QFileInfo source(entry.first);
        // A scene going to the bank must exist on disk, while one going to the PC folder is
        // refused only if it exists with another suffix. Unlike on the library page, a cut from
        // the same folder is allowed, so scenes can be moved within a bank.
        if (toMixer ? !isFileWithSuffix(source, { "tz8s" })
                    : source.isFile() && !isFileWithSuffix(source, { "tz8s", "tz8f" }))
            return false;
    }
    return true;
}

bool ZephraEditorFileManagerScenePage::canPasteMixerItems(const QModelIndexList& rows)
{
    const int first = firstSelectedRow(rows);
    if (m_mixerProxy == nullptr || first < 0 || !canPasteItems(true))
        return false;
    // The range stops at the end of the bank. In a bank of 10 slots with first at 8 and 4 entries,
    // end is min(10, 12) = 10, so only 8 and 9 are looked at.
    const int end = std::min(m_mixerProxy->rowCount(), first + FileManagerClipboard::instance().entries().size());
    for (int row = first; row < end; ++row) {
        // One slot that is empty or unprotected is enough to offer the paste, even if the others
        // in the range are protected.
        if (slotState(row) != SceneItemCache::kProtected)
            return true;
    }
    return false;
}

int32_t ZephraEditorFileManagerScenePage::pasteMixerItems()
{
    if (m_mixerView == nullptr || m_mixerProxy == nullptr || !canPasteItems(true))
        return kFailed;
    // The target comes from the console table's own selection, and without one there is no slot to
    // start from, so the paste fails.
    const int first = firstSelectedRow(m_mixerView->selectionModel()->selectedRows(Mixer::kMark));
    if (first < 0)
        return kFailed;
    const FileManagerClipboard& clipboard = FileManagerClipboard::instance();
    QList<uint32_t> written;
    QList<int> done;
    // written brings back the rows to select after the reload. The overwrite question set in the
    // constructor belongs to this proxy, so a result of 0 means the paste was run, not that a slot
    // was filled.
    mixerProxy()->pasteScenes(first, clipboard.entries(), clipboard.isCut(), written, done);
    showWrittenItems([&] { markMixerItems(written); });
    return 0;
}

bool ZephraEditorFileManagerScenePage::canCopyMixerItems(const QModelIndexList& rows)
{
    // Empty slots may be copied as well, so any selection will do.
    return !rows.isEmpty();
}

bool ZephraEditorFileManagerScenePage::canCutMixerItems(const QModelIndexList& rows)
{
    bool anyScene = false;
    for (const QModelIndex& row : rows) {
        if (!isSceneRow(row))
            continue;
        // A scene in any state but unprotected refuses the whole cut, while empty slots are
        // skipped. One unprotected scene and an empty slot can be cut; empty slots alone cannot,
        // because anyScene stays false.
        if (slotState(row.row()) != SceneItemCache::kUnprotected)
            return false;
        anyScene = true;
    }
    return anyScene;
}

void ZephraEditorFileManagerScenePage::onDropMixerSceneFile(QList<uint32_t> rows)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The slots are already written when the signal arrives. What remains is to reload the bank
    // and select those rows, with the wait cursor shown until both are done.
    showWrittenItems([&] { markMixerItems(rows); });
    QApplication::restoreOverrideCursor();
}

} // namespace ZEPHRA
