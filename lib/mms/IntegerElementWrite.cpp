/*
 * Passes the element recorded by a successful take to the general decode.
 */
#include "mms/IntegerElementWrite.h"

#include "mms/ParameterValueAccess.h"

namespace MMS {

void IntegerElementWrite::readOutOfRange(KVariant* out) const
{
    ParameterValueAccess::decode(*m_parameter, *m_images, m_valuePosition, m_index, out);
}

} // namespace MMS
