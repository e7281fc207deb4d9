#pragma once

#include "uiexpressions/IExpression.h"

#include <cstdint>

namespace UIComponents {
class IModelData;
}

namespace UIExpressions {

// An expression that reads model items: it observes them and owns one reference of each.
class IDependModelExpression : public IExpression {
public:
    static constexpr const char* kInterfaceName = "IDependModelExpression";

    // Takes over one reference of each given item (null entries allowed); answers the
    // class's check of the new list, which on refusal is given back and emptied.
    virtual int32_t setModelItems(UIComponents::IModelData* const* items, uint32_t count) = 0;
    virtual int32_t getModelItemCount(uint32_t& count) = 0;
    // 0, or 0x80000002 when the capacity is 0 or below the count. No references are added.
    virtual int32_t getModelItems(UIComponents::IModelData** list, uint32_t capacity) = 0;
};

} // namespace UIExpressions
