/*
 * The contract for working on one bank of scene memories through an abstract list. A caller gets a
 * ListItemHandle from a key, a position or the last-handle query and passes it back to the item
 * operations. Status results come back as int32_t; text, flags and handles are returned directly,
 * so those calls carry no error code. Undo comes in two separate pairs, one for recall and store,
 * one for removing and copying in, each with its own query for the last action.
 */
#pragma once

#include "MMSFunc/mmsf_ListItemHandle.h"

#include <cstdint>
#include <string>

// Forward declarations suffice because these types appear below only as references or pointers; a
// caller that creates or uses one includes its header itself.
class KVariant;

namespace FILECACHE {
struct FileTimeStamp;
}

namespace MMSFUNC {

class DataSnapshot;
class SceneItem;

// One bank of scene memories. Handles name an item by position and file name. Operations that
// need the list ready answer 0x80000001 while isReady is false.
class ISceneList {
public:
    // Lets an owner destroy a concrete list through a pointer to this interface.
    virtual ~ISceneList() = default;

    // Default arguments are taken from the static type of the call, so an override that declares
    // other defaults would act differently when called through this interface.
    virtual int32_t store(const char* key, const char* title, const char* comment, const char* ownerName,
        uint32_t origin, int32_t notifyArg, int32_t reserved1 = 0, int32_t reserved2 = 0)
        = 0;
    // 0x8000000A when the handle finds no item.
    virtual int32_t recall(const ListItemHandle& handle, uint32_t origin, int32_t reserved1 = 0, int32_t reserved2 = 0)
        = 0;
    virtual int32_t updateRecallFilters(int32_t arg) = 0;
    // The way from a key to a handle, which itself carries position and file name, not the key.
    virtual ListItemHandle getHandleByKey(const char* key) = 0;
    virtual int32_t setItemKey(const ListItemHandle& handle, const char* newKey) = 0;
    virtual int32_t openItem(const ListItemHandle& handle) = 0;
    virtual int32_t closeItem(const ListItemHandle& handle) = 0;
    // depth counts the entries of indexes, which carries no length of its own.
    virtual int32_t setInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        const KVariant& value, uint32_t origin)
        = 0;
    virtual int32_t setInfoText(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        const char* text, uint32_t origin)
        = 0;
    // Called on the receiving list. Both items are named by key, since a handle's position has
    // meaning only within its own list.
    virtual int32_t copyItemFrom(ISceneList* source, const char* sourceKey, const char* targetKey, bool move) = 0;
    virtual int32_t removeItem(const ListItemHandle& handle) = 0;
    // Belongs to getLastAction answering 1; storeUndo belongs to 2.
    virtual int32_t recallUndo(bool queryOnly, uint32_t origin) = 0;
    virtual int32_t storeUndo(bool queryOnly, int32_t notifyArg) = 0;
    // 0 none, 1 recall, 2 store.
    virtual int32_t getLastAction() = 0;
    // Belongs to getLastEditAction answering 1; pasteUndo belongs to 2.
    virtual int32_t removeUndo(bool queryOnly, int32_t notifyArg) = 0;
    virtual int32_t pasteUndo(bool queryOnly, int32_t notifyArg) = 0;
    // 0 none, 1 remove, 2 copy in.
    virtual int32_t getLastEditAction() = 0;
    // fieldIndex is a row of the field collection, as a loaded item keeps one snapshot per row;
    // the information field has its own pair of calls below.
    virtual int32_t getItemSnapshot(const ListItemHandle& handle, int32_t fieldIndex, DataSnapshot& snapshot) = 0;
    virtual int32_t getItemInfoSnapshot(const ListItemHandle& handle, DataSnapshot& snapshot) = 0;
    virtual int32_t setItemInfoSnapshot(const ListItemHandle& handle, const DataSnapshot& snapshot) = 0;
    virtual int32_t updateGlobalPaste(int32_t arg) = 0;
    virtual int32_t globalPaste(const ListItemHandle& handle) = 0;
    // Returned by value, so the text stays usable after the list changes, unlike the pointer from
    // findItem.
    virtual std::string getFileName(const ListItemHandle& handle) = 0;
    virtual int32_t getTimeStamp(const ListItemHandle& handle, FILECACHE::FileTimeStamp& stamp, bool local) = 0;
    virtual int32_t getInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        KVariant& value, int32_t flags)
        = 0;
    virtual bool isModified(const ListItemHandle& handle, int32_t reserved, bool clear) = 0;
    virtual bool hasItemKey(const ListItemHandle& handle) = 0;
    virtual std::string getFolder() = 0;
    virtual std::string getKey(const ListItemHandle& handle) = 0;
    // Valid only while the caller holds the list (the exclusive list's mutex).
    virtual SceneItem* findItem(const ListItemHandle& handle) = 0;
    virtual ListItemHandle getHandle(int32_t position) = 0;
    virtual uint32_t getSlotCount() = 0;
    virtual ListItemHandle getLastHandle() = 0;
    virtual bool isItemLoaded(const ListItemHandle& handle) = 0;
    virtual int32_t reloadItem(const ListItemHandle& handle) = 0;
    virtual int32_t unloadItem(const ListItemHandle& handle) = 0;
    virtual int32_t applyFileNameEntry(uint32_t number) = 0;
    virtual int32_t publishFileNames() = 0;
    virtual int32_t reload() = 0;
    virtual int32_t checkModification(int32_t ignored) = 0;
    virtual int32_t startWatching() = 0;
    virtual int32_t stopWatching() = 0;
    virtual int32_t clear(bool keepFileNames) = 0;
    virtual bool isReady() = 0;
    virtual int32_t removeOrphanFiles() = 0;
};

} // namespace MMSFUNC
