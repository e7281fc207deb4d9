/*
 * Maps semaphore ids to table slots: create claims the highest free slot, remove frees it for
 * reuse, and signal and wait go straight to the slot's semaphore, which checks for itself that it
 * is created.
 */
#include "os/SemaphoreRegistry.h"

bool SemaphoreRegistry::isValidId(uint16_t id)
{
    return decltype(table_)::isValidId(id);
}

int32_t SemaphoreRegistry::create(uint16_t* id, const OSSemaphoreDescriptor& descriptor)
{
    *id = 0;
    const uint16_t freeId = table_.findFree();
    if (freeId == 0)
        return OS_E_NO_FREE_ID;
    Record& record = table_.at(freeId);
    record.name.assign(descriptor.name);
    // This marks the slot as taken; it comes last of the steps on the record, when the name is in
    // place.
    record.semaphore.create(descriptor.initialCount);
    *id = freeId;
    return OS_OK;
}

int32_t SemaphoreRegistry::remove(uint16_t id)
{
    Record& record = table_.at(id);
    if (!record.semaphore.isCreated())
        return OS_E_WRONG_STATE;
    record.semaphore.remove();
    record.name.clear();
    return OS_OK;
}

int32_t SemaphoreRegistry::signal(uint16_t id)
{
    return table_.at(id).semaphore.release();
}

int32_t SemaphoreRegistry::wait(uint16_t id)
{
    return table_.at(id).semaphore.acquire();
}

void SemaphoreRegistry::clear()
{
    table_.forEach([](Record& record) {
        record.semaphore.remove();
        record.name.clear();
    });
}
