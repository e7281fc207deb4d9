/*
 * Keeps the list of active warnings and answers which one each group should display. Posting looks
 * up the key's record, activates an entry for it, fills in the text, then tells the observers and
 * the event log; the timer later drops entries whose display time has passed. List, entry pool,
 * table and observers are shared between threads and are touched only under one lock, which
 * setMessageTable creates, so that call has to come first. Observers are called with the lock held
 * and can call back in, because the lock is recursive.
 */
#include "wmsg/WarningManager.h"

#include "wmsg/IWarningMessageCallback.h"
#include "wmsg/IWarningMessageTable.h"
#include "wmsg/WarningEntry.h"
#include "wmsg/WarningEventLog.h"
#include "wmsg/WarningLockGuard.h"
#include "wmsg/WarningMessageRecord.h"
#include "wmsg/WarningSubstitution.h"
#include "wmsg/WarningText.h"

#include "TMS/TMSMutex.h"
#include "klib/Report.h"
#include "os/os.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

namespace WMSG {

namespace {

    constexpr int32_t kFirstHighCode = 10;

    // A negative code belongs to neither group: such a warning can be active and expire, but it is
    // never the current one.
    bool isInGroup(int32_t code, bool high)
    {
        return high ? code >= kFirstHighCode : (code >= 0 && code < kFirstHighCode);
    }

} // namespace

WarningManager* WarningManager::getInstance()
{
    static WarningManager instance;
    return &instance;
}

WarningManager::WarningManager() = default;

WarningManager::~WarningManager()
{
    delete m_lock.exchange(nullptr);
}

// The pointer changes from null to a mutex once and then stays until the destructor, so other
// methods can load it without a lock. Threads racing here may each build a mutex; the exchange
// lets one win.
int32_t WarningManager::ensureLock()
{
    if (m_lock.load() != nullptr)
        return 0;
    auto* lock = new (std::nothrow) TMS::TMSMutex("Warning");
    if (lock == nullptr)
        return kWarningFailed;
    if (!lock->isValid()) {
        delete lock;
        return kWarningFailed;
    }
    TMS::TMSMutex* expected = nullptr;
    if (!m_lock.compare_exchange_strong(expected, lock))
        delete lock; // another thread set it up first
    return 0;
}

// Reads shared state, so the lock must be held. Both parts are needed, because a failed
// setMessageTable leaves the table null.
bool WarningManager::isReady() const
{
    return m_table != nullptr && m_entries.isAllocated();
}

int32_t WarningManager::setMessageTable(IWarningMessageTable* table)
{
    if (table == nullptr || table->getRecordCount() == 0)
        return kWarningFailed;
    if (ensureLock() != 0)
        return kWarningFailed;
    WarningLockGuard guard(m_lock.load());
    if (!guard.isLocked())
        return kWarningFailed;

    // The active list points into the entries that are about to go.
    if (!m_active.empty())
        m_changed = true;
    m_active.clear();
    // Cleared before the new entries are allocated and set again as the last step, so a failure in
    // between leaves the manager not ready instead of pairing the old table with missing entries.
    // Registered observers are kept across a change of table.
    m_table = nullptr;
    const uint32_t count = table->getRecordCount();
    if (m_entries.allocate(count) != 0)
        return kWarningFailed;
    try {
        // A record is active at most once, so showing never allocates.
        m_active.reserve(count);
    } catch (const std::bad_alloc&) {
        m_entries.free();
        return kWarningFailed;
    }
    m_table = table;
    return 0;
}

int32_t WarningManager::addCallback(IWarningMessageCallback* observer)
{
    if (observer == nullptr)
        return kWarningFailed;
    WarningLockGuard guard(m_lock.load());
    // An observer can be registered only once a table is set, so the set-up order is
    // setMessageTable, then addCallback.
    if (!guard.isLocked() || !isReady())
        return kWarningFailed;
    if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
        return kWarningFailed;
    try {
        m_observers.push_back(observer);
    } catch (const std::bad_alloc&) {
        return kWarningFailed;
    }
    return 0;
}

int32_t WarningManager::show(const char* key, const KVariant* first, const KVariant* second, const KVariant* third)
{
    const KVariant* const arguments[] = { first, second, third };
    return post(key, nullptr, arguments, 3);
}

int32_t WarningManager::showText(const char* key, const char* text)
{
    if (text == nullptr)
        return kWarningFailed;
    return post(key, text, nullptr, 0);
}

int32_t WarningManager::post(
    const char* key, const char* text, const KVariant* const* arguments, uint32_t argumentCount)
{
    if (key == nullptr)
        return kWarningFailed;
    WarningLockGuard guard(m_lock.load());
    if (!guard.isLocked() || !isReady())
        return kWarningFailed;
    const WarningMessageRecord* record = m_table->find(key);
    // A record without text is refused even when showText supplies one.
    if (record == nullptr || record->text == nullptr)
        return kWarningFailed;

    bool isNew = false;
    WarningEntry* entry = activate(record, &isNew);
    if (entry == nullptr)
        return kWarningFailed;
    // Set on repeats too, so showing an active warning again restarts its display time.
    entry->shownAtMs = osGetMilliseconds();
    copyWarningText(entry->text, kWarningTextCapacity, text != nullptr ? text : record->text);

    int32_t result = 0;
    // A record may bring its own substitution function; the general one serves the rest.
    const WarningSubstitution substitute
        = record->substitute != nullptr ? record->substitute : &substituteWarningArgument;
    for (uint32_t i = 0; i < argumentCount; ++i) {
        // A skipped argument keeps its number: with first null and second given, i is 1 for the
        // second and it still fills "%2".
        if (arguments[i] == nullptr)
            continue;
        // The first failure ends the substitution, leaving later placeholders as they are. The
        // warning is still shown and logged below, and only the result reports the failure.
        if (substitute(entry->text, kWarningTextCapacity, i + 1, arguments[i]) != 0) {
            result = kWarningFailed;
            break;
        }
    }

    // Observers and log come last, so they receive the finished text. In the mode kLogWhenNew a
    // repeat of a warning that is still active is not logged.
    notifyShown(*record, *entry);
    if (record->logMode == kLogEveryTime || (record->logMode == kLogWhenNew && isNew))
        writeWarningToEventLog(record->eventLogLevel, entry->text);
    return result;
}

// Finds or creates the active item for a record and puts it last in the list. The position
// matters: findCurrent prefers the later of two equal codes, so a repeated warning comes to the
// front of its equals. Returns null, with the list unchanged, when the pool has no free entry.
WarningEntry* WarningManager::activate(const WarningMessageRecord* record, bool* isNew)
{
    WarningEntry* entry = nullptr;
    const int32_t index = findActive(record);
    if (index >= 0) {
        // Shown again: same entry, moved to the end of the list.
        entry = m_active[static_cast<size_t>(index)].entry;
        m_active.erase(m_active.begin() + index);
        *isNew = false;
    } else {
        entry = m_entries.take();
        if (entry == nullptr)
            return nullptr;
        *isNew = true;
    }
    m_active.push_back({ entry, record });
    m_changed = true;
    return entry;
}

void WarningManager::notifyShown(const WarningMessageRecord& record, const WarningEntry& entry)
{
    // A copy, so an observer may register another one while it is called.
    const std::vector<IWarningMessageCallback*> observers = m_observers;
    for (IWarningMessageCallback* observer : observers)
        observer->onWarningShown(record.name, record.code, record.displayTimeMs, entry.text);
}

void WarningManager::notifyRemoved(const WarningMessageRecord& record, const WarningEntry& entry)
{
    const std::vector<IWarningMessageCallback*> observers = m_observers;
    for (IWarningMessageCallback* observer : observers)
        observer->onWarningRemoved(record.name, record.code, record.displayTimeMs, entry.text);
}

void WarningManager::giveBack(WarningEntry* entry)
{
    // A refusal means the entry is not from this pool or nothing is in use, so the list and the
    // pool no longer agree. That is a programming error, hence the debugger break.
    if (m_entries.giveBack(entry) != 0)
        K_DBGBRK();
}

bool WarningManager::onTimer()
{
    WarningLockGuard guard(m_lock.load());
    if (!guard.isLocked() || !isReady())
        return false;

    const uint32_t now = osGetMilliseconds();
    std::vector<ActiveWarning> expired;
    // Compacts the list in place: kept never runs ahead of the element being read, and the
    // survivors keep their order, oldest first.
    auto kept = m_active.begin();
    for (const ActiveWarning& active : m_active) {
        const uint32_t displayTime = active.record->displayTimeMs;
        // The unsigned difference stays right when the millisecond counter wraps: shown at
        // 0xFFFFFF9C and now 100 gives 200. The comparison is strict, so with a display time of
        // 3000 a warning shown at 1000 still stands at 4000 and goes at 4001. A display time of 0
        // means it never expires.
        if (displayTime != 0 && now - active.entry->shownAtMs > displayTime)
            expired.push_back(active);
        else
            *kept++ = active;
    }
    m_active.erase(kept, m_active.end());

    // The list is settled before the observers hear of it, so one that posts
    // a warning from its callback finds it consistent; its change counts for
    // the next call.
    const bool changed = m_changed || !expired.empty();
    m_changed = false;
    for (const ActiveWarning& active : expired) {
        // The observers read the text from the entry, so it must go back to the pool afterwards.
        // Returned first, it could be taken and cleared by a warning posted from a callback.
        notifyRemoved(*active.record, *active.entry);
        giveBack(active.entry);
    }
    return changed;
}

bool WarningManager::hasWarnings()
{
    WarningLockGuard guard(m_lock.load());
    return guard.isLocked() && isReady() && !m_active.empty();
}

int32_t WarningManager::getCurrentLowName(char* name, uint32_t size)
{
    return getCurrentName(Group::Low, name, size);
}

int32_t WarningManager::getCurrentHighName(char* name, uint32_t size)
{
    return getCurrentName(Group::High, name, size);
}

int32_t WarningManager::getCurrentName(Group group, char* name, uint32_t size)
{
    if (name == nullptr || size == 0)
        return kWarningFailed;
    // Emptied before the lock and readiness checks, so the failures that follow leave an empty
    // name.
    name[0] = '\0';
    WarningLockGuard guard(m_lock.load());
    if (!guard.isLocked() || !isReady())
        return kWarningFailed;
    const int32_t index = findCurrent(group);
    if (index < 0)
        return kWarningFailed;
    const char* key = m_active[static_cast<size_t>(index)].record->name;
    const size_t length = std::strlen(key);
    // The key is refused, not cut, since a shortened key would no longer identify the warning.
    // With size 4 a key of 3 characters fits with its terminator and one of 4 fails. Size 0 was
    // rejected above, so size - 1 cannot wrap.
    if (length > size - 1)
        return kWarningFailed;
    std::memcpy(name, key, length + 1);
    return 0;
}

int32_t WarningManager::getActiveText(
    int32_t* code, uint32_t* displayTimeMs, char* text, uint32_t size, const char* key)
{
    // The outputs are reset before the arguments are checked, so they hold defined values on each
    // failure path.
    if (code != nullptr)
        *code = 0;
    if (displayTimeMs != nullptr)
        *displayTimeMs = 0;
    if (text == nullptr || size == 0 || key == nullptr)
        return kWarningFailed;
    text[0] = '\0';
    WarningLockGuard guard(m_lock.load());
    if (!guard.isLocked() || !isReady())
        return kWarningFailed;
    for (const ActiveWarning& active : m_active) {
        if (std::strcmp(active.record->name, key) != 0)
            continue;
        if (code != nullptr)
            *code = active.record->code;
        if (displayTimeMs != nullptr)
            *displayTimeMs = active.record->displayTimeMs;
        // Copied while the lock is held, because the entry may be cleared and reused as soon as
        // another thread gets in.
        copyWarningText(text, size, active.entry->text);
        return 0;
    }
    return kWarningFailed;
}

int32_t WarningManager::closeCurrentLow()
{
    return closeCurrent(Group::Low);
}

int32_t WarningManager::closeCurrentHigh()
{
    return closeCurrent(Group::High);
}

int32_t WarningManager::closeLowStartingWith(const char* keyPrefix)
{
    WarningLockGuard guard(m_lock.load());
    if (keyPrefix == nullptr || !guard.isLocked() || !isReady())
        return kWarningFailed;
    const size_t prefixLength = std::strlen(keyPrefix);
    int32_t removed = 0;
    // Runs from the end, so erasing an item moves only items already visited. Testing i before the
    // decrement ends the loop at 0 without the unsigned index wrapping, and an empty list is
    // skipped.
    for (size_t i = m_active.size(); i-- > 0;) {
        const WarningMessageRecord& record = *m_active[i].record;
        if (!isInGroup(record.code, false) || std::strncmp(record.name, keyPrefix, prefixLength) != 0)
            continue;
        WarningEntry* entry = m_active[i].entry;
        m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
        giveBack(entry);
        ++removed;
    }
    if (removed > 0)
        m_changed = true;
    return removed;
}

int32_t WarningManager::closeCurrent(Group group)
{
    WarningLockGuard guard(m_lock.load());
    if (!guard.isLocked() || !isReady())
        return kWarningFailed;
    const int32_t index = findCurrent(group);
    if (index < 0)
        return kWarningFailed;
    // The entry pointer is fetched before the erase, which removes the only list item holding it.
    WarningEntry* entry = m_active[static_cast<size_t>(index)].entry;
    m_active.erase(m_active.begin() + index);
    giveBack(entry);
    m_changed = true;
    return 0;
}

int32_t WarningManager::findCurrent(Group group) const
{
    // The highest code of the group; among equal codes the one shown last.
    int32_t current = -1;
    for (size_t i = 0; i < m_active.size(); ++i) {
        const int32_t code = m_active[i].record->code;
        if (!isInGroup(code, group == Group::High))
            continue;
        // With codes 3, 5, 5 the result is index 2: the >= lets a later equal code replace an
        // earlier one, and the list runs from oldest to newest showing.
        if (current < 0 || code >= m_active[static_cast<size_t>(current)].record->code)
            current = static_cast<int32_t>(i);
    }
    return current;
}

int32_t WarningManager::findActive(const WarningMessageRecord* record) const
{
    for (size_t i = 0; i < m_active.size(); ++i) {
        // Records are compared by address, so a repeat is recognised only if the table returns the
        // same record object for the same key.
        if (m_active[i].record == record)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The levels restart in the high group: code 7 gives 2, code 12 gives 0 and code 25 gives 1.
// Negative codes fall through to 0.
int32_t WarningManager::levelOfCode(int32_t code)
{
    if (code >= 30)
        return 2;
    if (code >= 20)
        return 1;
    if (code >= kFirstHighCode)
        return 0;
    if (code >= 5)
        return 2;
    return code >= 3 ? 1 : 0;
}

void WarningManager::release()
{
    WarningLockGuard guard(m_lock.load());
    if (!guard.isLocked())
        return;
    // The list goes before the entries it points into, all under the lock, so no other thread sees
    // a list with freed entries. Afterwards isReady is false until a new table is set.
    m_active.clear();
    m_entries.free();
    m_table = nullptr;
    m_changed = false;
    // The observers belong to the set-up being released; a new set-up
    // registers its own.
    m_observers.clear();
}

} // namespace WMSG
