// The scene list's undo copies: the numbered backup files "1" to "3" beside the scenes and the
// undo of the last recall, store, removal and copy-in.
#include "MMSFunc/mmsf_SceneList.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_PathText.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_SceneItem.h"

namespace MMSFUNC {

// ---- backups --------------------------------------------------------------------------------

std::string SceneList::backupPath(int32_t number) const
{
    // The backup's file name is the bare number: 2 gives the file "2" in the list's own directory.
    return FILECACHE::joinPath(m_directory, std::to_string(number));
}

void SceneList::removeBackupFile(int32_t number) const
{
    // A missing backup is the normal case and no error. The result of the removal is not reported.
    const std::string path = backupPath(number);
    if (FILECACHE::FileAccessor::exists(path.c_str()))
        FILECACHE::FileAccessor::remove(path.c_str(), false);
}

bool SceneList::backupExists(int32_t number) const
{
    return FILECACHE::FileAccessor::exists(backupPath(number).c_str());
}

// Takes a scene out of its slot and turns its file into the numbered backup. The index must name
// an occupied slot, since the item is used without a check.
int32_t SceneList::moveAside(int32_t index, int32_t backupNumber)
{
    SceneItem& item = *m_items[static_cast<size_t>(index)];
    const std::string fileName = item.fileName();
    const int32_t number = numberOf(item);
    // The entry is cleared only while it still names this file, so that an entry naming another
    // file survives. It is cleared before the file moves and written back if the move fails.
    if (number >= 0 && m_contents.readFileNameEntry(static_cast<uint32_t>(number)) == fileName)
        m_contents.writeFileNameEntry(static_cast<uint32_t>(number), std::string());
    const int32_t moved = item.moveToBackup(backupNumber);
    if (moved < 0) {
        if (number >= 0)
            m_contents.writeFileNameEntry(static_cast<uint32_t>(number), fileName);
        return moved;
    }
    // The slot is emptied and not erased, so the other scenes keep their positions and the
    // callers' indexes stay right.
    m_items[static_cast<size_t>(index)].reset();
    onAction(fileName.c_str(), kListActionItemsChanged, 0);
    return kResultOk;
}

// The way back from moveAside, used when a store fails: the backup returns to its old file name
// and a new item takes it over under the old key.
int32_t SceneList::bringBack(const std::string& fileName, const std::string& key, int32_t backupNumber)
{
    std::unique_ptr<SceneItem> item = createItem();
    if (!item)
        return kResultFailed;
    if (item->restoreBackup(fileName.c_str(), backupNumber) < 0)
        return kResultFailed;
    item->load(key.c_str(), fileName.c_str(), false);
    // A load that failed still leaves the file; the item keeps its key so the entry follows it.
    if (item->key() != key)
        item->setKey(key.c_str());
    addItem(std::move(item), false, true);
    onAction(fileName.c_str(), kListActionItemsChanged, 0);
    return kResultOk;
}

int32_t SceneList::recallUndo(bool queryOnly, uint32_t origin)
{
    // The query looks at the cache alone; whether the recalled scene still exists is checked only
    // by a real undo.
    if (queryOnly)
        return m_undoCache.isEmpty() ? kResultFailed : kResultOk;
    if (!isReady())
        return kResultBadArgument;
    const int32_t index = indexOf(m_lastRecalledHandle);
    if (index < 0)
        return kResultFailed;
    SceneItem& item = *m_items[static_cast<size_t>(index)];
    const std::string fileName = item.fileName();
    onAction(fileName.c_str(), kListActionRecallBegins, static_cast<int32_t>(origin));
    // The present values are captured first and kept apart, because the cache still holds those to
    // be restored.
    std::vector<DataSnapshot> current;
    int32_t result = item.captureCurrent(current);
    if (result >= 0) {
        m_isolate.update(0);
        result = item.restoreSnapshots(m_undoCache.snapshots(), &m_isolate, origin, 0, 1);
        // The swap makes the next call a redo. If a recall went from A to B, the cache holds A;
        // the undo applies A and keeps B, and the next call applies B again. After a failure the
        // cache stays as it was.
        if (result >= 0)
            m_undoCache.swap(current);
    }
    onAction(fileName.c_str(), kListActionRecallEnded, static_cast<int32_t>(origin));
    return result < 0 ? result : kResultOk;
}

// Shared by storeUndo and pasteUndo: the scene stays in its slot and only its file is exchanged
// for the backup. That needs a handle that still resolves, an unprotected item and the backup
// file.
int32_t SceneList::restoreFromBackup(ListItemHandle& handle, int32_t backupNumber, bool queryOnly, int32_t notifyArg)
{
    const int32_t index = indexOf(handle);
    const bool possible
        = index >= 0 && !m_items[static_cast<size_t>(index)]->isProtected() && backupExists(backupNumber);
    // A query is answered before the readiness check, so it works at any time and changes nothing.
    if (queryOnly)
        return possible ? kResultOk : kResultFailed;
    if (!isReady())
        return kResultBadArgument;
    if (!possible)
        return kResultFailed;
    const std::string newName = makeFileName();
    if (newName.empty())
        return kResultFailed;
    SceneItem& item = *m_items[static_cast<size_t>(index)];
    const int32_t restored = item.restoreBackup(newName.c_str(), backupNumber);
    if (restored < 0)
        return restored;
    // The entry follows the restored file, or the next reload or orphan sweep would lose it.
    const int32_t number = numberOf(item);
    if (number >= 0)
        m_contents.writeFileNameEntry(static_cast<uint32_t>(number), newName);
    // The handle is the caller's own member, m_lastStoredHandle or m_lastPastedHandle. Clearing it
    // lets the undo work once only.
    handle.clear();
    if (backupNumber == kStoreBackup) {
        removeBackupFile(kStoreBackup);
    } else {
        removeBackupFile(kRemoveBackup);
        removeBackupFile(kPasteBackup);
    }
    onAction(newName.c_str(), kListActionItemsChanged, notifyArg);
    return kResultOk;
}

int32_t SceneList::storeUndo(bool queryOnly, int32_t notifyArg)
{
    // A store to a free key removes kStoreBackup, so only a store that replaced a scene can be
    // undone here.
    return restoreFromBackup(m_lastStoredHandle, kStoreBackup, queryOnly, notifyArg);
}

int32_t SceneList::getLastAction()
{
    return m_lastAction;
}

int32_t SceneList::getLastEditAction()
{
    return m_lastEditAction;
}

ListItemHandle SceneList::getLastHandle()
{
    // The handle can be empty even after a store, since removeItem and copyItemFrom clear
    // m_lastStoredHandle but leave m_lastAction alone.
    if (m_lastAction == 1)
        return m_lastRecalledHandle;
    if (m_lastAction == 2)
        return m_lastStoredHandle;
    return ListItemHandle();
}

int32_t SceneList::removeUndo(bool queryOnly, int32_t notifyArg)
{
    // A scene stored or copied to the removed number since then keeps its place.
    const bool possible = backupExists(kRemoveBackup) && indexOfKey(m_removedKey) < 0;
    if (queryOnly)
        return possible ? kResultOk : kResultFailed;
    if (!isReady())
        return kResultBadArgument;
    if (!possible)
        return kResultFailed;
    const std::string newName = makeFileName();
    if (newName.empty())
        return kResultFailed;
    // The removed scene's item was destroyed by moveAside, so a new one takes over the backup
    // file. Until addItem the list is unchanged, and a failed restore returns with both backups
    // not yet removed here.
    std::unique_ptr<SceneItem> item = createItem();
    if (!item)
        return kResultFailed;
    const int32_t restored = item->restoreBackup(newName.c_str(), kRemoveBackup);
    if (restored < 0)
        return restored;
    item->load(m_removedKey.c_str(), newName.c_str(), false);
    addItem(std::move(item), false, true);
    removeBackupFile(kRemoveBackup);
    removeBackupFile(kPasteBackup);
    onAction(newName.c_str(), kListActionItemsChanged, notifyArg);
    return kResultOk;
}

int32_t SceneList::pasteUndo(bool queryOnly, int32_t notifyArg)
{
    return restoreFromBackup(m_lastPastedHandle, kPasteBackup, queryOnly, notifyArg);
}

} // namespace MMSFUNC
