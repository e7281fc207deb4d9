#include "MMSFunc/mmsf_SceneList.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_FileTimeStamp.h"
#include "FileCache/fcache_PathText.h"
#include "FileCache/fcache_VDirTreeItem.h"
#include "MMSFunc/mmsf_DataHash.h"
#include "MMSFunc/mmsf_ILibraryProgress.h"
#include "MMSFunc/mmsf_ISceneFilterImpl.h"
#include "MMSFunc/mmsf_ISceneListImpl.h"
#include "MMSFunc/mmsf_ImplementationCreator_p.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_SceneItem.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cstring>
#include <new>

namespace MMSFUNC {

namespace {

    constexpr const char* kSource = "lib/MMSFunc/mmsf_SceneList";
    constexpr int32_t kResultNoItem = static_cast<int32_t>(0x8000000Au);
    // Published file names are cut to this many characters.
    constexpr size_t kPublishedNameLength = 40;
    // Folder entries beyond the slots: backups, the odd foreign file.
    constexpr uint32_t kFolderSpare = 101;
    // Undo backups the list keeps, and the number that only drops an item.
    constexpr int32_t kBackupNumbers[] = { SceneList::kStoreBackup, SceneList::kRemoveBackup, SceneList::kPasteBackup };
    constexpr int32_t kDropOnly = 4;

} // namespace

SceneList::SceneList() = default;

SceneList::~SceneList()
{
    if (m_dir.isWatching())
        m_dir.stopWatching();
    m_items.clear();
}

int32_t SceneList::setUp(const char* bankName, FieldCollection* collection, int32_t reserved,
    MMS::IField* settingsField, const char* directory, uint32_t slotCount, ILibraryListObserver* observer)
{
    if (directory == nullptr || slotCount == 0 || bankName == nullptr || m_initialized)
        return kResultFailed;
    m_impl = createImplementation(productBindings().createSceneListImpl, kSource, __LINE__);
    if (!m_impl)
        return kResultFailed;
    m_initialized = true;
    m_impl->bankIndex(&m_bank, bankName);
    m_contents.bind(*m_impl, m_bank, collection, slotCount);
    m_impl->setFadingAddresses(m_bank, collection);
    m_collection = collection;
    m_slotCount = slotCount;
    m_observer = observer;
    m_items.resize(slotCount);
    m_dir.setName(bankName);
    if (m_dir.open(directory, slotCount + kFolderSpare) < 0)
        return kResultFailed;
    m_directory = m_dir.path();
    m_dir.sortItems(true);
    m_dir.startWatching(this, false);
    // Filters missing in a product answer as empty filters; the list works without them.
    static_cast<void>(m_recallSafe.initialize(0, collection, reserved, settingsField));
    static_cast<void>(m_isolate.initialize(0, collection, reserved, settingsField));
    static_cast<void>(m_globalPaste.initialize(collection, reserved, 0));
    m_undoCache.setCollection(collection);
    for (int32_t number : kBackupNumbers)
        removeBackupFile(number);
    return kResultOk;
}

int32_t SceneList::initialize(const char* bankName, FieldCollection* collection, int32_t reserved,
    MMS::IField* settingsField, const char* directory, uint32_t slotCount, ILibraryListObserver* observer)
{
    const int32_t result = setUp(bankName, collection, reserved, settingsField, directory, slotCount, observer);
    if (result != kResultOk)
        return result;
    return reload() | removeOrphanFiles();
}

int32_t SceneList::initializeWithProgress(const char* bankName, FieldCollection* collection, int32_t reserved,
    MMS::IField* settingsField, const char* directory, uint32_t slotCount, ILibraryListObserver* observer,
    ILibraryProgress* progress)
{
    const int32_t result = setUp(bankName, collection, reserved, settingsField, directory, slotCount, observer);
    if (result != kResultOk)
        return result;
    const int32_t loaded = importingLoad(progress);
    m_dir.refresh();
    return loaded | removeOrphanFiles();
}

// ---- look-ups -------------------------------------------------------------------------------

int32_t SceneList::indexOf(const ListItemHandle& handle) const
{
    const int32_t position = handle.position();
    if (!handle.isValid() || position < 0 || static_cast<size_t>(position) >= m_items.size())
        return -1;
    const std::unique_ptr<SceneItem>& item = m_items[static_cast<size_t>(position)];
    return item && item->fileName() == handle.name() ? position : -1;
}

int32_t SceneList::indexOfKey(const std::string& key) const
{
    if (key.empty())
        return -1;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] && m_items[i]->key() == key)
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t SceneList::indexOfFileName(const std::string& name) const
{
    if (name.empty())
        return -1;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] && m_items[i]->fileName() == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

ListItemHandle SceneList::handleAt(int32_t index) const
{
    ListItemHandle handle;
    if (index >= 0 && static_cast<size_t>(index) < m_items.size() && m_items[static_cast<size_t>(index)])
        handle.set(index, m_items[static_cast<size_t>(index)]->fileName().c_str());
    return handle;
}

uint32_t SceneList::occupiedCount() const
{
    uint32_t count = 0;
    for (const auto& item : m_items)
        count += item ? 1 : 0;
    return count;
}

int32_t SceneList::numberOf(const SceneItem& item) const
{
    if (!m_impl)
        return -1;
    const std::string key = item.key();
    if (key.empty())
        return -1;
    const int32_t number = m_impl->numberFromKey(key.c_str());
    return number >= 0 && static_cast<uint32_t>(number) < m_slotCount ? number : -1;
}

std::string SceneList::keyOf(uint32_t number) const
{
    return m_impl ? m_impl->keyOfNumber(static_cast<int32_t>(number), m_bank) : std::string();
}

std::string SceneList::makeFileName() const
{
    std::string name = makeNewItemFileName(kExtension);
    if (makeUniqueFileName(name, [this](const std::string& taken) { return indexOfFileName(taken) >= 0; }) != kResultOk)
        return std::string();
    return name;
}

std::unique_ptr<SceneItem> SceneList::createItem()
{
    std::unique_ptr<SceneItem> item(new (std::nothrow) SceneItem());
    if (!item || item->initialize(m_collection, m_directory.c_str()) != kResultOk)
        return nullptr;
    return item;
}

int32_t SceneList::addItem(std::unique_ptr<SceneItem> item, bool callOnAdded, bool writeFileName)
{
    if (callOnAdded)
        item->onAdded();
    const int32_t number = numberOf(*item);
    const std::string fileName = item->fileName();
    int32_t position = -1;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (!m_items[i]) {
            position = static_cast<int32_t>(i);
            m_items[i] = std::move(item);
            break;
        }
    }
    if (position < 0) {
        position = static_cast<int32_t>(m_items.size());
        m_items.push_back(std::move(item));
    }
    if (writeFileName && number >= 0)
        m_contents.writeFileNameEntry(static_cast<uint32_t>(number), fileName);
    return position;
}

// ---- backups --------------------------------------------------------------------------------

std::string SceneList::backupPath(int32_t number) const
{
    return FILECACHE::joinPath(m_directory, std::to_string(number));
}

void SceneList::removeBackupFile(int32_t number) const
{
    const std::string path = backupPath(number);
    if (FILECACHE::FileAccessor::exists(path.c_str()))
        FILECACHE::FileAccessor::remove(path.c_str(), false);
}

bool SceneList::backupExists(int32_t number) const
{
    return FILECACHE::FileAccessor::exists(backupPath(number).c_str());
}

int32_t SceneList::moveAside(int32_t index, int32_t backupNumber)
{
    SceneItem& item = *m_items[static_cast<size_t>(index)];
    const std::string fileName = item.fileName();
    const int32_t number = numberOf(item);
    if (number >= 0 && m_contents.readFileNameEntry(static_cast<uint32_t>(number)) == fileName)
        m_contents.writeFileNameEntry(static_cast<uint32_t>(number), std::string());
    const int32_t moved = item.moveToBackup(backupNumber);
    if (moved < 0) {
        if (number >= 0)
            m_contents.writeFileNameEntry(static_cast<uint32_t>(number), fileName);
        return moved;
    }
    m_items[static_cast<size_t>(index)].reset();
    onAction(fileName.c_str(), kListActionItemsChanged, 0);
    return kResultOk;
}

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

// ---- FileName column and table of contents --------------------------------------------------

int32_t SceneList::refreshContents()
{
    std::vector<SceneBankContents::Row> rows(m_slotCount);
    for (const auto& item : m_items) {
        const int32_t number = item ? numberOf(*item) : -1;
        if (number < 0)
            continue;
        SceneBankContents::Row& row = rows[static_cast<size_t>(number)];
        row.used = true;
        row.isProtected = item->isProtected();
        item->getValue("Info/Title", nullptr, 0, row.title, 0);
        item->getValue("Info/Comment", nullptr, 0, row.comment, 0);
        if (item->timeStamp(row.stamp, true) < 0)
            row.stamp = FILECACHE::FileTimeStamp();
    }
    const int32_t result = m_contents.writeRows(rows);
    if (m_impl)
        m_impl->refreshFading(m_slotCount, m_items);
    return result;
}

int32_t SceneList::publishFileNames()
{
    std::vector<std::string> names(m_slotCount);
    for (const auto& item : m_items) {
        const int32_t number = item ? numberOf(*item) : -1;
        if (number >= 0)
            names[static_cast<size_t>(number)] = item->fileName().substr(0, kPublishedNameLength);
    }
    return m_contents.writeFileNames(names);
}

int32_t SceneList::applyFileNameEntry(uint32_t number)
{
    if (number >= m_slotCount)
        return kResultFailed;
    const int32_t index = indexOfFileName(m_contents.readFileNameEntry(number));
    if (index < 0)
        return kResultOk;
    SceneItem& item = *m_items[static_cast<size_t>(index)];
    const std::string key = keyOf(number);
    if (item.key() != key) {
        item.setKey(key.c_str());
        onAction(item.fileName().c_str(), kListActionChanged, 0);
    }
    return kResultOk;
}

// ---- notifications --------------------------------------------------------------------------

int32_t SceneList::onAction(const char* fileName, int32_t action, int32_t arg)
{
    if (m_observer) {
        ListItemHandle handle;
        if (action <= kListActionStoreEnded && fileName != nullptr)
            handle = handleAt(indexOfFileName(fileName));
        m_observer->onSceneListChanged(this, handle, action, arg);
    }
    if (action == kListActionChanged || action == kListActionStoreEnded || action == kListActionItemsChanged)
        refreshContents();
    return kResultOk;
}

void SceneList::onDirTreeChanged(int32_t event, const char* rawName)
{
    const std::string name = acceptedOutsideFileName(rawName, "SceneList::onDirTreeChanged");
    const int32_t index = indexOfFileName(name);
    switch (event) {
    case kAdded: {
        if (index >= 0) {
            SceneItem& item = *m_items[static_cast<size_t>(index)];
            item.load(item.key().c_str(), name.c_str(), false);
            onAction(name.c_str(), kListActionItemsChanged, 0);
            return;
        }
        if (name.empty() || fileNameExtension(name) != kExtension || occupiedCount() >= m_slotCount)
            return;
        const auto entry = m_dir.findItem(FILECACHE::VDirTreeItem::kFile, name.c_str());
        if (entry == m_dir.end() || (*entry)->name() != name)
            return;
        std::string key;
        std::vector<std::string> names;
        if (m_contents.readFileNames(names) == kResultOk) {
            for (uint32_t number = 0; number < names.size(); ++number) {
                if (names[number] == name) {
                    key = keyOf(number);
                    break;
                }
            }
        }
        std::unique_ptr<SceneItem> item = createItem();
        if (!item)
            return;
        item->load(key.c_str(), name.c_str(), false);
        addItem(std::move(item), false, false);
        onAction(name.c_str(), kListActionItemsChanged, 0);
        return;
    }
    case kRemoved:
        if (index >= 0) {
            m_items[static_cast<size_t>(index)]->moveToBackup(kDropOnly);
            m_items[static_cast<size_t>(index)].reset();
            onAction(name.c_str(), kListActionItemsChanged, 0);
        }
        return;
    case kModified:
        if (index >= 0) {
            m_items[static_cast<size_t>(index)]->reload();
            onAction(name.c_str(), kListActionChanged, 0);
        }
        return;
    case kDirectoryChanged:
    case kRelisted:
        onAction(nullptr, kListActionFolderChanged, 0);
        return;
    default:
        debugBreakReport(kSource, __LINE__);
        return;
    }
}

// ---- store and recall -----------------------------------------------------------------------

int32_t SceneList::store(const char* key, const char* title, const char* comment, const char* ownerName,
    uint32_t origin, int32_t notifyArg, int32_t, int32_t)
{
    if (m_collection == nullptr || key == nullptr || title == nullptr)
        return kResultFailed;
    if (!isReady())
        return kResultBadArgument;
    std::string newName = makeFileName();
    if (newName.empty())
        return kResultFailed;
    const int32_t replacedIndex = indexOfKey(key);
    // A full bank refuses before any backup is touched; the replaced scene's position counts as free.
    if (occupiedCount() - (replacedIndex >= 0 ? 1 : 0) >= m_slotCount)
        return kResultBadArgument;
    std::string replacedName;
    ListItemHandle replacedHandle;
    if (replacedIndex >= 0) {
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
    std::unique_ptr<SceneItem> item = createItem();
    if (!item || item->store(newName.c_str(), key, title, comment, ownerName, origin) != kResultOk) {
        // A failed store changes nothing: the replaced scene comes back under its name and key.
        if (replacedIndex >= 0)
            bringBack(replacedName, key, kStoreBackup);
        return kResultFailed;
    }
    if (replacedIndex >= 0) {
        removeBackupFile(kRemoveBackup);
        removeBackupFile(kPasteBackup);
        m_removedKey.clear();
        m_lastPastedHandle.clear();
        if (getLastHandle() == replacedHandle)
            m_undoCache.clear();
    } else {
        removeBackupFile(kStoreBackup);
        m_undoCache.clear();
        removeBackupFile(kRemoveBackup);
        removeBackupFile(kPasteBackup);
    }
    const int32_t position = addItem(std::move(item), true, true);
    m_lastStoredHandle = handleAt(position);
    m_lastAction = 2;
    onAction(newName.c_str(), kListActionStoreEnded, notifyArg);
    return kResultOk;
}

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
    item.captureCurrent(m_undoCache.snapshots());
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
    if (indexOf(handle) < 0)
        return kResultNoItem;
    const std::string fileName = handle.name();
    onAction(fileName.c_str(), kListActionRecallBegins, static_cast<int32_t>(origin));
    const int32_t result = recallItem(handle, origin);
    onAction(fileName.c_str(), kListActionRecallEnded, static_cast<int32_t>(origin));
    return result;
}

int32_t SceneList::recallUndo(bool queryOnly, uint32_t origin)
{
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
    std::vector<DataSnapshot> current;
    int32_t result = item.captureCurrent(current);
    if (result >= 0) {
        m_isolate.update(0);
        result = item.restoreSnapshots(m_undoCache.snapshots(), &m_isolate, origin, 0, 1);
        if (result >= 0)
            m_undoCache.swap(current);
    }
    onAction(fileName.c_str(), kListActionRecallEnded, static_cast<int32_t>(origin));
    return result < 0 ? result : kResultOk;
}

int32_t SceneList::restoreFromBackup(ListItemHandle& handle, int32_t backupNumber, bool queryOnly, int32_t notifyArg)
{
    const int32_t index = indexOf(handle);
    const bool possible
        = index >= 0 && !m_items[static_cast<size_t>(index)]->isProtected() && backupExists(backupNumber);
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
    if (m_lastAction == 1)
        return m_lastRecalledHandle;
    if (m_lastAction == 2)
        return m_lastStoredHandle;
    return ListItemHandle();
}

// ---- remove and copy ------------------------------------------------------------------------

int32_t SceneList::removeItem(const ListItemHandle& handle)
{
    if (!isReady())
        return kResultBadArgument;
    const int32_t index = indexOf(handle);
    if (index < 0)
        return kResultFailed;
    const std::string fileName = handle.name();
    const std::string key = m_items[static_cast<size_t>(index)]->key();
    const int32_t moved = moveAside(index, kRemoveBackup);
    if (moved != kResultOk)
        return moved;
    m_lastEditAction = 1;
    m_removedKey = key;
    removeBackupFile(kStoreBackup);
    m_lastStoredHandle.clear();
    onAction(fileName.c_str(), kListActionItemsChanged, 0);
    return kResultOk;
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

int32_t SceneList::copyItemFrom(ISceneList* source, const char* sourceKey, const char* targetKey, bool move)
{
    if (!isReady())
        return kResultBadArgument;
    if (source == nullptr || targetKey == nullptr)
        return kResultFailed;
    const ListItemHandle sourceHandle = source->getHandleByKey(sourceKey);
    const ListItemHandle targetHandle = getHandleByKey(targetKey);
    if (!sourceHandle.isValid() || (source == this && sourceHandle == targetHandle))
        return kResultFailed;
    const std::string sourceName = source->getFileName(sourceHandle);
    if (!isPlainFileName(sourceName.c_str()))
        return kResultFailed;
    const int32_t targetIndex = indexOf(targetHandle);
    if (targetIndex >= 0) {
        const int32_t moved = moveAside(targetIndex, kPasteBackup);
        if (moved != kResultOk)
            return moved;
    }
    removeBackupFile(kStoreBackup);
    m_lastStoredHandle.clear();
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
        FILECACHE::FileAccessor::remove(to.c_str(), false);
        return kResultFailed;
    }
    item->load(targetKey, newName.c_str(), false);
    const int32_t position = addItem(std::move(item), false, true);
    m_lastPastedHandle = handleAt(position);
    m_lastEditAction = 2;
    if (move)
        source->removeItem(sourceHandle);
    onAction(newName.c_str(), kListActionItemsChanged, 0);
    return kResultOk;
}

int32_t SceneList::pasteUndo(bool queryOnly, int32_t notifyArg)
{
    return restoreFromBackup(m_lastPastedHandle, kPasteBackup, queryOnly, notifyArg);
}

// ---- items ----------------------------------------------------------------------------------

int32_t SceneList::updateRecallFilters(int32_t arg)
{
    return m_recallSafe.update() | m_isolate.update(arg);
}

ListItemHandle SceneList::getHandleByKey(const char* key)
{
    return key ? handleAt(indexOfKey(key)) : ListItemHandle();
}

int32_t SceneList::setItemKey(const ListItemHandle& handle, const char* newKey)
{
    const int32_t index = indexOf(handle);
    if (index < 0)
        return kResultFailed;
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
    if (!item->isLoaded()) {
        const int32_t loaded = item->reload();
        if (loaded < 0)
            return loaded;
    }
    m_editing = true;
    return kResultOk;
}

int32_t SceneList::closeItem(const ListItemHandle& handle)
{
    if (!isReady())
        return kResultBadArgument;
    SceneItem* item = findItem(handle);
    if (item == nullptr) {
        m_editing = false;
        return kResultFailed;
    }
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
    if (!m_editing)
        onAction(handle.name().c_str(), kListActionChanged, 0);
    return result;
}

int32_t SceneList::setInfoText(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
    const char* text, uint32_t origin)
{
    const char* value = text ? text : "";
    return setInfo(handle, path, indexes, depth, KVariant(value, static_cast<uint32_t>(std::strlen(value))), origin);
}

int32_t SceneList::getItemSnapshot(const ListItemHandle& handle, int32_t fieldIndex, DataSnapshot& snapshot)
{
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
    SceneItem* item = findItem(handle);
    return item ? item->setInfoSnapshot(snapshot) : kResultFailed;
}

int32_t SceneList::updateGlobalPaste(int32_t arg)
{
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
    return m_globalPaste.paste(FILECACHE::joinPath(m_directory, item->fileName()).c_str());
}

std::string SceneList::getFileName(const ListItemHandle& handle)
{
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
    SceneItem* item = findItem(handle);
    if (item == nullptr || path == nullptr)
        return kResultFailed;
    return item->getValue(path, indexes, depth, value, flags);
}

bool SceneList::isModified(const ListItemHandle& handle, int32_t reserved, bool clear)
{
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
    SceneItem* item = findItem(handle);
    return item ? item->reload() : kResultFailed;
}

int32_t SceneList::unloadItem(const ListItemHandle& handle)
{
    SceneItem* item = findItem(handle);
    return item ? item->unload() : kResultFailed;
}

// ---- the bank -------------------------------------------------------------------------------

int32_t SceneList::reload()
{
    m_dir.refresh();
    m_dir.sortItems(true);
    for (auto& item : m_items)
        item.reset();
    m_items.resize(m_slotCount);
    std::vector<std::string> names;
    m_contents.readFileNames(names);
    int32_t result = kResultOk;
    for (uint32_t number = 0; number < names.size(); ++number) {
        if (names[number].empty())
            continue;
        std::unique_ptr<SceneItem> item = createItem();
        if (!item) {
            result = kResultFailed;
            continue;
        }
        if (item->load(keyOf(number).c_str(), names[number].c_str(), false) == kResultOk)
            addItem(std::move(item), false, false);
    }
    refreshContents();
    return result;
}

int32_t SceneList::importingLoad(ILibraryProgress* progress)
{
    m_dir.refresh();
    m_dir.sortItems(true);
    for (auto& item : m_items)
        item.reset();
    m_items.resize(m_slotCount);
    std::vector<std::string> names;
    m_contents.readFileNames(names);
    std::string spareName;
    bool anyConverted = false;
    for (uint32_t number = 0; number < names.size(); ++number) {
        if (progress)
            progress->onProgress(nullptr, nullptr, false);
        if (names[number].empty())
            continue;
        if (spareName.empty()) {
            spareName = makeFileName();
            if (spareName.empty())
                return kResultFailed;
        }
        std::unique_ptr<SceneItem> item = createItem();
        if (!item)
            return kResultFailed;
        uint8_t converted = 0;
        if (item->loadOrImport(keyOf(number).c_str(), names[number].c_str(), &converted, spareName.c_str(), false)
            != kResultOk)
            continue;
        addItem(std::move(item), false, false);
        if (converted != 0) {
            anyConverted = true;
            spareName.clear();
        }
    }
    refreshContents();
    return anyConverted ? publishFileNames() : kResultOk;
}

int32_t SceneList::checkModification(int32_t)
{
    return m_dir.checkModification();
}

int32_t SceneList::startWatching()
{
    return m_dir.startWatching(this, true);
}

int32_t SceneList::stopWatching()
{
    return m_dir.stopWatching();
}

int32_t SceneList::clear(bool keepFileNames)
{
    if (!keepFileNames)
        m_contents.writeFileNames(std::vector<std::string>(m_slotCount));
    const bool watching = m_dir.isWatching();
    if (watching)
        m_dir.stopWatching();
    bool failed = m_dir.refresh() < 0;
    std::vector<std::string> files;
    for (const auto& entry : m_dir) {
        if (entry->kind() == FILECACHE::VDirTreeItem::kFile)
            files.push_back(entry->name());
    }
    for (const std::string& file : files) {
        if (FILECACHE::FileAccessor::remove(FILECACHE::joinPath(m_directory, file).c_str(), false) < 0)
            failed = true;
    }
    if (watching)
        m_dir.startWatching(this, false);
    if (reload() != kResultOk)
        failed = true;
    return failed ? kResultFailed : kResultOk;
}

bool SceneList::isReady()
{
    return true;
}

int32_t SceneList::removeOrphanFiles()
{
    std::vector<std::string> names;
    // A column that cannot be read is not a column without names: delete nothing.
    if (m_contents.readFileNames(names) != kResultOk)
        return kResultFailed;
    if (m_dir.refresh() < 0)
        return kResultFailed;
    std::vector<std::string> orphans;
    for (const auto& entry : m_dir) {
        if (entry->kind() != FILECACHE::VDirTreeItem::kFile)
            continue;
        bool named = false;
        for (const std::string& name : names)
            named = named || name == entry->name();
        if (!named)
            orphans.push_back(entry->name());
    }
    int32_t result = kResultOk;
    for (const std::string& orphan : orphans) {
        if (FILECACHE::FileAccessor::remove(FILECACHE::joinPath(m_directory, orphan).c_str(), false) < 0)
            result = kResultFailed;
    }
    return result;
}

} // namespace MMSFUNC
