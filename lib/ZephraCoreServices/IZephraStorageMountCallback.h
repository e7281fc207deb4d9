#pragma once

#include <cstdint>

namespace ZEPHRA {

// Told when the mount state of a storage medium changes. The editor's mount checker offers one
// fixed root and never calls it.
class IZephraStorageMountCallback {
public:
    virtual int32_t onMountStateChanged(int32_t state) = 0;
    virtual ~IZephraStorageMountCallback() = default;
};

} // namespace ZEPHRA
