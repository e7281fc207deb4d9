#pragma once

#include <cstdint>

namespace ZEPHRA {

// The warning that tells why a project load (direction 0) or save (direction 1) failed, from
// the code reported. A load by the low 16 bits: 3 "WMID_FILE_FORMAT_ERROR", 4
// "WMID_FILE_ACCESS_ERROR", any other "WMID_FILE_OTHER_ERROR". A save, which leaves the file on
// disk as it was: a full disk (0x80000014) "WMID_STORAGE_FULL_ERROR", a read-only target
// (0x80000005) "WMID_FILE_PROTECTED_ERROR", any other "WMID_FILE_WRITE_ERROR".
const char* fileFailureWarning(int32_t direction, int32_t code);

} // namespace ZEPHRA
