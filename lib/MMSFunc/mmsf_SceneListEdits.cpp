// The scene list's edits: storing a scene, recalling one, removing one and copying one in from
// a bank; each leaves behind what its undo needs.
#include "MMSFunc/mmsf_SceneList.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_PathText.h"
#include "MMSFunc/mmsf_ISceneFilterImpl.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_SceneItem.h"

namespace MMSFUNC {

namespace {

    constexpr int32_t kResultNoItem = static_cast<int32_t>(0x8000000Au);

} // namespace

// ---- store and recall -----------------------------------------------------------------------

int32_t SceneList::store(const char* key, const char* title, const char* comment, const char* ownerName,
    uint32_t origin, int32_t notifyArg, int32_t, int32_t)
{
    // The argument checks and the file name below come before anything is touched, so these early
    // returns leave the list as it was.
    if (m_collection == nullptr || key == nullptr || title == nullptr)
        return kResultFailed;
    if (!isReady())
        return kResultBadArgument;
    std::string newName = makeFileName();
    if (newName.empty())
        return kResultFailed;
    // A negative index means the key is free, otherwise this store replaces a scene. With 10 slots
    // all taken, replacing counts 10 - 1 = 9 and goes on, while a new key counts 10 - 0 = 10 and
    // is refused.
    const int32_t replacedIndex = indexOfKey(key);
    // A full bank refuses before any backup is touched; the replaced scene's position counts as free.
    if (occupiedCount() - (replacedIndex >= 0 ? 1 : 0) >= m_slotCount)
        return kResultBadArgument;
    std::string replacedName;
    ListItemHandle replacedHandle;
    if (replacedIndex >= 0) {
        // Handle and name are taken now because moveAside empties the slot. The name is needed to
        // bring the scene back after a failed store, the handle to compare with the last action's
        // scene.
        replacedHandle = handleAt(replacedIndex);
        replacedName = replacedHandle.name();
        const int32_t moved = moveAside(replacedIndex, kStoreBackup);
        if (moved != kResultOk)
            return moved;
    }
    if (makeUniqueFileName(newName, [this](const std::string& taken) { return indexOfFileName(taken) >= 0; })
        != kResultOk)
        return kResultFailed;
    onAction(newName.c_str(), kListActionStoreBegins, notifyArg);
    // A missing item becomes kResultFailed, so that it takes the same way back as a store that
    // failed.
    std::unique_ptr<SceneItem> item = createItem();
    const int32_t stored
        = item ? item->store(newName.c_str(), key, title, comment, ownerName, origin) : kResultFailed;
    if (stored != kResultOk) {
        // A failed store changes nothing: the replaced scene comes back under its name and key.
        if (replacedIndex >= 0)
            bringBack(replacedName, key, kStoreBackup);
        return failureKeepingDiskFull(stored);
    }
    // After a replacement kStoreBackup holds the replaced scene and has to stay for storeUndo.
    // After a store to a free key nothing was replaced, so a backup left by an earlier store must
    // go, or storeUndo would put an unrelated scene in place of the new one. Both cases end the
    // undo of an earlier removal or copy-in.
    if (replacedIndex >= 0) {
        removeBackupFile(kRemoveBackup);
        removeBackupFile(kPasteBackup);
        m_removedKey.clear();
        m_lastPastedHandle.clear();
        // m_lastAction still describes the action before this store, so this asks whether the
        // scene last recalled or stored is the one just replaced. Setting m_lastAction earlier
        // would change the answer.
        if (getLastHandle() == replacedHandle)
            m_undoCache.clear();
    } else {
        removeBackupFile(kStoreBackup);
        m_undoCache.clear();
        removeBackupFile(kRemoveBackup);
        removeBackupFile(kPasteBackup);
    }
    // The item's ownership passes to the list here; from now on the scene is reached through its
    // position or handle.
    const int32_t position = addItem(std::move(item), true, true);
    m_lastStoredHandle = handleAt(position);
    // 2 marks a store and 1 a recall; getLastHandle picks the matching handle by this value.
    m_lastAction = 2;
    onAction(newName.c_str(), kListActionStoreEnded, notifyArg);
    return kResultOk;
}

// One selected kind out of the three is enough. recallItem uses the answer to decide whether its
// filters are handed over.
bool SceneList::isolateIsActive() const
{
    return m_isolate.isSelected(ISceneFilterImpl::kFieldKindMixing)
        || m_isolate.isSelected(ISceneFilterImpl::kFieldKindProcessing)
        || m_isolate.isSelected(ISceneFilterImpl::kFieldKindFx);
}

int32_t SceneList::recallItem(const ListItemHandle& handle, uint32_t origin)
{
    const int32_t index = indexOf(handle);
    if (index < 0)
        return kResultNoItem;
    SceneItem& item = *m_items[static_cast<size_t>(index)];
    // The current values have to be captured before the recall overwrites them, since recallUndo
    // restores from this cache.
    item.captureCurrent(m_undoCache.snapshots());
    // Both filters go along as soon as one of them is active, otherwise the item gets null for
    // both.
    const bool filtered = m_recallSafe.isActive() || isolateIsActive();
    const int32_t result
        = item.recall(filtered ? &m_recallSafe : nullptr, filtered ? &m_isolate : nullptr, nullptr, origin);
    if (result >= 0) {
        m_lastRecalledHandle = handle;
        m_lastAction = 1;
    }
    return result;
}

int32_t SceneList::recall(const ListItemHandle& handle, uint32_t origin, int32_t, int32_t)
{
    // An unknown handle is refused before the first notification, so listeners see no recall
    // begin. Once begun, the end is announced even when recallItem fails.
    if (indexOf(handle) < 0)
        return kResultNoItem;
    const std::string fileName = handle.name();
    onAction(fileName.c_str(), kListActionRecallBegins, static_cast<int32_t>(origin));
    const int32_t result = recallItem(handle, origin);
    onAction(fileName.c_str(), kListActionRecallEnded, static_cast<int32_t>(origin));
    return result;
}

// ---- remove and copy ------------------------------------------------------------------------

int32_t SceneList::removeItem(const ListItemHandle& handle)
{
    if (!isReady())
        return kResultBadArgument;
    const int32_t index = indexOf(handle);
    if (index < 0)
        return kResultFailed;
    // Name and key are copied because moveAside destroys the item that holds them.
    const std::string fileName = handle.name();
    const std::string key = m_items[static_cast<size_t>(index)]->key();
    const int32_t moved = moveAside(index, kRemoveBackup);
    if (moved != kResultOk)
        return moved;
    m_lastEditAction = 1;
    // removeUndo loads the restored file under this key, and refuses while another scene holds it.
    m_removedKey = key;
    // Without the file and the handle storeUndo has nothing to work on, so a removal ends the undo
    // of the store before it.
    removeBackupFile(kStoreBackup);
    m_lastStoredHandle.clear();
    onAction(fileName.c_str(), kListActionItemsChanged, 0);
    return kResultOk;
}

int32_t SceneList::copyItemFrom(ISceneList* source, const char* sourceKey, const char* targetKey, bool move)
{
    if (!isReady())
        return kResultBadArgument;
    if (source == nullptr || targetKey == nullptr)
        return kResultFailed;
    const ListItemHandle sourceHandle = source->getHandleByKey(sourceKey);
    const ListItemHandle targetHandle = getHandleByKey(targetKey);
    // Copying a scene onto itself is refused, because the target is moved aside before its file
    // would be read as the source.
    if (!sourceHandle.isValid() || (source == this && sourceHandle == targetHandle))
        return kResultFailed;
    const std::string sourceName = source->getFileName(sourceHandle);
    if (!isPlainFileName(sourceName.c_str()))
        return kResultFailed;
    const int32_t targetIndex = indexOf(targetHandle);
    // Only a taken target key displaces a scene; its file becomes the backup that pasteUndo
    // restores.
    if (targetIndex >= 0) {
        const int32_t moved = moveAside(targetIndex, kPasteBackup);
        if (moved != kResultOk)
            return moved;
    }
    removeBackupFile(kStoreBackup);
    m_lastStoredHandle.clear();
    // Counted after the displaced scene has left its slot: with 10 slots full, replacing leaves 9
    // and passes, while a copy to a free key sees 10 and is refused. A move skips this limit.
    if (!move && occupiedCount() >= m_slotCount)
        return kResultBadArgument;
    const std::string newName = makeFileName();
    if (newName.empty())
        return kResultFailed;
    const std::string from = FILECACHE::joinPath(source->getFolder(), sourceName);
    const std::string to = FILECACHE::joinPath(m_directory, newName);
    if (FILECACHE::FileAccessor::copyFile(from.c_str(), to.c_str()) < 0)
        return kResultFailed;
    std::unique_ptr<SceneItem> item = createItem();
    if (!item) {
        // The copied file would otherwise stay in the directory without an item that refers to it.
        FILECACHE::FileAccessor::remove(to.c_str(), false);
        return kResultFailed;
    }
    item->load(targetKey, newName.c_str(), false);
    const int32_t position = addItem(std::move(item), false, true);
    m_lastPastedHandle = handleAt(position);
    m_lastEditAction = 2;
    // The source goes only after its copy has joined this list, so the failures above leave it in
    // place.
    if (move)
        source->removeItem(sourceHandle);
    onAction(newName.c_str(), kListActionItemsChanged, 0);
    return kResultOk;
}

} // namespace MMSFUNC
