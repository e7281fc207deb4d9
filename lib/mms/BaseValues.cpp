// A field's values: writes that wake the root's subscribers, reads, checks and the reset to the
// defaults.
#include "mms/Base.h"

#include "klib/KVariantArray.h"
#include "mms/Base_p.h"
#include "mms/FieldWakeup.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/WriteFlags.h"

namespace MMS {

int32_t Base::concludeWrite(Root* root, int32_t result, uint8_t notifyOrigin, uint32_t originKey)
{
    // The sign is tested first because a negative failure code can have the kStatusChanged bit set
    // by chance. The status bits stay in the returned result, unlike in concludeMerge.
    if (result >= 0 && (result & kStatusChanged) != 0)
        wakeRootSubscribers(m_trigger, root, notifyOrigin, originKey);
    return result;
}

// The value array holds exactly one slot per element of the ranges, and so does expectedCount
// when given. Addresses the root will refuse are left to it.
int32_t Base::checkValueSlots(const KVariantArray* values, uint32_t expectedCount, const uint32_t* firstIndexes,
                              const uint32_t* lastIndexes, uint32_t depth)
{
    if (values == nullptr)
        return kResultBadArgument;
    // kResultOk means here that nothing was checked. Leaving early also keeps the loop from
    // reading null arrays or more levels than an address can have.
    if (depth == 0 || depth > kMaxAddressDepth || firstIndexes == nullptr || lastIndexes == nullptr)
        return kResultOk;
    // Counted in 64 bits: the count entering a level is at most 0xFFFFFFFF and a range has at most
    // 2^32 elements, so the product still fits.
    uint64_t count = 1;
    for (uint32_t level = 0; level < depth && count != 0; ++level) {
        // Both ends belong to the range, hence the + 1. First indexes 0, 2 and last indexes 1, 4
        // give 2 * 3 = 6. A reversed range such as 5 to 4 makes the count 0 and ends the loop, so
        // only an empty value array fits it.
        if (lastIndexes[level] < firstIndexes[level])
            count = 0;
        else
            count *= static_cast<uint64_t>(lastIndexes[level]) - firstIndexes[level] + 1;
        // Tested at each level, not once at the end, so that the next multiplication cannot
        // overflow. Two ranges of 65536 elements give 2^32 and are refused.
        if (count > 0xFFFFFFFFu)
            return kResultBadArgument;
    }
    // An expectedCount of 0 means that none was given. For the 6 elements above, 6 slots pass with
    // expectedCount 0 or 6 and fail with 5.
    if (values->getCount() != count || (expectedCount != 0 && expectedCount != count))
        return kResultBadArgument;
    return kResultOk;
}

// Uses selectRoot and not forward, since concludeWrite needs the same root again to wake its
// subscribers. The other three setters are built alike.
int32_t Base::setValue(const KVariant& value, const char* root, const uint32_t* ids, const uint32_t* indexes,
                       uint32_t depth, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
                       uint32_t originKey, ISetChecker* writeFilter)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    // changeKindsOf turns the flags into one more argument; the flags themselves are passed on
    // too.
    const int32_t result = target->setValue(value, ids, indexes, depth, writerTag, notifyOrigin, rangeMode, flags,
                                            originKey, writeFilter, changeKindsOf(flags));
    // The result comes back with its status bits, so the caller can see from kStatusChanged
    // whether the write changed something.
    return concludeWrite(target, result, notifyOrigin, originKey);
}

int32_t Base::setValueByPath(const KVariant& value, const char* root, const char* path, uint32_t pathLength,
                             const uint32_t* indexes, uint32_t indexCount, uint8_t writerTag, uint8_t notifyOrigin,
                             uint8_t rangeMode, uint8_t flags, uint32_t originKey, ISetChecker* writeFilter)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->setValueByPath(value, path, pathLength, indexes, indexCount, writerTag,
                                                  notifyOrigin, rangeMode, flags, originKey, writeFilter,
                                                  changeKindsOf(flags));
    return concludeWrite(target, result, notifyOrigin, originKey);
}

// The array is not measured against the ranges here, as getValues does with checkValueSlots. The
// root receives the array, the ranges and fillFromFirst together.
int32_t Base::setValues(const KVariantArray& values, const char* root, const uint32_t* ids,
                        const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag,
                        uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
                        uint32_t originKey, ISetChecker* writeFilter, uint8_t noLinkGroup)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->setValues(values, ids, firstIndexes, lastIndexes, depth, writerTag, fillFromFirst,
                                             notifyOrigin, rangeMode, flags, originKey, writeFilter, noLinkGroup,
                                             changeKindsOf(flags));
    return concludeWrite(target, result, notifyOrigin, originKey);
}

// indexCount goes with firstIndexes and lastIndexes alike, so both arrays need that many entries.
int32_t Base::setValuesByPath(const KVariantArray& values, const char* root, const char* path, uint32_t pathLength,
                              const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount,
                              uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode,
                              uint8_t flags, uint32_t originKey, ISetChecker* writeFilter, uint8_t noLinkGroup)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->setValuesByPath(values, path, pathLength, firstIndexes, lastIndexes, indexCount,
                                                   writerTag, fillFromFirst, notifyOrigin, rangeMode, flags,
                                                   originKey, writeFilter, noLinkGroup, changeKindsOf(flags));
    return concludeWrite(target, result, notifyOrigin, originKey);
}

// Parameters without default make the root answer a soft failure, which is no failure here.
int32_t Base::resetToDefaults(const char* root, uint8_t writerTag, uint8_t notifyOrigin, uint32_t originKey)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->resetToDefaults(writerTag, notifyOrigin, originKey);
    if ((result & kStatusChanged) != 0)
        wakeRootSubscribers(m_trigger, target, notifyOrigin, originKey);
    // The soft failure is turned into kResultOk only after the test for kStatusChanged, because
    // this step drops the status bits. Thus a reset that skipped some parameters can still wake
    // the subscribers for those it changed. Other results are returned as they are.
    return isSoftFailure(result) ? kResultOk : result;
}

// A check has nobody to wake, so forward is enough and the root pointer is not needed afterwards.
int32_t Base::checkValue(const KVariant& value, const char* root, const uint32_t* ids, uint32_t depth,
                         uint8_t rangeMode)
{
    return forward(kWhileRunning, root, &Root::checkValue, value, ids, depth, rangeMode);
}

int32_t Base::checkValueByPath(const KVariant& value, const char* root, const char* path, uint32_t pathLength,
                               uint8_t rangeMode)
{
    return forward(kWhileRunning, root, &Root::checkValueByPath, value, path, pathLength, rangeMode);
}

// Reading wakes no subscribers, whatever clearChange says, which is why this goes through forward
// while setValue does not.
int32_t Base::getValue(KVariant* value, uint8_t* statusOut, const char* root, const uint32_t* ids,
                       const uint32_t* indexes, uint32_t depth, uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::getValue, value, statusOut, ids, indexes, depth, clearChange, key);
}

int32_t Base::getValueByPath(KVariant* value, uint8_t* statusOut, const char* root, const char* path,
                             uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange,
                             uint32_t key)
{
    return forward(kWhileRunning, root, &Root::getValueByPath, value, statusOut, path, pathLength, indexes, indexCount,
                   clearChange, key);
}

int32_t Base::getValues(KVariantArray* values, uint8_t* statusOut, uint32_t expectedCount, const char* root,
                        const uint32_t* ids, const uint32_t* firstIndexes, const uint32_t* lastIndexes,
                        uint32_t depth, uint8_t clearChange, uint32_t key)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    // Comes after the root has been selected, so a wrong state or an unknown root is reported
    // before a value array of the wrong size.
    const int32_t slots = checkValueSlots(values, expectedCount, firstIndexes, lastIndexes, depth);
    if (slots < 0)
        return slots;
    return target->getValues(values, statusOut, ids, firstIndexes, lastIndexes, depth, clearChange, key, nullptr);
}

int32_t Base::getValuesByPath(KVariantArray* values, uint8_t* statusOut, uint32_t expectedCount, const char* root,
                              const char* path, uint32_t pathLength, const uint32_t* firstIndexes,
                              const uint32_t* lastIndexes, uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    uint32_t ids[kMaxAddressDepth] = {};
    uint32_t depth = 0;
    // Resolved just to learn the depth, which tells checkValueSlots how many levels to multiply.
    // The ids are not used further; the read below receives the path again.
    int32_t result = target->resolvePath(ids, &depth, kMaxAddressDepth, path, pathLength);
    if (result < 0)
        return result;
    // Must come before the slot check, which reads depth entries of both index arrays. Too many
    // indexes are accepted: a path of depth 2 takes an indexCount of 3 but not of 1.
    if (indexCount < depth)
        return kResultNoPath;
    // Measured by depth, not by indexCount, so surplus index entries do not enter the element
    // count.
    result = checkValueSlots(values, expectedCount, firstIndexes, lastIndexes, depth);
    if (result < 0)
        return result;
    return target->getValuesByPath(values, statusOut, path, pathLength, firstIndexes, lastIndexes, indexCount,
                                   clearChange, key, nullptr);
}

} // namespace MMS
