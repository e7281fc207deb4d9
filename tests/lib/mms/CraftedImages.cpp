/*
 * Builds small root images in memory, each a header followed by the record tree and the data. One
 * path lets the library encode the header and collection records, the other sets the bytes by
 * hand, so a reader can also be checked against bytes the encoder did not produce.
 */
#include "CraftedImages.h"

#include <cstring>

#include "mms/ImageHeader.h"
#include "mms/ImageLayout.h"
#include "mms/ImageRecords.h"

namespace MmsTest {

using namespace MMS::Image;

std::vector<uint8_t> craftedImage(const std::vector<uint8_t>& records, uint32_t dataSize)
{
    std::vector<uint8_t> image(kHeaderSize + records.size() + dataSize, 0);
    ImageHeader header{};
    std::strcpy(header.rootName, "Crafted");
    header.recordTreeSize = uint32_t(records.size());
    header.dataSize = dataSize;
    encodeImageHeader(image.data(), header, kHostOrder);
    std::memcpy(image.data() + kHeaderSize, records.data(), records.size());
    return image;
}

std::vector<uint8_t> nestedRecords(uint32_t levels)
{
    std::vector<uint8_t> records(levels * kCollectionRecordSize, 0);
    for (uint32_t level = 0; level < levels; ++level) {
        // Bytes of the records nested inside this one: with three levels the outermost holds two
        // records and the innermost none.
        const uint32_t below = (levels - level - 1) * kCollectionRecordSize;
        buildCollectionRecord(records.data() + level * kCollectionRecordSize, "Level", 0, below, 0, 1, 1);
    }
    return records;
}

std::vector<uint8_t> handAssembledImage()
{
    // "MMS", 88, "BIG", name, version, no id, record tree 80, data 2.
    std::vector<uint8_t> image(kHeaderSize + 80 + 2, 0);
    std::memcpy(image.data(), "MMS", 3);
    image[3] = 88;
    std::memcpy(image.data() + 4, "BIG", 4);
    std::memcpy(image.data() + 8, "Tiny", 4);
    // Two big-endian 32-bit sizes: 80 is the 48-byte "COL" plus the 32-byte "PR".
    const uint8_t sizes[8] = {0, 0, 0, 80, 0, 0, 0, 2};
    std::memcpy(image.data() + 80, sizes, 8);
    uint8_t* col = image.data() + 88;
    std::memcpy(col, "COL", 3);
    col[3] = 48;
    std::memcpy(col + 4, "Tiny", 4);
    col[31] = 32;  // parameter area: one record
    col[43] = 2;   // element size
    col[47] = 1;   // array size
    uint8_t* pr = col + 48;
    std::memcpy(pr, "PR", 2);
    pr[2] = 32;
    pr[3] = kClassSigned;
    pr[5] = 2;  // element size
    pr[7] = 1;  // array size
    std::memcpy(pr + 8, "Value", 5);
    // The data follows the 88-byte header and the 80-byte tree, high byte first.
    image[88 + 80] = 0x01;
    image[88 + 81] = 0x02;
    return image;
}

} // namespace MmsTest
