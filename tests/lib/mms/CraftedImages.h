#pragma once

#include <cstdint>
#include <vector>

// Root images written byte by byte, for the reader's tests and the fuzz seeds.
namespace MmsTest {

// A host-order image around hand-written records and dataSize zero bytes of data.
std::vector<uint8_t> craftedImage(const std::vector<uint8_t>& records, uint32_t dataSize);
// levels collections nested inside each other, one data byte each.
std::vector<uint8_t> nestedRecords(uint32_t levels);
// The smallest real image, big-endian: one "COL" and one int16 "PR" holding 0x0102.
std::vector<uint8_t> handAssembledImage();

} // namespace MmsTest
