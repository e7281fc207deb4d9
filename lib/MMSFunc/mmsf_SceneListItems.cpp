// The scene list's operations on one item through its handle: key, editing, information values,
// snapshots, global paste and loading.
#include "MMSFunc/mmsf_SceneList.h"

#include "FileCache/fcache_PathText.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_SceneItem.h"
#include "klib/KVariant.h"

#include <cstring>

namespace MMSFUNC {

// ---- items ----------------------------------------------------------------------------------

int32_t SceneList::updateRecallFilters(int32_t arg)
{
    // The bitwise operator makes both updates run, where a logical one could skip the second. The
    // results merge bit by bit: 0 and 0x80000000 give 0x80000000, so a negative answer from either
    // stays negative.
    return m_recallSafe.update() | m_isolate.update(arg);
}

ListItemHandle SceneList::getHandleByKey(const char* key)
{
    // A null key gives an empty handle without any lookup.
    return key ? handleAt(indexOfKey(key)) : ListItemHandle();
}

int32_t SceneList::setItemKey(const ListItemHandle& handle, const char* newKey)
{
    const int32_t index = indexOf(handle);
    if (index < 0)
        return kResultFailed;
    // A key may belong to one scene only. Finding the item itself is no conflict, so setting the
    // key it already has succeeds. A null key is looked up as an empty text but handed to the item
    // as null.
    const int32_t other = indexOfKey(newKey ? newKey : "");
    if (other >= 0 && other != index)
        return kResultFailed;
    m_items[static_cast<size_t>(index)]->setKey(newKey);
    onAction(handle.name().c_str(), kListActionChanged, 0);
    return kResultOk;
}

int32_t SceneList::openItem(const ListItemHandle& handle)
{
    if (!isReady())
        return kResultBadArgument;
    SceneItem* item = findItem(handle);
    if (item == nullptr)
        return kResultFailed;
    // The data must be in memory before editing starts; if the reload fails, its error is returned
    // and the editing state is not entered.
    if (!item->isLoaded()) {
        const int32_t loaded = item->reload();
        if (loaded < 0)
            return loaded;
    }
    // The flag belongs to the list and not to the item: while it is set, setInfo holds back its
    // change notification for every handle, until closeItem.
    m_editing = true;
    return kResultOk;
}

int32_t SceneList::closeItem(const ListItemHandle& handle)
{
    if (!isReady())
        return kResultBadArgument;
    SceneItem* item = findItem(handle);
    // The flag is cleared even when the scene is gone, or later calls of setInfo would stay
    // silent.
    if (item == nullptr) {
        m_editing = false;
        return kResultFailed;
    }
    // This one notification stands for all the changes setInfo made silently since openItem. The
    // save follows in either case and its result is the answer, also when nothing was opened.
    if (m_editing)
        onAction(handle.name().c_str(), kListActionChanged, 0);
    m_editing = false;
    return item->save();
}

int32_t SceneList::setInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
    const KVariant& value, uint32_t origin)
{
    if (!isReady())
        return kResultBadArgument;
    SceneItem* item = findItem(handle);
    if (item == nullptr)
        return kResultFailed;
    const int32_t result = item->setValue(path, indexes, depth, value, origin);
    // Outside an open edit each call is announced on its own, whether or not the item accepted the
    // value.
    if (!m_editing)
        onAction(handle.name().c_str(), kListActionChanged, 0);
    return result;
}

int32_t SceneList::setInfoText(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
    const char* text, uint32_t origin)
{
    // Null is stored as an empty text. The length leaves out the terminator, so "Abc" is passed
    // with 3.
    const char* value = text ? text : "";
    return setInfo(handle, path, indexes, depth, KVariant(value, static_cast<uint32_t>(std::strlen(value))), origin);
}

int32_t SceneList::getItemSnapshot(const ListItemHandle& handle, int32_t fieldIndex, DataSnapshot& snapshot)
{
    // For an unknown handle the caller's snapshot is left untouched.
    SceneItem* item = findItem(handle);
    return item ? item->getSnapshot(fieldIndex, snapshot) : kResultFailed;
}

int32_t SceneList::getItemInfoSnapshot(const ListItemHandle& handle, DataSnapshot& snapshot)
{
    SceneItem* item = findItem(handle);
    return item ? item->getInfoSnapshot(snapshot) : kResultFailed;
}

int32_t SceneList::setItemInfoSnapshot(const ListItemHandle& handle, const DataSnapshot& snapshot)
{
    // Unlike setInfo, this sends no change notification from the list; a caller that needs one has
    // to see to it.
    SceneItem* item = findItem(handle);
    return item ? item->setInfoSnapshot(snapshot) : kResultFailed;
}

int32_t SceneList::updateGlobalPaste(int32_t arg)
{
    // The caller gets kResultOk whatever the update finds.
    m_globalPaste.update(arg);
    return kResultOk;
}

int32_t SceneList::globalPaste(const ListItemHandle& handle)
{
    if (!isReady())
        return kResultBadArgument;
    SceneItem* item = findItem(handle);
    if (item == nullptr)
        return kResultFailed;
    // The paste is given the path of the scene's file, not the item. The joined text is a
    // temporary that lives until the call returns, so its pointer must not be kept beyond that.
    return m_globalPaste.paste(FILECACHE::joinPath(m_directory, item->fileName()).c_str());
}

std::string SceneList::getFileName(const ListItemHandle& handle)
{
    // An unknown handle gives an empty name, which callers have to check before they build a path
    // from it.
    SceneItem* item = findItem(handle);
    return item ? item->fileName() : std::string();
}

int32_t SceneList::getTimeStamp(const ListItemHandle& handle, FILECACHE::FileTimeStamp& stamp, bool local)
{
    SceneItem* item = findItem(handle);
    return item ? item->timeStamp(stamp, local) : kResultFailed;
}

int32_t SceneList::getInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
    KVariant& value, int32_t flags)
{
    // A null path is refused here, whereas setInfo passes its path on to the item unchecked.
    SceneItem* item = findItem(handle);
    if (item == nullptr || path == nullptr)
        return kResultFailed;
    return item->getValue(path, indexes, depth, value, flags);
}

bool SceneList::isModified(const ListItemHandle& handle, int32_t reserved, bool clear)
{
    // An unknown handle counts as not modified.
    SceneItem* item = findItem(handle);
    return item ? item->isModified(reserved, clear) : false;
}

bool SceneList::hasItemKey(const ListItemHandle& handle)
{
    SceneItem* item = findItem(handle);
    return item ? item->hasKey() : false;
}

std::string SceneList::getFolder()
{
    return m_directory;
}

std::string SceneList::getKey(const ListItemHandle& handle)
{
    SceneItem* item = findItem(handle);
    return item ? item->key() : std::string();
}

// Turns a handle into the item behind it, or null when the handle is unknown or its slot is empty.
// The list keeps ownership: the pointer is dead once moveAside resets the slot, so look it up
// again after any edit instead of storing it.
SceneItem* SceneList::findItem(const ListItemHandle& handle)
{
    const int32_t index = indexOf(handle);
    return index < 0 ? nullptr : m_items[static_cast<size_t>(index)].get();
}

ListItemHandle SceneList::getHandle(int32_t position)
{
    return handleAt(position);
}

uint32_t SceneList::getSlotCount()
{
    return m_slotCount;
}

bool SceneList::isItemLoaded(const ListItemHandle& handle)
{
    SceneItem* item = findItem(handle);
    return item ? item->isLoaded() : false;
}

int32_t SceneList::reloadItem(const ListItemHandle& handle)
{
    // Reloads even when the item is loaded already; openItem is the one that checks first.
    SceneItem* item = findItem(handle);
    return item ? item->reload() : kResultFailed;
}

int32_t SceneList::unloadItem(const ListItemHandle& handle)
{
    SceneItem* item = findItem(handle);
    return item ? item->unload() : kResultFailed;
}

} // namespace MMSFUNC
