#pragma once

#include <cstdint>

class KVariant;

namespace MMS {

class CollectionNode;
struct ChangeMap;
struct NodeAddress;
struct ValueImages;

// The walks that read one parameter element or check a value against a parameter.
class ValueReadWalk {
public:
    // The element's value and status byte; with a clear map its change bit is cleared and the
    // summaries above that no longer cover a set bit are cleared too. 0x80000006 for an address
    // that ends at a collection.
    static int32_t getValue(const CollectionNode& root, const NodeAddress& address, const ValueImages& images,
        KVariant* out, uint8_t* statusOut, const ChangeMap* clearMap);
    // 0, 0x200 (would be adjusted) or 0x80000008; the value is left as given. The address must
    // name a parameter exactly (0x80000006).
    static int32_t checkValue(
        const CollectionNode& root, const NodeAddress& address, KVariant* value, uint8_t rangeMode);
};

} // namespace MMS
