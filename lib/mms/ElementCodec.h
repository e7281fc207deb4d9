#pragma once

#include <cstdint>

class KVariant;

namespace MMS {

class ParameterNode;
struct KeptElement;
struct ValueImages;

// The bytes of one parameter element in the data image and their KVariant values. Elements
// are in host byte order; bit parameters count their bits from the least significant.
class ElementCodec
{
public:
    // Element index of the parameter inside the collection element at valuePosition, as it is
    // stored: signed, unsigned (bit 0 or 1), float or text of at most the maximum.
    static int32_t read(const ParameterNode& parameter, const ValueImages& images, uint32_t valuePosition,
                        uint32_t index, KVariant* out);
    // Stores a value: integers as the low 8, 16 or 32 bits of the converted integer, a bit set for
    // any non-zero value, a float, a text of at most the maximum zero-filled to it. Equal bytes
    // answer 0 and write nothing; else 0x100. A value of the wrong kind (or NaN, or a text too
    // long) answers 0x80000002 and writes nothing.
    static int32_t write(const ParameterNode& parameter, const ValueImages& images, uint32_t valuePosition,
                         uint32_t index, const KVariant& value);
    // Keeps the element's bytes after `stored` (as the range check left it) was written to it,
    // when they read back as the same number (an integer parameter, not a bit, and a number
    // inside its type). Checking that number again moves it no more, so storing it again changes
    // nothing. Else keeps nothing.
    static void keep(const ParameterNode& parameter, const ValueImages& images, uint32_t valuePosition,
                     uint32_t index, const KVariant& stored, KeptElement* out);
    // Whether the element's value bytes (or bit) lie inside the data image.
    static bool isInside(const ParameterNode& parameter, const ValueImages& images, uint32_t valuePosition,
                         uint32_t index);

private:
    // Bytes one element takes in the encoded form (1 for a bit parameter).
    static uint32_t encodedSize(const ParameterNode& parameter);
    // Encodes without touching the image; false for a value of the wrong kind.
    static bool encode(const ParameterNode& parameter, const KVariant& value, uint8_t* bytes);
};

} // namespace MMS
