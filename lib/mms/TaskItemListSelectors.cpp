/*
 * Both selectors answer with an offset held in the record, where 0 means the subscription has no
 * such map.
 */
#include "mms/TaskItemListSelectors.h"

#include "mms/SubscriptionRecord.h"

namespace MMS {

intptr_t TaskItemList::ImportFlagSelector::select(const SubscriptionRecord& record) const
{
    return record.importFlagMap;
}

intptr_t TaskItemList::ImportSearcherSelector::select(const SubscriptionRecord& record) const
{
    return record.importSearchMap;
}

} // namespace MMS
