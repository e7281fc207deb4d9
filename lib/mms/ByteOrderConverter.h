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

private:
    static void swapRecords(uint8_t* records, uint32_t recordSize);
    static void swapCollectionData(const uint8_t* records, uint32_t recordSize, uint32_t offset, uint64_t base,
                                   uint8_t* data);
};

} // namespace Image
} // namespace MMS
