#pragma once

#include <cstdint>

namespace WMSG {

struct WarningMessageRecord;

// Name under which the GUI registers the application's table.
constexpr const char* kApplicationTableName = "JPN";

// The application's warning records, in table order; `count` (optional)
// receives their number. The array has no terminating record.
const WarningMessageRecord* getApplicationWarningRecords(uint32_t* count);

} // namespace WMSG
