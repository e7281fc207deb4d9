#pragma once

#include <cstdint>

namespace MMSFUNC {

// One row of a product's field table: read-only static data.
struct FieldInfo {
    int32_t index; // equal to the row's position; -1 in the empty row
    const char* fieldName; // name registered with the model broker ("Mixing", ...)
    const char* shortName; // name of the field's blocks in storage files ("Process", ...)
    uint32_t inScene; // 1 when scene files store the field
    int32_t backupGroup; // 0 none, 1 to 4 the backup image that holds the field
};

// The row a collection answers for an index it does not know.
constexpr FieldInfo kEmptyFieldInfo { -1, "", "", 0, 0 };

} // namespace MMSFUNC
