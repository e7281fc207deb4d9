#pragma once

#include "R2DServer/module/R2dItemInfo.h"
#include "R2DServer/module/R2dParameterInfo.h"

// A store owner as the device would have one: every served item gets its copies (both for the
// stored kinds), Stats items copy 0 as statistics targets, sensor-logged items a sensor block.
// Answers the first failure.
inline int32_t fillR2dStore(R2D::R2dParameterInfo& store, uint32_t activeFaults = 64)
{
    using namespace R2D;
    const R2dItemInfo* table = r2dItemTable();
    for (uint32_t index = 0; index < kR2dItemCount; ++index) {
        const R2dItemInfo& item = table[index];
        if (item.flags == 0 && item.category != R2dCategoryStats)
            continue;
        const uint32_t copies = (item.flags & R2dFlagsStored) != 0 ? 2 : 1;
        const int32_t result = store.attachItem(index, copies, (item.flags & R2dFlagSensorLog) != 0);
        if (result != 0)
            return result;
    }
    store.setActiveFaultCapacity(activeFaults);
    return store.makeReady();
}
