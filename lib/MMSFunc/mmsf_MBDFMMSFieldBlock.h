#pragma once

#include "FileCache/fcache_MBDFAbstractBlock.h"

#include <cstdint>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class DataSnapshot;

// A "#MMS FIELD" block: the data image of one model field, named by the field's short name.
// Part A is empty, part B holds the image byte for byte as the model produces it.
class MBDFMMSFieldBlock : public FILECACHE::MBDFAbstractBlock {
public:
    static constexpr const char* kSignature = "#MMS FIELD";
    static constexpr uint32_t kSignatureWidth = 12;

    MBDFMMSFieldBlock() = default;

    // Signature "#MMS FIELD" and a non-empty part B.
    bool isValid() const override;
    uint32_t signatureLength() const override;

    // Part B becomes a copy of the snapshot's data; 0, or 0x80000001 when a step fails or the
    // snapshot holds nothing.
    int32_t setSnapshot(const char* name, const DataSnapshot& snapshot);
    // Part B becomes the whole image of the field's root (null: the first); 0, 0x80000005 when
    // no buffer can be had, 0x80000001 when a step fails or the image is empty.
    int32_t setFieldImage(const char* name, MMS::IField* facade, const char* rootName);
};

// Registers the "#MMS FIELD" kind with the archive reader once per process.
void registerFieldBlockFactory();

} // namespace MMSFUNC
