#pragma once

#include <cstdint>

namespace MMS {

class CollectionNode;
class IDirtyFlagHolder;
class ISetChecker;
struct ElementPositions;
struct NodeAddress;
struct ValueImages;

// Takes values from a foreign node image or root image into a running root. Records are
// matched to local nodes by name, so values survive added, removed or moved parameters; equal
// record subtrees take the fast path of byte comparison.
class NodeImageImport {
public:
    // The foreign side: a checked record tree and its data, both in host order.
    struct Source {
        const uint8_t* records;
        uint32_t recordSize;
        const uint8_t* data;
        uint32_t dataSize;
        bool sameDefinition; // the image has the root's definition id and records
    };
    struct Target {
        const ValueImages* images;
        const uint8_t* definition; // the root's record tree
        uint32_t definitionSize;
        const uint8_t* protection; // selection data laid out like the data image; may be null
        IDirtyFlagHolder* recorder;
        ISetChecker* writeFilter; // asked once, for the addressed element
        uint8_t writerTag;
    };

    // Imports at the addressed collection element (depth 0: the whole root). 0x100 when anything
    // changed; 0x80000006 for a parameter address, 0x80000002 for an index beyond an array, a
    // foreign parameter named like a local child collection, or foreign values outside the data.
    // A failure part-way keeps what was copied.
    static int32_t import(
        const CollectionNode& root, const NodeAddress& address, const Source& source, const Target& target);

private:
    class Walk;
};

} // namespace MMS
