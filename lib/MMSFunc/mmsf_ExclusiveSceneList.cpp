/*
 * Lets one thread at a time into a scene list by wrapping the SceneList methods in
 * callExclusively, which takes the mutex, the answer to give without one, and a lambda with the
 * real call. Inside the lambdas the SceneList:: prefix stops the call from dispatching back to the
 * override and recursing without end. Base code that calls its own virtual methods locks again on
 * the same thread, so the mutex must be recursive. recall is the exception to the pattern: it
 * locks twice and notifies the outer observer in between and afterwards. initialize has to precede
 * the other operations, as it supplies the mutex.
 */
#include "MMSFunc/mmsf_ExclusiveSceneList.h"

#include "MMSFunc/mmsf_ExclusiveCall_p.h"

namespace MMSFUNC {

namespace {
    // What the last-action queries answer without a mutex.
    constexpr int32_t kNoMutexAction = 3;
    // What recall answers when the handle leads to no item; no notification has been sent by then.
    // The value exceeds the int32_t range as written, so the cast turns it into a negative number,
    // -2147483638.
    constexpr int32_t kResultNoItem = static_cast<int32_t>(0x8000000Au);
}

ExclusiveSceneList::ExclusiveSceneList() = default;

ExclusiveSceneList::~ExclusiveSceneList() = default;

int32_t ExclusiveSceneList::initialize(const char* bankName, RecursiveMutex* mutex, FieldCollection* collection,
    int32_t reserved, MMS::IField* settingsField, const char* directory, uint32_t slotCount,
    ILibraryListObserver* outerObserver)
{
    if (m_mutex != nullptr)
        return kResultMissing;
    // Set before the base initialises, since callExclusively and the overrides that the base may
    // call meanwhile depend on it. A failed initialisation leaves it set and a further attempt is
    // refused, whereas a null mutex leaves the way open for another call.
    m_mutex = mutex;
    const int32_t result = callExclusively(m_mutex, kResultMissing, [&] {
        return SceneList::initialize(bankName, collection, reserved, settingsField, directory, slotCount, this);
    });
    // Reports made while SceneList::initialize runs find m_outerObserver null and end here with
    // kResultOk; the outer observer hears of changes from now on. The pointer is borrowed, so the
    // observer must stay alive as long as this list can report to it.
    if (result == kResultOk)
        m_outerObserver = outerObserver;
    return result;
}

// Puts this list in place of the one that reported, so that the observer calls back through the
// locking methods. No lock is taken here; when an operation of this list sends the report, its
// thread still holds the mutex.
int32_t ExclusiveSceneList::onSceneListChanged(ISceneList*, const ListItemHandle& handle, int32_t action, int32_t arg)
{
    return m_outerObserver ? m_outerObserver->onSceneListChanged(this, handle, action, arg) : kResultOk;
}

// Checks the item under the mutex, lets go of it to announce the start, takes it again to recall,
// and lets go again to announce the end. A caller that already holds the mutex, for example
// between openItem and closeItem, keeps it during both notifications, because the inner releases
// only undo the inner locks. The last two parameters are not used.
int32_t ExclusiveSceneList::recall(const ListItemHandle& handle, uint32_t origin, int32_t, int32_t)
{
    // Tested separately because callExclusively would answer false without a mutex, and the caller
    // would then get kResultNoItem instead of kResultMissing.
    if (m_mutex == nullptr)
        return kResultMissing;
    // Just the yes or no leaves the lock. The item pointer must not be kept, since another thread
    // may remove the item as soon as the mutex is free.
    const bool found = callExclusively(m_mutex, false, [&] { return SceneList::findItem(handle) != nullptr; });
    if (!found)
        return kResultNoItem;
    // The observers run without the mutex, so that they may take other locks of their own.
    if (m_outerObserver)
        m_outerObserver->onSceneListChanged(this, handle, kListActionRecallBegins, static_cast<int32_t>(origin));
    // The item may have gone meanwhile (another thread's folder callback): recallItem looks again.
    const int32_t result = callExclusively(m_mutex, kResultMissing, [&] { return recallItem(handle, origin); });
    // Sent whatever the result was, so that an observer that saw the recall begin also sees it
    // end. If the item vanished after the first check, the observer gets begin and end while the
    // caller gets the code from recallItem. The origin travels as a signed number: 0xFFFFFFFF
    // arrives as -1, and casting it back restores it.
    if (m_outerObserver)
        m_outerObserver->onSceneListChanged(this, handle, kListActionRecallEnded, static_cast<int32_t>(origin));
    return result;
}

// On success the mutex stays locked after the return, which makes a series of edits one unit for
// other threads. Calls by the same thread in the meantime nest.
int32_t ExclusiveSceneList::openItem(const ListItemHandle& handle)
{
    return openExclusively(m_mutex, [&] { return SceneList::openItem(handle); });
}

// Gives back the lock that openItem left behind, so it has to run on the same thread and match a
// successful openItem.
int32_t ExclusiveSceneList::closeItem(const ListItemHandle& handle)
{
    return closeExclusively(m_mutex, [&] { return SceneList::closeItem(handle); });
}

int32_t ExclusiveSceneList::store(const char* key, const char* title, const char* comment, const char* ownerName,
    uint32_t origin, int32_t notifyArg, int32_t reserved1, int32_t reserved2)
{
    return callExclusively(m_mutex, kResultMissing,
        [&] { return SceneList::store(key, title, comment, ownerName, origin, notifyArg, reserved1, reserved2); });
}

int32_t ExclusiveSceneList::updateRecallFilters(int32_t arg)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::updateRecallFilters(arg); });
}

// The handle is a value and does not hold the item in place. Another thread may remove the item
// before the handle is used, so the caller has to check the result of the next call.
ListItemHandle ExclusiveSceneList::getHandleByKey(const char* key)
{
    return callExclusively(m_mutex, ListItemHandle(), [&] { return SceneList::getHandleByKey(key); });
}

int32_t ExclusiveSceneList::setItemKey(const ListItemHandle& handle, const char* newKey)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::setItemKey(handle, newKey); });
}

int32_t ExclusiveSceneList::setInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes,
    uint32_t depth, const KVariant& value, uint32_t origin)
{
    return callExclusively(
        m_mutex, kResultMissing, [&] { return SceneList::setInfo(handle, path, indexes, depth, value, origin); });
}

int32_t ExclusiveSceneList::setInfoText(const ListItemHandle& handle, const char* path, const int32_t* indexes,
    uint32_t depth, const char* text, uint32_t origin)
{
    return callExclusively(
        m_mutex, kResultMissing, [&] { return SceneList::setInfoText(handle, path, indexes, depth, text, origin); });
}

// The lock covers this list. Calls on a source of the same class lock the source's mutex, which is
// a harmless nesting when both lists share one.
int32_t ExclusiveSceneList::copyItemFrom(ISceneList* source, const char* sourceKey, const char* targetKey, bool move)
{
    return callExclusively(
        m_mutex, kResultMissing, [&] { return SceneList::copyItemFrom(source, sourceKey, targetKey, move); });
}

int32_t ExclusiveSceneList::removeItem(const ListItemHandle& handle)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::removeItem(handle); });
}

// With queryOnly the answer can be outdated once the mutex is released, so a later call that
// really undoes must have its own result checked. The same goes for storeUndo, removeUndo and
// pasteUndo.
int32_t ExclusiveSceneList::recallUndo(bool queryOnly, uint32_t origin)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::recallUndo(queryOnly, origin); });
}

int32_t ExclusiveSceneList::storeUndo(bool queryOnly, int32_t notifyArg)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::storeUndo(queryOnly, notifyArg); });
}

// The answer is an action number, not a result code, which is why the fallback is 3 rather than
// kResultMissing.
int32_t ExclusiveSceneList::getLastAction()
{
    return callExclusively(m_mutex, kNoMutexAction, [&] { return SceneList::getLastAction(); });
}

int32_t ExclusiveSceneList::removeUndo(bool queryOnly, int32_t notifyArg)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::removeUndo(queryOnly, notifyArg); });
}

int32_t ExclusiveSceneList::pasteUndo(bool queryOnly, int32_t notifyArg)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::pasteUndo(queryOnly, notifyArg); });
}

int32_t ExclusiveSceneList::getLastEditAction()
{
    return callExclusively(m_mutex, kNoMutexAction, [&] { return SceneList::getLastEditAction(); });
}

int32_t ExclusiveSceneList::getItemSnapshot(const ListItemHandle& handle, int32_t fieldIndex, DataSnapshot& snapshot)
{
    return callExclusively(
        m_mutex, kResultMissing, [&] { return SceneList::getItemSnapshot(handle, fieldIndex, snapshot); });
}

int32_t ExclusiveSceneList::getItemInfoSnapshot(const ListItemHandle& handle, DataSnapshot& snapshot)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::getItemInfoSnapshot(handle, snapshot); });
}

// Reading with getItemInfoSnapshot, changing the snapshot and writing it back here are separate
// locks. Put openItem and closeItem around them if no other thread may write in between.
int32_t ExclusiveSceneList::setItemInfoSnapshot(const ListItemHandle& handle, const DataSnapshot& snapshot)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::setItemInfoSnapshot(handle, snapshot); });
}

int32_t ExclusiveSceneList::updateGlobalPaste(int32_t arg)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::updateGlobalPaste(arg); });
}

int32_t ExclusiveSceneList::globalPaste(const ListItemHandle& handle)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::globalPaste(handle); });
}

std::string ExclusiveSceneList::getFileName(const ListItemHandle& handle)
{
    return callExclusively(m_mutex, std::string(), [&] { return SceneList::getFileName(handle); });
}

int32_t ExclusiveSceneList::getTimeStamp(const ListItemHandle& handle, FILECACHE::FileTimeStamp& stamp, bool local)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::getTimeStamp(handle, stamp, local); });
}

int32_t ExclusiveSceneList::getInfo(const ListItemHandle& handle, const char* path, const int32_t* indexes,
    uint32_t depth, KVariant& value, int32_t flags)
{
    return callExclusively(
        m_mutex, kResultMissing, [&] { return SceneList::getInfo(handle, path, indexes, depth, value, flags); });
}

// The check and whatever clear does happen under one lock, so a change by another thread falls
// either before or after both.
bool ExclusiveSceneList::isModified(const ListItemHandle& handle, int32_t reserved, bool clear)
{
    return callExclusively(m_mutex, false, [&] { return SceneList::isModified(handle, reserved, clear); });
}

bool ExclusiveSceneList::hasItemKey(const ListItemHandle& handle)
{
    return callExclusively(m_mutex, false, [&] { return SceneList::hasItemKey(handle); });
}

std::string ExclusiveSceneList::getFolder()
{
    return callExclusively(m_mutex, std::string(), [&] { return SceneList::getFolder(); });
}

std::string ExclusiveSceneList::getKey(const ListItemHandle& handle)
{
    return callExclusively(m_mutex, std::string(), [&] { return SceneList::getKey(handle); });
}

// The cast gives the fallback the same type as the result; a bare nullptr has a type of its own,
// std::nullptr_t.
SceneItem* ExclusiveSceneList::findItem(const ListItemHandle& handle)
{
    return callExclusively(m_mutex, static_cast<SceneItem*>(nullptr), [&] { return SceneList::findItem(handle); });
}

// A position is looked up afresh under the lock, so the same position can give another handle
// after other threads have changed the list.
ListItemHandle ExclusiveSceneList::getHandle(int32_t position)
{
    return callExclusively(m_mutex, ListItemHandle(), [&] { return SceneList::getHandle(position); });
}

uint32_t ExclusiveSceneList::getSlotCount()
{
    return callExclusively(m_mutex, 0u, [&] { return SceneList::getSlotCount(); });
}

ListItemHandle ExclusiveSceneList::getLastHandle()
{
    return callExclusively(m_mutex, ListItemHandle(), [&] { return SceneList::getLastHandle(); });
}

bool ExclusiveSceneList::isItemLoaded(const ListItemHandle& handle)
{
    return callExclusively(m_mutex, false, [&] { return SceneList::isItemLoaded(handle); });
}

int32_t ExclusiveSceneList::reloadItem(const ListItemHandle& handle)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::reloadItem(handle); });
}

int32_t ExclusiveSceneList::unloadItem(const ListItemHandle& handle)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::unloadItem(handle); });
}

int32_t ExclusiveSceneList::applyFileNameEntry(uint32_t number)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::applyFileNameEntry(number); });
}

// The mutex is held for the whole run, so applyFileNameEntry, store or removeItem called by
// another thread on this list has to wait.
int32_t ExclusiveSceneList::publishFileNames()
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::publishFileNames(); });
}

int32_t ExclusiveSceneList::reload()
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::reload(); });
}

int32_t ExclusiveSceneList::checkModification(int32_t ignored)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::checkModification(ignored); });
}

int32_t ExclusiveSceneList::startWatching()
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::startWatching(); });
}

int32_t ExclusiveSceneList::stopWatching()
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::stopWatching(); });
}

int32_t ExclusiveSceneList::clear(bool keepFileNames)
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::clear(keepFileNames); });
}

// One lock spans the whole pass, so a store through this list on another thread cannot come in the
// middle of it.
int32_t ExclusiveSceneList::removeOrphanFiles()
{
    return callExclusively(m_mutex, kResultMissing, [&] { return SceneList::removeOrphanFiles(); });
}
} // namespace MMSFUNC
