// The scene list: its set-up, look-ups, the bank's FileName column and table of contents, and
// the notifications of its own actions and of the folder's events.
#include "MMSFunc/mmsf_SceneList.h"

#include "FileCache/fcache_FileTimeStamp.h"
#include "FileCache/fcache_VDirTreeItem.h"
#include "MMSFunc/mmsf_ISceneListImpl.h"
#include "MMSFunc/mmsf_ImplementationCreator_p.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_SceneItem.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <new>

namespace MMSFUNC {

namespace {

    constexpr const char* kSource = "lib/MMSFunc/mmsf_SceneList";
    // Published file names are cut to this many characters.
    constexpr size_t kPublishedNameLength = 40;
    // Folder entries beyond the slots: backups, the odd foreign file.
    constexpr uint32_t kFolderSpare = 101;
    // Undo backups the list keeps, and the number that only drops an item.
    constexpr int32_t kBackupNumbers[] = { SceneList::kStoreBackup, SceneList::kRemoveBackup, SceneList::kPasteBackup };
    // Not part of kBackupNumbers, so setUp removes no backup for this number.
    constexpr int32_t kDropOnly = 4;

} // namespace

SceneList::SceneList() = default;

SceneList::~SceneList()
{
    // The watch reports to this object through onDirTreeChanged, which searches m_items. It has to
    // end before the items go, because m_dir itself is destroyed later than m_items.
    if (m_dir.isWatching())
        m_dir.stopWatching();
    // Dropped by hand so that items go while m_impl still exists; by declaration order m_impl
    // would be destroyed before m_items.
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
    // From here on another set-up is refused, even if opening the folder below fails. A failed
    // creation above leaves the flag unset and can be retried.
    m_initialized = true;
    // Has to come first: it fills m_bank, which the contents binding, the fading addresses and
    // later keyOf use.
    m_impl->bankIndex(&m_bank, bankName);
    m_contents.bind(*m_impl, m_bank, collection, slotCount);
    m_impl->setFadingAddresses(m_bank, collection);
    m_collection = collection;
    m_slotCount = slotCount;
    m_observer = observer;
    // Creates empty positions only; the items come with reload or importingLoad after setUp.
    m_items.resize(slotCount);
    m_dir.setName(bankName);
    // With 200 slots the folder is opened with a count of 301.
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
    // The undo state, such as m_removedKey and the last handles, starts empty in a new list, so
    // backups left in the folder by an earlier one would match nothing.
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
    // The bitwise OR evaluates both calls even if one fails, and the result is kResultOk only if
    // both return it.
    return reload() | removeOrphanFiles();
}

int32_t SceneList::initializeWithProgress(const char* bankName, FieldCollection* collection, int32_t reserved,
    MMS::IField* settingsField, const char* directory, uint32_t slotCount, ILibraryListObserver* observer,
    ILibraryProgress* progress)
{
    const int32_t result = setUp(bankName, collection, reserved, settingsField, directory, slotCount, observer);
    if (result != kResultOk)
        return result;
    // Kept as a statement of its own so that it finishes before the sweep. importingLoad publishes
    // the names of converted scenes at its end; sweeping earlier would delete their new files as
    // orphans.
    const int32_t loaded = importingLoad(progress);
    m_dir.refresh();
    return loaded | removeOrphanFiles();
}

// ---- look-ups -------------------------------------------------------------------------------

int32_t SceneList::indexOf(const ListItemHandle& handle) const
{
    // A handle carries a position and a file name, and both must still fit. A handle for position
    // 3 and name "a" gives -1 once position 3 is empty or holds "b", so an outdated handle never
    // reaches another scene.
    const int32_t position = handle.position();
    if (!handle.isValid() || position < 0 || static_cast<size_t>(position) >= m_items.size())
        return -1;
    const std::unique_ptr<SceneItem>& item = m_items[static_cast<size_t>(position)];
    return item && item->fileName() == handle.name() ? position : -1;
}

int32_t SceneList::indexOfKey(const std::string& key) const
{
    // Items may have an empty key, and without this test an empty search key would find the first
    // of them. If several items share a key, the lowest position wins.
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
    // Names that come out empty, such as a free FileName entry, must not match an item without a
    // file name.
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
    // An index of -1 is allowed, so the result of a failed look-up can be passed straight in and
    // yields a default handle.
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
    // Callers use the number to index arrays of m_slotCount elements, so anything outside that
    // range becomes -1. The number is independent of the item's position in m_items.
    return number >= 0 && static_cast<uint32_t>(number) < m_slotCount ? number : -1;
}

std::string SceneList::keyOf(uint32_t number) const
{
    return m_impl ? m_impl->keyOfNumber(static_cast<int32_t>(number), m_bank) : std::string();
}

std::string SceneList::makeFileName() const
{
    std::string name = makeNewItemFileName(kExtension);
    // A name counts as taken when an item of this list already has it.
    if (makeUniqueFileName(name, [this](const std::string& taken) { return indexOfFileName(taken) >= 0; }) != kResultOk)
        return std::string();
    return name;
}

std::unique_ptr<SceneItem> SceneList::createItem()
{
    std::unique_ptr<SceneItem> item(new (std::nothrow) SceneItem());
    // If initialize fails, the item is destroyed here together with any implementation it
    // attached, so callers get either a ready item or null.
    if (!item || item->initialize(m_collection, m_directory.c_str()) != kResultOk)
        return nullptr;
    return item;
}

int32_t SceneList::addItem(std::unique_ptr<SceneItem> item, bool callOnAdded, bool writeFileName)
{
    if (callOnAdded)
        item->onAdded();
    // Number and name are read before the item is moved into the list, since the local pointer is
    // null afterwards. They are read after onAdded, so they include whatever it changed.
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
    // With no empty position left the list grows beyond the slot count; reload and importingLoad
    // cut it back.
    if (position < 0) {
        position = static_cast<int32_t>(m_items.size());
        m_items.push_back(std::move(item));
    }
    // The entry written is that of the scene number, not of the position: an item with number 7
    // put at position 0 writes entry 7. An item without a number writes none.
    if (writeFileName && number >= 0)
        m_contents.writeFileNameEntry(static_cast<uint32_t>(number), fileName);
    return position;
}

// ---- FileName column and table of contents --------------------------------------------------

int32_t SceneList::refreshContents()
{
    // One row per scene number. Rows without an item keep their defaults and are written too,
    // which is how a removed scene disappears from the table.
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
        // Resets the stamp so that nothing a failed call may have left in it gets into the table.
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
        // Numbers without an item keep an empty name, which overwrites an outdated entry. A name
        // of 45 characters is published as its first 40.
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
    // An empty entry or a name no item has is not an error; there is simply no item to renumber.
    if (index < 0)
        return kResultOk;
    SceneItem& item = *m_items[static_cast<size_t>(index)];
    const std::string key = keyOf(number);
    // If entry 4 names the item that has the key of number 2, the item gets the key of number 4
    // and stays at its position. Comparing first keeps an entry that already fits from causing a
    // notification.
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
        // Without a file name, or for actions above kListActionStoreEnded, the observer gets a
        // default handle. The same happens if no item has the name.
        if (action <= kListActionStoreEnded && fileName != nullptr)
            handle = handleAt(indexOfFileName(fileName));
        // The observer is called before refreshContents below, so the table of contents may still
        // show the earlier state during this call.
        m_observer->onSceneListChanged(this, handle, action, arg);
    }
    if (action == kListActionChanged || action == kListActionStoreEnded || action == kListActionItemsChanged)
        refreshContents();
    return kResultOk;
}

void SceneList::onDirTreeChanged(int32_t event, const char* rawName)
{
    const std::string name = acceptedOutsideFileName(rawName, "SceneList::onDirTreeChanged");
    // An empty name gives -1, and added, removed and modified events then do nothing.
    const int32_t index = indexOfFileName(name);
    switch (event) {
    case kAdded: {
        // The file of a known item has appeared again: the item loads it under its present key and
        // keeps its position.
        if (index >= 0) {
            SceneItem& item = *m_items[static_cast<size_t>(index)];
            item.load(item.key().c_str(), name.c_str(), false);
            onAction(name.c_str(), kListActionItemsChanged, 0);
            return;
        }
        // The extension test also keeps out the numbered backup files, whose names "1", "2" and
        // "3" have none. A full bank takes no further scene.
        if (name.empty() || fileNameExtension(name) != kExtension || occupiedCount() >= m_slotCount)
            return;
        const auto entry = m_dir.findItem(FILECACHE::VDirTreeItem::kFile, name.c_str());
        // The folder entry must have exactly this spelling, because the list's look-ups compare
        // file names exactly.
        if (entry == m_dir.end() || (*entry)->name() != name)
            return;
        std::string key;
        std::vector<std::string> names;
        if (m_contents.readFileNames(names) == kResultOk) {
            for (uint32_t number = 0; number < names.size(); ++number) {
                // The first FileName entry with this name decides the scene number. If none has
                // it, the key stays empty and the item joins the list without a number.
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
        // No entry is written back: the number was itself taken from the column, or there is none.
        addItem(std::move(item), false, false);
        onAction(name.c_str(), kListActionItemsChanged, 0);
        return;
    }
    case kRemoved:
        if (index >= 0) {
            m_items[static_cast<size_t>(index)]->moveToBackup(kDropOnly);
            // The position is emptied, not erased, because handles store positions and those of
            // the other items must not shift.
            m_items[static_cast<size_t>(index)].reset();
            onAction(name.c_str(), kListActionItemsChanged, 0);
        }
        return;
    case kModified:
        if (index >= 0) {
            m_items[static_cast<size_t>(index)]->reload();
            // The changed action also makes onAction rewrite the table of contents with the values
            // just reloaded.
            onAction(name.c_str(), kListActionChanged, 0);
        }
        return;
    case kDirectoryChanged:
    case kRelisted:
        // Items are left as they are; the null name gives the observer a default handle.
        onAction(nullptr, kListActionFolderChanged, 0);
        return;
    default:
        debugBreakReport(kSource, __LINE__);
        return;
    }
}

} // namespace MMSFUNC
