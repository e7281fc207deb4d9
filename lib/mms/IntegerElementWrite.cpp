#include "mms/IntegerElementWrite.h"

#include "mms/ParameterValueAccess.h"

namespace MMS {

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

} // namespace MMS
