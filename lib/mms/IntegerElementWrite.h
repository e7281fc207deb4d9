#pragma once

#include <cstdint>

#include "klib/KVariant.h"
#include "mms/IntegerBytes.h"
#include "mms/KeptElement.h"
#include "mms/MmsResult.h"
#include "mms/ParameterAttributeCheck.h"
#include "mms/ParameterNode.h"
#include "mms/ValueImages.h"
#include "mms/ValueRangeCheck.h"

namespace MMS {

// The store of one element for the common write: a 32-bit integer value to an integer parameter
// (not a bit) without step grid, whose element lies inside the data image. It works on the
// number itself and gives what the range check, ElementCodec::write and ElementCodec::keep give
// for the same value; any other write takes the general path. Inline: it is the body of nearly
// every write.
class IntegerElementWrite
{
public:
    // False when the write is not of this kind.
    bool take(const ParameterNode& parameter, const ValueImages& images, uint32_t valuePosition, uint32_t index,
              const KVariant& value)
    {
        const ValueForm form = parameter.form();
        if ((form != ValueForm::Signed && form != ValueForm::Unsigned) || parameter.isBit() ||
            parameter.hasAttribute(ParameterAttributeCheck::kStep))
            return false;
        const uint32_t size = parameter.elementSize();
        if (size != 1 && size != 2 && size != 4)
            return false;
        int64_t number = 0;
        if (value.getType() == KVariant::TypeInt32)
            number = value.getInteger();
        else if (value.getType() == KVariant::TypeUInt32)
            number = static_cast<uint32_t>(value.getInteger());
        else
            return false;
        // What the general check first moves into the parameter's form stays with it.
        if (form == ValueForm::Signed ? number > INT32_MAX : number < 0)
            return false;
        const uint64_t byte = uint64_t{valuePosition} + parameter.valueArea().base + uint64_t{index} * size;
        if (images.data == nullptr || byte + size > images.dataSize)
            return false;
        m_parameter = &parameter;
        m_images = &images;
        m_valuePosition = valuePosition;
        m_at = images.data + byte;
        m_size = size;
        m_index = index;
        m_signed = form == ValueForm::Signed;
        m_number = number;
        return true;
    }

    // The range check on the number: 0, 0x200 (clamped) or 0x80000008.
    int32_t check(uint8_t rangeMode)
    {
        bool onBound = false;
        return ValueRangeCheck::clampInteger(*m_parameter, &m_number, rangeMode, &onBound);
    }

    // The element's value as the model hands it out (before the store).
    void readPrevious(KVariant* out) const
    {
        int64_t stored = m_signed ? loadSignedElement(m_at, m_size) : int64_t{loadUnsignedElement(m_at, m_size)};
        bool onBound = false;
        if (ValueRangeCheck::clampInteger(*m_parameter, &stored, 0, &onBound) != kResultOk) {
            readOutOfRange(out);
            return;
        }
        if (m_signed)
            out->setInt32(static_cast<int32_t>(stored));
        else
            out->setUInt32(static_cast<uint32_t>(stored));
    }

    // The checked number stored: 0 when the bytes were equal, else 0x100. On request the stored
    // element is kept.
    int32_t store(KeptElement* kept)
    {
        const auto word = static_cast<uint32_t>(static_cast<uint64_t>(m_number));
        const uint32_t low = m_size == 4 ? word : word & ((1u << (8 * m_size)) - 1);
        const bool equal = loadUnsignedElement(m_at, m_size) == low;
        if (!equal)
            storeLowBits(m_at, m_size, word);
        if (kept != nullptr)
            *kept = KeptElement::ifReadsBack(m_at, m_size, m_number, m_signed);
        return equal ? kResultOk : kStatusChanged;
    }

private:
    // A stored value outside the range: what stands in for it is the general decode's business.
    void readOutOfRange(KVariant* out) const;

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
