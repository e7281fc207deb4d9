/*
 * Stores the registration record of one field. The setters overwrite without a check and answer
 * success; only the reference count has limits. Nothing here locks: the broker makes its calls
 * while it holds the model lock.
 */
#include "devctrl/LeafMmsItem.h"

#include "devctrl/DevCtrlResult.h"

namespace DeviceControl {

int32_t LeafMmsItem::setItemField(MMS::IField* field)
{
    m_field = field;
    return kResultOk;
}

int32_t LeafMmsItem::setAuxiliary(void* auxiliary)
{
    m_auxiliary = auxiliary;
    return kResultOk;
}

int32_t LeafMmsItem::setItemState(int32_t state)
{
    m_state = state;
    return kResultOk;
}

int32_t LeafMmsItem::setAccessMode(int32_t accessMode)
{
    m_accessMode = accessMode;
    return kResultOk;
}

int32_t LeafMmsItem::setOwnerTask(uint16_t task)
{
    m_ownerTask = task;
    return kResultOk;
}

int32_t LeafMmsItem::addReference()
{
    // One more step would wrap the count to 0, and the broker would take a field in heavy use for
    // an unused one.
    if (m_referenceCount == UINT32_MAX)
        return kResultAtLimit;
    ++m_referenceCount;
    return kResultOk;
}

int32_t LeafMmsItem::releaseReference()
{
    // Going below 0 would wrap to 4294967295, and unregisterField would keep putting the removal
    // off.
    if (m_referenceCount == 0)
        return kResultAtLimit;
    --m_referenceCount;
    return kResultOk;
}

MMS::IField* LeafMmsItem::getItemField()
{
    return m_field;
}

void* LeafMmsItem::getAuxiliary()
{
    return m_auxiliary;
}

int32_t LeafMmsItem::getItemState()
{
    return m_state;
}

uint32_t LeafMmsItem::getReferenceCount()
{
    return m_referenceCount;
}

int32_t LeafMmsItem::getAccessMode()
{
    return m_accessMode;
}

uint16_t LeafMmsItem::getOwnerTask()
{
    return m_ownerTask;
}

} // namespace DeviceControl
