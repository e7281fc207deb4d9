/*
 * Lets one thread at a time into a library list: an operation hands callExclusively a lambda that
 * calls the LibraryList version of the same method, plus the answer to give without a mutex. The
 * class name in front of that inner call is essential, because an unqualified call would dispatch
 * back to this class and recurse without end. When base code calls one of its own virtual methods,
 * it re-enters these overrides on the same thread, which is why the mutex has to be recursive.
 * initialize must come first, since it supplies the mutex; openItem and closeItem are a pair that
 * holds it across several calls.
 */
#include "MMSFunc/mmsf_ExclusiveLibraryList.h"

#include "MMSFunc/mmsf_ExclusiveCall_p.h"

namespace MMSFUNC {

ExclusiveLibraryList::ExclusiveLibraryList() = default;

ExclusiveLibraryList::~ExclusiveLibraryList() = default;

int32_t ExclusiveLibraryList::initialize(const char* listName, RecursiveMutex* mutex, FieldCollection* collection,
    const char* folder, uint32_t maxItems, ILibraryListObserver* outerObserver)
{
    if (m_mutex != nullptr)
        return kResultMissing;
    // The mutex is set before the base initialises, because callExclusively needs it and so does
    // an override that the base calls meanwhile. It stays set when initialisation fails, so a
    // second attempt is refused; after a null mutex another attempt is still possible.
    m_mutex = mutex;
    const int32_t result = callExclusively(
        m_mutex, kResultMissing, [&] { return LibraryList::initialize(listName, collection, folder, maxItems, this); });
    // Until this point m_outerObserver is null, so reports made while LibraryList::initialize runs
    // are answered with kResultOk and do not reach the outer observer.
    if (result == kResultOk)
        m_outerObserver = outerObserver;
    return result;
}

// The list passed in is dropped and this one sent instead, so the observer gets a list whose
// methods lock. No lock is taken here: a report sent from inside an operation arrives with the
// mutex still held by that thread, and the observer can call back into this list on it.
int32_t ExclusiveLibraryList::onLibraryListChanged(
    ILibraryList*, const ListItemHandle& handle, int32_t action, int32_t arg)
{
    return m_outerObserver ? m_outerObserver->onLibraryListChanged(this, handle, action, arg) : kResultOk;
}

// Success leaves the mutex held on return, unlike the callExclusively methods. Other calls by the
// same thread then simply nest, while other threads wait until closeItem.
int32_t ExclusiveLibraryList::openItem(const ListItemHandle& handle)
{
    return openExclusively(m_mutex, [&] { return LibraryList::openItem(handle); });
}

// Must run on the thread that opened the item, since a recursive mutex belongs to the thread that
// locked it.
int32_t ExclusiveLibraryList::closeItem(const ListItemHandle& handle)
{
    return closeExclusively(m_mutex, [&] { return LibraryList::closeItem(handle); });
}

int32_t ExclusiveLibraryList::store(ListItemHandle* handle, const ListItemHandle* replace, const char* channelType,
    int32_t channelIndex, const char* title, const char* comment, const char* category, const char* ownerName,
    uint32_t writeArg, int32_t notifyArg)
{
    return callExclusively(m_mutex, kResultMissing, [&] {
        return LibraryList::store(
            handle, replace, channelType, channelIndex, title, comment, category, ownerName, writeArg, notifyArg);
    });
}

int32_t ExclusiveLibraryList::recall(
    const ListItemHandle& handle, const char* channelType, int32_t channelIndex, const char* module, uint32_t origin)
{
    return callExclusively(m_mutex, kResultMissing,
        [&] { return LibraryList::recall(handle, channelType, channelIndex, module, origin); });
}

int32_t ExclusiveLibraryList::updateRecallFilter()
{
    return callExclusively(m_mutex, kResultMissing, [&] { return LibraryList::updateRecallFilter(); });
}

int32_t ExclusiveLibraryList::setInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes,
    uint32_t depth, const KVariant& value, uint32_t writeArg)
{
    return callExclusively(
        m_mutex, kResultMissing, [&] { return LibraryList::setInfo(handle, path, indexes, depth, value, writeArg); });
}

int32_t ExclusiveLibraryList::setInfoText(const ListItemHandle& handle, const char* path, const int32_t* indexes,
    uint32_t depth, const char* text, uint32_t writeArg)
{
    return callExclusively(m_mutex, kResultMissing,
        [&] { return LibraryList::setInfoText(handle, path, indexes, depth, text, writeArg); });
}

// Locks this list's mutex alone. If source is such a list too, calls made on it lock its own
// mutex, which merely nests when both share one.
int32_t ExclusiveLibraryList::copyItemFrom(
    ILibraryList* source, const ListItemHandle& sourceHandle, ListItemHandle* handle, bool move)
{
    return callExclusively(
        m_mutex, kResultMissing, [&] { return LibraryList::copyItemFrom(source, sourceHandle, handle, move); });
}

int32_t ExclusiveLibraryList::removeItem(const ListItemHandle& handle)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return LibraryList::removeItem(handle); });
}

std::string ExclusiveLibraryList::getFileName(const ListItemHandle& handle)
{
    return callExclusively(m_mutex, std::string(), [&] { return LibraryList::getFileName(handle); });
}

int32_t ExclusiveLibraryList::getTimeStamp(const ListItemHandle& handle, FILECACHE::FileTimeStamp& stamp, bool local)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return LibraryList::getTimeStamp(handle, stamp, local); });
}

int32_t ExclusiveLibraryList::getInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes,
    uint32_t depth, KVariant& value, uint32_t subscriber)
{
    return callExclusively(
        m_mutex, kResultMissing, [&] { return LibraryList::getInfo(handle, path, indexes, depth, value, subscriber); });
}

// The query and whatever clear does to the state form one locked step, so no change by another
// thread can slip in between.
bool ExclusiveLibraryList::isModified(const ListItemHandle& handle, int32_t reserved, bool clear)
{
    return callExclusively(m_mutex, false, [&] { return LibraryList::isModified(handle, reserved, clear); });
}

bool ExclusiveLibraryList::isItemInitialized(const ListItemHandle& handle)
{
    return callExclusively(m_mutex, false, [&] { return LibraryList::isItemInitialized(handle); });
}

std::string ExclusiveLibraryList::getFolder()
{
    return callExclusively(m_mutex, std::string(), [&] { return LibraryList::getFolder(); });
}

ListItemHandle ExclusiveLibraryList::getHandle(int32_t position)
{
    return callExclusively(m_mutex, ListItemHandle(), [&] { return LibraryList::getHandle(position); });
}

// The count may be out of date once the mutex is released: a walk that asks for the count and then
// calls getHandle per position takes the lock anew each time.
uint32_t ExclusiveLibraryList::getSlotCount()
{
    return callExclusively(m_mutex, 0u, [&] { return LibraryList::getSlotCount(); });
}

uint32_t ExclusiveLibraryList::getItemCount()
{
    return callExclusively(m_mutex, 0u, [&] { return LibraryList::getItemCount(); });
}

ListItemHandle ExclusiveLibraryList::getLastHandle()
{
    return callExclusively(m_mutex, ListItemHandle(), [&] { return LibraryList::getLastHandle(); });
}

// Other threads that use these methods meet the list before or after the reload, not halfway
// through it.
int32_t ExclusiveLibraryList::reload()
{
    return callExclusively(m_mutex, kResultMissing, [&] { return LibraryList::reload(); });
}

int32_t ExclusiveLibraryList::checkModification()
{
    return callExclusively(m_mutex, kResultMissing, [&] { return LibraryList::checkModification(); });
}

int32_t ExclusiveLibraryList::startWatching()
{
    return callExclusively(m_mutex, kResultMissing, [&] { return LibraryList::startWatching(); });
}

int32_t ExclusiveLibraryList::stopWatching()
{
    return callExclusively(m_mutex, kResultMissing, [&] { return LibraryList::stopWatching(); });
}

int32_t ExclusiveLibraryList::clear()
{
    return callExclusively(m_mutex, kResultMissing, [&] { return LibraryList::clear(); });
}
} // namespace MMSFUNC
