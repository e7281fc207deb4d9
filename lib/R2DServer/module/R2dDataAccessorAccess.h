#pragma once

#include "R2DServer/module/R2dDataAccess.h"

#include <cstdint>

class KVariant;

namespace R2D {

// The registered accessor, else the process-wide null set (built on the first call, from any
// thread). Nothing in the editor registers one.
R2dDataAccessor* getR2dDataAccessor();
// Fills the registration slot (null empties it); answers the accessor held before.
R2dDataAccessor* registerR2dDataAccessor(R2dDataAccessor* accessor);

// Where fault stamps take their local date and time from (year, month 1..12, day, weekday,
// hour, minute, second; each may be null). The host clock unless replaced.
using R2dDateSource = int32_t (*)(int32_t* year, int32_t* month, int32_t* day, int32_t* weekday, int32_t* hour,
                                  int32_t* minute, int32_t* second);
// Null restores the host clock; answers the source used before.
R2dDateSource setR2dDateSource(R2dDateSource source);

// Records a fault event of the item's element stamped with the on-count, the total up-time and
// the local date and time. 0, or 0x80000000 when a read or the record fails.
int32_t recordR2dFaultEvent(uint32_t item, uint32_t row, uint32_t column, const KVariant& value);

} // namespace R2D
