#pragma once

#include "MMSFunc/mmsf_SceneList.h"

namespace MMSFUNC {

class RecursiveMutex;

// A scene list shared between threads: every operation runs under a borrowed recursive mutex
// (the banks of one product share it). openItem keeps the mutex until closeItem; a recall sends
// its begin and end notifications with the mutex released. Without a mutex operations answer
// 0x80000002 (3 for the last-action queries, 0 slots, false, an empty text or handle).
class ExclusiveSceneList : public SceneList, public ILibraryListObserver {
public:
    ExclusiveSceneList();
    ~ExclusiveSceneList() override;

    // 0x80000002 when a mutex is set already; otherwise keeps the mutex and initialises the list
    // with itself as observer; outerObserver is kept when that succeeded.
    int32_t initialize(const char* bankName, RecursiveMutex* mutex, FieldCollection* collection, int32_t reserved,
        MMS::IField* settingsField, const char* directory, uint32_t slotCount, ILibraryListObserver* outerObserver);

    int32_t store(const char* key, const char* title, const char* comment, const char* ownerName, uint32_t origin,
        int32_t notifyArg, int32_t reserved1 = 0, int32_t reserved2 = 0) override;
    int32_t recall(
        const ListItemHandle& handle, uint32_t origin, int32_t reserved1 = 0, int32_t reserved2 = 0) override;
    int32_t updateRecallFilters(int32_t arg) override;
    ListItemHandle getHandleByKey(const char* key) override;
    int32_t setItemKey(const ListItemHandle& handle, const char* newKey) override;
    int32_t openItem(const ListItemHandle& handle) override;
    int32_t closeItem(const ListItemHandle& handle) override;
    int32_t setInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        const KVariant& value, uint32_t origin) override;
    int32_t setInfoText(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        const char* text, uint32_t origin) override;
    int32_t copyItemFrom(ISceneList* source, const char* sourceKey, const char* targetKey, bool move) override;
    int32_t removeItem(const ListItemHandle& handle) override;
    int32_t recallUndo(bool queryOnly, uint32_t origin) override;
    int32_t storeUndo(bool queryOnly, int32_t notifyArg) override;
    int32_t getLastAction() override;
    int32_t removeUndo(bool queryOnly, int32_t notifyArg) override;
    int32_t pasteUndo(bool queryOnly, int32_t notifyArg) override;
    int32_t getLastEditAction() override;
    int32_t getItemSnapshot(const ListItemHandle& handle, int32_t fieldIndex, DataSnapshot& snapshot) override;
    int32_t getItemInfoSnapshot(const ListItemHandle& handle, DataSnapshot& snapshot) override;
    int32_t setItemInfoSnapshot(const ListItemHandle& handle, const DataSnapshot& snapshot) override;
    int32_t updateGlobalPaste(int32_t arg) override;
    int32_t globalPaste(const ListItemHandle& handle) override;
    std::string getFileName(const ListItemHandle& handle) override;
    int32_t getTimeStamp(const ListItemHandle& handle, FILECACHE::FileTimeStamp& stamp, bool local) override;
    int32_t getInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        KVariant& value, int32_t flags) override;
    bool isModified(const ListItemHandle& handle, int32_t reserved, bool clear) override;
    bool hasItemKey(const ListItemHandle& handle) override;
    std::string getFolder() override;
    std::string getKey(const ListItemHandle& handle) override;
    // The pointer is valid only while the caller holds the mutex (between openItem and closeItem).
    SceneItem* findItem(const ListItemHandle& handle) override;
    ListItemHandle getHandle(int32_t position) override;
    uint32_t getSlotCount() override;
    ListItemHandle getLastHandle() override;
    bool isItemLoaded(const ListItemHandle& handle) override;
    int32_t reloadItem(const ListItemHandle& handle) override;
    int32_t unloadItem(const ListItemHandle& handle) override;
    int32_t applyFileNameEntry(uint32_t number) override;
    int32_t publishFileNames() override;
    int32_t reload() override;
    int32_t checkModification(int32_t ignored) override;
    int32_t startWatching() override;
    int32_t stopWatching() override;
    int32_t clear(bool keepFileNames) override;
    int32_t removeOrphanFiles() override;

    int32_t onSceneListChanged(ISceneList* list, const ListItemHandle& handle, int32_t action, int32_t arg) override;

private:
    RecursiveMutex* m_mutex = nullptr;
    ILibraryListObserver* m_outerObserver = nullptr;
};

} // namespace MMSFUNC
