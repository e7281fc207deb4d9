#pragma once

#include "FileCache/fcache_MBDFAbstractBlock.h"

#include <cstdint>
#include <string>

namespace FILECACHE {

// The first block of every archive: signature "#KORVAN MBDF", the document type
// as its name and a 36-byte part A of product text, version word and file id.
class MBDFTopBlock : public MBDFAbstractBlock {
public:
    static constexpr const char* kSignature = "#KORVAN MBDF";
    static constexpr uint32_t kProductSize = 16;
    static constexpr uint32_t kFileIdSize = 16;
    static constexpr uint32_t kPartASize = 36;

    MBDFTopBlock() = default;

    bool isValid() const override;
    uint32_t signatureLength() const override;

    // Clears the block and fills it; the id must be 1..16 bytes. 0 or 0x80000001.
    int32_t set(const char* documentType, const char* product, uint32_t version, const uint8_t* id, uint32_t idLength);
    // At most 16 characters; empty when the block is not valid.
    std::string productName() const;
    // 0 when the block is not valid.
    uint32_t version() const;
    // The 16 id bytes, null when the block is not valid.
    const uint8_t* fileId() const;
};

// Registers "#KORVAN MBDF" once per process.
void registerTopBlockFactory();

} // namespace FILECACHE
