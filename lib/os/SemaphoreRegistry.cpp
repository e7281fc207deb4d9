#include "os/SemaphoreRegistry.h"

#include "os/OsSemaphore.h"

#include <new>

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
    try {
        record.semaphore = std::make_shared<OsSemaphore>(descriptor.initialCount);
    } catch (const std::bad_alloc&) {
        return OS_E_SYSTEM;
    }
    record.name.assign(descriptor.name);
    *id = freeId;
    return OS_OK;
}

int32_t SemaphoreRegistry::remove(uint16_t id)
{
    Record& record = table_.at(id);
    if (!record.semaphore)
        return OS_E_WRONG_STATE;
    record = Record {};
    return OS_OK;
}

int32_t SemaphoreRegistry::signal(uint16_t id)
{
    Record& record = table_.at(id);
    if (!record.semaphore)
        return OS_E_WRONG_STATE;
    return record.semaphore->release() ? OS_OK : OS_E_SYSTEM;
}

std::shared_ptr<OsSemaphore> SemaphoreRegistry::semaphoreToWaitOn(uint16_t id)
{
    return table_.at(id).semaphore;
}

void SemaphoreRegistry::clear()
{
    table_.forEach([](Record& record) { record = Record {}; });
}
