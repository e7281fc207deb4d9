#pragma once

#include <cstdint>

#include "mms/TaskItemList.h"

namespace MMS {

struct SubscriptionRecord;

class TaskItemList::IFlagSelector
{
public:
    // Offset of the chosen map from the list base (0 when the subscription has none).
    virtual intptr_t select(const SubscriptionRecord& record) const = 0;

protected:
    ~IFlagSelector() = default;
};

class TaskItemList::ImportFlagSelector final : public TaskItemList::IFlagSelector
{
public:
    intptr_t select(const SubscriptionRecord& record) const override;
};

class TaskItemList::ImportSearcherSelector final : public TaskItemList::IFlagSelector
{
public:
    intptr_t select(const SubscriptionRecord& record) const override;
};

} // namespace MMS
