/*
 * Picks the warning identifier for a failed load or save; the strings are literals, so callers
 * must not free them.
 */
#include "ZephraDeviceControl/ZephraFileFailureWarnings.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kSaving = 1;
    constexpr int32_t kDiskFull = static_cast<int32_t>(0x80000014u);
    constexpr int32_t kAccessDenied = static_cast<int32_t>(0x80000005u);

} // namespace

const char* fileFailureWarning(int32_t direction, int32_t code)
{
    if (direction == kSaving) {
        if (code == kDiskFull)
            return "WMID_STORAGE_FULL_ERROR";
        if (code == kAccessDenied)
            return "WMID_FILE_PROTECTED_ERROR";
        return "WMID_FILE_WRITE_ERROR";
    }
    // Dropping the high bits makes 0x80000003 and plain 3 both a format error.
    switch (code & 0xFFFF) {
    case 3: return "WMID_FILE_FORMAT_ERROR";
    case 4: return "WMID_FILE_ACCESS_ERROR";
    default: return "WMID_FILE_OTHER_ERROR";
    }
}

} // namespace ZEPHRA
