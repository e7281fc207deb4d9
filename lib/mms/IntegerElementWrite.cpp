#include "mms/IntegerElementWrite.h"

#include <cstdint>

#include "klib/KVariant.h"
#include "mms/IntegerBytes.h"
#include "mms/KeptElement.h"
#include "mms/MmsResult.h"
#include "mms/ParameterAttributeCheck.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterValueAccess.h"
#include "mms/ValueImages.h"
#include "mms/ValueRangeCheck.h"

namespace MMS {

bool IntegerElementWrite::take(const ParameterNode& parameter, const ValueImages& images, uint32_t valuePosition,
                               uint32_t index, const KVariant& value)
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

int32_t IntegerElementWrite::check(uint8_t rangeMode)
{
    bool onBound = false;
    return ValueRangeCheck::clampInteger(*m_parameter, &m_number, rangeMode, &onBound);
}

void IntegerElementWrite::readPrevious(KVariant* out) const
{
    int64_t stored = m_signed ? loadSignedElement(m_at, m_size) : int64_t{loadUnsignedElement(m_at, m_size)};
    bool onBound = false;
    if (ValueRangeCheck::clampInteger(*m_parameter, &stored, 0, &onBound) != kResultOk) {
        // Outside the range: what stands in for it is the general decode's business.
        ParameterValueAccess::decode(*m_parameter, *m_images, m_valuePosition, m_index, out);
        return;
    }
    if (m_signed)
        out->setInt32(static_cast<int32_t>(stored));
    else
        out->setUInt32(static_cast<uint32_t>(stored));
}

int32_t IntegerElementWrite::store(KeptElement* kept)
{
    const auto word = static_cast<uint32_t>(static_cast<uint64_t>(m_number));
    const uint32_t low = m_size == 4 ? word : word & ((1u << (8 * m_size)) - 1);
    const bool equal = loadUnsignedElement(m_at, m_size) == low;
    if (!equal)
        storeLowBits(m_at, m_size, word);
    if (kept != nullptr) {
        *kept = KeptElement{};
        const int64_t readBack = m_signed ? loadSignedElement(m_at, m_size) : int64_t{low};
        if (readBack == m_number) {
            kept->at = m_at;
            kept->size = m_size;
            storeLowBits(kept->bytes, m_size, word);
            kept->number = m_number;
            kept->isSigned = m_signed;
        }
    }
    return equal ? kResultOk : kStatusChanged;
}

} // namespace MMS
