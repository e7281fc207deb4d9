/*
 * Holds an id of 1 to 16 bytes and compares ids by length and content, letting an unknown id on
 * either side match anything.
 */
#include "MMSFunc/mmsf_DataHash.h"

#include "MMSFunc/mmsf_Result.h"

#include <cstring>

namespace MMSFUNC {

int32_t DataHash::set(const uint8_t* bytes, uint32_t length)
{
    if (!bytes || length == 0 || length > kMaxLength)
        return kResultFailed;
    std::memset(m_bytes, 0, sizeof(m_bytes));
    std::memcpy(m_bytes, bytes, length);
    m_length = length;
    return 0;
}

bool DataHash::matches(const DataHash* other) const
{
    if (!other || isUnknown() || other->isUnknown())
        return true;
    return m_length == other->m_length && std::memcmp(m_bytes, other->m_bytes, m_length) == 0;
}

bool DataHash::isUnknown() const
{
    // With length 0 the loop does not run, so a hash that was never set counts as unknown.
    for (uint32_t i = 0; i < m_length; ++i) {
        if (m_bytes[i] != 0)
            return false;
    }
    return true;
}

} // namespace MMSFUNC
