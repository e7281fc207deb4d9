#pragma once

#include <cstdint>

#include "mms/ImageRecords.h"

namespace MMS {

class SerializedRoot;

// A parameter element or a collection element found in a stored image.
struct ImageLocation {
    bool isParameter;
    Image::CollectionRecord collection; // for a collection
    Image::ParameterRecord parameter; // for a parameter
    uint32_t bytePosition; // in the data part
    uint32_t byteCount; // bytes of the element (the byte of the bit for bits)
    uint8_t bitPosition; // bit parameters: bit in that byte, from the least significant
};

// Walks the records of a checked stored root down to one element, by path text or by node ids,
// keeping the value positions as the tree layout places them.
class ImageLocator {
public:
    explicit ImageLocator(const SerializedRoot& root)
        : m_root(root)
    {
    }

    // "/" + root name may lead the path (it must then name the top collection, else 0x80000002);
    // each collection name takes the next index (0 when none is left), a parameter takes at most
    // one. An empty path without indexes names the top collection. 0x80000006 when the path
    // names nothing, an index is too large, or text or indexes are left over.
    int32_t byPath(
        const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount, ImageLocation* out) const;
    // Id < P names the P-th parameter record, else child id - P; a parameter ends the address.
    int32_t byIds(const uint32_t* ids, const uint32_t* indexes, uint32_t depth, ImageLocation* out) const;

private:
    struct Level {
        uint32_t recordOffset;
        Image::CollectionRecord record;
        uint64_t base; // value position of the current element
    };

    void startAtTop(Level* level) const;
    void locateTop(const Level& level, ImageLocation* out) const;
    // Parameter with that name (or number) in the level's collection.
    int32_t findParameter(const Level& level, const char* name, uint32_t nameLength, uint32_t number, uint32_t index,
        ImageLocation* out) const;
    int32_t findChild(Level* level, const char* name, uint32_t nameLength, uint32_t number, uint32_t index) const;
    int32_t checkInside(ImageLocation* out) const;

    const SerializedRoot& m_root;
};

} // namespace MMS
