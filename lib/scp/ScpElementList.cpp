/*
 * Fills a command's fixed element table in push order, refusing entries once full.
 */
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

} // namespace SCP
