#pragma once

#include <cstdint>

namespace MMS {
namespace Image {

// Checks an untrusted record tree before anything walks it: one "COL" subtree filling the
// whole size, record lengths 48 and 32, parameter and child areas made of whole records and
// kept inside their parent's subtree, at most 5 collection levels, value classes 0 to 3, and
// every value inside its collection element, every collection inside its parent element (the
// top one inside the data size) and children in order behind the parameters. It also bounds
// the work of a walk over every element, so that no image can make one hang.
class RecordTreeChecker
{
public:
    struct Summary
    {
        uint32_t collections;
        uint32_t parameters;
        uint64_t walkSteps;  // element visits times records: what an element walk costs
    };

    // 0, or 0x80000002 for any fault. swapped: the records stand in the other order.
    static int32_t check(const uint8_t* records, uint32_t size, bool swapped, uint32_t dataSize,
                         Summary* summary = nullptr);
};

} // namespace Image
} // namespace MMS
