/*
 * Keeps event flags as bit patterns in a fixed table, where an id leads straight to its record. A
 * record is in use while created is set, and the other calls refuse an id whose record is not.
 * Nothing here blocks: poll tests once and returns.
 */
#include "os/EventFlagRegistry.h"

#include "os/PatternTest.h"

bool EventFlagRegistry::isValidId(uint16_t id)
{
    return decltype(table_)::isValidId(id);
}

int32_t EventFlagRegistry::create(uint16_t* id, const OSEventFlagDescriptor& descriptor)
{
    *id = table_.findFree();
    // Id 0 means that no record is free, and the caller sees it in *id.
    if (*id == 0)
        return OS_E_NO_FREE_ID;
    Record& flag = table_.at(*id);
    flag.created = true;
    flag.pattern = descriptor.initialPattern;
    flag.attributes = descriptor.attributes;
    flag.name.assign(descriptor.name);
    return OS_OK;
}

int32_t EventFlagRegistry::remove(uint16_t id)
{
    Record& flag = table_.at(id);
    if (!flag.created)
        return OS_E_NOT_CREATED;
    flag = Record {};
    return OS_OK;
}

int32_t EventFlagRegistry::set(uint16_t id, uint32_t bits)
{
    Record& flag = table_.at(id);
    if (!flag.created)
        return OS_E_NOT_CREATED;
    flag.pattern |= bits;
    return OS_OK;
}

int32_t EventFlagRegistry::poll(uint32_t* pattern, uint16_t id, uint32_t wantedBits, uint32_t mode)
{
    *pattern = 0;
    Record& flag = table_.at(id);
    if (!flag.created)
        return OS_E_NOT_CREATED;
    if (!patternMatches(flag.pattern, wantedBits, mode))
        return OS_E_NOT_MET;
    *pattern = flag.pattern;
    // Clears the whole pattern, not just the wanted bits: 0x7 polled for 0x1 hands out 0x7 and
    // leaves 0.
    if (flag.attributes & OS_FLAG_CLEAR_ON_SUCCESS)
        flag.pattern = 0;
    return OS_OK;
}

void EventFlagRegistry::clear()
{
    table_.forEach([](Record& flag) { flag = Record {}; });
}
