// A field's life and make-up: construction, the root an operation names, states and
// configuration, roots, subscriptions, definition and root information.
#include "mms/Base.h"

#include <cstring>
#include <new>

#include "mms/Base_p.h"
#include "mms/FieldWakeup.h"
#include "mms/IEventFlagTrigger.h"
#include "mms/ImageLayout.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/OffsetLink.h"
#include "mms/RootList.h"

namespace MMS {

namespace {

// Changes made by configuration wake with these words.
constexpr uint32_t kNotifyAll = 1;
// The origin for wakeups that no subscriber caused; subscribe refuses key 0, so it cannot equal a
// subscriber's key.
constexpr uint32_t kNoOrigin = 0;

} // namespace

// A constructor has no answer, so a failure shows as the state kUnusable with m_roots null. result
// starts as a failure, so a list that does not set it counts as failed. The list may therefore be
// used only after a state check, and helpers such as findRootAndName, subscribeAll and markAllFor
// leave that check to their callers.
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
    // Only the list is deleted here. The trigger passed to the constructor is not, so its owner
    // must keep it alive for as long as the field can wake subscribers.
    delete m_roots;
}

// Finds the root and also its name, because removeRoot needs a name for the list even when the
// caller passed null for the first root. The buffer must hold Image::kNameSize bytes; it is
// cleared whole, and the copy is held to one byte less so that it stays terminated. An unknown
// root leaves the name empty.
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
    // Stops at the first refusal and does not take back the subscriptions already made in this
    // root. The callers deal with that: adoptAddedRoot removes the root, endConfigure stays in the
    // configuring state.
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
    // Looks the root up again by name, since adding it answered only a code. Removing it on
    // failure keeps a root with only part of the subscribers out of the list.
    Root* added = m_roots->findRoot(root);
    const int32_t result = added != nullptr ? subscribeAll(added) : kResultInternal;
    if (result < 0)
        static_cast<void>(m_roots->remove(root));  // the failure below is the answer
    return result < 0 ? result : kResultOk;
}

// Takes the key out of the first rootCount roots; their answers change nothing.
void Base::unsubscribeRoots(uint32_t key, uint32_t rootCount)
{
    // rootCount lets subscribe undo a partial walk: it passes the index of the root that refused,
    // so only the roots before that one are touched.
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
    // Without a trigger the change flags are still set above; only the wakeup is left out.
    if (m_trigger == nullptr)
        return;
    // A chain with a single item, laid out by hand: the list is given as a base address plus the
    // item's offset from it, and the item's leading 0 means that none follows. It lives in this
    // stack frame, so it is valid only during the trigger call.
    struct SingleWakeup
    {
        intptr_t head;
        WakeupItem item;
    } chain{0, {0, key}};
    const WakeupList list{reinterpret_cast<uint8_t*>(&chain), offsetFrom(&chain, &chain.item)};
    static_cast<void>(m_trigger->trigger(kNotifyAll, kNoOrigin, list));  // flags stay set for a later drain
}

int32_t Base::getRootInfo(RootInfo* info, const char* root)
{
    return forward(kWhileRunning, root, &Root::getRootInfo, info);
}

// Selects the root itself instead of using forward, because the same root is needed again
// afterwards to wake its subscribers.
int32_t Base::applyRootInfo(const char* targetRoot, const RootInfo* info, uint32_t flags, uint32_t originKey)
{
    Root* target = nullptr;
    const int32_t selected = selectRoot(kWhileRunning, targetRoot, &target);
    if (selected < 0)
        return selected;
    const int32_t result = target->applyRootInfo(info, flags);
    // The sign is tested first, since a failure code could have the kStatusChanged bit set as
    // well. An answer without that bit goes back as it came and wakes nobody; a change wakes with
    // the caller's originKey and answers plain kResultOk.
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

// Has no state check, so it also answers for a field whose construction failed, and is the way to
// find that out.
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

// Changes only the state and leaves the roots alone. Definition calls, prepareRoots and
// endConfigure follow from here; removeRoot also needs this state but ends it itself.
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
        // The soft case is tested first, so that the sign test below does not end the walk for it.
        // If the second of three roots fails softly, the third is still prepared and the answer is
        // kResultAbsent; a hard failure returns at once and leaves the later roots unprepared.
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
    // Answers success before the state check, so a call that finds the field running does nothing.
    // That is the case after removeRoot, which has already set kRunning.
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
            // Clearing the code lets a softly failed root go on as if newly activated: it passes
            // the sign test, has no kStatusFound bit, and so is subscribed and woken below.
            result = kResultOk;
        }
        if (result < 0)
            return result;
        if ((result & kStatusFound) != 0)
            continue;  // running already: it holds its subscriptions
        result = subscribeAll(root);
        if (result < 0)
            return result;
        // Comes after subscribeAll, so that the subscribers are registered with this root before
        // they are woken for it.
        wakeRootSubscribers(m_trigger, root, kNotifyAll, kNoOrigin);
    }
    // Reached only when the walk has covered every root. A soft failure therefore still ends
    // configuring, although the answer is kResultAbsent.
    m_state = kRunning;
    return softFailure ? kResultAbsent : kResultOk;
}

// Subscribers reach a root made from a definition at endConfigure.
int32_t Base::createRoot(const char* root, const char* name, uint32_t collectionCount, uint32_t parameterCount,
                         uint32_t stringSize)
{
    if (!allows(kWhileConfiguring))
        return kResultWrongState;
    // The new root gets the same three memories as the list. Until insert succeeds it belongs to
    // this method, which deletes it on either failure; afterwards the list holds it. The
    // constructor reports through result, so a root that failed to build is not offered to the
    // list.
    int32_t result = kResultInternal;
    Root* created = new (std::nothrow) Root(&result, m_roots->structureMemory(), m_roots->valueMemory(),
                                            m_roots->subscriptionMemory(), name, collectionCount, parameterCount,
                                            stringSize);
    if (created == nullptr)
        return kResultNoMemory;
    if (result >= 0)
        result = m_roots->insert(root, created);
    // Covers both a failed construction and a refused insert, which is why result is carried from
    // one step to the next.
    if (result < 0) {
        delete created;
        return result;
    }
    return kResultOk;
}

// Unlike createRoot, this subscribes the existing subscribers before it returns, so a subscription
// failure is answered here and the root is taken out again.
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
    // The flags are narrowed to one byte below; without this test 0x100 would pass on as 0.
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
    // The name is copied out while the root still exists, because remove at the end works by name
    // and the argument may be null.
    Root* target = findRootAndName(root, name);
    // Set before the lookup result is tested, so an unknown root also ends configuring and answers
    // kResultNoPath. Removing a second root needs another beginConfigure.
    m_state = kRunning;
    if (target == nullptr)
        return kResultNoPath;
    // The wakeup works on the target's own subscribers, so it must come before they are
    // unsubscribed in the loop below. The field's list in m_subscribers stays whole, since those
    // keys still belong to the other roots.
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
    // Key 0 is kept free because kNoOrigin uses it.
    if (key == 0)
        return kResultBadArgument;
    if (m_subscribers.contains(key))
        return kResultExists;
    const uint32_t count = m_roots->getRootCount();
    for (uint32_t i = 0; i < count; ++i) {
        Root* root = m_roots->getRoot(i);
        const int32_t result = root != nullptr ? root->subscribe(ignoreMask, key, mapCount) : kResultInternal;
        if (result < 0) {
            // i is the index of the root that refused, and it is left out: if root 2 refuses, the
            // key is taken back from roots 0 and 1.
            unsubscribeRoots(key, i);
            return result;
        }
    }
    // The field's list comes last, so it holds only keys that each root has accepted. If the list
    // itself refuses, every root has to give the key back.
    const int32_t result = m_subscribers.append(ignoreMask, key, mapCount);
    if (result < 0) {
        unsubscribeRoots(key, count);
        return result;
    }
    // Marking needs the key registered with the roots, so it follows the registration. Its outcome
    // is not reported: the subscription stands even if the wakeup fails.
    if (markAll != 0)
        markAllFor(key);
    return kResultOk;
}

int32_t Base::unsubscribe(uint32_t key)
{
    if (!allows(kWhileRunning))
        return kResultWrongState;
    // An unknown key counts as success, so unsubscribing twice does no harm.
    if (!m_subscribers.contains(key))
        return kResultOk;
    unsubscribeRoots(key, m_roots->getRootCount());
    m_subscribers.remove(key);
    return kResultOk;
}

// Goes to one root only and the field keeps no copy, so a root added later does not get this
// notifier from here.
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

// The parent is given as an array of ids with its depth; addCollectionByPath takes a path and its
// length instead. Both are tied to the configuring state.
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

// root only selects the target; the other arguments go on in their declared order. The five
// KVariant pointers share one type, as do scaling and kind, so a swapped pair would still compile:
// keep this order in step with Root::addParameter.
int32_t Base::addParameter(uint32_t* newId, const char* root, const uint32_t* parentIds, uint32_t depth,
                           const char* name, uint32_t arraySize, uint32_t type, const KVariant* minimum,
                           const KVariant* maximum, const KVariant* defaultValue, const KVariant* step,
                           const KVariant* nominal, const char* unit, uint32_t unitSize, int32_t scaling, int32_t kind)
{
    return forward(kWhileConfiguring, root, &Root::addParameter, newId, parentIds, depth, name, arraySize, type,
                   minimum, maximum, defaultValue, step, nominal, unit, unitSize, scaling, kind);
}

// Differs from addParameter only in how the parent is named, so a change to the value arguments
// has to be made in both.
int32_t Base::addParameterByPath(uint32_t* newId, const char* root, const char* parentPath, uint32_t pathLength,
                                 const char* name, uint32_t arraySize, uint32_t type, const KVariant* minimum,
                                 const KVariant* maximum, const KVariant* defaultValue, const KVariant* step,
                                 const KVariant* nominal, const char* unit, uint32_t unitSize, int32_t scaling,
                                 int32_t kind)
{
    return forward(kWhileConfiguring, root, &Root::addParameterByPath, newId, parentPath, pathLength, name, arraySize,
                   type, minimum, maximum, defaultValue, step, nominal, unit, unitSize, scaling, kind);
}

// This and the three calls after it pass their two words on unread; whatever they mean is up to
// Root.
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

// Refuses like copyRoot and leaves the other field untouched.
int32_t Base::copyRootToField(const char*, IField*, const char*, uint32_t, uint32_t)
{
    return kResultInternal;
}

// Roots that do not know the key are skipped.
int32_t Base::advanceChangeWriteMap(uint32_t key)
{
    // Moves the key's write map on in each root in turn. Their answers are dropped, so the call
    // succeeds even when no root knows the key, and kResultOk does not prove that the subscriber
    // exists.
    if (!allows(kWhileRunning))
        return kResultWrongState;
    const uint32_t count = m_roots->getRootCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (Root* root = m_roots->getRoot(i))
            static_cast<void>(root->advanceChangeWriteMap(key));
    }
    return kResultOk;
}

// The read-map counterpart of advanceChangeWriteMap, with the same state check and the same
// dropped answers; the two maps are advanced by separate calls.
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

int32_t Base::getRootCount(uint32_t* count)
{
    // The state is tested before the pointer, so a null count in a wrong state answers
    // kResultWrongState.
    if (!allows(kWhileEither))
        return kResultWrongState;
    if (count == nullptr)
        return kResultBadArgument;
    *count = m_roots->getRootCount();
    return kResultOk;
}

// Asks the list, not a root, and is open in more states than getImageRootName. removeRoot hands
// the same list call a buffer of Image::kNameSize bytes, so callers should provide that much room.
int32_t Base::getRootName(char* name, uint32_t index)
{
    if (!allows(kWhileEither))
        return kResultWrongState;
    return m_roots->getRootName(name, index);
}

int32_t Base::getImageRootName(char* name, const char* root)
{
    return forward(kWhileRunning, root, &Root::getImageRootName, name);
}

int32_t Base::getImageVersion(char* version, const char* root)
{
    return forward(kWhileRunning, root, &Root::getImageVersion, version);
}

// The summary belongs to one subscriber, so the key goes to the root along with the output.
int32_t Base::getImportSummary(uint8_t* summary, const char* root, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::getImportSummary, summary, key);
}

// One depth serves both ids and indexes, while the path form below counts its path and its indexes
// separately.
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

// Like setOrderNotify, this reaches a single root and is not remembered by the field, so each root
// that needs a linker must be given one.
int32_t Base::setChannelLinker(const char* root, IChannelLinker* linker)
{
    return forward(kWhileRunning, root, &Root::setChannelLinker, linker);
}

} // namespace MMS
