#pragma once

#include "MMSFunc/mmsf_LibraryList.h"

namespace MMSFUNC {

class RecursiveMutex;

// A library list shared between threads: every operation but isReady runs under a borrowed
// recursive mutex (the banks of one product share it). openItem keeps the mutex until
// closeItem, so one thread holds the bank while it edits an item. Without a mutex operations
// answer 0x80000002 (0 counts, false, an empty text or handle).
class ExclusiveLibraryList : public LibraryList, public ILibraryListObserver {
public:
    ExclusiveLibraryList();
    ~ExclusiveLibraryList() override;

    // 0x80000002 when a mutex is set already; otherwise keeps the mutex and initialises the list
    // with itself as observer; outerObserver is kept when that succeeded.
    int32_t initialize(const char* listName, RecursiveMutex* mutex, FieldCollection* collection, const char* folder,
        uint32_t maxItems, ILibraryListObserver* outerObserver);

    int32_t store(ListItemHandle* handle, const ListItemHandle* replace, const char* channelType, int32_t channelIndex,
        const char* title, const char* comment, const char* category, const char* ownerName, uint32_t writeArg,
        int32_t notifyArg) override;
    int32_t recall(const ListItemHandle& handle, const char* channelType, int32_t channelIndex, const char* module,
        uint32_t origin) override;
    int32_t updateRecallFilter() override;
    int32_t openItem(const ListItemHandle& handle) override;
    int32_t closeItem(const ListItemHandle& handle) override;
    int32_t setInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        const KVariant& value, uint32_t writeArg) override;
    int32_t setInfoText(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        const char* text, uint32_t writeArg) override;
    int32_t copyItemFrom(
        ILibraryList* source, const ListItemHandle& sourceHandle, ListItemHandle* handle, bool move) override;
    int32_t removeItem(const ListItemHandle& handle) override;
    std::string getFileName(const ListItemHandle& handle) override;
    int32_t getTimeStamp(const ListItemHandle& handle, FILECACHE::FileTimeStamp& stamp, bool local) override;
    int32_t getInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        KVariant& value, uint32_t subscriber) override;
    bool isModified(const ListItemHandle& handle, int32_t reserved, bool clear) override;
    bool isItemInitialized(const ListItemHandle& handle) override;
    std::string getFolder() override;
    ListItemHandle getHandle(int32_t position) override;
    uint32_t getSlotCount() override;
    uint32_t getItemCount() override;
    ListItemHandle getLastHandle() override;
    int32_t reload() override;
    int32_t checkModification() override;
    int32_t startWatching() override;
    int32_t stopWatching() override;
    int32_t clear() override;
    int32_t onLibraryListChanged(
        ILibraryList* list, const ListItemHandle& handle, int32_t action, int32_t arg) override;

private:
    RecursiveMutex* m_mutex = nullptr;
    ILibraryListObserver* m_outerObserver = nullptr;
};

} // namespace MMSFUNC
