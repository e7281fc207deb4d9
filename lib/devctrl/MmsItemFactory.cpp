/*
 * Turns a kind number into a new tree item. An unknown kind and a failed allocation both give
 * null, so one check covers both.
 */
#include "devctrl/MmsItemFactory.h"

#include "devctrl/CompositeMmsItem.h"
#include "devctrl/LeafMmsItem.h"

#include <new>

namespace DeviceControl {

BaseMmsItem* MmsItemFactory::createItem(uint32_t kind)
{
    switch (kind) {
    case kLeaf:
        return new (std::nothrow) LeafMmsItem;
    case kComposite:
        return new (std::nothrow) CompositeMmsItem;
    default:
        return nullptr;
    }
}

} // namespace DeviceControl
