#pragma once

#include <cstdint>

namespace ZEPHRA {

// The warning for a scene or library store that failed with this result: a full disk
// "WMID_STORAGE_FULL_ERROR", since the user can make room; any other failure "WMID_CANNOT_STORE".
const char* storeFailureWarning(int32_t result);

} // namespace ZEPHRA
