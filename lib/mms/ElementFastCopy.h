#pragma once

#include <cstdint>

namespace MMS {

class CollectionNode;
class IDirtyFlagHolder;
struct ElementPositions;
struct ValueImages;

// Takes the value bytes of one collection element over from bytes laid out exactly like it
// (an image of the same definition, or another element of the same collection): whole equal
// elements are skipped at once, then each parameter element is compared (bits bit by bit);
// a differing element is copied, recorded and tagged unless the protection map marks any of
// its bytes (or its bit).
class ElementFastCopy {
public:
    struct Source {
        const uint8_t* data;
        uint32_t size;
    };
    struct Target {
        const ValueImages* images;
        const uint8_t* protection; // laid out like the data image; may be null
        IDirtyFlagHolder* recorder; // may be null
        uint8_t writerTag;
    };

    // The element at target from the bytes at sourceOffset; withChildren also copies the child
    // collections' elements (and records every changed collection element). 0x100 when anything
    // changed; 0x80000002 when the source or the target range lies outside its image.
    static int32_t copyElement(const CollectionNode& collection, const Source& source, uint64_t sourceOffset,
        const ElementPositions& target, const Target& into, bool withChildren);
};

} // namespace MMS
