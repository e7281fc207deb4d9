#pragma once

#include "os/OsSemaphore.h"
#include "os/RecordName.h"
#include "os/RecordTable.h"
#include "os/os.h"

#include <cstdint>

// The semaphore table; callers pass valid ids. Creating, deleting and clearing hold the layer's
// lock; signalling and waiting do not: each slot keeps its own state.
class SemaphoreRegistry {
public:
    static bool isValidId(uint16_t id);

    int32_t create(uint16_t* id, const OSSemaphoreDescriptor& descriptor);
    int32_t remove(uint16_t id);
    void clear();

    int32_t signal(uint16_t id);
    int32_t wait(uint16_t id);

private:
    struct Record {
        OsSemaphore semaphore;
        RecordName name;

        bool isFree() const { return !semaphore.isCreated(); }
    };

    // Ids 1..19 are never handed out.
    RecordTable<Record, OS_MAX_SEMAPHORES, 20> table_;
};
