/*
 * Wraps a FileList so that several threads can share it under one mutex. After a successful
 * initialize(), most methods pass a lambda to call(), which runs it on the inner list with the
 * mutex held, or returns a fallback value. openItem() and closeItem() differ: the mutex stays
 * locked from one to the other. The wrapper registers itself as the inner list's observer and
 * forwards changes to the outer observer under its own identity.
 */
#include "MMSFunc/mmsf_ExclusiveFileList.h"

#include "FileCache/fcache_FileTimeStamp.h"
#include "MMSFunc/mmsf_ExclusiveCall_p.h"
#include "MMSFunc/mmsf_FileList.h"
#include "klib/KVariant.h"

#include <new>

namespace MMSFUNC {

ExclusiveFileList::ExclusiveFileList() = default;

ExclusiveFileList::~ExclusiveFileList() = default;

// The fallback also fixes the return type, and it is returned alike for a missing list, a null
// mutex or a failed lock, so callers cannot tell these apart. The lambdas may capture arguments by
// reference because they run before this returns.
template <typename Result, typename Operation> Result ExclusiveFileList::call(Result withoutList, Operation operation)
{
    if (!m_list)
        return withoutList;
    return callExclusively(m_mutex, withoutList, operation);
}

int32_t ExclusiveFileList::initialize(const char* listName, RecursiveMutex* mutex, FieldCollection* collection,
    const char* folder, uint32_t limit, bool showHidden, ILibraryListObserver* observer)
{
    // A list can be set up only once, but a failed attempt leaves m_list empty and may be
    // repeated.
    if (m_list)
        return kResultMissing;
    // The mutex is not owned and must outlive the calls made here. A null mutex is accepted, but
    // the calls that need it then return their fallback.
    m_mutex = mutex;
    m_list.reset(new (std::nothrow) FileList());
    if (!m_list)
        return kResultFormat;
    // The inner list reports to this object, not to the caller's observer, so that
    // onFileListChanged() can replace the sender.
    if (m_list->initialize(listName, collection, folder, limit, showHidden, this) < 0) {
        m_list.reset();
        return kResultNotOwner;
    }
    // Set only after success, so changes reported while the inner list initializes do not reach
    // the new observer.
    m_outerObserver = observer;
    return kResultOk;
}

// Returns the text by value, so the caller's string stays valid when another thread changes the
// folder afterwards.
std::string ExclusiveFileList::getFolder()
{
    return call(std::string(), [this] { return m_list->getFolder(); });
}

int32_t ExclusiveFileList::changeDirectory(const char* path, bool force)
{
    return call(kResultMissing, [&] { return m_list->changeDirectory(path, force); });
}

int32_t ExclusiveFileList::makeDirectory(const char* name)
{
    return call(kResultMissing, [&] { return m_list->makeDirectory(name); });
}

int32_t ExclusiveFileList::removeEntry(const char* pattern, int32_t option)
{
    return call(kResultMissing, [&] { return m_list->removeEntry(pattern, option); });
}

// The mutex is held for the whole save, so other threads' calls wait until it ends. The abort flag
// is atomic and can be set from another thread without the mutex.
int32_t ExclusiveFileList::saveAs(const char* folder, const char* name, const char* comment, const char* ownerName,
    const std::atomic<uint8_t>* abortFlag, FILECACHE::IMBDFObserver* observer, uint32_t writeOrigin, int32_t option)
{
    return call(kResultMissing,
        [&] { return m_list->saveAs(folder, name, comment, ownerName, abortFlag, observer, writeOrigin, option); });
}

int32_t ExclusiveFileList::save(ListItemHandle* handle, const ListItemHandle* replace, const char* name,
    const char* comment, const char* ownerName, const std::atomic<uint8_t>* abortFlag,
    FILECACHE::IMBDFObserver* observer, uint32_t writeOrigin, int32_t option)
{
    return call(kResultMissing, [&] {
        return m_list->save(handle, replace, name, comment, ownerName, abortFlag, observer, writeOrigin, option);
    });
}

int32_t ExclusiveFileList::loadFrom(const char* folder, const char* fileName, const std::atomic<uint8_t>* abortFlag,
    LoadItemSelector* selector, FILECACHE::IMBDFObserver* observer, int32_t option)
{
    return call(
        kResultMissing, [&] { return m_list->loadFrom(folder, fileName, abortFlag, selector, observer, option); });
}

// Holds the mutex for the whole load, as saveAs() does for a save; cancelling goes through the
// atomic flag, not through a call on this object.
int32_t ExclusiveFileList::load(const ListItemHandle& handle, const std::atomic<uint8_t>* abortFlag,
    LoadItemSelector* selector, FILECACHE::IMBDFObserver* observer, int32_t option)
{
    return call(kResultMissing, [&] { return m_list->load(handle, abortFlag, selector, observer, option); });
}

// Does not use call(), whose locker would release the mutex on return. Success keeps the mutex
// locked, so each successful open needs one closeItem() on the same thread. A failed open releases
// it again, and a failed lock returns the lock's own code.
int32_t ExclusiveFileList::openItem(const ListItemHandle& handle)
{
    if (!m_list)
        return kResultMissing;
    return openExclusively(m_mutex, [&] { return m_list->openItem(handle); });
}

// Call only after a successful openItem() and on the same thread. The mutex is released whatever
// the inner close returns, so a failed close must not be repeated without opening the item again.
int32_t ExclusiveFileList::closeItem(const ListItemHandle& handle, const char* newFileName)
{
    if (!m_list)
        return kResultMissing;
    return closeExclusively(m_mutex, [&] { return m_list->closeItem(handle, newFileName); });
}

int32_t ExclusiveFileList::setInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes,
    uint32_t depth, const KVariant& value, uint32_t writeOrigin)
{
    return call(kResultMissing, [&] { return m_list->setInfo(handle, path, indexes, depth, value, writeOrigin); });
}

int32_t ExclusiveFileList::setInfoText(const ListItemHandle& handle, const char* path, const int32_t* indexes,
    uint32_t depth, const char* text, uint32_t writeOrigin)
{
    return call(kResultMissing, [&] { return m_list->setInfoText(handle, path, indexes, depth, text, writeOrigin); });
}

int32_t ExclusiveFileList::setAttributes(const ListItemHandle& handle, bool readOnly, bool hidden)
{
    return call(kResultMissing, [&] { return m_list->setAttributes(handle, readOnly, hidden); });
}

// When the inner call does not run, both outputs stay as the caller left them, so check the result
// before using them.
int32_t ExclusiveFileList::getAttributes(const ListItemHandle& handle, bool* readOnly, bool* hidden)
{
    return call(kResultMissing, [&] { return m_list->getAttributes(handle, readOnly, hidden); });
}

// The new handle is written by the inner list only; on the fallback path it is left alone.
int32_t ExclusiveFileList::copyFrom(const char* sourceFolder, const char* fileName, ListItemHandle* handle, bool move)
{
    return call(kResultMissing, [&] { return m_list->copyFrom(sourceFolder, fileName, handle, move); });
}

int32_t ExclusiveFileList::renameItem(const ListItemHandle& handle, const char* newName, ListItemHandle* newHandle)
{
    return call(kResultMissing, [&] { return m_list->renameItem(handle, newName, newHandle); });
}

int32_t ExclusiveFileList::removeItem(const ListItemHandle& handle)
{
    return call(kResultMissing, [&] { return m_list->removeItem(handle); });
}

// The fallback is 0 here, not kResultMissing, so a missing list looks like an item of kind 0.
int32_t ExclusiveFileList::getItemKind(const ListItemHandle& handle)
{
    return call(int32_t { 0 }, [&] { return m_list->getItemKind(handle); });
}

std::string ExclusiveFileList::getFileName(const ListItemHandle& handle)
{
    return call(std::string(), [&] { return m_list->getFileName(handle); });
}

int32_t ExclusiveFileList::getTimeStamp(const ListItemHandle& handle, FILECACHE::FileTimeStamp& stamp, bool toLocal)
{
    return call(kResultMissing, [&] { return m_list->getTimeStamp(handle, stamp, toLocal); });
}

// As with the attributes, value is not touched when the list or the lock is missing.
int32_t ExclusiveFileList::getInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes,
    uint32_t depth, KVariant& value, uint32_t origin)
{
    return call(kResultMissing, [&] { return m_list->getInfo(handle, path, indexes, depth, value, origin); });
}

// False can also mean that the list could not be asked, so it does not prove that the item is
// unchanged.
bool ExclusiveFileList::isModified(const ListItemHandle& handle, int32_t reserved, bool clear)
{
    return call(false, [&] { return m_list->isModified(handle, reserved, clear); });
}

bool ExclusiveFileList::isItemInitialized(const ListItemHandle& handle)
{
    return call(false, [&] { return m_list->isItemInitialized(handle); });
}

// Without a list or lock the answer is a default-constructed handle; getHandle() and
// getLastHandle() do the same.
ListItemHandle ExclusiveFileList::findHandle(const char* name)
{
    return call(ListItemHandle(), [&] { return m_list->findHandle(name); });
}

ListItemHandle ExclusiveFileList::getHandle(int32_t position)
{
    return call(ListItemHandle(), [&] { return m_list->getHandle(position); });
}

// The fallback is spelled as uint32_t because call() deduces its return type from it.
uint32_t ExclusiveFileList::getSlotCount()
{
    return call(uint32_t { 0 }, [&] { return m_list->getSlotCount(); });
}

ListItemHandle ExclusiveFileList::getLastHandle()
{
    return call(ListItemHandle(), [&] { return m_list->getLastHandle(); });
}

int32_t ExclusiveFileList::reload()
{
    return call(kResultMissing, [&] { return m_list->reload(); });
}

int32_t ExclusiveFileList::checkModification()
{
    return call(kResultMissing, [&] { return m_list->checkModification(); });
}

// The sender is replaced by this object, so an observer that calls back goes through the locked
// methods and not straight to the inner list. Without an outer observer the change is simply
// accepted.
int32_t ExclusiveFileList::onFileListChanged(IFileList*, const ListItemHandle& handle, int32_t action, int32_t arg)
{
    return m_outerObserver ? m_outerObserver->onFileListChanged(this, handle, action, arg) : kResultOk;
}

} // namespace MMSFUNC
