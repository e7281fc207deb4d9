/*
 * Keeps a folder of preset files and a list of LibraryItem objects in step. Set-up opens and
 * watches the folder, then fills m_items from it; later changes arrive through the list's own
 * operations or through onDirTreeChanged. Callers name a preset by a handle made of position and
 * file name, which is checked again at each use. Removing one preset therefore empties its
 * position instead of shifting the others, and a new one may take the gap. The observer hears
 * about changes through onAction.
 */
#include "MMSFunc/mmsf_LibraryList.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_PathText.h"
#include "FileCache/fcache_VDirTreeItem.h"
#include "MMSFunc/mmsf_ILibraryProgress.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_ItemSlots_p.h"
#include "MMSFunc/mmsf_LibraryItem.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cstring>
#include <new>

namespace MMSFUNC {

namespace {

    constexpr const char* kSource = "lib/MMSFunc/mmsf_LibraryList";
    // Folder entries beyond the presets.
    constexpr uint32_t kFolderSpare = 100;
    constexpr int32_t kLibraryFilterKind = 1;

} // namespace

LibraryList::LibraryList() = default;

// Watching ends first because the directory calls back into onDirTreeChanged, which searches
// m_items.
LibraryList::~LibraryList()
{
    if (m_dir.isWatching())
        m_dir.stopWatching();
    m_items.clear();
}

// Common first half of both initialize variants; it leaves the list empty for reload or
// importingLoad to fill. It can be entered once per object: m_initialized is set before the folder
// is opened, so a call after a failed open is refused as well.
int32_t LibraryList::setUp(const char* listName, FieldCollection* collection, const char* folder, uint32_t maxItems,
    ILibraryListObserver* observer)
{
    if (folder == nullptr || maxItems == 0 || m_initialized)
        return kResultFailed;
    m_initialized = true;
    m_collection = collection;
    m_maxItems = maxItems;
    m_observer = observer;
    m_dir.setName(listName);
    // The directory gets room for more entries than the list may hold: with maxItems at 200 it is
    // opened for 300.
    if (m_dir.open(folder, maxItems + kFolderSpare) < 0)
        return kResultFailed;
    // From here on the path reported by the directory is used, not the caller's text; createItem
    // and the file operations build on it.
    m_folder = m_dir.path();
    m_dir.sortItems(true);
    m_items.reserve(maxItems);
    // Without a library filter a recall simply goes unfiltered.
    static_cast<void>(m_recallFilter.initialize(kLibraryFilterKind, collection, 0, nullptr));
    m_dir.startWatching(this, false);
    return kResultOk;
}

int32_t LibraryList::initialize(const char* listName, FieldCollection* collection, const char* folder,
    uint32_t maxItems, ILibraryListObserver* observer)
{
    const int32_t result = setUp(listName, collection, folder, maxItems, observer);
    return result != kResultOk ? result : reload();
}

// Differs from initialize in the second half: importingLoad also accepts files with the import
// extension and reports progress.
int32_t LibraryList::initializeWithProgress(const char* listName, FieldCollection* collection, const char* folder,
    uint32_t maxItems, ILibraryListObserver* observer, ILibraryProgress* progress)
{
    const int32_t result = setUp(listName, collection, folder, maxItems, observer);
    return result != kResultOk ? result : importingLoad(progress);
}

// ---- look-ups -------------------------------------------------------------------------------

int32_t LibraryList::indexOf(const ListItemHandle& handle) const
{
    const int32_t position = handle.position();
    if (!handle.isValid() || position < 0 || static_cast<size_t>(position) >= m_items.size())
        return -1;
    const std::unique_ptr<LibraryItem>& item = m_items[static_cast<size_t>(position)];
    return item && item->fileName() == handle.name() ? position : -1;
}

// The pointer belongs to m_items and ends with its position's item, so it must not be kept across
// a removal or a reload.
LibraryItem* LibraryList::find(const ListItemHandle& handle) const
{
    const int32_t index = indexOf(handle);
    return index < 0 ? nullptr : m_items[static_cast<size_t>(index)].get();
}

// Asks each item for its current file name instead of keeping an index, so the cost grows with the
// list. An empty name matches nothing, which lets onDirTreeChanged pass on a name that was not
// accepted.
int32_t LibraryList::indexOfFileName(const std::string& name) const
{
    if (name.empty())
        return -1;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] && m_items[i]->fileName() == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// An index outside the list or an empty position gives a default handle, so callers may pass the
// -1 of a failed look-up directly.
ListItemHandle LibraryList::handleAt(int32_t index) const
{
    ListItemHandle handle;
    if (index >= 0 && static_cast<size_t>(index) < m_items.size() && m_items[static_cast<size_t>(index)])
        handle.set(index, m_items[static_cast<size_t>(index)]->fileName().c_str());
    return handle;
}

// Uniqueness is judged against the names of the items in the list. An empty text means that no
// free name was found, and callers have to test for it.
std::string LibraryList::makeFileName() const
{
    std::string name = makeNewItemFileName(kExtension);
    if (makeUniqueFileName(name, [this](const std::string& taken) { return indexOfFileName(taken) >= 0; }) != kResultOk)
        return std::string();
    return name;
}

// Failed allocation and failed initialization both end in null, so callers need one test. The item
// knows its collection and folder but has no file until it is loaded or stored.
std::unique_ptr<LibraryItem> LibraryList::createItem()
{
    std::unique_ptr<LibraryItem> item(new (std::nothrow) LibraryItem());
    if (!item || item->initialize(m_collection, m_folder.c_str()) != kResultOk)
        return nullptr;
    return item;
}

int32_t LibraryList::addItem(std::unique_ptr<LibraryItem> item)
{
    return insertIntoFirstEmpty(m_items, std::move(item));
}

// Refreshes the directory first, then copies the names out, so the callers' loops do not depend on
// directory entries while they load or convert files. Subfolders and names that are not plain file
// names are left out.
std::vector<std::string> LibraryList::listFiles()
{
    m_dir.refresh();
    m_dir.sortItems(true);
    std::vector<std::string> files;
    for (const auto& entry : m_dir) {
        if (entry->kind() == FILECACHE::VDirTreeItem::kFile && isPlainFileName(entry->name().c_str()))
            files.push_back(entry->name());
    }
    return files;
}

void LibraryList::dropItems()
{
    m_items.clear();
}

// ---- notifications --------------------------------------------------------------------------

int32_t LibraryList::onAction(const char* fileName, int32_t action, int32_t arg)
{
    if (!m_observer)
        return kResultOk;
    ListItemHandle handle;
    // The handle is looked up at the moment of the call. When a store begins, no position holds
    // the new name yet and the observer gets a default handle; when it ends, the item has been
    // added and the handle names it.
    if (action <= kListActionStoreEnded && fileName != nullptr)
        handle = handleAt(indexOfFileName(fileName));
    return m_observer->onLibraryListChanged(this, handle, action, arg);
}

// Brings the list in line with changes reported by the watched directory. Single-file events touch
// one position, while a changed or relisted directory is only passed on to the observer and leaves
// the items as they are.
void LibraryList::onDirTreeChanged(int32_t event, const char* rawName)
{
    const std::string name = acceptedOutsideFileName(rawName, "LibraryList::onDirTreeChanged");
    const int32_t index = indexOfFileName(name);
    switch (event) {
    case kAdded: {
        // A name that already has a position is loaded again in place, so the same file is not
        // entered twice.
        if (index >= 0) {
            m_items[static_cast<size_t>(index)]->load(name.c_str(), false);
            onAction(name.c_str(), kListActionItemsChanged, 0);
            return;
        }
        if (name.empty() || fileNameExtension(name) != kExtension || getItemCount() >= m_maxItems)
            return;
        const auto entry = m_dir.findItem(FILECACHE::VDirTreeItem::kFile, name.c_str());
        // The entry must carry exactly the reported name; one that findItem matched under a
        // different spelling is ignored.
        if (entry == m_dir.end() || (*entry)->name() != name)
            return;
        std::unique_ptr<LibraryItem> item = createItem();
        if (!item)
            return;
        item->load(name.c_str(), false);
        addItem(std::move(item));
        onAction(name.c_str(), kListActionItemsChanged, 0);
        return;
    }
    case kRemoved:
        if (index >= 0) {
            // The position is emptied, not erased, so handles to later presets keep matching.
            m_items[static_cast<size_t>(index)].reset();
            onAction(name.c_str(), kListActionItemsChanged, 0);
        }
        return;
    case kModified:
        if (index >= 0) {
            m_items[static_cast<size_t>(index)]->load(name.c_str(), false);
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

// ---- store, recall, copy, remove ------------------------------------------------------------

int32_t LibraryList::store(ListItemHandle* handle, const ListItemHandle* replace, const char* channelType,
    int32_t channelIndex, const char* title, const char* comment, const char* category, const char* ownerName,
    uint32_t writeArg, int32_t notifyArg)
{
    if (m_collection == nullptr || channelType == nullptr || title == nullptr)
        return kResultFailed;
    if (!isReady())
        return kResultBadArgument;
    std::string newName = makeFileName();
    if (newName.empty())
        return kResultFailed;
    const bool replacing = replace != nullptr && replace->isValid();
    // The preset to be replaced is checked before anything is written, so a stale handle ends the
    // call without leaving a new file.
    if (replacing && indexOf(*replace) < 0)
        return kResultFailed;
    // The replaced preset gives way only once its successor is written, so its position counts free.
    if (getItemCount() - (replacing ? 1 : 0) >= m_maxItems)
        return kResultBadArgument;
    if (makeUniqueFileName(newName, [this](const std::string& taken) { return indexOfFileName(taken) >= 0; })
        != kResultOk)
        return kResultFailed;
    // Sent before the item exists, so that begin and end enclose the writing of a stored preset.
    onAction(newName.c_str(), kListActionStoreBegins, notifyArg);
    std::unique_ptr<LibraryItem> item = createItem();
    const int32_t written = item
        ? item->store(channelType, channelIndex, newName.c_str(), title, comment, category, ownerName, writeArg, notifyArg)
        : kResultFailed;
    if (written != kResultOk)
        return failureKeepingDiskFull(written);
    // The old preset goes before the new item is added, so its position is already free. If it was
    // at 2 with 0 and 1 occupied, the new preset lands at 2; an earlier gap would be taken first.
    // A failed removal is only reported, because the new file is already complete.
    if (replacing) {
        const int32_t removed = removeItem(*replace);
        if (removed != kResultOk)
            reportErrorAt(
                __FILE__, __LINE__, "[W] LibraryList::store - the replaced preset stays beside the new one\n");
    }
    const ListItemHandle stored = handleAt(addItem(std::move(item)));
    m_lastHandle = stored;
    // Written after the last use of replace, so a caller may pass the same handle object for both.
    if (handle)
        *handle = stored;
    onAction(newName.c_str(), kListActionStoreEnded, notifyArg);
    return kResultOk;
}

// Begin and end are both announced once the item is found, also when the recall fails. Only a
// recall that succeeds changes the last handle.
int32_t LibraryList::recall(
    const ListItemHandle& handle, const char* channelType, int32_t channelIndex, const char* module, uint32_t origin)
{
    LibraryItem* item = find(handle);
    if (item == nullptr)
        return kResultFailed;
    // Copied before the observer runs, so both notifications carry the same name.
    const std::string fileName = handle.name();
    onAction(fileName.c_str(), kListActionRecallBegins, static_cast<int32_t>(origin));
    // An inactive filter is passed as null, which makes the recall unfiltered.
    RecallSafe* filter = m_recallFilter.isActive() ? &m_recallFilter : nullptr;
    const int32_t result = item->recall(channelType, channelIndex, module, filter, origin);
    if (result >= 0) {
        // The item stays in the list, but its data is let go once the model has taken the values.
        item->unload();
        m_lastHandle = handle;
    }
    onAction(fileName.c_str(), kListActionRecallEnded, static_cast<int32_t>(origin));
    return result;
}

// Copies the file under a newly made name, then builds an item from the copy. The source's name is
// not reused, so equal names in two lists do not collide.
int32_t LibraryList::copyItemFrom(
    ILibraryList* source, const ListItemHandle& sourceHandle, ListItemHandle* handle, bool move)
{
    if (!isReady())
        return kResultBadArgument;
    if (source == nullptr || !sourceHandle.isValid() || !isPlainFileName(sourceHandle.name().c_str()))
        return kResultFailed;
    if (!move && getItemCount() >= m_maxItems)
        return kResultBadArgument;
    const std::string newName = makeFileName();
    if (newName.empty())
        return kResultFailed;
    const std::string from = FILECACHE::joinPath(source->getFolder(), sourceHandle.name());
    const std::string to = FILECACHE::joinPath(m_folder, newName);
    if (FILECACHE::FileAccessor::copyFile(from.c_str(), to.c_str()) < 0)
        return kResultFailed;
    std::unique_ptr<LibraryItem> item = createItem();
    if (!item) {
        // Without an item nothing in the list would stand for the copied file, so it is deleted
        // again.
        FILECACHE::FileAccessor::remove(to.c_str(), false);
        return kResultFailed;
    }
    item->load(newName.c_str(), false);
    const int32_t position = addItem(std::move(item));
    if (handle)
        handle->set(position, newName.c_str());
    // The original is removed last: a failure in any earlier step leaves the source list as it
    // was.
    if (move)
        source->removeItem(sourceHandle);
    return kResultOk;
}

// The item deletes its file before its position is emptied. If that fails, the item stays listed
// and its own error code is returned.
int32_t LibraryList::removeItem(const ListItemHandle& handle)
{
    if (!isReady())
        return kResultBadArgument;
    const int32_t index = indexOf(handle);
    if (index < 0)
        return kResultFailed;
    const int32_t removed = m_items[static_cast<size_t>(index)]->remove();
    if (removed < 0)
        return removed;
    m_items[static_cast<size_t>(index)].reset();
    onAction(handle.name().c_str(), kListActionItemsChanged, 0);
    return kResultOk;
}

// ---- items ----------------------------------------------------------------------------------

int32_t LibraryList::updateRecallFilter()
{
    return m_recallFilter.update();
}

int32_t LibraryList::openItem(const ListItemHandle& handle)
{
    if (!isReady())
        return kResultBadArgument;
    LibraryItem* item = find(handle);
    if (item == nullptr)
        return kResultFailed;
    // An item that is already loaded is left alone, so opening it twice does not replace its data
    // with the file's.
    if (!item->isLoaded())
        item->reload();
    return kResultOk;
}

int32_t LibraryList::closeItem(const ListItemHandle& handle)
{
    if (!isReady())
        return kResultBadArgument;
    LibraryItem* item = find(handle);
    if (item == nullptr)
        return kResultFailed;
    // Saving comes before unloading, as the data has to be there to be written. Both answers are
    // kept, and a negative one from either makes the call fail.
    const int32_t saved = item->save(0);
    const int32_t unloaded = item->unload();
    return saved < 0 || unloaded < 0 ? kResultFailed : kResultOk;
}

int32_t LibraryList::setInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
    const KVariant& value, uint32_t writeArg)
{
    if (!isReady())
        return kResultBadArgument;
    LibraryItem* item = find(handle);
    if (path == nullptr || item == nullptr)
        return kResultFailed;
    const int32_t result = item->setValue(path, indexes, depth, value, writeArg);
    onAction(handle.name().c_str(), kListActionChanged, 0);
    return result;
}

// Wraps the text in a KVariant and goes through setInfo, so the same checks and notification
// apply. The length excludes the terminator, 3 for "abc", and null is treated as empty text.
int32_t LibraryList::setInfoText(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
    const char* text, uint32_t writeArg)
{
    const char* value = text ? text : "";
    return setInfo(handle, path, indexes, depth, KVariant(value, static_cast<uint32_t>(std::strlen(value))), writeArg);
}

std::string LibraryList::getFileName(const ListItemHandle& handle)
{
    LibraryItem* item = find(handle);
    return item ? item->fileName() : std::string();
}

int32_t LibraryList::getTimeStamp(const ListItemHandle& handle, FILECACHE::FileTimeStamp& stamp, bool local)
{
    LibraryItem* item = find(handle);
    return item ? item->timeStamp(stamp, local) : kResultFailed;
}

int32_t LibraryList::getInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
    KVariant& value, uint32_t subscriber)
{
    LibraryItem* item = find(handle);
    if (path == nullptr || item == nullptr)
        return kResultFailed;
    return item->getValue(path, indexes, depth, value, subscriber);
}

bool LibraryList::isModified(const ListItemHandle& handle, int32_t reserved, bool clear)
{
    LibraryItem* item = find(handle);
    return item ? item->isModified(reserved, clear) : false;
}

bool LibraryList::isItemInitialized(const ListItemHandle& handle)
{
    LibraryItem* item = find(handle);
    return item ? item->isInitialized() : false;
}

std::string LibraryList::getFolder()
{
    return m_folder;
}

ListItemHandle LibraryList::getHandle(int32_t position)
{
    return handleAt(position);
}

// Counts empty positions too, which makes it the bound for walking getHandle. After two removals
// from five presets this answers 5, while getItemCount answers 3.
uint32_t LibraryList::getSlotCount()
{
    return static_cast<uint32_t>(m_items.size());
}

uint32_t LibraryList::getItemCount()
{
    return occupiedSlots(m_items);
}

// Set by a successful store or recall and not reset by a removal, so the handle may name a preset
// that is gone; look-ups through it then find nothing.
ListItemHandle LibraryList::getLastHandle()
{
    return m_lastHandle;
}

// ---- the folder -----------------------------------------------------------------------------

int32_t LibraryList::reload()
{
    const std::vector<std::string> files = listFiles();
    dropItems();
    for (const std::string& file : files) {
        // The list was just emptied and is filled without gaps, so its size equals the number of
        // presets.
        if (m_items.size() >= m_maxItems)
            break;
        if (fileNameExtension(file) != kExtension)
            continue;
        std::unique_ptr<LibraryItem> item = createItem();
        if (!item)
            return kResultFailed;
        // The result is not examined: a file that cannot be loaded still takes a position.
        // importingLoad, in contrast, leaves such files out.
        item->load(file.c_str(), false);
        m_items.push_back(std::move(item));
    }
    return kResultOk;
}

// Fills the list like reload but lets each item convert files of the import format. A file that
// fails is skipped, whereas running out of names or items ends the load with what has been added
// so far.
int32_t LibraryList::importingLoad(ILibraryProgress* progress)
{
    const std::vector<std::string> files = listFiles();
    dropItems();
    std::string spareName;
    for (const std::string& file : files) {
        if (m_items.size() >= m_maxItems)
            break;
        if (progress)
            progress->onProgress(nullptr, nullptr, false);
        const std::string extension = fileNameExtension(file);
        if (extension != kExtension && extension != kImportExtension)
            continue;
        // One spare name is offered to file after file until a conversion uses it. If the third
        // file is the first to be converted, the name made for the first file serves it, and the
        // next candidate gets a new one.
        if (spareName.empty()) {
            spareName = makeFileName();
            if (spareName.empty())
                return kResultFailed;
        }
        std::unique_ptr<LibraryItem> item = createItem();
        if (!item)
            return kResultFailed;
        // Starts at 0 so that only a conversion the item reports uses up the spare name.
        uint8_t converted = 0;
        if (item->loadOrImport(file.c_str(), &converted, spareName.c_str(), false) != kResultOk)
            continue;
        m_items.push_back(std::move(item));
        if (converted != 0)
            spareName.clear();
    }
    return kResultOk;
}

int32_t LibraryList::checkModification()
{
    m_dir.checkModification();
    return kResultOk;
}

int32_t LibraryList::startWatching()
{
    return m_dir.startWatching(this, true);
}

int32_t LibraryList::stopWatching()
{
    return m_dir.stopWatching();
}

// Deletes what the directory lists, not just preset files, and goes on after a failure so that as
// much as possible is removed. One failed step is enough for kResultFailed at the end.
int32_t LibraryList::clear()
{
    const bool watching = m_dir.isWatching();
    // Watching pauses so that the deletions do not come back as events while the list is still
    // filled.
    if (watching)
        m_dir.stopWatching();
    bool failed = m_dir.refresh() < 0;
    // The names are collected before the first deletion, so the loop that deletes does not walk
    // the directory's own entries.
    std::vector<std::string> entries;
    for (const auto& entry : m_dir)
        entries.push_back(entry->name());
    for (const std::string& entry : entries) {
        if (FILECACHE::FileAccessor::remove(FILECACHE::joinPath(m_folder, entry).c_str(), true) < 0)
            failed = true;
    }
    if (watching)
        m_dir.startWatching(this, false);
    // Rebuilds the list from what is left in the folder, so files that could not be deleted are
    // listed again.
    if (reload() != kResultOk)
        failed = true;
    return failed ? kResultFailed : kResultOk;
}

bool LibraryList::isReady()
{
    return true;
}

} // namespace MMSFUNC
