/*
 * Forwards each change of a write to the subscription list, adding the change kinds, origin and
 * pending state held here. Without a list every call is refused.
 */
#include "mms/DirtyFlagHolder.h"

#include "mms/MmsResult.h"
#include "mms/TaskItemList.h"

namespace MMS {

int32_t DirtyFlagHolder::setDirtyFlag(uint32_t slot)
{
    if (m_list == nullptr)
        return kResultBadArgument;
    return m_list->setDirtyFlag(m_changeKinds, slot, m_originKey, m_notifyOrigin, m_pending != 0);
}

int32_t DirtyFlagHolder::setDirtyFlags(const uint32_t* slots, uint32_t count)
{
    if (m_list == nullptr)
        return kResultBadArgument;
    return m_list->setDirtyFlags(slots, count, m_changeKinds, m_originKey, m_notifyOrigin, m_pending != 0);
}

// The pending state isn't passed on for import flags, so setPending has no effect on this call or
// the next one.
int32_t DirtyFlagHolder::setImportFlag(uint32_t importBit)
{
    if (m_list == nullptr)
        return kResultBadArgument;
    return m_list->setImportFlag(m_changeKinds, importBit, m_originKey, m_notifyOrigin);
}

int32_t DirtyFlagHolder::setImportSearchFlag(uint32_t importBit)
{
    if (m_list == nullptr)
        return kResultBadArgument;
    return m_list->setImportSearchFlag(m_changeKinds, importBit, m_originKey, m_notifyOrigin);
}

} // namespace MMS
