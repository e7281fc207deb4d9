#pragma once

#include "wmsg/WarningEntryPool.h"

#include <atomic>
#include <cstdint>
#include <vector>

class KVariant;

namespace TMS {
class TMSMutex;
}

namespace WMSG {

class IWarningMessageCallback;
class IWarningMessageTable;
struct WarningEntry;
struct WarningMessageRecord;

// The process-wide set of active warnings. Any thread posts a warning by key;
// the GUI registers the message table and itself as observer, polls
// onTimer on its event timer and shows the current warning of each group:
// codes 0..9 in a banner ("low"), codes 10 and above in a popup ("high").
// Every operation runs under the recursive "Warning" lock. Until a table is
// set, operations answer 0x80000000 (onTimer and hasWarnings: false).
class WarningManager {
public:
    static WarningManager* getInstance();

    // 0x80000000 for a null table or one without records, or when the
    // entries or the lock cannot be had. Empties the active list.
    int32_t setMessageTable(IWarningMessageTable* table);
    // 0x80000000 for a null observer or one already registered.
    int32_t addCallback(IWarningMessageCallback* observer);

    // Shows the warning of `key` with up to three arguments for "%1", "%2",
    // "%3" (null ones are skipped). 0x80000000 for an unknown key or a record
    // without text; also when an argument could not be substituted, although
    // the warning is then shown with the text as far as it got.
    int32_t show(const char* key, const KVariant* first = nullptr, const KVariant* second = nullptr,
        const KVariant* third = nullptr);
    // Shows the warning of `key` with `text` (cut to 100 characters) in
    // place of its own; no substitution.
    int32_t showText(const char* key, const char* text);

    // Drops expired warnings; true when the set of active warnings changed
    // since the last call.
    bool onTimer();
    bool hasWarnings();

    // The key of the current warning of the group into `name` (emptied
    // first). 0x80000000 when there is none, `name` is null, `size` is 0 or
    // the key does not fit in size - 1 characters.
    int32_t getCurrentLowName(char* name, uint32_t size);
    int32_t getCurrentHighName(char* name, uint32_t size);
    // The names the GUI layers use for the two calls above.
    int32_t getCurrentLowText(char* name, uint32_t size) { return getCurrentLowName(name, size); }
    int32_t getCurrentHighText(char* name, uint32_t size) { return getCurrentHighName(name, size); }

    // Code, display time and text (cut to size - 1 characters) of the active
    // warning of `key`; code and displayTimeMs are optional. 0x80000000 when
    // it is not active or `text`/`key` is missing or `size` is 0; the outputs
    // are then 0 and the text empty.
    int32_t getActiveText(int32_t* code, uint32_t* displayTimeMs, char* text, uint32_t size, const char* key);

    // Removes the current warning of the group without telling the
    // observers; 0x80000000 when there is none.
    int32_t closeCurrentLow();
    int32_t closeCurrentHigh();
    // Removes, without telling the observers, every warning of the low
    // group whose key starts with `keyPrefix`: the number removed, 0x80000000
    // for a null prefix.
    int32_t closeLowStartingWith(const char* keyPrefix);

    // Display level 0, 1 or 2 of a code: 0..2, 3..4, 5..9 and 10..19,
    // 20..29, 30 and above.
    static int32_t levelOfCode(int32_t code);

    // Forgets the table, the active warnings and the observers. The lock
    // stays, so a thread posting a warning meanwhile never meets a freed one.
    void release();

    WarningManager(const WarningManager&) = delete;
    WarningManager& operator=(const WarningManager&) = delete;

private:
    struct ActiveWarning {
        WarningEntry* entry;
        const WarningMessageRecord* record;
    };
    enum class Group { Low, High };

    WarningManager();
    ~WarningManager();

    int32_t ensureLock();
    bool isReady() const;
    // show and showText: `text` null means the record's text with the
    // arguments substituted.
    int32_t post(const char* key, const char* text, const KVariant* const* arguments, uint32_t argumentCount);
    WarningEntry* activate(const WarningMessageRecord* record, bool* isNew);
    void notifyShown(const WarningMessageRecord& record, const WarningEntry& entry);
    void notifyRemoved(const WarningMessageRecord& record, const WarningEntry& entry);
    void giveBack(WarningEntry* entry);
    int32_t getCurrentName(Group group, char* name, uint32_t size);
    int32_t closeCurrent(Group group);
    int32_t findCurrent(Group group) const; // index in the active list, or -1
    int32_t findActive(const WarningMessageRecord* record) const;

    std::atomic<TMS::TMSMutex*> m_lock { nullptr };
    IWarningMessageTable* m_table = nullptr;
    WarningEntryPool m_entries;
    std::vector<ActiveWarning> m_active; // oldest first
    bool m_changed = false;
    std::vector<IWarningMessageCallback*> m_observers;
};

} // namespace WMSG
