#pragma once

#include <cstdint>

#include "mms/ImageLayout.h"

namespace MMS {

class SharedMemWrapper;
struct RootImageView;

// A root's definition block (its record tree in host order) with the image root name, the
// version and the definition id (the MD5 of the block), and the header side of root images.
class CollectionTagInfo
{
public:
    CollectionTagInfo();
    // Does not free the block: its owner calls freeBlock with the memory it came from.
    virtual ~CollectionTagInfo() = default;
    CollectionTagInfo(const CollectionTagInfo&) = delete;
    CollectionTagInfo& operator=(const CollectionTagInfo&) = delete;

    // Frees an owned block, takes a cleared one and owns it. 0x80000001 without memory wrapper
    // or for size 0, 0x80000003 without memory.
    int32_t allocateBlock(const SharedMemWrapper* memory, uint32_t size);
    // allocateBlock, the bytes copied in, the id computed. 0x80000002 without bytes or size.
    int32_t copyBlock(const SharedMemWrapper* memory, const uint8_t* bytes, uint32_t size);
    // Uses bytes it does not own and computes the id. 0x80000001 while it owns a block,
    // 0x80000002 without bytes or size.
    int32_t attachBlock(uint8_t* bytes, uint32_t size);
    // Frees an owned block and forgets the block.
    int32_t freeBlock(const SharedMemWrapper* memory);
    // The definition id: 32 lowercase hexadecimal digits of the block's MD5, 4 NULs.
    int32_t computeDefinitionId();

    // At most 23 / 11 characters; null clears.
    int32_t setName(const char* text);
    int32_t setVersion(const char* text);
    void getName(char out[Image::kNameSize]) const;
    void getVersion(char out[Image::kVersionSize]) const;
    void getDefinitionId(char out[Image::kDefinitionIdSize]) const;
    uint8_t* getBlock() const { return m_block; }
    uint32_t getBlockSize() const { return m_blockSize; }
    bool isHostBigEndian() const { return m_hostBigEndian != 0; }

    // Completes a root image whose host-order record tree and data stand behind the first 88
    // bytes: converts them when byteOrder (0 host, 1 little, 2 big) is not the host's, then
    // builds the header with this root's name and version and the id of the records as written.
    int32_t writeHeader(uint8_t* image, uint32_t imageSize, uint32_t recordTreeSize, uint32_t dataSize,
                        uint8_t byteOrder) const;
    // Checks an untrusted root image (header, sizes against the length, the whole record tree
    // against the data size) and only then brings the header into the host order in place. The
    // records and data keep the image's order, which the view reports. 0x80000002 for any fault;
    // the image is then unchanged.
    int32_t readImage(uint8_t* image, uint32_t length, RootImageView* view) const;
    // The data part of a selection map for this root: valid header, sufficient length, and the
    // same definition id (or, while this root has none, a record tree of the block's size).
    // A missing image gives null and size 0 with success.
    int32_t checkSelectionImage(const uint8_t* image, uint32_t length, const uint8_t** data, uint32_t* size) const;

private:
    bool hasDefinitionId() const { return m_definitionId[0] != '\0'; }
    // The records are this root's definition block, whose id is known.
    bool isDefinitionBlock(const uint8_t* records, uint32_t size) const;

    uint8_t m_owned = 0;
    char m_name[Image::kNameSize];
    char m_version[Image::kVersionSize];
    char m_definitionId[Image::kDefinitionIdSize];
    uint8_t* m_block = nullptr;
    uint32_t m_blockSize = 0;
    uint8_t m_hostBigEndian;
};

} // namespace MMS
