#pragma once

#include <cstdint>

// The serialised forms of roots and fields: root image header, "COL" and "PR" records,
// field image header "MDF" and root entry "MDR". Multi-byte numbers stand in the order that
// the byte-order tag names ("BIG" or "LIT").
namespace MMS {
namespace Image {

// Byte-order codes of every writer and converter; readers answer 0 for the host's own order.
constexpr uint8_t kHostOrder = 0;
constexpr uint8_t kLittleEndian = 1;
constexpr uint8_t kBigEndian = 2;
// Root entries read in the order the field image header names.
constexpr uint8_t kOrderFromHeader = 0xFF;

constexpr uint32_t kNameSize = 24;
constexpr uint32_t kVersionSize = 12;
constexpr uint32_t kDefinitionIdSize = 36;
constexpr uint32_t kDigestLength = 32;
constexpr uint32_t kOrderTagSize = 4;
// Collection levels of one record tree, the imaged collection included.
constexpr uint32_t kMaxNesting = 5;

// Root image header.
constexpr uint32_t kHeaderSize = 88;
constexpr uint32_t kHeaderLengthAt = 3;
constexpr uint32_t kHeaderOrderAt = 4;
constexpr uint32_t kHeaderNameAt = 8;
constexpr uint32_t kHeaderVersionAt = 32;
constexpr uint32_t kHeaderIdAt = 44;
constexpr uint32_t kHeaderRecordSizeAt = 80;
constexpr uint32_t kHeaderDataSizeAt = 84;

// "COL" record.
constexpr uint32_t kCollectionRecordSize = 48;
constexpr uint32_t kCollectionLengthAt = 3;
constexpr uint32_t kCollectionNameAt = 4;
constexpr uint32_t kCollectionParameterAreaAt = 28;
constexpr uint32_t kCollectionChildAreaAt = 32;
constexpr uint32_t kCollectionDataOffsetAt = 36;
constexpr uint32_t kCollectionElementSizeAt = 40;
constexpr uint32_t kCollectionArraySizeAt = 44;

// "PR" record.
constexpr uint32_t kParameterRecordSize = 32;
constexpr uint32_t kParameterLengthAt = 2;
constexpr uint32_t kParameterClassAt = 3;
constexpr uint32_t kParameterElementSizeAt = 4;
constexpr uint32_t kParameterArraySizeAt = 6;
constexpr uint32_t kParameterNameAt = 8;

// Value classes of "PR" records.
constexpr uint8_t kClassText = 0;
constexpr uint8_t kClassSigned = 1;
constexpr uint8_t kClassUnsigned = 2;
constexpr uint8_t kClassFloat = 3;

// Field image header "MDF".
constexpr uint32_t kFieldHeaderSize = 48;
constexpr uint32_t kFieldHeaderLengthAt = 3;
constexpr uint32_t kFieldHeaderOrderAt = 4;
constexpr uint32_t kFieldHeaderNameAt = 8;
constexpr uint32_t kFieldHeaderVersionAt = 32;
constexpr uint32_t kFieldHeaderCountAt = 44;

// Root entry "MDR".
constexpr uint32_t kRootEntrySize = 32;
constexpr uint32_t kRootEntryLengthAt = 3;
constexpr uint32_t kRootEntryNameAt = 4;
constexpr uint32_t kRootEntryImageSizeAt = 28;

} // namespace Image
} // namespace MMS
