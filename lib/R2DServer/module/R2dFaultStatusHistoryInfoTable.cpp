/*
 * Maps fault items to rules and packs a rule and an element position into a 32-bit fault code. A
 * caller gets a rule from find, or walks the kRuleCount entries of rules, and gives it to
 * faultCode. The table is constant, so returned pointers stay valid and are not to be freed.
 */
#include "R2DServer/module/R2dFaultStatusHistoryInfoTable.h"

#include "R2DServer/module/R2dItemInfo.h"

namespace R2D {
namespace {

// item, kind, valid, group, category, sub-code, source, offset, maximum
constexpr R2dFaultRule kRules[R2dFaultStatusHistoryInfoTable::kRuleCount] = {
    {65, 1, 1, 0, 0, 0, 0, 0, 0},     {66, 1, 1, 0, 0, 1, 0, 0, 0},     {67, 1, 1, 0, 0, 2, 0, 0, 0},
    {68, 1, 1, 0, 1, 0, 1, 1, 1},     {119, 1, 1, 0, 1, 4, 1, 1, 1},    {69, 0, 1, 0, 1, 1, 1, 1, 1},
    {70, 1, 1, 4, 1, 0, 1, 1, 1},     {71, 1, 1, 0, 1, 2, 1, 1, 1},     {72, 1, 1, 0, 1, 3, 1, 1, 1},
    {73, 1, 1, 0, 2, 1, 1, 1, 1},     {74, 1, 1, 0, 2, 2, 1, 1, 1},     {75, 1, 1, 0, 3, 0, 1, 1, 1},
    {76, 1, 1, 0, 4, 0, 1, 1, 1},     {77, 1, 1, 0, 4, 1, 1, 1, 1},     {78, 1, 1, 0, 4, 2, 1, 1, 1},
    {79, 1, 1, 0, 4, 3, 1, 1, 1},     {80, 1, 1, 0, 5, 0, 1, 1, 1},     {81, 1, 1, 0, 5, 1, 1, 1, 1},
    {82, 1, 1, 0, 5, 2, 1, 1, 1},     {83, 1, 1, 0, 5, 3, 1, 1, 1},     {84, 1, 1, 0, 5, 4, 1, 1, 1},
    {85, 1, 1, 0, 5, 5, 1, 1, 1},     {86, 1, 1, 0, 6, 0, 0, 0, 0},     {87, 1, 1, 0, 6, 1, 1, 1, 1},
    {88, 1, 1, 0, 7, 0, 1, 1, 1},     {89, 0, 1, 0, 7, 1, 1, 1, 1},     {90, 1, 1, 0, 0, 3, 0, 0, 0},
    {91, 1, 1, 1, 0x80, 0, 1, 1, 9},  {92, 1, 1, 1, 0x80, 1, 1, 1, 9},  {93, 1, 1, 1, 0x80, 2, 1, 1, 9},
    {94, 1, 1, 0, 8, 0, 1, 1, 1},     {95, 1, 1, 0, 9, 0, 1, 1, 43},    {96, 1, 1, 0, 10, 0, 1, 1, 1},
    {97, 1, 1, 0, 11, 0, 0, 0, 0},    {98, 1, 1, 0, 11, 1, 1, 1, 1},    {99, 1, 1, 0, 11, 2, 2, 1, 2},
    {100, 1, 1, 0, 11, 3, 0, 0, 0},   {101, 1, 1, 0, 11, 4, 0, 0, 0},   {102, 1, 1, 0, 11, 5, 0, 0, 0},
    {103, 1, 1, 0, 11, 6, 0, 0, 0},   {104, 1, 1, 0, 11, 7, 0, 0, 0},   {105, 1, 1, 0, 11, 8, 0, 0, 0},
    {106, 1, 1, 0, 11, 9, 1, 1, 1},   {107, 1, 1, 4, 0x80, 0, 1, 1, 1}, {108, 1, 1, 4, 0x80, 1, 1, 1, 1},
    {109, 1, 1, 4, 0x80, 2, 1, 1, 1}, {110, 1, 1, 4, 6, 0, 1, 1, 1},    {120, 1, 1, 0, 1, 5, 0, 0, 0},
    {111, 0, 0, 0, 0, 0, 0, 0, 0},    {112, 0, 0, 0, 0, 1, 0, 0, 0},    {113, 0, 0, 0, 0, 2, 0, 0, 0},
    {114, 0, 0, 0, 0, 3, 0, 0, 0},    {115, 0, 0, 0, 0, 4, 0, 0, 0},    {116, 0, 0, 0, 0, 5, 0, 0, 0},
    {117, 0, 0, 0, 0, 6, 0, 0, 0},    {118, 0, 0, 0, 0, 7, 0, 0, 0},
};

} // namespace

const R2dFaultRule* R2dFaultStatusHistoryInfoTable::rules() const
{
    return kRules;
}

// Searches linearly because the rows are not in item order: 119 stands between 68 and 69. Null
// means no rule, so test the result before passing it to faultCode. Items 111 to 118 are found
// too, with a valid bit of 0.
const R2dFaultRule* R2dFaultStatusHistoryInfoTable::find(uint32_t itemIndex) const
{
    for (const R2dFaultRule& rule : kRules) {
        if (rule.itemIndex == itemIndex)
            return &rule;
    }
    return nullptr;
}

int32_t R2dFaultStatusHistoryInfoTable::faultCode(const R2dFaultRule& rule, uint32_t row, uint32_t column,
                                                  uint32_t& code)
{
    // With a source other than 1 or 2 the element stays 0 and row and column are ignored.
    uint32_t element = 0;
    if (rule.elementSource == 1)
        element = row + rule.elementOffset;
    else if (rule.elementSource == 2)
        element = column + rule.elementOffset;
    // Item 95 has offset 1 and maximum 43, so rows 0 to 42 give elements 1 to 43 and row 43 fails,
    // leaving code unwritten.
    if (element > rule.elementMaximum)
        return kR2dFailure;
    // Item 92 at row 2 has element 3, valid bit 1, group 1, category 0x80 and sub-code 1, which
    // pack to 0x81800103.
    code = rule.validBit << 31 | rule.unitGroup << 24 | rule.category << 16 | rule.subCode << 8 | element;
    return 0;
}

} // namespace R2D
