#pragma once

#include <cstdint>

namespace MMS {
class IField;
}

namespace DeviceControl {

// Makes and frees the private copies of a field that facades hand out: the same roots and values
// as the source, a subscription of the given key, and no lock of their own, so a copy belongs to
// the thread that made it. A copy is built over the source's node arena and shares the live
// field's plug-in table; it must not outlive the source.
class IsolatedFieldCopy {
public:
    // 0x80000003 without memory; 0x80000000 when a step of the copy fails (nothing is kept).
    static int32_t create(MMS::IField** copy, MMS::IField& source, uint32_t key);
    // Ignores null and anything that is not a copy made by create.
    static void destroy(MMS::IField* copy);
};

} // namespace DeviceControl
