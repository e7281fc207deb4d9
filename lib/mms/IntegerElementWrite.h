#pragma once

#include <cstdint>

class KVariant;

namespace MMS {

class ParameterNode;
struct KeptElement;
struct ValueImages;

// The store of one element for the common write: a 32-bit integer value to an integer parameter
// (not a bit) without step grid, whose element lies inside the data image. It works on the
// number itself and gives what the range check, ElementCodec::write and ElementCodec::keep give
// for the same value; any other write takes the general path.
class IntegerElementWrite
{
public:
    // False when the write is not of this kind.
    bool take(const ParameterNode& parameter, const ValueImages& images, uint32_t valuePosition, uint32_t index,
              const KVariant& value);
    // The range check on the number: 0, 0x200 (clamped) or 0x80000008.
    int32_t check(uint8_t rangeMode);
    // The element's value as the model hands it out (before the store).
    void readPrevious(KVariant* out) const;
    // The checked number stored: 0 when the bytes were equal, else 0x100. On request the stored
    // element is kept.
    int32_t store(KeptElement* kept);

private:
    const ParameterNode* m_parameter = nullptr;
    const ValueImages* m_images = nullptr;
    uint32_t m_valuePosition = 0;
    uint8_t* m_at = nullptr;
    uint32_t m_size = 0;
    uint32_t m_index = 0;
    bool m_signed = false;
    int64_t m_number = 0;
};

} // namespace MMS
