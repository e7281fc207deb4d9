/*
 * Declares a folder listing with three roles: the list interface that callers use, the receiver of
 * directory-watch events, and the receiver of action reports by file name. Callers hold handles,
 * made of a position and a file name, instead of items, and the private helpers relate handles,
 * names, positions and paths to one another. Entries sit in a vector whose index is the position,
 * each with a single owner. initialize supplies the folder, limit and observer, so it comes first,
 * and only one call is accepted.
 */
#pragma once

#include "FileCache/fcache_FileTimeStamp.h"
#include "FileCache/fcache_IVDirTreeCallback.h"
#include "FileCache/fcache_VDir.h"
#include "MMSFunc/mmsf_IFileList.h"
#include "MMSFunc/mmsf_ILibraryListObserver.h"

#include <memory>
#include <string>
#include <vector>

namespace MMSFUNC {

class FieldCollection;
class ProjectFile;

// The project files of one folder (IFileList). Every entry of the folder is listed, up to the
// limit; a new item takes the first empty position. Folder changes arrive through the watch
// when checkModification polls it. Every change of the folder asks the storage owner to flush
// (the requestFlushStorage binding).
class FileList : public IFileList, public FILECACHE::IVDirTreeCallback, public ILibraryActionObserver {
public:
    // Both extensions are stored without the dot, so code that builds a file name from them has to
    // add it.
    static constexpr const char* kExtension = "tz8f";
    static constexpr const char* kOtherFamilyExtension = "pzf";

    FileList();
    // Defined out of line because ProjectFile is only forward-declared here, and destroying an
    // Item's unique_ptr needs the complete type.
    ~FileList() override;
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;

    // 0x80000000 for a null folder, a limit of 0 or a second call; else reload's result.
    int32_t initialize(const char* listName, FieldCollection* collection, const char* folder, uint32_t limit,
        bool showHidden, ILibraryListObserver* observer);

    std::string getFolder() override;
    int32_t changeDirectory(const char* path, bool force) override;
    int32_t makeDirectory(const char* name) override;
    int32_t removeEntry(const char* pattern, int32_t option) override;
    // The abort flag is atomic and const here: the caller may set it from another thread during
    // the write, while this side can only read it.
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
    // A handle carries the name, so the old one stops matching after a rename. With "a.tz8f" at
    // position 3 renamed to "b.tz8f", only newHandle still reaches the item.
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
    // The bound for walking positions. With items at 0 and 2 and position 1 empty this is 3 while
    // getItemCount is 2, so a loop up to the item count would miss the last one.
    uint32_t getSlotCount() override;
    ListItemHandle getLastHandle() override;
    int32_t reload() override;
    int32_t checkModification() override;

    // Occupied positions.
    uint32_t getItemCount() const;

    // Arrives while checkModification polls the watch, so the items may change during that call.
    void onDirTreeChanged(int32_t event, const char* name) override;
    int32_t onAction(const char* fileName, int32_t action, int32_t arg) override;

    // "tz8f" or "pzf" in any case.
    static bool isProjectFileName(const std::string& name);

private:
    struct Item {
        int32_t kind = kOtherFile;
        std::string name;
        FILECACHE::FileTimeStamp stamp;
        bool readOnly = false;
        bool hidden = false;
        std::unique_ptr<ProjectFile> project;
    };

    // The item stays owned by m_items. Growth of the vector moves only the owning pointers, so the
    // result survives it, but not the removal or replacement of the item.
    Item* find(const ListItemHandle& handle) const;
    int32_t indexOfName(const std::string& name) const;
    ListItemHandle handleAt(int32_t index) const;
    std::string pathOf(const std::string& name) const;
    std::unique_ptr<ProjectFile> makeProject(const std::string& folder) const;
    // An item for a folder entry, or null when the entry gives none.
    std::unique_ptr<Item> createItem(const std::string& name, int32_t entryKind) const;
    bool fillItem(Item& item) const;
    // Takes ownership: the caller's pointer is null afterwards, so the item must then be reached
    // through the list.
    int32_t insertItem(std::unique_ptr<Item> item);
    // Edits name in place, so a path has to be built from it after this call, not before.
    int32_t makeUniqueName(std::string& name, const Item* replaced) const;
    // Drops an entry whose file is gone or now holds another project.
    int32_t forgetItem(const ListItemHandle& handle);
    bool isFull() const;

    FieldCollection* m_collection = nullptr;
    FILECACHE::VDir m_dir;
    // A removed item has to leave a null entry instead of being erased. Erasing position 1 of
    // three would shift the last item to 1, and handles naming it at position 2 would no longer
    // match.
    std::vector<std::unique_ptr<Item>> m_items;
    ListItemHandle m_lastHandle;
    ILibraryListObserver* m_observer = nullptr;
    uint32_t m_limit = 0;
    bool m_showHidden = false;
    bool m_initialized = false;
};

} // namespace MMSFUNC
