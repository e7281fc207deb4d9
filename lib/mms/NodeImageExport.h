#pragma once

#include <cstdint>

namespace MMS {

class CollectionNode;
struct ChangeMap;
struct NodeAddress;
struct ValueImages;

// Turns a collection element (or a whole collection) into the body of a node image: its record
// subtree, as an export record (data offset 0, array size 1 for one element), then its value
// bytes. The header in front is the root's.
class NodeImageExport {
public:
    struct Definition {
        const uint8_t* block; // the root's record tree
        uint32_t size;
    };
    // The subscriber's maps whose bits of the exported range are cleared on request.
    struct Clearing {
        const ChangeMap* changes; // null: change bits stay
        const ChangeMap* importFlags; // null (both): import bits stay
        const ChangeMap* importSearch;
    };
    struct Written {
        uint32_t recordSize;
        uint32_t valueSize;
        uint8_t status; // status byte of the (first) exported element
    };

    // Record subtree size plus value bytes of one element (or all). 0x80000006 for a parameter.
    static int32_t size(const CollectionNode& root, const NodeAddress& address, bool allElements, uint32_t* out);
    // Writes into body (bodySize bytes). 0x80000002 when it is smaller than records plus values;
    // 0x100 when change bits were cleared, 0x200 when import bits were.
    static int32_t write(const CollectionNode& root, const NodeAddress& address, bool allElements,
        const Definition& definition, const ValueImages& images, const Clearing& clearing, uint8_t* body,
        uint32_t bodySize, Written* written);
};

} // namespace MMS
