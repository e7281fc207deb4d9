/*
 * Shows the scenes of one of two console banks and writes scenes into its numbered slots. Pastes
 * and drops share pasteScenes(): it cuts the target rows off at the last one, asks the replace
 * question, copies the sources to a work folder and only then writes or clears slot by slot inside
 * one bank change. A drop first passes canDropMimeData(), which looks at the same range of rows.
 * Target rows are proxy rows throughout and are mapped just before the model is asked.
 */
#include "editor/LibSceneManager/ZephraEditorSortFilterModelMixerScene.h"

#include "MMSFunc/mmsf_PrivateWorkFolder.h"
#include "ZephraCoreServices/ZephraBankChange.h"
#include "editor/LibSceneManager/ManagerConsoleSource.h"
#include "editor/LibSceneManager/ManagerFileHelpers.h"
#include "editor/LibSceneManager/ManagerItemFile.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerMimeData.h"
#include "editor/LibSceneManager/ZephraEditorMixerModelScene.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    bool isSceneFile(const QString& path)
    {
        const QFileInfo info(path);
        return info.isFile() && info.suffix().toLower() == QLatin1String("tz8s");
    }

    // A folder of this paste alone (mode 0700, a fresh name): a fixed name in the shared
    // temporary folder could be planted by another user or taken by another editor. What a
    // killed paste leaves goes at the next start.
    class SceneWorkFolder {
    public:
        SceneWorkFolder()
            : m_folder(MMSFUNC::PrivateWorkFolder::kScenePaste)
        {
        }
        // Has to be checked before copyIn(), which builds its paths from the folder.
        bool isValid() const { return m_folder.isValid(); }
        // The copy's path; empty when the copy failed or is no scene the console's scene item
        // reads (the write of that entry then fails: the bank would name a scene its list drops).
        QString copyIn(const QString& sourcePath, int entry) const
        {
            // Named by the entry's index, as in "0.tz8s" and "1.tz8s", so two entries with the
            // same file name, or even the same source, do not meet. QFile::copy() never overwrites
            // and would fail on the second.
            const QString copy
                = QDir(QFile::decodeName(m_folder.path().c_str())).filePath(QStringLiteral("%1.tz8s").arg(entry));
            // The check reads the copy and not the source, so the file checked is the one stored
            // later.
            return QFile::copy(sourcePath, copy) && ManagerItemFile::readSceneProtect(QFileInfo(copy)).isValid()
                ? copy
                : QString();
        }

    private:
        MMSFUNC::PrivateWorkFolder m_folder;
    };
} // namespace

ZephraEditorSortFilterModelMixerScene::ZephraEditorSortFilterModelMixerScene(QObject* page)
    : ZephraEditorSortFilterModelMixer(page, new ZephraEditorMixerModelScene(0, page), new ZephraEditorMixerModelScene(1, page))
{
    // The rows travel through queued connections of the page.
    qRegisterMetaType<QList<uint32_t>>("QList<uint32_t>");
    setFilterColumns({ ZephraEditorMixerModelScene::kTitle, ZephraEditorMixerModelScene::kComment });
}

ZephraEditorMixerModelScene* ZephraEditorSortFilterModelMixerScene::bankModel(int bank) const
{
    // The cast holds because the constructor passes only scene models to the base; null stays
    // null.
    return static_cast<ZephraEditorMixerModelScene*>(mixerModel(bank));
}

int32_t ZephraEditorSortFilterModelMixerScene::selectBank(int bank)
{
    ZephraEditorMixerModelScene* model = bankModel(bank);
    if (model == nullptr)
        return kFailed;
    // Rebuilt before it becomes the source, so the proxy maps finished rows.
    model->reload();
    setSourceModel(model);
    return 0;
}

int32_t ZephraEditorSortFilterModelMixerScene::reload()
{
    ZephraEditorMixerModelScene* model = shownModel();
    if (model == nullptr)
        return kFailed;
    // Always 100 rows: nothing to invalidate.
    model->reload();
    return 0;
}

int32_t ZephraEditorSortFilterModelMixerScene::pasteScenes(int firstRow, const FileManagerClipboard::Entries& entries,
    bool cut, QList<uint32_t>& writtenRows, QList<int>& doneEntries)
{
    ZephraEditorMixerModelScene* model = shownModel();
    if (model == nullptr || firstRow < 0)
        return kFailed;
    // Added in 64 bits, as the sum could overflow an int. With 100 rows, firstRow 98 and five
    // entries, the end is min(103, 100) = 100 and the count 2; entries 2 to 4 are ignored and do
    // not show up in doneEntries.
    const int endRow = static_cast<int>(std::min<qint64>(static_cast<qint64>(firstRow) + entries.size(), rowCount()));
    // A first row past the end would give a negative count: 100 - 120 = -20 becomes 0, and no slot
    // is touched.
    const int count = std::max(0, endRow - firstRow);
    // Asked before anything is copied or written. A No returns 0 like a success, so only the empty
    // lists show that nothing was done.
    if (m_askReplace && holdsScenes(firstRow, endRow) && !m_askReplace())
        return 0;
    // Declared outside the bank change so that the copies are still there when the last slot is
    // written.
    const SceneWorkFolder work;
    if (!work.isValid())
        return kFailed;
    // All copies are made before the first write. Pasting the scenes of slots 1 and 2 onto 2 and 3
    // would otherwise overwrite the second source before its turn. Position i belongs to entry i;
    // an empty string stands for a clearing entry as well as for a failed copy, and the entry's
    // source path tells the two apart.
    QStringList copies;
    for (int i = 0; i < count; ++i) {
        const QString& source = entries.at(i).first;
        copies.append(source.isEmpty() ? QString() : work.copyIn(source, i));
    }
    // The scenes land with the list image that names them: after a crash all of them, or none.
    return ZephraBankChange::run(ZephraBankChange::Banks::kScenes, [&] {
        bool failed = false;
        for (int i = 0; i < count; ++i) {
            const int row = firstRow + i;
            // A locked slot is no failure: the entry goes into neither list, its cut source stays
            // and the result can still be 0.
            if (isLockedRow(row))
                continue;
            // Rows next to each other on screen may lie apart in the bank when the pane is sorted,
            // so each one is mapped by itself. The column serves only to build an index.
            const int sourceRow = mapToSource(index(row, ZephraEditorMixerModelScene::kLock)).row();
            const QString& source = entries.at(i).first;
            // Three cases: no source path clears the slot, a source without a usable copy fails,
            // and otherwise the copy is stored.
            const int32_t result = source.isEmpty() ? model->removeItem(sourceRow)
                : copies.at(i).isEmpty()            ? kFailed
                                                    : model->storeFileAt(sourceRow, copies.at(i));
            if (result != 0) {
                failed = true;
                continue;
            }
            // Both lists grow together, so their positions match. With firstRow 10 and a locked
            // row 10, entry 1 adds row 11 here and index 1 below.
            writtenRows.append(static_cast<uint32_t>(row));
            doneEntries.append(i);
            // Only after the slot is written, so a scene that could not be stored is not lost. A
            // clearing entry has no source to remove.
            if (cut && !source.isEmpty())
                removeCutSource(source);
        }
        // Runs after failures too, because slots written before them have changed.
        model->rescan();
        return failed ? kFailed : 0;
    });
}

void ZephraEditorSortFilterModelMixerScene::removeCutSource(const QString& path)
{
    if (isConsoleBankFile(ZephraEditorFileManagerMimeData::kSceneItems, path)) {
        // No slot holds it any more when this paste replaced it: nothing left to take away.
        removeConsoleSource(ZephraEditorFileManagerMimeData::kSceneItems, path);
    } else {
        removeManagerPath(path);
    }
}

int32_t ZephraEditorSortFilterModelMixerScene::removeItem(const QModelIndex& index)
{
    ZephraEditorMixerModelScene* model = shownModel();
    if (model == nullptr)
        return kFailed;
    // Any answer but 0 becomes kFailed, whereas pressItem() hands the model's answer on unchanged.
    return model->removeItem(mapToSource(index).row()) == 0 ? 0 : kFailed;
}

int32_t ZephraEditorSortFilterModelMixerScene::pressItem(const QModelIndex& index)
{
    ZephraEditorMixerModelScene* model = shownModel();
    if (model == nullptr)
        return kFailed;
    return model->toggleLock(mapToSource(index));
}

bool ZephraEditorSortFilterModelMixerScene::canDropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex&) const
{
    const auto* drag = qobject_cast<const ZephraEditorFileManagerMimeData*>(data);
    if (drag == nullptr || drag->entries().isEmpty()
        || (drag->kind() != ZephraEditorFileManagerMimeData::kPCFiles
            && drag->kind() != ZephraEditorFileManagerMimeData::kSceneItems))
        return false;
    // The row is the first slot to be written, so a drop beside the rows, which comes with -1, is
    // refused.
    if (shownModel() == nullptr || row < 0 || row >= rowCount())
        return false;
    const int endRow = static_cast<int>(std::min<qint64>(static_cast<qint64>(row) + drag->entries().size(), rowCount()));
    // One unlocked slot in the range is enough to accept, and the loop stops at the first. The
    // range holds at least one row, since the row is valid and the drag is not empty.
    bool allLocked = true;
    for (int r = row; r < endRow && allLocked; ++r)
        allLocked = isLockedRow(r);
    if (allLocked)
        return false;
    const bool move = action == Qt::MoveAction;
    // Entries that would fall past the last row are checked as well. An empty path is allowed
    // because it clears a slot.
    for (const ZephraEditorFileManagerMimeData::Entry& entry : drag->entries()) {
        if (!entry.sourcePath.isEmpty() && !isSceneFile(entry.sourcePath))
            return false;
        if (move && entry.locked)
            return false;
    }
    return true;
}

bool ZephraEditorSortFilterModelMixerScene::dropMimeData(
    const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent)
{
    const auto* drag = qobject_cast<const ZephraEditorFileManagerMimeData*>(data);
    if (drag == nullptr || shownModel() == nullptr || !canDropMimeData(data, action, row, column, parent))
        return false;
    FileManagerClipboard::Entries entries;
    for (const ZephraEditorFileManagerMimeData::Entry& entry : drag->entries()) {
        if (entry.sourcePath.isEmpty() || isSceneFile(entry.sourcePath))
            entries.append(qMakePair(entry.sourcePath, entry.fileName));
    }
    QList<uint32_t> rows;
    QList<int> done;
    pasteScenes(row, entries, action == Qt::MoveAction, rows, done);
    // Sent whatever the paste answered: the list names the rows written or cleared and is empty
    // after a No.
    emit droppedScene(rows);
    return true;
}

ZephraEditorMixerModelScene* ZephraEditorSortFilterModelMixerScene::shownModel() const
{
    return qobject_cast<ZephraEditorMixerModelScene*>(sourceModel());
}

bool ZephraEditorSortFilterModelMixerScene::isLockedRow(int row) const
{
    const ZephraEditorMixerModelScene* model = shownModel();
    // Without a model no row counts as locked.
    return model != nullptr && model->isLocked(mapToSource(index(row, ZephraEditorMixerModelScene::kLock)));
}

bool ZephraEditorSortFilterModelMixerScene::holdsScenes(int firstRow, int endRow) const
{
    for (int row = firstRow; row < endRow; ++row) {
        // Protected slots do not count, since a paste leaves them alone and there is nothing to
        // ask about. An empty range gives false.
        if (index(row, ZephraEditorMixerModelScene::kLock).data(Qt::DisplayRole).toUInt()
            == SceneItemCache::kUnprotected)
            return true;
    }
    return false;
}

} // namespace ZEPHRA
