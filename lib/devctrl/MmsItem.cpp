/*
 * Supplies the answers of an item that holds no registration record, so that the broker can treat
 * groups and fields alike. LeafMmsItem replaces them except for the interceptor pair.
 */
#include "devctrl/MmsItem.h"

#include "devctrl/DevCtrlResult.h"

namespace DeviceControl {

int32_t MmsItem::setItemField(MMS::IField*)
{
    return kResultNotSupported;
}

int32_t MmsItem::setAuxiliary(void*)
{
    return kResultNotSupported;
}

int32_t MmsItem::setItemState(int32_t)
{
    return kResultNotSupported;
}

int32_t MmsItem::setAccessMode(int32_t)
{
    return kResultNotSupported;
}

int32_t MmsItem::setOwnerTask(uint16_t)
{
    return kResultNotSupported;
}

int32_t MmsItem::addReference()
{
    return kResultNotSupported;
}

int32_t MmsItem::releaseReference()
{
    return kResultNotSupported;
}

int32_t MmsItem::setInterceptor(IFacadeInterceptor*)
{
    return kResultNotSupported;
}

MMS::IField* MmsItem::getItemField()
{
    return nullptr;
}

void* MmsItem::getAuxiliary()
{
    return nullptr;
}

int32_t MmsItem::getItemState()
{
    // Matches neither the registered nor the removal-requested state, so getField and openFacade
    // refuse such an item with kResultWrongState.
    return -1;
}

uint32_t MmsItem::getReferenceCount()
{
    return 0;
}

int32_t MmsItem::getAccessMode()
{
    // Equals neither access mode of the broker, so it can't be mistaken for read-write access,
    // which is 0.
    return -1;
}

uint16_t MmsItem::getOwnerTask()
{
    return 0;
}

IFacadeInterceptor* MmsItem::getInterceptor()
{
    return nullptr;
}

} // namespace DeviceControl
