#pragma once

#include <cstdint>

namespace MMS {

class CollectionNode;
class IDirtyFlagHolder;
struct ValueImages;

// Writes every parameter's default: each collection sets element 0 (parameters, then child
// collections recursively) and copies it onto its other elements.
class DefaultsWalk {
public:
    // With a recorder and status bytes the copies go through the fast path (only differing
    // elements are copied, recorded and tagged); without them they are plain copies. 0x100 when
    // anything changed; a parameter without default (or one that cannot take it) ORs in the
    // soft failure 0x80000005 and the walk goes on.
    static int32_t reset(
        const CollectionNode& root, const ValueImages& images, IDirtyFlagHolder* recorder, uint8_t writerTag);
};

} // namespace MMS
