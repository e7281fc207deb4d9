#pragma once

#include <cstdint>

namespace ZEPHRA {

struct ZephraMMSFieldInfo;

// Each thread's set of model facades. The model field table is reachable without a collection.
class ZephraFacadeCollection {
public:
    static constexpr int32_t kFieldCount = 19;

    // The row of field 0..18, null for any other index.
    static const ZephraMMSFieldInfo* getFieldInfo(int32_t fieldIndex);
};

} // namespace ZEPHRA
