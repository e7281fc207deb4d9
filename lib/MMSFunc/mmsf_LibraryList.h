#pragma once

#include "FileCache/fcache_IVDirTreeCallback.h"
#include "FileCache/fcache_VDir.h"
#include "MMSFunc/mmsf_ILibraryList.h"
#include "MMSFunc/mmsf_ILibraryListObserver.h"
#include "MMSFunc/mmsf_RecallSafe.h"

#include <memory>
#include <string>
#include <vector>

namespace MMSFUNC {

class FieldCollection;
class ILibraryProgress;
class LibraryItem;

// One bank of library presets: the ".tz8p" files of a folder and their items. A position keeps
// its item for the item's life; a new item takes the lowest empty position. Recalls go through
// the bank's library recall filter.
//
// Folder events may name files a console sent: only plain file names are followed.
class LibraryList : public ILibraryList, public FILECACHE::IVDirTreeCallback, public ILibraryActionObserver {
public:
    static constexpr const char* kExtension = "tz8p";
    // Presets of the other console family, converted by the importing load.
    static constexpr const char* kImportExtension = "pzp";

    LibraryList();
    ~LibraryList() override;
    LibraryList(const LibraryList&) = delete;
    LibraryList& operator=(const LibraryList&) = delete;

    // 0x80000000 without folder or maxItems, or when initialised already; else reload's result.
    int32_t initialize(const char* listName, FieldCollection* collection, const char* folder, uint32_t maxItems,
        ILibraryListObserver* observer);
    // The same with the importing load: ".pzp" presets are converted, one progress step per entry.
    int32_t initializeWithProgress(const char* listName, FieldCollection* collection, const char* folder,
        uint32_t maxItems, ILibraryListObserver* observer, ILibraryProgress* progress);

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
    bool isReady() override;

    int32_t onAction(const char* fileName, int32_t action, int32_t arg) override;
    void onDirTreeChanged(int32_t event, const char* name) override;

private:
    using ItemList = std::vector<std::unique_ptr<LibraryItem>>;

    int32_t setUp(const char* listName, FieldCollection* collection, const char* folder, uint32_t maxItems,
        ILibraryListObserver* observer);
    LibraryItem* find(const ListItemHandle& handle) const;
    int32_t indexOf(const ListItemHandle& handle) const;
    int32_t indexOfFileName(const std::string& name) const;
    ListItemHandle handleAt(int32_t index) const;
    std::string makeFileName() const;
    std::unique_ptr<LibraryItem> createItem();
    int32_t addItem(std::unique_ptr<LibraryItem> item);
    // The folder's file entries, refreshed and in the folder's order.
    std::vector<std::string> listFiles();
    void dropItems();
    int32_t importingLoad(ILibraryProgress* progress);

    FieldCollection* m_collection = nullptr;
    FILECACHE::VDir m_dir;
    std::string m_folder;
    ItemList m_items;
    ILibraryListObserver* m_observer = nullptr;
    ListItemHandle m_lastHandle;
    RecallSafe m_recallFilter;
    uint32_t m_maxItems = 0;
    bool m_initialized = false;
};

} // namespace MMSFUNC
