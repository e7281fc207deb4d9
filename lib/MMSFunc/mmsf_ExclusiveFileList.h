#pragma once

#include "MMSFunc/mmsf_IFileList.h"
#include "MMSFunc/mmsf_ILibraryListObserver.h"

#include <memory>

namespace MMSFUNC {

class FieldCollection;
class FileList;
class RecursiveMutex;

// A file list shared between threads: every operation runs the inner list under a borrowed
// recursive mutex. openItem keeps the mutex when it succeeds, until closeItem releases it.
// Without an inner list operations answer 0x80000002 (an empty text or handle, false or 0).
// The inner list's reports reach the outer observer with this list as their list.
class ExclusiveFileList : public IFileList, public ILibraryListObserver {
public:
    ExclusiveFileList();
    ~ExclusiveFileList() override;
    ExclusiveFileList(const ExclusiveFileList&) = delete;
    ExclusiveFileList& operator=(const ExclusiveFileList&) = delete;

    // 0x80000002 when a list exists already, 0x80000003 when none can be made, 0x80000008 (and
    // no list) when the inner list fails to initialise.
    int32_t initialize(const char* listName, RecursiveMutex* mutex, FieldCollection* collection, const char* folder,
        uint32_t limit, bool showHidden, ILibraryListObserver* observer);

    std::string getFolder() override;
    int32_t changeDirectory(const char* path, bool force) override;
    int32_t makeDirectory(const char* name) override;
    int32_t removeEntry(const char* pattern, int32_t option) override;
    int32_t saveAs(const char* folder, const char* name, const char* comment, const char* ownerName,
        const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver* observer, uint32_t writeOrigin,
        int32_t option) override;
    int32_t save(ListItemHandle* handle, const ListItemHandle* replace, const char* name, const char* comment,
        const char* ownerName, const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver* observer,
        uint32_t writeOrigin, int32_t option) override;
    int32_t loadFrom(const char* folder, const char* fileName, const std::atomic<uint8_t>* abortFlag,
        LoadItemSelector* selector, FILECACHE::IMBDFObserver* observer, int32_t option) override;
    int32_t load(const ListItemHandle& handle, const std::atomic<uint8_t>* abortFlag, LoadItemSelector* selector,
        FILECACHE::IMBDFObserver* observer, int32_t option) override;
    int32_t openItem(const ListItemHandle& handle) override;
    int32_t closeItem(const ListItemHandle& handle, const char* newFileName) override;
    int32_t setInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        const KVariant& value, uint32_t writeOrigin) override;
    int32_t setInfoText(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        const char* text, uint32_t writeOrigin) override;
    int32_t setAttributes(const ListItemHandle& handle, bool readOnly, bool hidden) override;
    int32_t getAttributes(const ListItemHandle& handle, bool* readOnly, bool* hidden) override;
    int32_t copyFrom(const char* sourceFolder, const char* fileName, ListItemHandle* handle, bool move) override;
    int32_t renameItem(const ListItemHandle& handle, const char* newName, ListItemHandle* newHandle) override;
    int32_t removeItem(const ListItemHandle& handle) override;
    int32_t getItemKind(const ListItemHandle& handle) override;
    std::string getFileName(const ListItemHandle& handle) override;
    int32_t getTimeStamp(const ListItemHandle& handle, FILECACHE::FileTimeStamp& stamp, bool toLocal) override;
    int32_t getInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
        KVariant& value, uint32_t origin) override;
    bool isModified(const ListItemHandle& handle, int32_t reserved, bool clear) override;
    bool isItemInitialized(const ListItemHandle& handle) override;
    ListItemHandle findHandle(const char* name) override;
    ListItemHandle getHandle(int32_t position) override;
    uint32_t getSlotCount() override;
    ListItemHandle getLastHandle() override;
    int32_t reload() override;
    int32_t checkModification() override;

    int32_t onFileListChanged(IFileList* list, const ListItemHandle& handle, int32_t action, int32_t arg) override;

private:
    template <typename Result, typename Operation> Result call(Result withoutList, Operation operation);

    RecursiveMutex* m_mutex = nullptr;
    std::unique_ptr<FileList> m_list;
    ILibraryListObserver* m_outerObserver = nullptr;
};

} // namespace MMSFUNC
