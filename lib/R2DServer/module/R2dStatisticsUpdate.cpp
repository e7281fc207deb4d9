// The statistics rules applied by writes of statistics sources.
#include "R2DServer/module/R2dItemInfo.h"
#include "R2DServer/module/R2dParameterInfo.h"
#include "R2DServer/module/R2dStatisticsRules.h"
#include "klib/KVariant.h"

namespace R2D {
namespace {

// Both ends are included in the search of feedingMonItem; an item outside them is never taken as a
// feeding item.
constexpr uint32_t kFirstMonItem = 27;
constexpr uint32_t kLastMonItem = 64;
// Given to plainSet as the attribute by accumulation, extremes, copies and Idle writes. Counters
// pass the attribute already on the element instead.
constexpr uint8_t kStatisticsWriter = IR2dParameterAccess::kBothCopies;

// A histogram-only rule clamps to the range of the Mon item that feeds it.
const R2dItemInfo* feedingMonItem(uint32_t slot)
{
    // The lowest matching index wins if several items name the same slot. Without a match,
    // updateStatistics uses the value unclamped.
    for (uint32_t index = kFirstMonItem; index <= kLastMonItem; ++index) {
        const R2dItemInfo* item = findR2dItem(index);
        if (item != nullptr && item->statisticsSlot == slot)
            return item;
    }
    return nullptr;
}

// Adds to an element in wrapping 32-bit arithmetic.
int32_t addToElement(R2dParameterDataBlock& block, uint32_t row, uint32_t column, uint32_t amount, uint8_t attribute)
{
    KVariant current;
    if (block.type() == R2dParameterDataBlock::Text || block.read(R2dParameterDataBlock::Current, row, column, current) != 0)
        return kR2dFailure;
    // The sum is unsigned so that overflow wraps in a defined way: 4294967295 + 1 gives 0, and a
    // signed 2147483647 + 1 is stored as -2147483648. A negative amount, cast to unsigned by the
    // caller, subtracts for the same reason.
    const uint32_t sum = static_cast<uint32_t>(current.getInteger()) + amount;
    const KVariant result = block.type() == R2dParameterDataBlock::Signed ? KVariant(static_cast<int32_t>(sum))
                                                                           : KVariant(sum);
    return block.plainSet(attribute, row, column, result);
}

// Counters keep the attribute byte of their element.
int32_t countElement(R2dParameterDataBlock& block, uint32_t row, uint32_t column)
{
    // Adds 1 and hands the attribute just read back to plainSet, so counting does not mark the
    // element as changed by the statistics writer.
    return addToElement(block, row, column, 1, block.attribute(R2dParameterDataBlock::Current, row, column));
}

} // namespace

int32_t R2dParameterInfo::updateStatistics(uint8_t selector, uint32_t item, uint32_t row, uint32_t column,
                                           const KVariant& value)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const R2dItemInfo* info = findR2dItem(item);
    // The slot check also protects the table access below, which has no bounds test. Items without
    // a rule are refused here.
    if (info == nullptr || info->statisticsSlot >= kR2dStatisticsSlotCount || !value.isValid())
        return kR2dFailure;
    if (m_state == NotReady)
        return kR2dNotReady;
    const R2dStatisticsSlot& rule = r2dStatisticsSlots()[info->statisticsSlot];
    // Maximum, minimum and copy store the value itself, so it must lie within the range of the
    // written item. Sums, counts and class numbers do not store it.
    const bool ownRange = (rule.actions & (R2dActionMaximum | R2dActionMinimum | R2dActionCopy)) != 0;
    if (m_state != Running) {
        // Idle: the write lands on the item itself, as when stored values are loaded.
        R2dParameterDataBlock* block = blockOf(item, kBothCopies);
        if (block == nullptr)
            return kR2dFailure;
        return block->plainSet(kStatisticsWriter, row, column, ownRange ? clampR2dValue(*info, value) : value);
    }
    KVariant clamped = value;
    // The item's own range takes precedence. Slot 10 has a histogram too, but its maximum and
    // minimum actions mean that no feeding item is looked up; slot 4, with only a histogram, uses
    // one.
    if (ownRange) {
        clamped = clampR2dValue(*info, value);
    } else if ((rule.actions & R2dActionHistogram) != 0) {
        if (const R2dItemInfo* source = feedingMonItem(rule.slot))
            clamped = clampR2dValue(*source, value);
    }
    return applyStatisticsRule(rule, *info, row, column, clamped);
}

// Expects m_lock to be held and the value to be clamped already. Every action in the rule runs
// even if an earlier one failed, and combining the results with OR keeps any failure visible. A
// failed result therefore does not mean that nothing was written.
int32_t R2dParameterInfo::applyStatisticsRule(const R2dStatisticsSlot& rule, const R2dItemInfo& item, uint32_t row,
                                              uint32_t column, const KVariant& value)
{
    int32_t result = 0;
    if ((rule.actions & R2dActionAccumulate) != 0)
        result |= accumulateInto(rule.accumulateItem, row, column, value);
    // The column comes from the rule, not from the write, so one item can hold both extremes: slot
    // 12 keeps its maximum in column 1 and its minimum in column 0 of item 135.
    if ((rule.actions & R2dActionMaximum) != 0)
        result |= raiseExtreme(rule.maximumItem, row, rule.maximumColumn, value, true);
    if ((rule.actions & R2dActionMinimum) != 0)
        result |= raiseExtreme(rule.minimumItem, row, rule.minimumColumn, value, false);
    if ((rule.actions & R2dActionCopy) != 0) {
        R2dParameterDataBlock* block = blockOf(rule.copyItem, kBothCopies);
        result |= block != nullptr ? block->plainSet(kStatisticsWriter, row, column, value) : kR2dFailure;
    }
    if ((rule.actions & R2dActionHistogram) != 0)
        result |= histogramInto(rule.histogramItem, row, value);
    if ((rule.actions & R2dActionCount) != 0)
        result |= countInto(rule.countItem, row, column);
    return result;
}

int32_t R2dParameterInfo::accumulateInto(uint32_t target, uint32_t row, uint32_t column, const KVariant& value)
{
    R2dParameterDataBlock* block = blockOf(target, kBothCopies);
    bool ok = false;
    const uint32_t amount = static_cast<uint32_t>(value.getInteger(&ok));
    // A value that does not convert to an integer is refused, so it cannot be added as some
    // arbitrary amount.
    if (block == nullptr || !ok)
        return kR2dFailure;
    return addToElement(*block, row, column, amount, kStatisticsWriter);
}

int32_t R2dParameterInfo::raiseExtreme(uint32_t target, uint32_t row, uint32_t column, const KVariant& value,
                                       bool maximum)
{
    R2dParameterDataBlock* block = blockOf(target, kBothCopies);
    KVariant current;
    if (block == nullptr || block->read(R2dParameterDataBlock::Current, row, column, current) != 0)
        return kR2dFailure;
    const R2dOrder order = compareR2dValues(block->type(), value, current);
    // Only a strictly better value is written. With 80 stored as the maximum, another 80 returns 0
    // and changes nothing, while 81 replaces it. Leaving an extreme as it is counts as success.
    if (order != (maximum ? R2dOrder::Above : R2dOrder::Below))
        return 0;
    return block->plainSet(kStatisticsWriter, row, column, value);
}

// The class number becomes the column to count in. For item 130 a value of 30 is in class 1, so
// column 1 of the given row grows by one. The search stops at the first match, and a value outside
// every class counts nowhere and returns failure.
int32_t R2dParameterInfo::histogramInto(uint32_t target, uint32_t row, const KVariant& value)
{
    const R2dHistogramInfo* histogram = findR2dHistogram(target);
    R2dParameterDataBlock* block = blockOf(target, kBothCopies);
    if (histogram == nullptr || block == nullptr)
        return kR2dFailure;
    for (uint32_t n = 0; n < histogram->classCount; ++n) {
        if (histogram->classes->isInClass(histogram->valueType, value, n))
            return countElement(*block, row, n);
    }
    return kR2dFailure;
}

// The written value plays no part: each write adds one at its own row and column, even if it
// repeats the previous value.
int32_t R2dParameterInfo::countInto(uint32_t target, uint32_t row, uint32_t column)
{
    R2dParameterDataBlock* block = blockOf(target, kBothCopies);
    return block != nullptr ? countElement(*block, row, column) : kR2dFailure;
}

} // namespace R2D
