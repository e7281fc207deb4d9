#include "mms/Base.h"

#include <cstring>
#include <new>
#include <utility>

#include "klib/KVariantArray.h"
#include "mms/FieldImage.h"
#include "mms/FieldWakeup.h"
#include "mms/IEventFlagTrigger.h"
#include "mms/ImageLayout.h"
#include "mms/MmsMemory.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/NodeAddress.h"
#include "mms/OffsetLink.h"
#include "mms/Root.h"
#include "mms/RootList.h"
#include "mms/WriteFlags.h"

namespace MMS {

namespace {

// Changes made by configuration wake with these words.
constexpr uint32_t kNotifyAll = 1;
constexpr uint32_t kNoOrigin = 0;

// A root that failed softly (low byte 5) still counts as done.
bool isSoftFailure(int32_t result)
{
    return result < 0 && (static_cast<uint32_t>(result) & 0xFFu) == 0x05u;
}

} // namespace

Base::Base(IEventFlagTrigger* trigger, IMemoryAllocator* structureAllocator, IMemoryAllocator* valueAllocator,
           IMemoryAllocator* subscriptionAllocator)
    : m_trigger(trigger)
{
    int32_t result = kResultInternal;
    m_roots = new (std::nothrow) RootList(&result, structureAllocator, valueAllocator, subscriptionAllocator);
    if (m_roots != nullptr && result >= 0)
        return;
    delete m_roots;
    m_roots = nullptr;
    m_state = kUnusable;
}

Base::~Base()
{
    delete m_roots;
}

bool Base::allows(uint8_t states) const
{
    return (states & (1u << m_state)) != 0;
}

// A null name selects the first root; names compare over at most 24 characters.
int32_t Base::selectRoot(uint8_t states, const char* root, Root** target) const
{
    *target = nullptr;
    if (!allows(states))
        return kResultWrongState;
    if (m_roots != nullptr)
        *target = root == nullptr ? m_roots->getFirstRoot() : m_roots->findRoot(root);
    return *target != nullptr ? kResultOk : kResultNoPath;
}

template <typename... Parameters, typename... Arguments>
int32_t Base::forward(uint8_t states, const char* root, int32_t (Root::*operation)(Parameters...),
                      Arguments&&... arguments)
{
    Root* target = nullptr;
    const int32_t result = selectRoot(states, root, &target);
    if (result < 0)
        return result;
    return (target->*operation)(std::forward<Arguments>(arguments)...);
}

Root* Base::findRootAndName(const char* root, char* name) const
{
    std::memset(name, 0, Image::kNameSize);
    if (root == nullptr)
        return m_roots->getRootName(name, 0) < 0 ? nullptr : m_roots->getFirstRoot();
    Root* found = m_roots->findRoot(root);
    if (found != nullptr)
        mmsTextCopy(name, root, Image::kNameSize - 1);
    return found;
}

// Every subscriber of the field, in the order they subscribed; the first failure is answered.
int32_t Base::subscribeAll(Root* root)
{
    for (const SubscriberEntry* entry = m_subscribers.first(); entry != nullptr; entry = entry->next) {
        const int32_t result = root->subscribe(entry->ignoreMask, entry->key, entry->mapCount);
        if (result < 0)
            return result;
    }
    return kResultOk;
}

// A root added from an image takes the existing subscriptions at once, or leaves again.
int32_t Base::adoptAddedRoot(const char* root)
{
    Root* added = m_roots->findRoot(root);
    const int32_t result = added != nullptr ? subscribeAll(added) : kResultInternal;
    if (result < 0)
        static_cast<void>(m_roots->remove(root));  // the failure below is the answer
    return result < 0 ? result : kResultOk;
}

// Takes the key out of the first rootCount roots; their answers change nothing.
void Base::unsubscribeRoots(uint32_t key, uint32_t rootCount)
{
    for (uint32_t i = 0; i < rootCount; ++i) {
        if (Root* root = m_roots->getRoot(i))
            static_cast<void>(root->unsubscribe(key));
    }
}

// Every root flags everything for the new subscriber, which alone is woken.
void Base::markAllFor(uint32_t key)
{
    const uint32_t count = m_roots->getRootCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (Root* root = m_roots->getRoot(i))
            static_cast<void>(root->markAllChanged(key));  // the key was just registered with every root
    }
    if (m_trigger == nullptr)
        return;
    struct SingleWakeup
    {
        intptr_t head;
        WakeupItem item;
    } chain{0, {0, key}};
    const WakeupList list{reinterpret_cast<uint8_t*>(&chain), offsetFrom(&chain, &chain.item)};
    static_cast<void>(m_trigger->trigger(kNotifyAll, kNoOrigin, list));  // flags stay set for a later drain
}

int32_t Base::concludeWrite(Root* root, int32_t result, uint8_t notifyOrigin, uint32_t originKey)
{
    if (result >= 0 && (result & kStatusChanged) != 0)
        wakeRootSubscribers(m_trigger, root, notifyOrigin, originKey);
    return result;
}

// A merge answers 0 once it succeeded; flags 0x02 marks the changes without waking.
int32_t Base::concludeMerge(Root* root, int32_t result, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey)
{
    if (result < 0)
        return result;
    if ((result & kStatusChanged) != 0 && (flags & kWriteFlagQuiet) == 0)
        wakeRootSubscribers(m_trigger, root, notifyOrigin, originKey);
    return kResultOk;
}

// The value array holds exactly one slot per element of the ranges, and so does expectedCount
// when given. Addresses the root will refuse are left to it.
int32_t Base::checkValueSlots(const KVariantArray* values, uint32_t expectedCount, const uint32_t* firstIndexes,
                              const uint32_t* lastIndexes, uint32_t depth)
{
    if (values == nullptr)
        return kResultBadArgument;
    if (depth == 0 || depth > kMaxAddressDepth || firstIndexes == nullptr || lastIndexes == nullptr)
        return kResultOk;
    uint64_t count = 1;
    for (uint32_t level = 0; level < depth && count != 0; ++level) {
        if (lastIndexes[level] < firstIndexes[level])
            count = 0;
        else
            count *= static_cast<uint64_t>(lastIndexes[level]) - firstIndexes[level] + 1;
        if (count > 0xFFFFFFFFu)
            return kResultBadArgument;
    }
    if (values->getCount() != count || (expectedCount != 0 && expectedCount != count))
        return kResultBadArgument;
    return kResultOk;
}

int32_t Base::getRootInfo(RootInfo* info, const char* root)
{
    return forward(kWhileRunning, root, &Root::getRootInfo, info);
}

int32_t Base::applyRootInfo(const char* targetRoot, const RootInfo* info, uint32_t flags, uint32_t originKey)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, targetRoot, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->applyRootInfo(info, flags);
    if (result < 0 || (result & kStatusChanged) == 0)
        return result;
    wakeRootSubscribers(m_trigger, target, kNotifyAll, originKey);
    return kResultOk;
}

IEventFlagTrigger* Base::getEventTrigger()
{
    return m_trigger;
}

// A bare base takes no lock; the locked field answers its mutex.
IMutex* Base::getMutex()
{
    return nullptr;
}

int32_t Base::getState(uint8_t* state)
{
    if (state == nullptr)
        return kResultBadArgument;
    *state = m_state;
    return kResultOk;
}

int32_t Base::getRootState(const char* root, uint8_t* state)
{
    return forward(kWhileEither, root, &Root::getRootState, state);
}

int32_t Base::beginConfigure()
{
    if (!allows(kWhileEither))
        return kResultWrongState;
    m_state = kConfiguring;
    return kResultOk;
}

// A root that fails softly (low byte 5) does not stop the walk; the answer then says so.
int32_t Base::prepareRoots(uint8_t mode)
{
    if (!allows(kWhileConfiguring))
        return kResultWrongState;
    bool softFailure = false;
    const uint32_t count = m_roots->getRootCount();
    for (uint32_t i = 0; i < count; ++i) {
        Root* root = m_roots->getRoot(i);
        if (root == nullptr)
            return kResultInternal;
        const int32_t result = root->prepare(mode);
        if (isSoftFailure(result))
            softFailure = true;
        else if (result < 0)
            return result;
    }
    return softFailure ? kResultAbsent : kResultOk;
}

// Activates every root; a root that was not running yet takes every subscriber of the field and
// wakes them. A hard failure leaves the field configuring.
int32_t Base::endConfigure(uint8_t mode)
{
    if (m_state == kRunning)
        return kResultOk;
    if (!allows(kWhileConfiguring))
        return kResultWrongState;
    bool softFailure = false;
    const uint32_t count = m_roots->getRootCount();
    for (uint32_t i = 0; i < count; ++i) {
        Root* root = m_roots->getRoot(i);
        if (root == nullptr)
            return kResultInternal;
        int32_t result = root->activate(mode);
        if (isSoftFailure(result)) {
            softFailure = true;
            result = kResultOk;
        }
        if (result < 0)
            return result;
        if ((result & kStatusFound) != 0)
            continue;  // running already: it holds its subscriptions
        result = subscribeAll(root);
        if (result < 0)
            return result;
        wakeRootSubscribers(m_trigger, root, kNotifyAll, kNoOrigin);
    }
    m_state = kRunning;
    return softFailure ? kResultAbsent : kResultOk;
}

// Subscribers reach a root made from a definition at endConfigure.
int32_t Base::createRoot(const char* root, const char* name, uint32_t collectionCount, uint32_t parameterCount,
                         uint32_t stringSize)
{
    if (!allows(kWhileConfiguring))
        return kResultWrongState;
    int32_t result = kResultInternal;
    Root* created = new (std::nothrow) Root(&result, m_roots->structureMemory(), m_roots->valueMemory(),
                                            m_roots->subscriptionMemory(), name, collectionCount, parameterCount,
                                            stringSize);
    if (created == nullptr)
        return kResultNoMemory;
    if (result >= 0)
        result = m_roots->insert(root, created);
    if (result < 0) {
        delete created;
        return result;
    }
    return kResultOk;
}

int32_t Base::addRootFromImage(const char* root, const RootInfo* info)
{
    if (!allows(kWhileConfiguring))
        return kResultWrongState;
    if (info == nullptr)
        return kResultBadArgument;
    const int32_t result = m_roots->addRootFromInfo(root, info);
    return result < 0 ? result : adoptAddedRoot(root);
}

int32_t Base::attachRootImage(const char* root, const RootInfo* info, uint32_t sharingFlags)
{
    if (!allows(kWhileConfiguring))
        return kResultWrongState;
    if (info == nullptr || sharingFlags > 0xFFu)
        return kResultBadArgument;
    const int32_t result = m_roots->attachRoot(root, info, static_cast<uint8_t>(sharingFlags), false);
    return result < 0 ? result : adoptAddedRoot(root);
}

// Ends configuring whatever happens: the field is running again afterwards.
int32_t Base::removeRoot(const char* root)
{
    if (!allows(kWhileConfiguring))
        return kResultWrongState;
    char name[Image::kNameSize];
    Root* target = findRootAndName(root, name);
    m_state = kRunning;
    if (target == nullptr)
        return kResultNoPath;
    wakeRootSubscribers(m_trigger, target, kNotifyAll, kNoOrigin);
    for (const SubscriberEntry* entry = m_subscribers.first(); entry != nullptr; entry = entry->next)
        static_cast<void>(target->unsubscribe(entry->key));  // the root goes away: its answer changes nothing
    return m_roots->remove(name);
}

// Registers the subscriber with every root; a root that refuses it takes it back out of the
// roots done so far and the field's list stays as it was.
int32_t Base::subscribe(uint32_t ignoreMask, uint32_t key, uint32_t mapCount, uint8_t markAll)
{
    if (!allows(kWhileRunning))
        return kResultWrongState;
    if (key == 0)
        return kResultBadArgument;
    if (m_subscribers.contains(key))
        return kResultExists;
    const uint32_t count = m_roots->getRootCount();
    for (uint32_t i = 0; i < count; ++i) {
        Root* root = m_roots->getRoot(i);
        const int32_t result = root != nullptr ? root->subscribe(ignoreMask, key, mapCount) : kResultInternal;
        if (result < 0) {
            unsubscribeRoots(key, i);
            return result;
        }
    }
    const int32_t result = m_subscribers.append(ignoreMask, key, mapCount);
    if (result < 0) {
        unsubscribeRoots(key, count);
        return result;
    }
    if (markAll != 0)
        markAllFor(key);
    return kResultOk;
}

int32_t Base::unsubscribe(uint32_t key)
{
    if (!allows(kWhileRunning))
        return kResultWrongState;
    if (!m_subscribers.contains(key))
        return kResultOk;
    unsubscribeRoots(key, m_roots->getRootCount());
    m_subscribers.remove(key);
    return kResultOk;
}

int32_t Base::setOrderNotify(const char* root, ISetOrderListener* notifier)
{
    return forward(kWhileRunning, root, &Root::setOrderNotify, notifier);
}

int32_t Base::setImageRootName(const char* root, const char* text)
{
    return forward(kWhileConfiguring, root, &Root::setImageRootName, text);
}

int32_t Base::setImageVersion(const char* root, const char* text)
{
    return forward(kWhileConfiguring, root, &Root::setImageVersion, text);
}

int32_t Base::addCollection(uint32_t* newId, const char* root, const uint32_t* parentIds, uint32_t depth,
                            const char* name, uint32_t arraySize)
{
    return forward(kWhileConfiguring, root, &Root::addCollection, newId, parentIds, depth, name, arraySize);
}

int32_t Base::addCollectionByPath(uint32_t* newId, const char* root, const char* parentPath, uint32_t pathLength,
                                  const char* name, uint32_t arraySize)
{
    return forward(kWhileConfiguring, root, &Root::addCollectionByPath, newId, parentPath, pathLength, name, arraySize);
}

int32_t Base::addParameter(uint32_t* newId, const char* root, const uint32_t* parentIds, uint32_t depth,
                           const char* name, uint32_t arraySize, uint32_t type, const KVariant* minimum,
                           const KVariant* maximum, const KVariant* defaultValue, const KVariant* step,
                           const KVariant* nominal, const char* unit, uint32_t unitSize, int32_t scaling, int32_t kind)
{
    return forward(kWhileConfiguring, root, &Root::addParameter, newId, parentIds, depth, name, arraySize, type,
                   minimum, maximum, defaultValue, step, nominal, unit, unitSize, scaling, kind);
}

int32_t Base::addParameterByPath(uint32_t* newId, const char* root, const char* parentPath, uint32_t pathLength,
                                 const char* name, uint32_t arraySize, uint32_t type, const KVariant* minimum,
                                 const KVariant* maximum, const KVariant* defaultValue, const KVariant* step,
                                 const KVariant* nominal, const char* unit, uint32_t unitSize, int32_t scaling,
                                 int32_t kind)
{
    return forward(kWhileConfiguring, root, &Root::addParameterByPath, newId, parentPath, pathLength, name, arraySize,
                   type, minimum, maximum, defaultValue, step, nominal, unit, unitSize, scaling, kind);
}

int32_t Base::reservedDefinition1(const char* root, uint32_t word1, uint32_t word2)
{
    return forward(kWhileConfiguring, root, &Root::reservedDefinition1, word1, word2);
}

int32_t Base::reservedDefinition2(const char* root, uint32_t word1, uint32_t word2)
{
    return forward(kWhileConfiguring, root, &Root::reservedDefinition2, word1, word2);
}

int32_t Base::reservedDefinition3(const char* root, uint32_t word1, uint32_t word2)
{
    return forward(kWhileConfiguring, root, &Root::reservedDefinition3, word1, word2);
}

int32_t Base::reservedDefinition4(const char* root, uint32_t word1, uint32_t word2)
{
    return forward(kWhileConfiguring, root, &Root::reservedDefinition4, word1, word2);
}

// Copies between roots exist only on the locked field.
int32_t Base::copyRoot(const char*, const char*, uint32_t, uint32_t)
{
    return kResultInternal;
}

int32_t Base::copyRootToField(const char*, IField*, const char*, uint32_t, uint32_t)
{
    return kResultInternal;
}

int32_t Base::resolvePath(uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root, const char* path,
                          uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::resolvePath, ids, depth, maxDepth, path, pathLength);
}

int32_t Base::getPathText(char* buffer, uint32_t bufferSize, const char* root, const uint32_t* ids, uint32_t depth,
                          uint8_t withRootName)
{
    return forward(kWhileRunning, root, &Root::getPathText, buffer, bufferSize, ids, depth, withRootName);
}

int32_t Base::idsFromNodeNumber(uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root,
                                uint32_t nodeNumber)
{
    return forward(kWhileRunning, root, &Root::idsFromNodeNumber, ids, depth, maxDepth, nodeNumber);
}

int32_t Base::getNodeNumber(uint32_t* nodeNumber, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getNodeNumber, nodeNumber, ids, depth);
}

int32_t Base::addressFromElementNumber(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
                                       const char* root, uint32_t elementNumber)
{
    return forward(kWhileRunning, root, &Root::addressFromElementNumber, ids, indexes, depth, maxDepth, elementNumber);
}

int32_t Base::pathFromElementNumber(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
                                    uint32_t maxDepth, const char* root, uint32_t elementNumber, uint8_t withRootName)
{
    return forward(kWhileRunning, root, &Root::pathFromElementNumber, buffer, bufferSize, indexes, depth, maxDepth,
                   elementNumber, withRootName);
}

// Roots that do not know the key are skipped.
int32_t Base::advanceChangeWriteMap(uint32_t key)
{
    if (!allows(kWhileRunning))
        return kResultWrongState;
    const uint32_t count = m_roots->getRootCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (Root* root = m_roots->getRoot(i))
            static_cast<void>(root->advanceChangeWriteMap(key));
    }
    return kResultOk;
}

int32_t Base::advanceChangeReadMap(uint32_t key)
{
    if (!allows(kWhileRunning))
        return kResultWrongState;
    const uint32_t count = m_roots->getRootCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (Root* root = m_roots->getRoot(i))
            static_cast<void>(root->advanceChangeReadMap(key));
    }
    return kResultOk;
}

int32_t Base::mergeRootImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                             const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
                             uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                             uint32_t extra)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->mergeRootImage(image, imageSize, filter, filterSize, ids, indexes, depth,
                                                  mergeMode, notifyOrigin, flags, originKey, extra,
                                                  changeKindsOf(flags));
    return concludeMerge(target, result, notifyOrigin, flags, originKey);
}

int32_t Base::mergeRootImageByPath(const uint8_t* image, uint32_t imageSize, const uint8_t* filter,
                                   uint32_t filterSize, const char* root, const char* path, uint32_t pathLength,
                                   const uint32_t* indexes, uint32_t indexCount, uint8_t mergeMode,
                                   uint8_t notifyOrigin, uint8_t flags, uint32_t originKey, uint32_t extra)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->mergeRootImageByPath(image, imageSize, filter, filterSize, path, pathLength,
                                                        indexes, indexCount, mergeMode, notifyOrigin, flags,
                                                        originKey, extra, changeKindsOf(flags));
    return concludeMerge(target, result, notifyOrigin, flags, originKey);
}

int32_t Base::mergeRootImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                                    const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
                                    uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                                    uint32_t extra)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->mergeRootImageInPlace(image, imageSize, filter, filterSize, ids, indexes, depth,
                                                         mergeMode, notifyOrigin, flags, originKey, extra,
                                                         changeKindsOf(flags));
    return concludeMerge(target, result, notifyOrigin, flags, originKey);
}

int32_t Base::mergeRootImageInPlaceByPath(uint8_t* image, uint32_t imageSize, const uint8_t* filter,
                                          uint32_t filterSize, const char* root, const char* path,
                                          uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount,
                                          uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                                          uint32_t extra)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->mergeRootImageInPlaceByPath(image, imageSize, filter, filterSize, path,
                                                               pathLength, indexes, indexCount, mergeMode,
                                                               notifyOrigin, flags, originKey, extra,
                                                               changeKindsOf(flags));
    return concludeMerge(target, result, notifyOrigin, flags, originKey);
}

// Works on a private copy, so the caller's image stays in its own byte order.
int32_t Base::mergeFieldImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                              uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                              uint32_t extra)
{
    if (!allows(kWhileRunning))
        return kResultWrongState;
    if (image == nullptr || imageSize == 0)
        return mergeFieldImageInPlace(nullptr, imageSize, filter, filterSize, mergeMode, notifyOrigin, flags,
                                      originKey, extra);
    auto* copy = static_cast<uint8_t*>(mmsAllocate(imageSize, 0));
    if (copy == nullptr)
        return kResultNoMemory;
    std::memcpy(copy, image, imageSize);
    const int32_t result =
        mergeFieldImageInPlace(copy, imageSize, filter, filterSize, mergeMode, notifyOrigin, flags, originKey, extra);
    mmsFree(copy);
    return result;
}

int32_t Base::mergeFieldImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter,
                                     uint32_t filterSize, uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags,
                                     uint32_t originKey, uint32_t extra)
{
    if (!allows(kWhileRunning))
        return kResultWrongState;
    const FieldMergeArguments arguments{mergeMode, notifyOrigin, flags, originKey, extra};
    return FieldImage(*m_roots, m_trigger).merge(image, imageSize, filter, filterSize, arguments);
}

int32_t Base::setValue(const KVariant& value, const char* root, const uint32_t* ids, const uint32_t* indexes,
                       uint32_t depth, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
                       uint32_t originKey, ISetChecker* writeFilter)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, root, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->setValue(value, ids, indexes, depth, writerTag, notifyOrigin, rangeMode, flags,
                                            originKey, writeFilter, changeKindsOf(flags));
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
    return isSoftFailure(result) ? kResultOk : result;
}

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

int32_t Base::isChanged(uint8_t* changed, const char* root, const uint32_t* ids, const uint32_t* indexes,
                        uint32_t depth, uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::isChanged, changed, ids, indexes, depth, clearChange, key);
}

int32_t Base::isChangedByPath(uint8_t* changed, const char* root, const char* path, uint32_t pathLength,
                              const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::isChangedByPath, changed, path, pathLength, indexes, indexCount,
                   clearChange, key);
}

int32_t Base::isImportFlagged(uint8_t* flagged, const char* root, const uint32_t* ids, const uint32_t* indexes,
                              uint32_t depth, uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::isImportFlagged, flagged, ids, indexes, depth, clearChange, key);
}

int32_t Base::isImportFlaggedByPath(uint8_t* flagged, const char* root, const char* path, uint32_t pathLength,
                                    const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::isImportFlaggedByPath, flagged, path, pathLength, indexes, indexCount,
                   clearChange, key);
}

int32_t Base::registerPlugin(ILinkPlugin* plugin, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileConfiguring, root, &Root::registerPlugin, plugin, ids, depth);
}

int32_t Base::registerPluginByPath(ILinkPlugin* plugin, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileConfiguring, root, &Root::registerPluginByPath, plugin, path, pathLength);
}

int32_t Base::unregisterPlugin(const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileConfiguring, root, &Root::unregisterPlugin, ids, depth);
}

int32_t Base::unregisterPluginByPath(const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileConfiguring, root, &Root::unregisterPluginByPath, path, pathLength);
}

int32_t Base::hasPlugin(uint8_t* present, const char* root, const uint32_t* ids, uint32_t depth)
{
    if (present == nullptr)
        return kResultBadArgument;
    ILinkPlugin* plugin = nullptr;
    const int32_t result = Base::getPlugin(&plugin, root, ids, depth);
    *present = plugin != nullptr ? 1 : 0;
    return result;
}

int32_t Base::hasPluginByPath(uint8_t* present, const char* root, const char* path, uint32_t pathLength)
{
    if (present == nullptr)
        return kResultBadArgument;
    ILinkPlugin* plugin = nullptr;
    const int32_t result = Base::getPluginByPath(&plugin, root, path, pathLength);
    *present = plugin != nullptr ? 1 : 0;
    return result;
}

int32_t Base::getPlugin(ILinkPlugin** plugin, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileEither, root, &Root::getPlugin, plugin, ids, depth);
}

int32_t Base::getPluginByPath(ILinkPlugin** plugin, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileEither, root, &Root::getPluginByPath, plugin, path, pathLength);
}

int32_t Base::getRootCount(uint32_t* count)
{
    if (!allows(kWhileEither))
        return kResultWrongState;
    if (count == nullptr)
        return kResultBadArgument;
    *count = m_roots->getRootCount();
    return kResultOk;
}

int32_t Base::getRootName(char* name, uint32_t index)
{
    if (!allows(kWhileEither))
        return kResultWrongState;
    return m_roots->getRootName(name, index);
}

int32_t Base::getNodeCounts(uint32_t* collections, uint32_t* parameters, const char* root)
{
    return forward(kWhileRunning, root, &Root::getNodeCounts, collections, parameters);
}

int32_t Base::getCollectionCount(uint32_t* count, const char* root)
{
    if (count == nullptr)
        return kResultBadArgument;
    return Base::getNodeCounts(count, nullptr, root);
}

int32_t Base::getParameterCount(uint32_t* count, const char* root)
{
    if (count == nullptr)
        return kResultBadArgument;
    return Base::getNodeCounts(nullptr, count, root);
}

int32_t Base::getImageRootName(char* name, const char* root)
{
    return forward(kWhileRunning, root, &Root::getImageRootName, name);
}

int32_t Base::getImageVersion(char* version, const char* root)
{
    return forward(kWhileRunning, root, &Root::getImageVersion, version);
}

int32_t Base::getMaxDepth(uint32_t* depth, const char* root)
{
    return forward(kWhileRunning, root, &Root::getMaxDepth, depth);
}

int32_t Base::getElementCount(uint32_t* count, const char* root)
{
    return forward(kWhileRunning, root, &Root::getElementCount, count);
}

int32_t Base::getPathTextSize(uint32_t* size, const char* root, uint8_t withRootName)
{
    return forward(kWhileRunning, root, &Root::getPathTextSize, size, withRootName);
}

int32_t Base::getPathTextLength(uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth,
                                uint8_t withRootName)
{
    return forward(kWhileRunning, root, &Root::getPathTextLength, length, ids, depth, withRootName);
}

int32_t Base::getImportSummary(uint8_t* summary, const char* root, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::getImportSummary, summary, key);
}

int32_t Base::getNodeImageSize(uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth,
                               uint8_t allElements)
{
    return forward(kWhileRunning, root, &Root::getNodeImageSize, size, ids, depth, allElements);
}

int32_t Base::getNodeImageSizeByPath(uint32_t* size, const char* root, const char* path, uint32_t pathLength,
                                     uint8_t allElements)
{
    return forward(kWhileRunning, root, &Root::getNodeImageSizeByPath, size, path, pathLength, allElements);
}

int32_t Base::writeNodeImage(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root,
                             const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t selection1,
                             uint8_t selection2, uint8_t byteOrder, uint32_t key, uint8_t selection3,
                             uint8_t* statusOut)
{
    return forward(kWhileRunning, root, &Root::writeNodeImage, buffer, size, statusOut, bufferSize, ids, indexes,
                   depth, selection1, selection2, selection3, byteOrder, key);
}

int32_t Base::writeNodeImageByPath(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root,
                                   const char* path, uint32_t pathLength, const uint32_t* indexes,
                                   uint32_t indexCount, uint8_t selection1, uint8_t selection2, uint8_t byteOrder,
                                   uint32_t key, uint8_t selection3, uint8_t* statusOut)
{
    return forward(kWhileRunning, root, &Root::writeNodeImageByPath, buffer, size, statusOut, bufferSize, path,
                   pathLength, indexes, indexCount, selection1, selection2, selection3, byteOrder, key);
}

int32_t Base::getFieldImageSize(uint32_t* size)
{
    if (!allows(kWhileRunning))
        return kResultWrongState;
    return FieldImage(*m_roots, m_trigger).size(size);
}

int32_t Base::writeFieldImage(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, uint8_t selection,
                              uint8_t byteOrder, uint32_t key)
{
    if (!allows(kWhileRunning))
        return kResultWrongState;
    return FieldImage(*m_roots, m_trigger).write(buffer, size, bufferSize, selection, byteOrder, key);
}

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
    int32_t result = target->resolvePath(ids, &depth, kMaxAddressDepth, path, pathLength);
    if (result < 0)
        return result;
    if (indexCount < depth)
        return kResultNoPath;
    result = checkValueSlots(values, expectedCount, firstIndexes, lastIndexes, depth);
    if (result < 0)
        return result;
    return target->getValuesByPath(values, statusOut, path, pathLength, firstIndexes, lastIndexes, indexCount,
                                   clearChange, key, nullptr);
}

int32_t Base::nextChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                         const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth,
                         uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::nextChange, ids, indexes, depth, maxDepth, startIds, startIndexes,
                   startDepth, clearChange, key);
}

int32_t Base::nextChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
                             const char* root, const char* startPath, uint32_t startPathLength,
                             const uint32_t* startIndexes, uint32_t startIndexCount, uint8_t clearChange, uint32_t key,
                             uint8_t withRootName)
{
    return forward(kWhileRunning, root, &Root::nextChangePath, buffer, bufferSize, indexes, depth, maxDepth, startPath,
                   startPathLength, startIndexes, startIndexCount, clearChange, key, withRootName);
}

int32_t Base::nextChangedElement(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                                 const uint32_t* ids, const uint32_t* startIndexes, uint32_t startDepth,
                                 uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::nextChangedElement, indexes, depth, maxDepth, ids, startIndexes,
                   startDepth, clearChange, key);
}

int32_t Base::nextChangedElementByPath(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                                       const char* path, uint32_t pathLength, const uint32_t* startIndexes,
                                       uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::nextChangedElementByPath, indexes, depth, maxDepth, path, pathLength,
                   startIndexes, indexCount, clearChange, key);
}

int32_t Base::nextImportChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                               const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth,
                               uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::nextImportChange, ids, indexes, depth, maxDepth, startIds, startIndexes,
                   startDepth, clearChange, key);
}

int32_t Base::nextImportChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
                                   uint32_t maxDepth, const char* root, const char* startPath,
                                   uint32_t startPathLength, const uint32_t* startIndexes, uint32_t startIndexCount,
                                   uint8_t clearChange, uint32_t key, uint8_t withRootName)
{
    return forward(kWhileRunning, root, &Root::nextImportChangePath, buffer, bufferSize, indexes, depth, maxDepth,
                   startPath, startPathLength, startIndexes, startIndexCount, clearChange, key, withRootName);
}

int32_t Base::getChildCount(uint32_t* count, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getChildCount, count, ids, depth);
}

int32_t Base::getChildCountByPath(uint32_t* count, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getChildCountByPath, count, path, pathLength);
}

int32_t Base::getName(char* name, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getName, name, ids, depth);
}

int32_t Base::getChildNameByPath(char* name, const char* root, const char* path, uint32_t pathLength,
                                 uint32_t childIndex)
{
    return forward(kWhileRunning, root, &Root::getChildNameByPath, name, path, pathLength, childIndex);
}

int32_t Base::getArraySize(uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getArraySize, size, ids, depth);
}

int32_t Base::getArraySizeByPath(uint32_t* size, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getArraySizeByPath, size, path, pathLength);
}

int32_t Base::isParameter(uint8_t* parameter, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::isParameter, parameter, ids, depth);
}

int32_t Base::isParameterByPath(uint8_t* parameter, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::isParameterByPath, parameter, path, pathLength);
}

int32_t Base::getElementNumberStride(uint32_t* stride, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getElementNumberStride, stride, ids, depth);
}

int32_t Base::getElementNumberStrideByPath(uint32_t* stride, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getElementNumberStrideByPath, stride, path, pathLength);
}

int32_t Base::getChangeBitStride(uint32_t* stride, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getChangeBitStride, stride, ids, depth);
}

int32_t Base::getChangeBitStrideByPath(uint32_t* stride, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getChangeBitStrideByPath, stride, path, pathLength);
}

int32_t Base::getElementSize(uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getElementSize, size, ids, depth);
}

int32_t Base::getElementSizeByPath(uint32_t* size, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getElementSizeByPath, size, path, pathLength);
}

int32_t Base::getParameterInfo(ParameterInfo* info, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getParameterInfo, info, ids, depth);
}

int32_t Base::getParameterInfoByPath(ParameterInfo* info, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getParameterInfoByPath, info, path, pathLength);
}

int32_t Base::getType(uint32_t* type, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getType, type, ids, depth);
}

int32_t Base::getTypeByPath(uint32_t* type, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getTypeByPath, type, path, pathLength);
}

int32_t Base::getMinimum(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getMinimum, value, ids, depth);
}

int32_t Base::getMinimumByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getMinimumByPath, value, path, pathLength);
}

int32_t Base::getMaximum(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getMaximum, value, ids, depth);
}

int32_t Base::getMaximumByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getMaximumByPath, value, path, pathLength);
}

// The default forms go through the element forms with every index 0.
int32_t Base::getDefault(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    const uint32_t indexes[kMaxAddressDepth] = {};
    return getElementDefault(value, root, ids, indexes, depth);
}

int32_t Base::getElementDefault(KVariant* value, const char* root, const uint32_t* ids, const uint32_t* indexes,
                                uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getElementDefault, value, ids, indexes, depth);
}

int32_t Base::getDefaultByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    const uint32_t indexes[kMaxAddressDepth] = {};
    return getElementDefaultByPath(value, root, path, pathLength, indexes, kMaxAddressDepth);
}

int32_t Base::getElementDefaultByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength,
                                      const uint32_t* indexes, uint32_t indexCount)
{
    return forward(kWhileRunning, root, &Root::getElementDefaultByPath, value, path, pathLength, indexes, indexCount);
}

int32_t Base::getStep(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getStep, value, ids, depth);
}

int32_t Base::getStepByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getStepByPath, value, path, pathLength);
}

int32_t Base::getNominal(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getNominal, value, ids, depth);
}

int32_t Base::getNominalByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getNominalByPath, value, path, pathLength);
}

int32_t Base::getUnitLength(uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getUnitLength, length, ids, depth);
}

int32_t Base::getUnitLengthByPath(uint32_t* length, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getUnitLengthByPath, length, path, pathLength);
}

int32_t Base::getUnit(char* unit, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getUnit, unit, ids, depth);
}

int32_t Base::getUnitByPath(char* unit, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getUnitByPath, unit, path, pathLength);
}

int32_t Base::getScaling(int32_t* scaling, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getScaling, scaling, ids, depth);
}

int32_t Base::getScalingByPath(int32_t* scaling, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getScalingByPath, scaling, path, pathLength);
}

int32_t Base::getKind(int32_t* kind, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getKind, kind, ids, depth);
}

int32_t Base::getKindByPath(int32_t* kind, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getKindByPath, kind, path, pathLength);
}

int32_t Base::getNodeImageInfo(RootInfo* info, const char* root, const uint32_t* ids, const uint32_t* indexes,
                               uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getNodeImageInfo, info, ids, indexes, depth);
}

int32_t Base::getNodeImageInfoByPath(RootInfo* info, const char* root, const char* path, uint32_t pathLength,
                                     const uint32_t* indexes, uint32_t indexCount)
{
    return forward(kWhileRunning, root, &Root::getNodeImageInfoByPath, info, path, pathLength, indexes, indexCount);
}

int32_t Base::setChannelLinker(const char* root, IChannelLinker* linker)
{
    return forward(kWhileRunning, root, &Root::setChannelLinker, linker);
}

int32_t Base::withdrawPlugin(ILinkPlugin* plugin)
{
    if (plugin == nullptr)
        return kResultBadArgument;
    int32_t result = kResultOk;
    const uint32_t count = m_roots != nullptr ? m_roots->getRootCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        Root* root = m_roots->getRoot(i);
        const int32_t withdrawn = root != nullptr ? root->withdrawPlugin(plugin) : kResultOk;
        if (isFailure(withdrawn))
            result = withdrawn;
    }
    return result;
}

} // namespace MMS
