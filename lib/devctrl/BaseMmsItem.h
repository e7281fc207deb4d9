#pragma once

#include "devctrl/BaseItem.h"
#include "devctrl/MmsItem.h"

namespace DeviceControl {

// The common base of the two item kinds: a node of the name tree with an item record.
class BaseMmsItem : public BaseItem, public MmsItem { };

} // namespace DeviceControl
