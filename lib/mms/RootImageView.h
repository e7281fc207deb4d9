#pragma once

#include <cstdint>

namespace MMS {

// Where the parts of a checked root image lie, as the reader found them.
struct RootImageView
{
    uint8_t* recordTree;
    uint32_t recordTreeSize;
    uint8_t* data;
    uint32_t dataSize;
    // The image's order (0 when it is the host's): the records and data still stand in it.
    uint8_t byteOrder;
    // The image has this root's definition: equal definition ids and equal records.
    bool sameDefinition;
};

} // namespace MMS
