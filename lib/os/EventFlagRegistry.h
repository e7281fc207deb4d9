#pragma once

#include "os/RecordName.h"
#include "os/RecordTable.h"
#include "os/os.h"

#include <cstdint>

// The event-flag table. Callers hold the layer's lock and pass valid ids.
class EventFlagRegistry {
public:
    static bool isValidId(uint16_t id);

    int32_t create(uint16_t* id, const OSEventFlagDescriptor& descriptor);
    int32_t remove(uint16_t id);
    int32_t set(uint16_t id, uint32_t bits);
    int32_t poll(uint32_t* pattern, uint16_t id, uint32_t wantedBits, uint32_t mode);
    void clear();

private:
    struct Record {
        bool created = false;
        uint32_t pattern = 0;
        uint32_t attributes = 0;
        RecordName name;

        bool isFree() const { return !created; }
    };

    // Ids 1..19 are never handed out.
    RecordTable<Record, OS_MAX_EVENT_FLAGS, 20> table_;
};
