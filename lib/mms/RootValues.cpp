// A root's values: writes, reads, checks and the reset to the defaults.
#include "mms/Root.h"

#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/CollectionNode.h"
#include "mms/DefaultsWalk.h"
#include "mms/DirtyFlagHolder.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/RangeValueWalk.h"
#include "mms/RootWriter.h"
#include "mms/Root_p.h"
#include "mms/ValueReadWalk.h"
#include "mms/WriteArguments.h"

namespace MMS {

// Checks the address and the state, packs the options and leaves the store, the linked channels
// and the plug-ins to RootWriter. The flags argument has no effect.
int32_t Root::setValue(const KVariant& value, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
    uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t /*flags*/, uint32_t originKey,
    ISetChecker* writeFilter, uint32_t changeKinds)
{
    // The address is tested before the state, so a bad address gives kResultNoPath even on a root
    // that is not running. The upper limit matters further down, where index tuples are kept in
    // arrays of kMaxAddressDepth entries.
    if (ids == nullptr || indexes == nullptr || depth == 0 || depth > kMaxAddressDepth)
        return kResultNoPath;
    if (!m_parts.running())
        return kResultWrongState;
    const WriteArguments arguments { writerTag, notifyOrigin, rangeMode, originKey, writeFilter, changeKinds };
    return RootWriter(m_parts).setValue(value, NodeAddress { ids, indexes, depth }, arguments);
}

int32_t Root::setValueByPath(const KVariant& value, const char* path, uint32_t pathLength, const uint32_t* indexes,
    uint32_t indexCount, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags, uint32_t originKey,
    ISetChecker* writeFilter, uint32_t changeKinds)
{
    // The depth comes from the path, and setValue uses it for the indexes too, so the array needs
    // an entry for each level of the path.
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return setValue(
            value, ids, indexes, depth, writerTag, notifyOrigin, rangeMode, flags, originKey, writeFilter, changeKinds);
    });
}

// Writes a block of elements in one pass. The argument checks are done here because
// RootWriter::setValues relies on ordered bounds and on a matching number of values.
int32_t Root::setValues(const KVariantArray& values, const uint32_t* ids, const uint32_t* firstIndexes,
    const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin,
    uint8_t rangeMode, uint8_t /*flags*/, uint32_t originKey, ISetChecker* writeFilter, uint8_t noLinkGroup,
    uint32_t changeKinds)
{
    if (ids == nullptr || firstIndexes == nullptr || lastIndexes == nullptr || depth == 0 || depth > kMaxAddressDepth)
        return kResultNoPath;
    if (!m_parts.running())
        return kResultWrongState;
    const RangeAddress address { ids, firstIndexes, lastIndexes, depth };
    // Equal bounds are allowed and select a single index on that level. A last index below the
    // first is refused before span calculates with the bounds: first {0, 2} with last {0, 1} fails
    // at k = 1.
    for (uint32_t k = 0; k < depth; ++k) {
        if (lastIndexes[k] < firstIndexes[k])
            return kResultNoPath;
    }
    // The element count is checked before anything is allocated for it.
    const uint64_t count = RangeValueWalk::span(address, 0);
    // The count is kept in 64 bits and compared with the stride of the root collection's element
    // number area. This also bounds the buffer for previous values that RootWriter sizes by the
    // same span.
    if (count > m_parts.rootCollection->area(CollectionNode::kElementNumberArea).stride)
        return kResultBadArgument;
    // When filling, one value is enough and further ones are ignored. Otherwise the numbers must
    // match exactly: a range of 6 elements is refused with 5 values as well as with 7.
    if (fillFromFirst != 0 ? values.getCount() < 1 : values.getCount() != count)
        return kResultBadArgument;
    const WriteArguments arguments { writerTag, notifyOrigin, rangeMode, originKey, writeFilter, changeKinds };
    return RootWriter(m_parts).setValues(values, address, fillFromFirst != 0, noLinkGroup != 0, arguments);
}

int32_t Root::setValuesByPath(const KVariantArray& values, const char* path, uint32_t pathLength,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount, uint8_t writerTag,
    uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags, uint32_t originKey,
    ISetChecker* writeFilter, uint8_t noLinkGroup, uint32_t changeKinds)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return setValues(values, ids, firstIndexes, lastIndexes, depth, writerTag, fillFromFirst, notifyOrigin,
            rangeMode, flags, originKey, writeFilter, noLinkGroup, changeKinds);
    });
}

// Writes a range as separate single writes. The number of values is not compared with the range
// beforehand; the writer notices a missing value only when it reaches that element, after the
// earlier ones were stored. A depth above the limit gives kResultBadArgument here, where setValue
// and setValues answer kResultNoPath.
int32_t Root::setValuesOneByOne(const KVariantArray& values, const uint32_t* ids, const uint32_t* firstIndexes,
    const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin,
    uint8_t rangeMode, uint8_t /*flags*/, uint32_t originKey, ISetChecker* writeFilter, uint32_t changeKinds)
{
    if (depth > kMaxAddressDepth)
        return kResultBadArgument;
    if (ids == nullptr || firstIndexes == nullptr || lastIndexes == nullptr || depth == 0)
        return kResultNoPath;
    if (!m_parts.running())
        return kResultWrongState;
    const WriteArguments arguments { writerTag, notifyOrigin, rangeMode, originKey, writeFilter, changeKinds };
    return RootWriter(m_parts).setValuesOneByOne(
        values, RangeAddress { ids, firstIndexes, lastIndexes, depth }, fillFromFirst != 0, arguments);
}

int32_t Root::resetToDefaults(uint8_t writerTag, uint8_t notifyOrigin, uint32_t originKey)
{
    if (!m_parts.running())
        return kResultWrongState;
    // The holder starts with no change kinds, as the caller has no argument for them. The reset
    // goes straight to DefaultsWalk and not through RootWriter, so no linked channel is looked up
    // here.
    DirtyFlagHolder holder(&m_parts.subscriptions, 0, notifyOrigin, originKey);
    return DefaultsWalk::reset(*m_parts.rootCollection, m_parts.images(), &holder, writerTag);
}

// Tests a value against the node without storing it. The address carries no indexes, so the answer
// concerns the parameter and not one of its elements.
int32_t Root::checkValue(const KVariant& value, const uint32_t* ids, uint32_t depth, uint8_t rangeMode)
{
    if (!m_parts.running())
        return kResultWrongState;
    // The walk takes a pointer to a modifiable variant, so it gets a copy and the caller's value
    // stays as it is.
    KVariant copy(value);
    return ValueReadWalk::checkValue(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, &copy, rangeMode);
}

int32_t Root::checkValueByPath(const KVariant& value, const char* path, uint32_t pathLength, uint8_t rangeMode)
{
    return withPath(path, pathLength,
        [&](const uint32_t* ids, uint32_t depth) { return checkValue(value, ids, depth, rangeMode); });
}

// Reads one element and, if clearChange is set, hands the walk the change map of the subscription
// named by key.
int32_t Root::getValue(KVariant* value, uint8_t* statusOut, const uint32_t* ids, const uint32_t* indexes,
    uint32_t depth, uint8_t clearChange, uint32_t key)
{
    if (ids == nullptr || indexes == nullptr || depth == 0)
        return kResultNoPath;
    if (!m_parts.running())
        return kResultWrongState;
    const ChangeMap map = m_parts.readMap(key);
    // A key without a map is an error only when a flag is to be cleared. A plain read works with a
    // key that has no subscription.
    if (clearChange != 0 && map.bits == nullptr)
        return kResultBadArgument;
    // The null map pointer is what makes the read leave the change flags alone.
    return ValueReadWalk::getValue(*m_parts.rootCollection, NodeAddress { ids, indexes, depth }, m_parts.images(),
        value, statusOut, clearChange != 0 ? &map : nullptr);
}

int32_t Root::getValueByPath(KVariant* value, uint8_t* statusOut, const char* path, uint32_t pathLength,
    const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return getValue(value, statusOut, ids, indexes, depth, clearChange, key);
    });
}

// The range form of getValue, with the same rule for clearChange and key. It also reports how many
// elements the walk passed over.
int32_t Root::getValues(KVariantArray* values, uint8_t* statusOut, const uint32_t* ids, const uint32_t* firstIndexes,
    const uint32_t* lastIndexes, uint32_t depth, uint8_t clearChange, uint32_t key, uint64_t* skipped)
{
    if (ids == nullptr || firstIndexes == nullptr || lastIndexes == nullptr || depth == 0)
        return kResultNoPath;
    if (values == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    const ChangeMap map = m_parts.readMap(key);
    if (clearChange != 0 && map.bits == nullptr)
        return kResultBadArgument;
    // A local counter lets the caller pass null for skipped while the walk still has a place to
    // count.
    uint64_t beyond = 0;
    // The walk begins at the root collection with every position at zero.
    const RangeStart start { m_parts.rootCollection, ElementPositions { 0, 0, 0, 0 }, 0, 0 };
    const int32_t result = RangeValueWalk::get(start, RangeAddress { ids, firstIndexes, lastIndexes, depth },
        m_parts.images(), values, statusOut, clearChange != 0 ? &map : nullptr, &beyond);
    // The count is handed out before the result is looked at, so the caller's variable is also set
    // when the walk fails.
    if (skipped != nullptr)
        *skipped = beyond;
    return result;
}

int32_t Root::getValuesByPath(KVariantArray* values, uint8_t* statusOut, const char* path, uint32_t pathLength,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount, uint8_t clearChange, uint32_t key,
    uint64_t* skipped)
{
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return getValues(values, statusOut, ids, firstIndexes, lastIndexes, depth, clearChange, key, skipped);
    });
}

} // namespace MMS
