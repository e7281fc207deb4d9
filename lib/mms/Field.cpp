// A field under the model lock: construction, configuration, roots, subscriptions, definition,
// copies between roots and fields, images and link plug-ins.
#include "mms/Field.h"

#include "mms/Field_p.h"
#include "mms/ImageLayout.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/MutexLock.h"
#include "mms/RootInfo.h"

namespace MMS {

namespace {

// subscribe turns this key away itself, before the base is asked.
constexpr uint32_t kRefusedKey = 0xFFFFFFFFu;

// Equal over the 24 characters of a root name, the two null names included.
bool sameRootName(const char* first, const char* second)
{
    // With one name null, only another null is equal. A null and the first root's real name
    // therefore count as different here, and copyRoot has to find that case by comparing images.
    if (first == nullptr || second == nullptr)
        return first == second;
    // The comparison stops after 24 characters, so two longer texts that agree that far count as
    // the same root.
    return mmsTextCompare(first, second, Image::kNameSize) == 0;
}

} // namespace

// The base receives the trigger and the three allocators but not the mutex. Locking is thus the
// business of the methods here: a new method that reaches m_base has to choose its own lock mode.
Field::Field(IEventFlagTrigger* trigger, IMutex* mutex, IMemoryAllocator* structureAllocator,
             IMemoryAllocator* valueAllocator, IMemoryAllocator* subscriptionAllocator)
    : m_base(trigger, structureAllocator, valueAllocator, subscriptionAllocator), m_mutex(mutex)
{
}

Field::~Field() = default;

// Forwarded without taking the model lock.
IEventFlagTrigger* Field::getEventTrigger()
{
    return m_base.getEventTrigger();
}

// Two fields built with the same mutex return the same pointer here. copyRootToField compares
// exactly this pointer to refuse such a pair.
IMutex* Field::getMutex()
{
    return m_mutex;
}

// Unlike getRootState, this takes no lock, so it does not wait for a thread that is defining or
// merging.
int32_t Field::getState(uint8_t* state)
{
    return m_base.getState(state);
}

int32_t Field::subscribe(uint32_t ignoreMask, uint32_t key, uint32_t mapCount, uint8_t markAll)
{
    MutexLock lock(m_mutex, kDefine);
    // The check comes before the base call, so a refused key leaves the subscriptions as they
    // were. Every other value, 0 included, is passed on for the base to judge.
    if (key == kRefusedKey)
        return kResultBadArgument;
    return m_base.subscribe(ignoreMask, key, mapCount, markAll);
}

// Copies in two steps: the source root is described in a RootInfo, then that description is
// applied to the target root. One lock spans both, because the RootInfo refers to the source's own
// images and they have to stay in place until the copy is done.
int32_t Field::copyRoot(const char* sourceRoot, const char* targetRoot, uint32_t flags, uint32_t originKey)
{
    MutexLock lock(m_mutex, kRead);
    // Catches equal names before any root is looked up. Two nulls are refused here as well.
    if (sameRootName(sourceRoot, targetRoot))
        return kResultBadArgument;
    RootInfo source;
    int32_t result = m_base.getRootInfo(&source, sourceRoot);
    if (result < 0)
        return result;
    // A null name and the first root's name name the same root: a copy onto itself is refused too.
    RootInfo target;
    result = m_base.getRootInfo(&target, targetRoot);
    if (result < 0)
        return result;
    // Compares the images themselves, not the names. With a null source and the first root's name
    // as target, the name check passes, but both lookups return the same data image and the copy
    // stops here.
    if (target.dataImage == source.dataImage)
        return kResultBadArgument;
    // Calls the base directly. Field::applyRootInfo would ask for kDefine while this thread still
    // holds kRead on the same mutex, the very upgrade the model lock does not offer.
    return m_base.applyRootInfo(targetRoot, &source, flags, originKey);
}

// The target takes the definition lock while this field holds its shared side: a target on the
// same mutex would need that share upgraded, which the model lock does not offer, so it is
// refused instead of deadlocking.
int32_t Field::copyRootToField(const char* sourceRoot, IField* targetField, const char* targetRoot, uint32_t flags,
                               uint32_t originKey)
{
    // Only another Field can be a target, since its private mutex has to be compared below. The
    // cast gives null for a null targetField and for any other IField implementation, and both are
    // refused.
    auto* target = dynamic_cast<Field*>(targetField);
    if (target == nullptr || (m_mutex != nullptr && target->m_mutex == m_mutex))
        return kResultBadArgument;
    // Reached for the field itself only when it has no mutex. With one, the comparison above has
    // already refused it.
    if (target == this)
        return copyRoot(sourceRoot, targetRoot, flags, originKey);  // within one field: its name checks
    // This field's shared side is taken first and kept until the return, so that info still
    // describes existing images while the target reads from them.
    MutexLock lock(m_mutex, kRead);
    RootInfo info;
    const int32_t result = m_base.getRootInfo(&info, sourceRoot);
    if (result < 0)
        return result;
    // Goes through the target's locked method, so its definition lock is taken inside this field's
    // shared lock.
    return target->applyRootInfo(targetRoot, &info, flags, originKey);
}

// The locked entry for callers that hold no lock on this field, such as copyRootToField on another
// field. A caller that already holds this lock must use m_base.applyRootInfo, as copyRoot does.
int32_t Field::applyRootInfo(const char* targetRoot, const RootInfo* info, uint32_t flags, uint32_t originKey)
{
    return locked(kDefine, &Base::applyRootInfo, targetRoot, info, flags, originKey);
}

// From here on the methods differ mainly in their lock mode. kDefine goes with roots, nodes,
// subscriptions, listeners and plug-in registration, kWrite with merging images, kRead with
// writing images out, change maps and import summaries, and kQuery with names, counts, sizes and
// lookups. A new method should take the mode of its nearest relative.
int32_t Field::getRootState(const char* root, uint8_t* state)
{
    return locked(kQuery, &Base::getRootState, root, state);
}

// The lock covers this call alone, not the stretch up to endConfigure. Other threads can therefore
// take the lock between the configuration calls.
int32_t Field::beginConfigure()
{
    return locked(kDefine, &Base::beginConfigure);
}

int32_t Field::prepareRoots(uint8_t mode)
{
    return locked(kDefine, &Base::prepareRoots, mode);
}

int32_t Field::endConfigure(uint8_t mode)
{
    return locked(kDefine, &Base::endConfigure, mode);
}

int32_t Field::createRoot(const char* root, const char* name, uint32_t collectionCount, uint32_t parameterCount,
                          uint32_t stringSize)
{
    return locked(kDefine, &Base::createRoot, root, name, collectionCount, parameterCount, stringSize);
}

int32_t Field::addRootFromImage(const char* root, const RootInfo* info)
{
    return locked(kDefine, &Base::addRootFromImage, root, info);
}

// Takes the same RootInfo as addRootFromImage, but the sharing flags go along to the base as well.
int32_t Field::attachRootImage(const char* root, const RootInfo* info, uint32_t sharingFlags)
{
    return locked(kDefine, &Base::attachRootImage, root, info, sharingFlags);
}

int32_t Field::removeRoot(const char* root)
{
    return locked(kDefine, &Base::removeRoot, root);
}

// The key is not compared with kRefusedKey here; the base decides about a key that it does not
// know.
int32_t Field::unsubscribe(uint32_t key)
{
    return locked(kDefine, &Base::unsubscribe, key);
}

int32_t Field::setOrderNotify(const char* root, ISetOrderListener* notifier)
{
    return locked(kDefine, &Base::setOrderNotify, root, notifier);
}

int32_t Field::setImageRootName(const char* root, const char* text)
{
    return locked(kQuery, &Base::setImageRootName, root, text);
}

int32_t Field::setImageVersion(const char* root, const char* text)
{
    return locked(kQuery, &Base::setImageVersion, root, text);
}

// The parent is named by ids alone, without element indexes, because a definition belongs to a
// collection and not to one element of its array. The new node's id comes back through newId,
// while the return value is the result code.
int32_t Field::addCollection(uint32_t* newId, const char* root, const uint32_t* parentIds, uint32_t depth,
                             const char* name, uint32_t arraySize)
{
    return locked(kDefine, &Base::addCollection, newId, root, parentIds, depth, name, arraySize);
}

// Names the parent by path instead of ids. pathLength counts the path text, whereas depth in the
// other form counts ids.
int32_t Field::addCollectionByPath(uint32_t* newId, const char* root, const char* parentPath, uint32_t pathLength,
                                   const char* name, uint32_t arraySize)
{
    return locked(kDefine, &Base::addCollectionByPath, newId, root, parentPath, pathLength, name, arraySize);
}

int32_t Field::addParameter(uint32_t* newId, const char* root, const uint32_t* parentIds, uint32_t depth,
                            const char* name, uint32_t arraySize, uint32_t type, const KVariant* minimum,
                            const KVariant* maximum, const KVariant* defaultValue, const KVariant* step,
                            const KVariant* nominal, const char* unit, uint32_t unitSize, int32_t scaling,
                            int32_t kind)
{
    // The five KVariant pointers share one type, so swapping two of them still compiles. Their
    // order has to stay minimum, maximum, default, step, nominal, here and in the path form.
    return locked(kDefine, &Base::addParameter, newId, root, parentIds, depth, name, arraySize, type, minimum, maximum,
                  defaultValue, step, nominal, unit, unitSize, scaling, kind);
}

int32_t Field::addParameterByPath(uint32_t* newId, const char* root, const char* parentPath, uint32_t pathLength,
                                  const char* name, uint32_t arraySize, uint32_t type, const KVariant* minimum,
                                  const KVariant* maximum, const KVariant* defaultValue, const KVariant* step,
                                  const KVariant* nominal, const char* unit, uint32_t unitSize, int32_t scaling,
                                  int32_t kind)
{
    return locked(kDefine, &Base::addParameterByPath, newId, root, parentPath, pathLength, name, arraySize, type,
                  minimum, maximum, defaultValue, step, nominal, unit, unitSize, scaling, kind);
}

// The four reservedDefinition calls take the definition lock like other definition calls and hand
// back the base's answer unchanged.
int32_t Field::reservedDefinition1(const char* root, uint32_t word1, uint32_t word2)
{
    return locked(kDefine, &Base::reservedDefinition1, root, word1, word2);
}

int32_t Field::reservedDefinition2(const char* root, uint32_t word1, uint32_t word2)
{
    return locked(kDefine, &Base::reservedDefinition2, root, word1, word2);
}

int32_t Field::reservedDefinition3(const char* root, uint32_t word1, uint32_t word2)
{
    return locked(kDefine, &Base::reservedDefinition3, root, word1, word2);
}

int32_t Field::reservedDefinition4(const char* root, uint32_t word1, uint32_t word2)
{
    return locked(kDefine, &Base::reservedDefinition4, root, word1, word2);
}

int32_t Field::advanceChangeWriteMap(uint32_t key)
{
    return locked(kRead, &Base::advanceChangeWriteMap, key);
}

int32_t Field::advanceChangeReadMap(uint32_t key)
{
    return locked(kRead, &Base::advanceChangeReadMap, key);
}

// ids and indexes are parallel arrays that share depth: at depth 2, ids[0] with indexes[0] picks
// the outer element and ids[1] with indexes[1] the inner one. The image is const, so a caller that
// needs its bytes again should use this form and not the in-place one.
int32_t Field::mergeRootImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                              const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
                              uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                              uint32_t extra)
{
    return locked(kWrite, &Base::mergeRootImage, image, imageSize, filter, filterSize, root, ids, indexes, depth,
                  mergeMode, notifyOrigin, flags, originKey, extra);
}

// A path does not show how many indexes belong to it, so their number travels separately as
// indexCount.
int32_t Field::mergeRootImageByPath(const uint8_t* image, uint32_t imageSize, const uint8_t* filter,
                                    uint32_t filterSize, const char* root, const char* path, uint32_t pathLength,
                                    const uint32_t* indexes, uint32_t indexCount, uint8_t mergeMode,
                                    uint8_t notifyOrigin, uint8_t flags, uint32_t originKey, uint32_t extra)
{
    return locked(kWrite, &Base::mergeRootImageByPath, image, imageSize, filter, filterSize, root, path, pathLength,
                  indexes, indexCount, mergeMode, notifyOrigin, flags, originKey, extra);
}

// The image is not const here, because merging in place may rewrite its bytes, for instance to
// bring them into the host order. The caller must own the buffer and must not count on its old
// contents afterwards.
int32_t Field::mergeRootImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                                     const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
                                     uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                                     uint32_t extra)
{
    return locked(kWrite, &Base::mergeRootImageInPlace, image, imageSize, filter, filterSize, root, ids, indexes,
                  depth, mergeMode, notifyOrigin, flags, originKey, extra);
}

int32_t Field::mergeRootImageInPlaceByPath(uint8_t* image, uint32_t imageSize, const uint8_t* filter,
                                           uint32_t filterSize, const char* root, const char* path,
                                           uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount,
                                           uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                                           uint32_t extra)
{
    return locked(kWrite, &Base::mergeRootImageInPlaceByPath, image, imageSize, filter, filterSize, root, path,
                  pathLength, indexes, indexCount, mergeMode, notifyOrigin, flags, originKey, extra);
}

// Names no root, since the image itself tells which roots it carries. All of them are merged under
// a single hold of the lock, not one hold per root.
int32_t Field::mergeFieldImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                               uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                               uint32_t extra)
{
    return locked(kWrite, &Base::mergeFieldImage, image, imageSize, filter, filterSize, mergeMode, notifyOrigin, flags,
                  originKey, extra);
}

int32_t Field::mergeFieldImageInPlace(uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                                      uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                                      uint32_t extra)
{
    return locked(kWrite, &Base::mergeFieldImageInPlace, image, imageSize, filter, filterSize, mergeMode, notifyOrigin,
                  flags, originKey, extra);
}

// Addressed by ids without indexes: the plug-in is registered for a node of the definition, not
// for a single element.
int32_t Field::registerPlugin(ILinkPlugin* plugin, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kDefine, &Base::registerPlugin, plugin, root, ids, depth);
}

int32_t Field::registerPluginByPath(ILinkPlugin* plugin, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kDefine, &Base::registerPluginByPath, plugin, root, path, pathLength);
}

int32_t Field::unregisterPlugin(const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kDefine, &Base::unregisterPlugin, root, ids, depth);
}

int32_t Field::unregisterPluginByPath(const char* root, const char* path, uint32_t pathLength)
{
    return locked(kDefine, &Base::unregisterPluginByPath, root, path, pathLength);
}

// The answer is stored in present. The return value is the result code and must not be read as yes
// or no.
int32_t Field::hasPlugin(uint8_t* present, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::hasPlugin, present, root, ids, depth);
}

int32_t Field::hasPluginByPath(uint8_t* present, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::hasPluginByPath, present, root, path, pathLength);
}

// The lock guards only the fetching of the pointer. Once this returns, another thread may
// unregister the plug-in, so the caller has to make sure that it lives as long as the pointer is
// used.
int32_t Field::getPlugin(ILinkPlugin** plugin, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getPlugin, plugin, root, ids, depth);
}

int32_t Field::getPluginByPath(ILinkPlugin** plugin, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getPluginByPath, plugin, root, path, pathLength);
}

int32_t Field::getRootCount(uint32_t* count)
{
    return locked(kQuery, &Base::getRootCount, count);
}

// The index counts roots as getRootCount does, but the two calls lock separately. When a root is
// removed in between, an index from the earlier count can be out of range or mean another root, so
// the result has to be checked. name needs room for the 24 characters of a root name.
int32_t Field::getRootName(char* name, uint32_t index)
{
    return locked(kQuery, &Base::getRootName, name, index);
}

int32_t Field::getImageRootName(char* name, const char* root)
{
    return locked(kQuery, &Base::getImageRootName, name, root);
}

int32_t Field::getImageVersion(char* version, const char* root)
{
    return locked(kQuery, &Base::getImageVersion, version, root);
}

int32_t Field::getImportSummary(uint8_t* summary, const char* root, uint32_t key)
{
    return locked(kRead, &Base::getImportSummary, summary, root, key);
}

// The size holds for the moment of the call. The lock is released before a following
// writeNodeImage, so that call still needs the true size of the buffer in bufferSize.
int32_t Field::getNodeImageSize(uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth,
                                uint8_t allElements)
{
    return locked(kQuery, &Base::getNodeImageSize, size, root, ids, depth, allElements);
}

int32_t Field::getNodeImageSizeByPath(uint32_t* size, const char* root, const char* path, uint32_t pathLength,
                                      uint8_t allElements)
{
    return locked(kQuery, &Base::getNodeImageSizeByPath, size, root, path, pathLength, allElements);
}

// Three outputs are involved: the image goes to buffer, its length to size and a status to
// statusOut. bufferSize is the room offered and is separate from size.
int32_t Field::writeNodeImage(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root,
                              const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t selection1,
                              uint8_t selection2, uint8_t byteOrder, uint32_t key, uint8_t selection3,
                              uint8_t* statusOut)
{
    return locked(kRead, &Base::writeNodeImage, buffer, size, bufferSize, root, ids, indexes, depth, selection1,
                  selection2, byteOrder, key, selection3, statusOut);
}

int32_t Field::writeNodeImageByPath(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, const char* root,
                                    const char* path, uint32_t pathLength, const uint32_t* indexes,
                                    uint32_t indexCount, uint8_t selection1, uint8_t selection2, uint8_t byteOrder,
                                    uint32_t key, uint8_t selection3, uint8_t* statusOut)
{
    return locked(kRead, &Base::writeNodeImageByPath, buffer, size, bufferSize, root, path, pathLength, indexes,
                  indexCount, selection1, selection2, byteOrder, key, selection3, statusOut);
}

int32_t Field::getFieldImageSize(uint32_t* size)
{
    return locked(kQuery, &Base::getFieldImageSize, size);
}

// Like the size query before it, this concerns all roots at once and thus takes no root name or
// address.
int32_t Field::writeFieldImage(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, uint8_t selection,
                               uint8_t byteOrder, uint32_t key)
{
    return locked(kRead, &Base::writeFieldImage, buffer, size, bufferSize, selection, byteOrder, key);
}

// The RootInfo refers to images of the field, but the lock ends with this call. copyRoot keeps its
// lock while it uses such a description; a caller of this method has to see to it that the root is
// not removed or redefined in the meantime.
int32_t Field::getNodeImageInfo(RootInfo* info, const char* root, const uint32_t* ids, const uint32_t* indexes,
                                uint32_t depth)
{
    return locked(kQuery, &Base::getNodeImageInfo, info, root, ids, indexes, depth);
}

int32_t Field::getNodeImageInfoByPath(RootInfo* info, const char* root, const char* path, uint32_t pathLength,
                                      const uint32_t* indexes, uint32_t indexCount)
{
    return locked(kQuery, &Base::getNodeImageInfoByPath, info, root, path, pathLength, indexes, indexCount);
}

int32_t Field::setChannelLinker(const char* root, IChannelLinker* linker)
{
    return locked(kDefine, &Base::setChannelLinker, root, linker);
}

// Finds the registration by the plug-in pointer, where unregisterPlugin needs the address of the
// node. The caller therefore need not know where the plug-in was registered.
int32_t Field::withdrawPlugin(ILinkPlugin* plugin)
{
    return locked(kDefine, &Base::withdrawPlugin, plugin);
}

} // namespace MMS
