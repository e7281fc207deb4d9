#pragma once

#include <cstdint>

namespace ZEPHRA {

struct ZephraMMSFieldInfo;

// The model field table: one row per field the console builds, by field index.
class ZephraMMSFieldTable {
public:
    static constexpr int32_t kFieldCount = 19;

    // The row of field 0..18, null for any other index.
    static const ZephraMMSFieldInfo* getFieldInfo(int32_t fieldIndex);
};

} // namespace ZEPHRA
