/*
 * Decides what a parameter data block holds when an element is written again before its last
 * change was read. latchValue serves item copies and also parks the raw value in the pending copy;
 * foldSensorValue serves logged values and can sum value times elapsed time. Both check the
 * position first. For the compared kinds, a clear changed flag leads to a plain set, while a
 * raised one lets chooseLatched judge the new value against the current one.
 */
#include "R2DServer/module/R2dLatch.h"

#include "R2DServer/module/R2dItemInfo.h"
#include "R2DServer/module/R2dParameterDataBlock.h"
#include "klib/KVariant.h"

namespace R2D {
namespace {

// Widening to 64 bits before the negation matters: -2147483648 becomes 2147483648, which 32-bit
// signed arithmetic cannot represent. A value that is not an integer gives false and leaves out
// untouched.
bool magnitude(uint32_t valueType, const KVariant& value, uint64_t& out)
{
    bool ok = false;
    const int32_t bits = value.getInteger(&ok);
    if (!ok)
        return false;
    if (valueType == R2dValueSigned)
        out = bits < 0 ? uint64_t(-int64_t(bits)) : uint64_t(bits);
    else
        out = uint32_t(bits);
    return true;
}

int32_t integrate(R2dParameterDataBlock& block, uint8_t attribute, uint32_t row, uint32_t column,
                  const KVariant& value, uint32_t upTimeNow, uint32_t lastStamp)
{
    if (block.type() != R2dParameterDataBlock::Signed && block.type() != R2dParameterDataBlock::Unsigned)
        return kR2dFailure;
    // Without an earlier stamp there is no interval to multiply by. This reports success before
    // the value is even looked at.
    if (lastStamp == 0)
        return 0;
    bool ok = false;
    const uint32_t rate = static_cast<uint32_t>(value.getInteger(&ok));
    if (!ok)
        return kR2dFailure;
    uint32_t sum = 0;
    if (block.isChanged(R2dParameterDataBlock::Current, row, column)) {
        KVariant current;
        if (block.read(R2dParameterDataBlock::Current, row, column, current) != 0)
            return kR2dFailure;
        sum = static_cast<uint32_t>(current.getInteger());
    }
    // A rate of 5 from stamp 100 to 110 adds 50. A rate of -2 wraps as unsigned, and from 0 the
    // signed cast below turns the sum back into -20.
    sum += rate * (upTimeNow - lastStamp);
    const KVariant result = block.type() == R2dParameterDataBlock::Signed ? KVariant(static_cast<int32_t>(sum))
                                                                           : KVariant(sum);
    return block.plainSet(attribute, row, column, result);
}

int32_t latchOnBlock(R2dParameterDataBlock& block, uint32_t latchKind, uint32_t valueType, uint8_t attribute,
                     uint32_t row, uint32_t column, const KVariant& value)
{
    if (!block.isChanged(R2dParameterDataBlock::Current, row, column))
        return block.plainSet(attribute, row, column, value);
    KVariant current;
    if (block.read(R2dParameterDataBlock::Current, row, column, current) != 0)
        return kR2dFailure;
    // Keep leaves the block untouched and returns 0, so a value that loses the comparison is not
    // an error.
    switch (chooseLatched(latchKind, valueType, current, value)) {
    case R2dLatchChoice::Replace: return block.plainSet(attribute, row, column, value);
    case R2dLatchChoice::Refuse: return kR2dFailure;
    case R2dLatchChoice::Keep: break;
    }
    return 0;
}

} // namespace

R2dLatchChoice chooseLatched(uint32_t latchKind, uint32_t valueType, const KVariant& current, const KVariant& candidate)
{
    // For minimum and maximum, a comparison that yields None counts as Keep, so an unreadable
    // value does not displace the held one.
    switch (latchKind) {
    case R2dLatchMinimum:
        return compareR2dValues(valueType, candidate, current) == R2dOrder::Below ? R2dLatchChoice::Replace
                                                                                  : R2dLatchChoice::Keep;
    case R2dLatchMaximum:
        return compareR2dValues(valueType, candidate, current) == R2dOrder::Above ? R2dLatchChoice::Replace
                                                                                  : R2dLatchChoice::Keep;
    case R2dLatchMagnitude: {
        uint64_t held = 0;
        uint64_t offered = 0;
        if (valueType == R2dValueText || !magnitude(valueType, current, held) || !magnitude(valueType, candidate, offered))
            return R2dLatchChoice::Refuse;
        // Equal magnitudes keep the held value: -5 does not replace 5.
        return offered > held ? R2dLatchChoice::Replace : R2dLatchChoice::Keep;
    }
    default: break;
    }
    return R2dLatchChoice::Replace;
}

int32_t latchValue(R2dParameterDataBlock& block, uint32_t latchKind, uint32_t valueType, uint8_t attribute,
                   uint32_t row, uint32_t column, const KVariant& value)
{
    if (!block.contains(row, column))
        return kR2dFailure;
    // Sampled before latchOnBlock, which may write the element. True means the changed flag was
    // clear.
    const bool unread = !block.isChanged(R2dParameterDataBlock::Current, row, column);
    if (latchKind == R2dLatchMinMaxLatest || latchKind == R2dLatchMinMaxLatestSigned)
        latchKind = column == 0 ? R2dLatchMinimum : column == 1 ? R2dLatchMaximum : R2dLatchPlain;
    const int32_t result = latchOnBlock(block, latchKind, valueType, attribute, row, column, value);
    if (unread || result < 0)
        return result;
    // The raw value goes to pending even if the latch kept the old one: with minimum, 3 held and 5
    // written leaves 3 current and 5 pending. Or-ing keeps the sign bit, so a negative write
    // result still reads as failure.
    return result | block.write(R2dParameterDataBlock::Pending, true, attribute, row, column, value);
}

int32_t foldSensorValue(R2dParameterDataBlock& block, uint32_t latchKind, uint32_t valueType, uint8_t attribute,
                        uint32_t row, uint32_t column, const KVariant& value, uint32_t upTimeNow, uint32_t lastStamp)
{
    if (!block.contains(row, column))
        return kR2dFailure;
    switch (latchKind) {
    case R2dLatchMinimum:
    case R2dLatchMaximum:
    case R2dLatchMagnitude:
        return latchOnBlock(block, latchKind, valueType, attribute, row, column, value);
    case R2dLatchTimeIntegral:
        return integrate(block, attribute, row, column, value, upTimeNow, lastStamp);
    case R2dLatchMinMaxLatest:
    case R2dLatchMinMaxLatestSigned:
        if (column == 0)
            return latchOnBlock(block, R2dLatchMinimum, valueType, attribute, row, column, value);
        if (column == 1)
            return latchOnBlock(block, R2dLatchMaximum, valueType, attribute, row, column, value);
        // Here column 2 gathers a time integral, while latchValue stores the latest value in it.
        if (column == 2)
            return integrate(block, attribute, row, column, value, upTimeNow, lastStamp);
        return kR2dFailure;
    default: break;
    }
    return block.plainSet(attribute, row, column, value);
}

} // namespace R2D
