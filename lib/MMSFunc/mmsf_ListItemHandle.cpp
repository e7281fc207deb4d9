/*
 * Keeps position and name as one pair: a refused set leaves the earlier pair in place, and a
 * handle is valid only while both parts are present.
 */
#include "MMSFunc/mmsf_ListItemHandle.h"

#include "MMSFunc/mmsf_Result.h"

namespace MMSFUNC {

int32_t ListItemHandle::set(int32_t position, const char* name)
{
    if (position == kNoPosition || name == nullptr || name[0] == '\0')
        return kResultFailed;
    m_position = position;
    m_name = name;
    return kResultOk;
}

int32_t ListItemHandle::clear()
{
    m_position = kNoPosition;
    m_name.clear();
    return kResultOk;
}

bool ListItemHandle::isValid() const
{
    return m_position != kNoPosition && !m_name.empty();
}

bool ListItemHandle::operator==(const ListItemHandle& other) const
{
    // A default handle does not equal even itself, so test for one with isValid().
    return isValid() && other.isValid() && m_position == other.m_position && m_name == other.m_name;
}

int ListItemHandle::registerMetaType()
{
    static const int id = qRegisterMetaType<ListItemHandle>(kMetaTypeName);
    return id;
}

} // namespace MMSFUNC
