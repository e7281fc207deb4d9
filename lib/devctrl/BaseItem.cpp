/*
 * Supplies the defaults for a node without children: adding and removing are refused and lookups
 * find nothing.
 */
#include "devctrl/BaseItem.h"

#include "devctrl/DevCtrlResult.h"

namespace DeviceControl {

int32_t BaseItem::addItem(const char*, uint32_t, uint32_t)
{
    return kResultNotSupported;
}

int32_t BaseItem::removeItem(const char*, uint32_t)
{
    return kResultNotSupported;
}

BaseMmsItem* BaseItem::findChildPath(const char*, uint32_t)
{
    return nullptr;
}

// Goes through the virtual call, so overriding findChildPath changes this lookup too.
BaseMmsItem* BaseItem::findItem(const char* path, uint32_t length)
{
    return findChildPath(path, length);
}

uint32_t BaseItem::countChildren()
{
    return 0;
}

bool BaseItem::isComposite()
{
    return false;
}

} // namespace DeviceControl
