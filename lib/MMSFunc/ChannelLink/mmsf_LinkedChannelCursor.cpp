/*
 * Computes the value each linked channel receives and recycles the cursors that carry a visit's
 * state. A relative value moves the base by the difference between the member's reference and the
 * origin's, while originValue first limits the written value to the headroom set through
 * setHeadroom. The pool works as a stack, so nested visits acquire in order and a release cuts the
 * stack at the given cursor.
 */
#include "MMSFunc/ChannelLink/mmsf_LinkedChannelCursor_p.h"

namespace MMSFUNC {

namespace {
    constexpr double kLevelFloor = -14400;
    constexpr double kLevelOff = -32768;
} // namespace

bool LinkedChannelCursor::isRelative()
{
    return originReference != nullptr && memberReference != nullptr && valueType != KVariant::TypeEmpty;
}

KVariant* LinkedChannelCursor::relativeValue(KVariant* out, const KVariant& base)
{
    if (out == nullptr)
        return out;
    *out = base;
    if (!isRelative() || !LinkValues::isNumberType(valueType) || !LinkValues::isNumberType(base.getType()))
        return out;
    const double r = *originReference;
    const double p = *memberReference;
    const double v = LinkValues::numberOf(base);
    switch (valueType) {
    case KVariant::TypeUInt32: {
        // With r = 30, p = 10 and v = 15, d is -20 and v is below 20, so the result is 0.
        const double d = p - r;
        *out = LinkValues::make(d < 0 && v < -d ? 0 : v + d, valueType);
        break;
    }
    case KVariant::TypeFloat:
        *out = LinkValues::make((v + p) - r, valueType);
        break;
    default: {
        const bool level = mode == kModeRelativeLevel;
        // In level mode, values at or below the floor count as the floor. With r and v at -32768
        // and p at -600, the result is -14400 + (-600 + 14400) = -600.
        auto floor = [level](double x) { return level && x <= kLevelFloor ? kLevelFloor : x; };
        double result = floor(v) + (floor(p) - floor(r));
        // A sum that lands on the floor or below is written as the off value, not as -14400.
        if (level && result <= kLevelFloor)
            result = kLevelOff;
        *out = LinkValues::make(result, valueType);
        break;
    }
    }
    return out;
}

KVariant* LinkedChannelCursor::originValue(KVariant* out, const KVariant& written)
{
    if (out == nullptr)
        return out;
    *out = written;
    if (mode != kModeRelative || !limited || originReference == nullptr || !LinkValues::isNumberType(valueType)
        || !LinkValues::isNumberType(written.getType()))
        return out;
    const double r = *originReference;
    const double v = LinkValues::numberOf(written);
    // With r = 0 and headroomUp = 300, a written 500 is held at 300.
    if (v > r && headroomUp < v - r)
        *out = LinkValues::make(r + headroomUp, valueType);
    else if (v < r && headroomDown < r - v)
        *out = LinkValues::make(r - headroomDown, valueType);
    return out;
}

void LinkedChannelCursor::reset()
{
    std::vector<int32_t> keep;
    // The list is moved aside because assigning a fresh cursor would replace its buffer too.
    keep.swap(ports);
    *this = LinkedChannelCursor();
    keep.clear();
    ports.swap(keep); // the list keeps its capacity for the next visit
}

void LinkedChannelCursor::setHeadroom(double down, double up)
{
    limited = true;
    headroomDown = down < 0 ? 0 : down;
    headroomUp = up < 0 ? 0 : up;
}

LinkedChannelCursor* CursorPool::acquire()
{
    // Cursors are held by pointer, so growing the vector during a nested visit leaves the outer
    // cursor's address valid.
    if (m_depth == m_cursors.size())
        m_cursors.push_back(std::make_unique<LinkedChannelCursor>());
    LinkedChannelCursor* cursor = m_cursors[m_depth++].get();
    cursor->reset();
    return cursor;
}

void CursorPool::release(const MMS::IChannelLinker::ILinkedChannel* cursor)
{
    for (size_t i = 0; i < m_depth; ++i) {
        if (m_cursors[i].get() == cursor) {
            m_depth = i;
            return;
        }
    }
}

} // namespace MMSFUNC
