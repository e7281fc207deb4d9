#pragma once

#include <cstdint>

namespace MMS {

// Folds the bytes of one selection map into another.
class IFilterMergeCommand {
public:
    virtual ~IFilterMergeCommand() = default;
    virtual int32_t merge(uint8_t* target, const uint8_t* source, uint32_t count) = 0;
};

} // namespace MMS
