#pragma once

#include <cstdint>

#include "mms/IDirtyFlagHolder.h"

namespace MMS {

class TaskItemList;

// The change recorder of one write, made on the stack: it flags every subscription of the
// list as the write's change kinds, notifyOrigin and originKey allow.
class DirtyFlagHolder : public IDirtyFlagHolder
{
public:
    DirtyFlagHolder(TaskItemList* list, uint32_t changeKinds, uint8_t notifyOrigin, uint32_t originKey)
        : m_list(list), m_changeKinds(changeKinds), m_notifyOrigin(notifyOrigin), m_originKey(originKey)
    {
    }

    void setChangeKinds(uint32_t changeKinds) { m_changeKinds = changeKinds; }
    // While set, changes are recorded in the root's pending map as well.
    void setPending(bool pending) { m_pending = pending ? 1 : 0; }

    // 0x80000002 without list.
    int32_t setDirtyFlag(uint32_t slot) override;
    // One pass over the subscriptions for all the slots.
    int32_t setDirtyFlags(const uint32_t* slots, uint32_t count) override;
    int32_t setImportFlag(uint32_t importBit) override;
    int32_t setImportSearchFlag(uint32_t importBit) override;

private:
    TaskItemList* m_list;
    uint32_t m_changeKinds;
    uint8_t m_notifyOrigin;
    uint32_t m_originKey;
    uint8_t m_pending = 0;
};

} // namespace MMS
