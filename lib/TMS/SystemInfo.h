#pragma once

#include "TMS/SystemInfoItem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KVariant;
struct SystemInfoDeclaration;

namespace TMS {

class SystemInfoLocalData;
class TMSMutex;

// One thread's copy of the system information: the declared items by name, each with its
// values and changed flags. Guarded by the owning thread's "TMSThread" lock; every operation
// answers 0x80000004 (isDirty: false) while the copy has no valid lock.
class SystemInfo {
public:
    SystemInfo() = default;
    virtual ~SystemInfo();
    SystemInfo(const SystemInfo&) = delete;
    SystemInfo& operator=(const SystemInfo&) = delete;

    // Stores the lock and empties the copy.
    void attach(TMSMutex* lock);
    // Frees every item; the copy is then not valid. 0.
    int32_t clear();

    // Declares the items in order, skipping names already declared; the copy is valid after
    // the last one. 0x80000002 for a null table, a count of 0 or a bad record (the items before
    // it stay); 0x80000004 when there is no memory (the whole copy is cleared).
    int32_t addItems(const SystemInfoDeclaration* declarations, uint32_t count);
    // The item, or null.
    const SystemInfoItem* findItem(const char* name);
    // out is emptied first. 0x80000000 when the copy is not valid, 0x80000002 for a null name,
    // 0x80000009 for an unknown name or an index beyond the count.
    int32_t getValue(KVariant& out, const char* name, uint32_t index);
    // The element's changed flag, cleared when asked. False when the copy is not valid or the
    // name is null; true for an unknown name or an index beyond the count.
    bool isDirty(const char* name, uint32_t index, bool clearFlag);
    // Stores each value that differs and flags it; 0, or 0x80000002 when a change named an
    // unknown item or index (the others are still applied).
    int32_t apply(const SystemInfoLocalData& changes);
    // Copies the other's items in: new items whole, known items value by value, each change
    // flagged. 0x80000002 for the copy itself or when a declaration differs (that item is left
    // alone and this copy stays not valid); 0x80000003 when the other is not valid; 0x80000004
    // when there is no memory (the copy is cleared).
    int32_t merge(const SystemInfo& other);
    // Writes the items (only those with a flag set, when asked) to the calling thread's log:
    // "    [name] = 1 2* ..." with "*" after each changed element.
    int32_t dump(bool onlyChanged);
    bool isValid();

private:
    using Items = std::map<std::string, std::unique_ptr<SystemInfoItem>>;

    bool hasValidLock() const;
    SystemInfoItem* find(const char* name) const;
    void dumpItem(const std::string& name, const SystemInfoItem& item, std::vector<std::string>& lines) const;

    TMSMutex* m_Lock = nullptr;
    bool m_Valid = false;
    Items m_Items;
};

} // namespace TMS
