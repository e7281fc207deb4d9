#pragma once

#include <cstdint>

namespace MMS {

// Combines selection maps.
class FilterDataModifier {
public:
    // ORs source map B into target map A root by root (roots paired by name). 0x200 when B lacks
    // one of A's roots (that root is left alone), 0x100 when a pair's layouts differ (only the
    // bytes both have are ORed); 0x80000002 for a missing or malformed map, which changes nothing.
    static int32_t orFilters(void* target, uint32_t targetSize, const void* source, uint32_t sourceSize);
};

} // namespace MMS
