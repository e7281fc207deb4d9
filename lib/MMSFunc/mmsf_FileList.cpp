/*
 * Keeps the entries of one folder as a list of slots and saves, loads, copies, renames and removes
 * files through it. A handle pairs a slot position with a name, and find accepts it only while
 * both still match, so an outdated handle fails instead of reaching another item. initialize comes
 * first: it opens the folder, asks for the watch and fills the slots through reload. Changes made
 * here and changes reported by the watch mostly end in onAction, which tells the observer; saveAs
 * and loadFrom work on a folder of the caller's choice and call the observer directly. The slots
 * have no lock in this code, so calls and watch events must not overlap.
 */
#include "MMSFunc/mmsf_FileList.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_IMBDFObserver.h"
#include "FileCache/fcache_PathText.h"
#include "FileCache/fcache_VDirTreeItem.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_ItemSlots_p.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_ProjectFile.h"
#include "MMSFunc/mmsf_Result.h"
#include "fsw/fsw_api.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <string>
#include <utility>

namespace MMSFUNC {

namespace {

    using FILECACHE::FileAccessor;
    using FILECACHE::VDirTreeItem;

    constexpr const char* kSource = "lib/MMSFunc/mmsf_FileList";
    // The folder object lists this many entries beyond the limit.
    constexpr uint32_t kListingMargin = 100;

    int32_t requestFlushStorage()
    {
        return productBindings().requestFlushStorage();
    }

    // A name given to the list names an entry of its folder, never a path.
    bool staysInFolder(const char* name)
    {
        // Null and empty names are refused first, since a std::string must not be built from null.
        if (!FILECACHE::hasText(name))
            return false;
        const std::string text(name);
        // Both kinds of slash are refused, so "../x" and "a\b" fail, while a name that merely
        // starts with dots, such as "..x", passes.
        return text != "." && text != ".." && text.find_first_of("/\\") == std::string::npos;
    }

    std::string lowerCase(std::string text)
    {
        // The character goes in as unsigned because tolower is undefined for negative values,
        // which bytes above 127 have where char is signed.
        std::transform(text.begin(), text.end(), text.begin(),
            [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
        return text;
    }

    // A name nobody lists: hidden, beside the final one.
    std::string temporaryName(const std::string& folder, const std::string& name)
    {
        // Existing files are stepped over, not overwritten: for "a" the first candidate is
        // ".a.part1", and if a file of that name is there, ".a.part2" is tried.
        for (int attempt = 1;; ++attempt) {
            const std::string candidate = "." + name + ".part" + std::to_string(attempt);
            if (!FileAccessor::exists(FILECACHE::joinPath(folder, candidate).c_str()))
                return candidate;
        }
    }

    // Tells a save written under a temporary name as a save of the file it becomes: the user
    // never meets the temporary.
    class ReportedAs : public FILECACHE::IMBDFObserver {
    public:
        ReportedAs(FILECACHE::IMBDFObserver* target, std::string written, std::string reported)
            : m_target(target)
            , m_written(std::move(written))
            , m_reported(std::move(reported))
        {
        }

        void onMBDFProgressChanged(int32_t direction, uint32_t position, uint32_t total, const char* path,
            const char* text, bool finished) override
        {
            if (m_target)
                m_target->onMBDFProgressChanged(direction, position, total, nameOf(path), text, finished);
        }

        void onMBDFFailed(int32_t direction, const char* path, int32_t result) override
        {
            if (m_target)
                m_target->onMBDFFailed(direction, nameOf(path), result);
        }

    private:
        // Only the exact path of the written file is exchanged; other paths pass through
        // unchanged. Null is tested first because it cannot be compared with a std::string. The
        // text handed out belongs to this object, so an observer must copy it if it needs it after
        // the save.
        const char* nameOf(const char* path) const { return path && m_written == path ? m_reported.c_str() : path; }

        FILECACHE::IMBDFObserver* m_target;
        const std::string m_written;
        const std::string m_reported;
    };

} // namespace

FileList::FileList() = default;

FileList::~FileList()
{
    // The folder object was given this list as its listener, so the watch has to end before the
    // items and the observer pointer go away.
    m_dir.stopWatching();
}

bool FileList::isProjectFileName(const std::string& name)
{
    // The extension is lowered before the comparison, so a project file is recognised whatever the
    // case of its extension. Both constants must therefore be lower case.
    const std::string extension = lowerCase(fileNameExtension(name));
    return extension == kExtension || extension == kOtherFamilyExtension;
}

int32_t FileList::initialize(const char* listName, FieldCollection* collection, const char* folder, uint32_t limit,
    bool showHidden, ILibraryListObserver* observer)
{
    // A second call is refused once the first has succeeded. After a failure the flag is still
    // false, so the call may be repeated.
    if (m_initialized || !folder || limit == 0)
        return kResultFailed;
    m_collection = collection;
    m_observer = observer;
    m_limit = limit;
    m_showHidden = showHidden;
    m_dir.setName(listName);
    // With a limit of 200 the folder object is opened for 300 entries. Entries that createItem
    // turns down, such as hidden ones, can use up that margin before they push out entries that
    // would be listed.
    if (m_dir.open(folder, limit + kListingMargin) < 0 || m_dir.sortItems(true) < 0)
        return kResultFailed;
    // Without a watch (the system grants each user only so many, and on a busy machine other
    // programs may hold them all) the list still lists, saves and loads, as the scene and library
    // lists do: its reloads keep it current.
    m_dir.startWatching(this, false);
    m_items.reserve(limit);
    m_initialized = true;
    return reload();
}

std::string FileList::pathOf(const std::string& name) const
{
    return FILECACHE::joinPath(m_dir.path(), name);
}

FileList::Item* FileList::find(const ListItemHandle& handle) const
{
    const int32_t position = handle.position();
    if (position < 0 || static_cast<size_t>(position) >= m_items.size())
        return nullptr;
    // The slot may be empty, or may have been given to another item since the handle was made; the
    // name comparison catches the second case.
    Item* item = m_items[static_cast<size_t>(position)].get();
    return item && item->name == handle.name() ? item : nullptr;
}

int32_t FileList::indexOfName(const std::string& name) const
{
    // Empty slots are skipped and the comparison is exact, including case.
    for (size_t index = 0; index < m_items.size(); ++index) {
        if (m_items[index] && m_items[index]->name == name)
            return static_cast<int32_t>(index);
    }
    return -1;
}

ListItemHandle FileList::handleAt(int32_t index) const
{
    // An index of -1 or an empty slot gives a default handle, so callers can pass on the result of
    // a failed search without testing it.
    ListItemHandle handle;
    if (index >= 0 && static_cast<size_t>(index) < m_items.size() && m_items[static_cast<size_t>(index)])
        handle.set(index, m_items[static_cast<size_t>(index)]->name.c_str());
    return handle;
}

uint32_t FileList::getItemCount() const
{
    // Counts occupied slots only, whereas getSlotCount includes the empty ones. To walk the list,
    // go up to the slot count and expect empty handles on the way.
    return occupiedSlots(m_items);
}

bool FileList::isFull() const
{
    return getItemCount() >= m_limit;
}

std::unique_ptr<ProjectFile> FileList::makeProject(const std::string& folder) const
{
    std::unique_ptr<ProjectFile> project(new (std::nothrow) ProjectFile());
    if (!project || project->initialize(m_collection, folder.c_str()) < 0)
        return nullptr;
    return project;
}

std::unique_ptr<FileList::Item> FileList::createItem(const std::string& name, int32_t entryKind) const
{
    // Null means "do not list": the entry is hidden and hidden ones are not shown, memory ran out,
    // or the attributes could not be read, for example because the entry has vanished meanwhile.
    if (!m_showHidden && FileAccessor::isHidden(pathOf(name).c_str()))
        return nullptr;
    std::unique_ptr<Item> item(new (std::nothrow) Item());
    if (!item)
        return nullptr;
    item->name = name;
    if (entryKind == VDirTreeItem::kDirectory) {
        item->kind = kSubFolder;
    } else if (isProjectFileName(name)) {
        item->kind = kProject;
        item->project = makeProject(m_dir.path());
        if (!item->project)
            return nullptr;
        // A project that cannot be read stays listed with an empty record.
        item->project->open(name.c_str());
    }
    return fillItem(*item) ? std::move(item) : nullptr;
}

bool FileList::fillItem(Item& item) const
{
    item.stamp = FILECACHE::FileTimeStamp();
    const std::string path = pathOf(item.name);
    if (item.kind == kProject) {
        // An unreadable time does not keep an entry out of the list: the stamp is simply left
        // empty. The attributes alone decide the answer.
        item.project->getTimeStamp(item.stamp, false);
    } else if (FileAccessor::getFileTime(path.c_str(), FileAccessor::kLastWriteTime, &item.stamp, false) < 0) {
        item.stamp = FILECACHE::FileTimeStamp();
    }
    return FileAccessor::getAttributes(path.c_str(), &item.readOnly, &item.hidden, nullptr, nullptr) >= 0;
}

int32_t FileList::insertItem(std::unique_ptr<Item> item)
{
    return insertIntoFirstEmpty(m_items, std::move(item));
}

int32_t FileList::makeUniqueName(std::string& name, const Item* replaced) const
{
    // The replaced item does not count as taken, so a project can be saved over itself under its
    // own name. With null for it, each listed name counts. Only the list is consulted, not the
    // disk.
    return makeUniqueFileName(name, [this, replaced](const std::string& candidate) {
        const int32_t index = indexOfName(candidate);
        return index >= 0 && m_items[static_cast<size_t>(index)].get() != replaced;
    });
}

int32_t FileList::reload()
{
    m_dir.refresh();
    m_dir.sortItems(true);
    // Rebuilding closes the gaps left by removed items, so positions can shift. An older handle
    // then works only if its name is still found at its position.
    m_items.clear();
    // The limit applies to accepted items: an entry refused by createItem uses no slot.
    for (auto entry = m_dir.begin(); entry != m_dir.end() && m_items.size() < m_limit; ++entry) {
        std::unique_ptr<Item> item = createItem((*entry)->name(), (*entry)->kind());
        if (item)
            m_items.push_back(std::move(item));
    }
    return kResultOk;
}

std::string FileList::getFolder()
{
    return m_dir.path();
}

int32_t FileList::changeDirectory(const char* path, bool force)
{
    return m_dir.changeDirectory(path, force);
}

int32_t FileList::makeDirectory(const char* name)
{
    if (isFull())
        return kResultBadArgument;
    if (!staysInFolder(name))
        return kResultFailed;
    // No item is added here; the new folder enters the list through onDirTreeChanged or the next
    // reload.
    const int32_t result = m_dir.makeDir(name);
    if (result >= 0)
        requestFlushStorage();
    return result;
}

int32_t FileList::removeEntry(const char* pattern, int32_t option)
{
    if (!staysInFolder(pattern))
        return kResultFailed;
    const int32_t result = m_dir.removeItem(pattern, option != 0);
    if (result >= 0)
        requestFlushStorage();
    return result;
}

int32_t FileList::saveAs(const char* folder, const char* name, const char* comment, const char* ownerName,
    const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver* observer, uint32_t writeOrigin, int32_t option)
{
    if (!folder || !FILECACHE::hasText(name))
        return kResultFailed;
    const std::string fileName = std::string(name) + "." + kExtension;
    ListItemHandle handle;
    // Position 0 is a filler: the file need not belong to this list, and the handle only carries
    // its name to the observer. onAction would not do here, because it looks the name up among the
    // items.
    handle.set(0, fileName.c_str());
    if (m_observer)
        m_observer->onFileListChanged(this, handle, kListActionStoreBegins, option);
    std::unique_ptr<ProjectFile> project = makeProject(folder);
    if (!project || project->save(fileName.c_str(), comment, ownerName, abortFlag, observer, writeOrigin, option) < 0)
        return kResultFailed;
    requestFlushStorage();
    if (m_observer)
        m_observer->onFileListChanged(this, handle, kListActionStoreEnded, option);
    return kResultOk;
}

int32_t FileList::save(ListItemHandle* handle, const ListItemHandle* replace, const char* name, const char* comment,
    const char* ownerName, const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver* observer,
    uint32_t writeOrigin, int32_t option)
{
    if (!staysInFolder(name))
        return kResultFailed;
    std::string fileName = std::string(name) + "." + kExtension;
    const Item* replaced = replace ? find(*replace) : nullptr;
    // A replaced item gives up its place. With a limit of 10 and 10 items, a replacing save counts
    // 9 and goes on, while a new one counts 10 and is refused. A replace handle that no longer
    // matches is treated as no replacement.
    if (getItemCount() - (replaced ? 1 : 0) >= m_limit)
        return kResultBadArgument;
    if (makeUniqueName(fileName, replaced) < 0)
        return kResultFailed;
    onAction(fileName.c_str(), kListActionStoreBegins, option);
    std::unique_ptr<Item> item(new (std::nothrow) Item());
    std::unique_ptr<ProjectFile> project = makeProject(m_dir.path());
    if (!item || !project)
        return kResultFailed;
    // The replaced project goes only once the new one is complete, which is written aside.
    const std::string writeName = replaced ? temporaryName(m_dir.path(), fileName) : fileName;
    // For a new project both paths are equal and the wrapper changes nothing. It lives on this
    // stack frame, so it serves this one save only.
    ReportedAs reports(observer, pathOf(writeName), pathOf(fileName));
    if (project->save(
            writeName.c_str(), comment, ownerName, abortFlag, observer ? &reports : nullptr, writeOrigin, option)
        < 0)
        return kResultFailed;
    if (replaced) {
        const std::string replacedName = replaced->name;
        // One rename puts the new project in place: until it lands, the replaced one stays whole.
        if (FileAccessor::moveFile(pathOf(writeName).c_str(), pathOf(fileName).c_str()) < 0) {
            // The rename failed, so the project still stands for the temporary file, and this
            // clears that file away.
            project->remove();
            return kResultFailed;
        }
        // The project object was saved under the temporary name and has to be opened again under
        // the final one.
        project->open(fileName.c_str());
        // When both names are equal, the rename has already overwritten the old file, so only its
        // slot is emptied; removeItem would delete the new project. With different names the old
        // file still exists and has to be removed as well.
        if ((replacedName == fileName ? forgetItem(*replace) : removeItem(*replace)) < 0)
            return kResultFailed;
    }
    requestFlushStorage();
    item->kind = kProject;
    item->name = fileName;
    item->project = std::move(project);
    fillItem(*item);
    // The item is inserted only now, after the replaced one has left, and takes the first empty
    // slot. That may be the replaced item's slot or an earlier gap, so callers must use the new
    // handle.
    const ListItemHandle saved = handleAt(insertItem(std::move(item)));
    m_lastHandle = saved;
    if (handle)
        *handle = saved;
    onAction(fileName.c_str(), kListActionStoreEnded, option);
    return kResultOk;
}

int32_t FileList::loadFrom(const char* folder, const char* fileName, const std::atomic<uint8_t>* abortFlag,
    LoadItemSelector* selector, FILECACHE::IMBDFObserver* observer, int32_t option)
{
    if (!m_collection || !folder || !FILECACHE::hasText(fileName))
        return kResultFailed;
    std::unique_ptr<ProjectFile> project = makeProject(folder);
    if (!project)
        return kResultFailed;
    ListItemHandle handle;
    handle.set(0, fileName);
    if (m_observer)
        m_observer->onFileListChanged(this, handle, kListActionRecallBegins, option);
    const int32_t result = project->load(fileName, abortFlag, observer, selector, static_cast<uint8_t>(option));
    // The end is reported for a failed load too, so an observer that reacted to the beginning can
    // finish.
    if (m_observer)
        m_observer->onFileListChanged(this, handle, kListActionRecallEnded, option);
    return result;
}

int32_t FileList::load(const ListItemHandle& handle, const std::atomic<uint8_t>* abortFlag, LoadItemSelector* selector,
    FILECACHE::IMBDFObserver* observer, int32_t option)
{
    Item* item = find(handle);
    if (!item)
        return kResultFailed;
    const std::string name = item->name;
    onAction(name.c_str(), kListActionRecallBegins, option);
    int32_t result = kResultFailed;
    // Subfolders and other files cannot be loaded: the observer still gets both messages, and the
    // answer is failure. Only a successful load moves the last handle.
    if (item->kind == kProject) {
        result = item->project->load(name.c_str(), abortFlag, observer, selector, static_cast<uint8_t>(option));
        if (result >= 0)
            m_lastHandle = handle;
    }
    onAction(name.c_str(), kListActionRecallEnded, option);
    return result;
}

int32_t FileList::openItem(const ListItemHandle& handle)
{
    const Item* item = find(handle);
    return item && item->kind == kProject ? kResultOk : kResultFailed;
}

int32_t FileList::closeItem(const ListItemHandle& handle, const char* newFileName)
{
    Item* item = find(handle);
    // A null name is allowed and handed on to the project; a given one must stay in the folder.
    if (!item || item->kind != kProject || (newFileName && !staysInFolder(newFileName)))
        return kResultFailed;
    if (item->project->flushToFile(newFileName) < 0)
        return kResultFailed;
    requestFlushStorage();
    return kResultOk;
}

int32_t FileList::setInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
    const KVariant& value, uint32_t writeOrigin)
{
    if (!path)
        return kResultFailed;
    Item* item = find(handle);
    if (!item)
        return kResultFailed;
    const std::string name = item->name;
    const int32_t result
        = item->kind == kProject ? item->project->setValue(path, indexes, depth, value, writeOrigin) : kResultFailed;
    onAction(name.c_str(), kListActionChanged, 0);
    return result;
}

int32_t FileList::setInfoText(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
    const char* text, uint32_t writeOrigin)
{
    // A null text is stored as an empty string.
    return setInfo(handle, path, indexes, depth, KVariant(text ? text : "", KVariant::kMaxStringSize), writeOrigin);
}

int32_t FileList::setAttributes(const ListItemHandle& handle, bool readOnly, bool hidden)
{
    Item* item = find(handle);
    if (!item)
        return kResultFailed;
    const std::string path = pathOf(item->name);
    bool attribute40 = false;
    // The third attribute is read first so that it can be written back unchanged together with the
    // two new ones.
    if (FileAccessor::getAttributes(path.c_str(), nullptr, nullptr, &attribute40, nullptr) < 0)
        return kResultFailed;
    // The file layer keeps "hidden" in the name and refuses a request it cannot meet.
    const int32_t result = FileAccessor::setAttributes(path.c_str(), readOnly, hidden, attribute40);
    if (result < 0)
        return result;
    const std::string name = item->name;
    // The item's copy follows only after the file layer has accepted the change, because
    // getAttributes answers from the item and not from the disk.
    item->readOnly = readOnly;
    item->hidden = hidden;
    onAction(name.c_str(), kListActionItemsChanged, 0);
    return kResultOk;
}

int32_t FileList::getAttributes(const ListItemHandle& handle, bool* readOnly, bool* hidden)
{
    // The outputs are cleared first, so an unknown handle leaves defined values. Either pointer
    // may be null.
    if (readOnly)
        *readOnly = false;
    if (hidden)
        *hidden = false;
    const Item* item = find(handle);
    if (!item)
        return kResultFailed;
    if (readOnly)
        *readOnly = item->readOnly;
    if (hidden)
        *hidden = item->hidden;
    return kResultOk;
}

int32_t FileList::copyFrom(const char* sourceFolder, const char* fileName, ListItemHandle* handle, bool move)
{
    if (!staysInFolder(fileName))
        return kResultFailed;
    const std::string ownFolder = m_dir.path();
    const std::string source = sourceFolder ? sourceFolder : ownFolder;
    const bool sameFolder = source == ownFolder;
    std::string target = fileName;
    if (!move) {
        if (isFull())
            return kResultBadArgument;
        // A copy beside its original needs a new name. A copy from another folder keeps its name
        // and takes the place of a file that already has it.
        if (sameFolder && makeUniqueName(target, nullptr) < 0)
            return kResultFailed;
    } else if (sameFolder) {
        // A move within the same folder has nothing to do and is refused.
        return kResultFailed;
    }
    // The target is replaced only by a complete copy.
    const std::string sourcePath = FILECACHE::joinPath(source, std::string(fileName));
    const std::string temporary = pathOf(temporaryName(ownFolder, target));
    if (FileAccessor::copyFile(sourcePath.c_str(), temporary.c_str()) < 0) {
        // A failed copy may have left part of the file behind, so the temporary is removed.
        FileAccessor::remove(temporary.c_str(), false);
        return kResultFailed;
    }
    const int32_t listed = indexOfName(target);
    if (FileAccessor::moveFile(temporary.c_str(), pathOf(target).c_str()) < 0) {
        FileAccessor::remove(temporary.c_str(), false);
        return kResultFailed;
    }
    // The old item describes a file that has just been overwritten. Its slot is emptied, so the
    // same name is not listed twice.
    if (listed >= 0)
        forgetItem(handleAt(listed));
    // The source goes last: if the copy or the rename fails, it is still there.
    if (move)
        FileAccessor::remove(sourcePath.c_str(), false);
    requestFlushStorage();
    // The folder object has to list the new file before findItem can give its entry, from which
    // the item's kind is taken.
    m_dir.refresh();
    const auto entry = m_dir.findItem(VDirTreeItem::kNone, target.c_str());
    std::unique_ptr<Item> item
        = entry != m_dir.end() && (*entry)->name() == target ? createItem(target, (*entry)->kind()) : nullptr;
    ListItemHandle copied;
    // A hidden file may have been copied without being listed. The copy still counts as a success,
    // but the caller gets an empty handle.
    if (item)
        copied = handleAt(insertItem(std::move(item)));
    if (handle)
        *handle = copied;
    onAction(target.c_str(), kListActionItemsChanged, 0);
    return kResultOk;
}

int32_t FileList::renameItem(const ListItemHandle& handle, const char* newName, ListItemHandle* newHandle)
{
    Item* item = find(handle);
    if (!item || !staysInFolder(newName))
        return kResultFailed;
    const std::string oldName = item->name;
    // Renaming onto another entry would destroy it.
    if (oldName == newName || FileAccessor::exists(pathOf(newName).c_str()))
        return kResultFailed;
    // Saved items may not be in the folder object's listing yet.
    m_dir.refresh();
    if (m_dir.renameItem(oldName.c_str(), newName) < 0)
        return kResultFailed;
    requestFlushStorage();
    // The item keeps its slot, so the new handle has the old position with the new name. Handles
    // made before the rename no longer match.
    item->name = newName;
    if (item->project)
        item->project->open(newName);
    if (newHandle)
        newHandle->set(handle.position(), newName);
    onAction(oldName.c_str(), kListActionItemsChanged, 0);
    return kResultOk;
}

int32_t FileList::removeItem(const ListItemHandle& handle)
{
    Item* item = find(handle);
    if (!item)
        return kResultFailed;
    int32_t result = kResultFailed;
    if (item->kind == kProject)
        result = item->project->remove();
    else
        result = FileAccessor::remove(pathOf(item->name).c_str(), item->kind == kSubFolder);
    // The slot is emptied only when the file is gone; after a failure the item stays listed.
    if (result < 0)
        return kResultFailed;
    requestFlushStorage();
    return forgetItem(handle);
}

int32_t FileList::forgetItem(const ListItemHandle& handle)
{
    const Item* item = find(handle);
    if (!item)
        return kResultFailed;
    // The name is copied because the next line destroys the item that holds it.
    const std::string name = item->name;
    // The slot is emptied, not erased, so the positions in other handles stay right. With A, B and
    // C listed, forgetting B leaves C at position 2, and position 1 is free for the next
    // insertion.
    m_items[static_cast<size_t>(handle.position())].reset();
    onAction(name.c_str(), kListActionItemsChanged, 0);
    return kResultOk;
}

int32_t FileList::getItemKind(const ListItemHandle& handle)
{
    const Item* item = find(handle);
    // An unknown handle gets the same answer as a file of another kind; use isItemInitialized or
    // getAttributes to tell whether the handle is valid.
    return item ? item->kind : kOtherFile;
}

std::string FileList::getFileName(const ListItemHandle& handle)
{
    const Item* item = find(handle);
    if (!item)
        return std::string();
    return item->kind == kProject ? item->project->getFileName() : item->name;
}

int32_t FileList::getTimeStamp(const ListItemHandle& handle, FILECACHE::FileTimeStamp& stamp, bool toLocal)
{
    const Item* item = find(handle);
    if (!item)
        return kResultFailed;
    stamp = item->stamp;
    if (!toLocal)
        return kResultOk;
    stamp.store(stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second);
    const FswDateTime universal { stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second };
    FswDateTime local {};
    // If the conversion fails, the caller still gets success, with the unconverted time.
    if (fsw_toLocalTime(&local, &universal) >= 0)
        stamp.store(local.year, local.month, local.day, local.hour, local.minute, local.second);
    return kResultOk;
}

int32_t FileList::getInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes, uint32_t depth,
    KVariant& value, uint32_t origin)
{
    Item* item = find(handle);
    if (!path || !item || item->kind != kProject)
        return kResultFailed;
    return item->project->getValue(path, indexes, depth, value, origin);
}

bool FileList::isModified(const ListItemHandle& handle, int32_t, bool clear)
{
    Item* item = find(handle);
    return item && item->kind == kProject && item->project->isModified(clear);
}

bool FileList::isItemInitialized(const ListItemHandle& handle)
{
    const Item* item = find(handle);
    if (!item)
        return false;
    if (item->kind == kProject)
        return item->project->isInitialized();
    // A listed subfolder always counts as initialized; a file that is not a project never does.
    return item->kind == kSubFolder;
}

ListItemHandle FileList::findHandle(const char* name)
{
    return name ? handleAt(indexOfName(name)) : ListItemHandle();
}

ListItemHandle FileList::getHandle(int32_t position)
{
    return handleAt(position);
}

uint32_t FileList::getSlotCount()
{
    return static_cast<uint32_t>(m_items.size());
}

ListItemHandle FileList::getLastHandle()
{
    return m_lastHandle;
}

int32_t FileList::checkModification()
{
    m_dir.checkModification();
    return kResultOk;
}

void FileList::onDirTreeChanged(int32_t event, const char* rawName)
{
    switch (event) {
    case kAdded: {
        const std::string name = acceptedOutsideFileName(rawName, "FileList::onDirTreeChanged");
        const int32_t index = indexOfName(name);
        // The list's own saves and copies may be reported as well. Their items exist already, so
        // the project is opened again and its details are refreshed instead of a second item being
        // added.
        if (index >= 0) {
            Item& item = *m_items[static_cast<size_t>(index)];
            if (item.kind == kProject) {
                item.project->open(name.c_str());
                fillItem(item);
            }
            onAction(name.c_str(), kListActionItemsChanged, 0);
            return;
        }
        // An empty name cannot become an item, and when the list is full the new file stays
        // unlisted until a later event or reload finds room.
        if (name.empty() || isFull())
            return;
        const auto entry = m_dir.findItem(VDirTreeItem::kNone, name.c_str());
        // The entry must carry exactly this name; otherwise its kind would describe something
        // else.
        if (entry == m_dir.end() || (*entry)->name() != name)
            return;
        std::unique_ptr<Item> item = createItem(name, (*entry)->kind());
        if (!item)
            return;
        insertItem(std::move(item));
        onAction(name.c_str(), kListActionItemsChanged, 0);
        return;
    }
    case kRemoved: {
        const std::string name = acceptedOutsideFileName(rawName, "FileList::onDirTreeChanged");
        const int32_t index = indexOfName(name);
        if (index >= 0) {
            // The file has already gone, so the slot is emptied directly; removeItem would try to
            // delete it again.
            m_items[static_cast<size_t>(index)].reset();
            onAction(name.c_str(), kListActionItemsChanged, 0);
        }
        return;
    }
    case kModified: {
        const std::string name = acceptedOutsideFileName(rawName, "FileList::onDirTreeChanged");
        const int32_t index = indexOfName(name);
        if (index < 0)
            return;
        Item& item = *m_items[static_cast<size_t>(index)];
        if (item.kind == kProject) {
            // The project's record was read from the old content, so it is opened again before the
            // time and attributes are refreshed.
            item.project->open(name.c_str());
            fillItem(item);
        }
        onAction(name.c_str(), kListActionChanged, 0);
        return;
    }
    case kDirectoryChanged:
    case kRelisted:
        // The items are left as they are: the observer learns of the change, and the slots show
        // the new listing only after a reload.
        onAction(nullptr, kListActionFolderChanged, 0);
        return;
    default:
        debugBreakReport(kSource, __LINE__);
        return;
    }
}

int32_t FileList::onAction(const char* fileName, int32_t action, int32_t arg)
{
    if (!m_observer)
        return kResultOk;
    ListItemHandle handle;
    // The handle is looked up at the time of the message, so a name that is not listed yet or has
    // just been removed arrives as an empty handle. The range test depends on the order of the
    // action constants: a new one that names an item must lie between these two.
    if (fileName && action >= kListActionChanged && action <= kListActionStoreEnded)
        handle = handleAt(indexOfName(fileName));
    return m_observer->onFileListChanged(this, handle, action, arg);
}

} // namespace MMSFUNC
