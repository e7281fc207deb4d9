#pragma once

#include "FileCache/fcache_IVDirTreeCallback.h"
#include "FileCache/fcache_VDir.h"
#include "MMSFunc/mmsf_GlobalPaste.h"
#include "MMSFunc/mmsf_ILibraryListObserver.h"
#include "MMSFunc/mmsf_ISceneList.h"
#include "MMSFunc/mmsf_Isolate.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_RecallSafe.h"
#include "MMSFunc/mmsf_RecallUndoCacheForPZ.h"
#include "MMSFunc/mmsf_SceneBankContents.h"

#include <memory>
#include <string>
#include <vector>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class FieldCollection;
class ILibraryProgress;
class ISceneListImpl;
class SceneItem;

// One bank of scene memories: the scene files of a bank folder, their items (one position per
// scene slot; a scene's number is its key) and the bank's table of contents in the model. The
// folder's numbered files "1", "2" and "3" hold the scenes replaced by the last store, removed
// last and replaced by the last copy-in, for the undo operations.
//
// FileName entries and folder events may come from a console or a loaded project: only plain
// file names are followed, so no path outside the bank is ever built from them.
class SceneList : public ISceneList, public FILECACHE::IVDirTreeCallback, public ILibraryActionObserver {
public:
    // Backup numbers.
    static constexpr int32_t kStoreBackup = 1;
    static constexpr int32_t kRemoveBackup = 2;
    static constexpr int32_t kPasteBackup = 3;
    static constexpr const char* kExtension = "tz8s";

    SceneList();
    ~SceneList() override;
    SceneList(const SceneList&) = delete;
    SceneList& operator=(const SceneList&) = delete;

    // 0x80000000 without directory, slot count or bank name, without an implementation, or
    // when initialised already. Otherwise the OR of reload and removeOrphanFiles.
    int32_t initialize(const char* bankName, FieldCollection* collection, int32_t reserved, MMS::IField* settingsField,
        const char* directory, uint32_t slotCount, ILibraryListObserver* observer);
    // The same, loading with the importing load (scenes of the other family converted).
    int32_t initializeWithProgress(const char* bankName, FieldCollection* collection, int32_t reserved,
        MMS::IField* settingsField, const char* directory, uint32_t slotCount, ILibraryListObserver* observer,
        ILibraryProgress* progress);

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
    bool isReady() override;
    int32_t removeOrphanFiles() override;

    int32_t onAction(const char* fileName, int32_t action, int32_t arg) override;
    void onDirTreeChanged(int32_t event, const char* name) override;

protected:
    // The recall's model work (capture for undo, recall, bookkeeping) without its notifications;
    // 0x8000000A when the handle finds no item.
    int32_t recallItem(const ListItemHandle& handle, uint32_t origin);

private:
    using ItemList = std::vector<std::unique_ptr<SceneItem>>;

    int32_t setUp(const char* bankName, FieldCollection* collection, int32_t reserved, MMS::IField* settingsField,
        const char* directory, uint32_t slotCount, ILibraryListObserver* observer);
    int32_t indexOf(const ListItemHandle& handle) const;
    int32_t indexOfKey(const std::string& key) const;
    int32_t indexOfFileName(const std::string& name) const;
    ListItemHandle handleAt(int32_t index) const;
    uint32_t occupiedCount() const;
    // The item's scene number below the slot count, or -1.
    int32_t numberOf(const SceneItem& item) const;
    std::string keyOf(uint32_t number) const;
    // A new file name no item has; empty on failure.
    std::string makeFileName() const;
    std::unique_ptr<SceneItem> createItem();
    // First empty position, else appended; the position. Writes the FileName entry when asked.
    int32_t addItem(std::unique_ptr<SceneItem> item, bool callOnAdded, bool writeFileName);
    // Clears the FileName entry, moves the file to the backup, drops the item, action 5.
    int32_t moveAside(int32_t index, int32_t backupNumber);
    // Brings the file moved aside to a backup back as an item under its old name and key.
    int32_t bringBack(const std::string& fileName, const std::string& key, int32_t backupNumber);
    // Store and paste undo: the handle's item takes back the backup's file under a new name.
    int32_t restoreFromBackup(ListItemHandle& handle, int32_t backupNumber, bool queryOnly, int32_t notifyArg);
    std::string backupPath(int32_t number) const;
    void removeBackupFile(int32_t number) const;
    bool backupExists(int32_t number) const;
    int32_t refreshContents();
    int32_t importingLoad(ILibraryProgress* progress);
    bool isolateIsActive() const;

    FieldCollection* m_collection = nullptr;
    FILECACHE::VDir m_dir;
    std::string m_directory;
    ItemList m_items;
    ILibraryListObserver* m_observer = nullptr;
    ListItemHandle m_lastStoredHandle;
    ListItemHandle m_lastRecalledHandle;
    ListItemHandle m_lastPastedHandle;
    std::string m_removedKey;
    int32_t m_bank = 0;
    SceneBankContents m_contents;
    RecallSafe m_recallSafe;
    Isolate m_isolate;
    GlobalPaste m_globalPaste;
    std::unique_ptr<ISceneListImpl> m_impl;
    uint32_t m_slotCount = 0;
    int32_t m_lastAction = 0;
    int32_t m_lastEditAction = 0;
    bool m_editing = false;
    bool m_initialized = false;
    RecallUndoCacheForPZ m_undoCache;
};

} // namespace MMSFUNC
