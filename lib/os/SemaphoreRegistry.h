#pragma once

#include "os/RecordName.h"
#include "os/RecordTable.h"
#include "os/os.h"

#include <cstdint>
#include <memory>

class OsSemaphore;

// The semaphore table. Callers hold the layer's lock and pass valid ids.
// Waiters keep their semaphore alive while they wait outside the lock, so a
// semaphore deleted under them is never touched after it is freed.
class SemaphoreRegistry {
public:
    static bool isValidId(uint16_t id);

    int32_t create(uint16_t* id, const OSSemaphoreDescriptor& descriptor);
    int32_t remove(uint16_t id);
    int32_t signal(uint16_t id);
    // The semaphore to wait on outside the lock; null when not created.
    std::shared_ptr<OsSemaphore> semaphoreToWaitOn(uint16_t id);
    void clear();

private:
    struct Record {
        std::shared_ptr<OsSemaphore> semaphore; // present while created
        RecordName name;

        bool isFree() const { return !semaphore; }
    };

    // Ids 1..19 are never handed out.
    RecordTable<Record, OS_MAX_SEMAPHORES, 20> table_;
};
