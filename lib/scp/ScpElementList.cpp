#include "scp/ScpElementList.h"

#include "scp/ScpResult.h"

namespace SCP {

int32_t ScpElementList::push(ScpElement* element, uint8_t flags)
{
    if (m_count >= kMaxEntries)
        return kScpNoRoom;
    m_entries[m_count++] = {element, flags};
    return kScpOk;
}

ScpElement* ScpElementList::get(uint32_t index) const
{
    return index < m_count ? m_entries[index].element : nullptr;
}

bool ScpElementList::hasFlags(uint32_t index, uint8_t mask) const
{
    return index < m_count && (m_entries[index].flags & mask) != 0;
}

} // namespace SCP
