#pragma once

#include <cstdint>

// Byte-order codes (0 host, 1 little-endian, 2 big-endian) and the tags "LIT" and "BIG".
namespace MMS {
namespace Image {

// 1 or 2: the host's own order.
uint8_t hostByteOrder();
// The concrete order a code names (0 becomes the host's); 0 for an unknown code.
uint8_t concreteByteOrder(uint8_t code);
// Whether an image of that code needs swapping on this host (unknown codes: false).
bool differsFromHost(uint8_t code);
// The reader's code of a concrete order: 0 when it is the host's.
uint8_t readerByteOrder(uint8_t concrete);
// The 4-byte tag with its NUL of a concrete order ("LIT" or "BIG").
const char* byteOrderTag(uint8_t concrete);
// The reader's code of a 4-byte tag; 0x80000002 for any other tag.
int32_t byteOrderFromTag(const uint8_t* tag, uint8_t* code);

} // namespace Image
} // namespace MMS
