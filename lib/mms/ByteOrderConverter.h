#pragma once

#include <cstdint>

namespace MMS {
namespace Image {

// Converts root images between byte orders in place. Every conversion checks the record tree
// first (RecordTreeChecker) and changes nothing when it is malformed (0x80000002).
class ByteOrderConverter
{
public:
    // Record tree and data image of one root image, records in the other order now: the
    // records are converted first, then the data values walking the converted records.
    static int32_t bodyToHost(uint8_t* records, uint32_t recordSize, uint8_t* data, uint32_t dataSize);
    // Host-order records and data to the other order: data values first, then the records.
    static int32_t bodyFromHost(uint8_t* records, uint32_t recordSize, uint8_t* data, uint32_t dataSize);

    // A whole root image to the host order, header included; formerOrder (optional) receives the
    // image's reader code (0 when it already was in host order, then nothing changes). The
    // definition id is taken again over the records as they then stand.
    static int32_t imageToHost(uint8_t* image, uint32_t length, uint8_t* formerOrder);
    // A host-order root image to byteOrder (0 host, 1 little, 2 big), header and id included.
    static int32_t imageFromHost(uint8_t* image, uint32_t length, uint8_t byteOrder);

    // Receives the values whose bytes a conversion reverses: count values of width bytes each,
    // one after the other from offset in the data image.
    using ValueRunVisitor = void (*)(void* context, uint64_t offset, uint32_t width, uint32_t count);
    // Where those values lie, from a host-order record tree that is checked first (0x80000002 when
    // malformed, then nothing is visited). Lets a caller convert only the values that changed.
    static int32_t forEachOrderedValueRun(const uint8_t* records, uint32_t recordSize, uint32_t dataSize,
                                          ValueRunVisitor visit, void* context);

private:
    static void swapRecords(uint8_t* records, uint32_t recordSize);
};

} // namespace Image
} // namespace MMS
