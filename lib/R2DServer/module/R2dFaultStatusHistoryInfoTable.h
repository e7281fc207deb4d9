#pragma once

#include <cstdint>

namespace R2D {

// How a fault item's writes become history entries and which code they carry.
struct R2dFaultRule {
    uint32_t itemIndex;
    uint32_t kind;  // 1 state fault, 0 event fault
    uint32_t validBit;
    uint32_t unitGroup;  // 1 ".MIX", 4 ".AMP", else 0
    uint32_t category;
    uint32_t subCode;
    uint32_t elementSource;  // 0 none, 1 the row, 2 the column
    uint32_t elementOffset;
    uint32_t elementMaximum;
};

class R2dFaultStatusHistoryInfoTable
{
public:
    static constexpr uint32_t kRuleCount = 56;
    static constexpr uint32_t kEventFault = 0;
    static constexpr uint32_t kStateFault = 1;

    virtual ~R2dFaultStatusHistoryInfoTable() = default;

    // The rule of the item, or null.
    const R2dFaultRule* find(uint32_t itemIndex) const;
    const R2dFaultRule* rules() const;

    // valid << 31 | group << 24 | category << 16 | sub-code << 8 | element; 0x80000000 when the
    // element number is above the rule's maximum.
    static int32_t faultCode(const R2dFaultRule& rule, uint32_t row, uint32_t column, uint32_t& code);
};

} // namespace R2D
