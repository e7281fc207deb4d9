#include "mms/Field.h"

#include <utility>

#include "mms/ImageLayout.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/MutexLock.h"
#include "mms/NodeAddress.h"
#include "mms/RootInfo.h"

namespace MMS {

namespace {

// Lock kinds: structure queries take the parameter mutex only, value reads the shared side,
// writes the exclusive side, definition and configuration the parameter mutex and the
// exclusive side.
constexpr uint8_t kQuery = MutexLock::kParameter;
constexpr uint8_t kRead = MutexLock::kShared;
constexpr uint8_t kWrite = MutexLock::kExclusive;
constexpr uint8_t kDefine = MutexLock::kParameter | MutexLock::kExclusive;

constexpr uint32_t kRefusedKey = 0xFFFFFFFFu;

// Equal over the 24 characters of a root name, the two null names included.
bool sameRootName(const char* first, const char* second)
{
    if (first == nullptr || second == nullptr)
        return first == second;
    return mmsTextCompare(first, second, Image::kNameSize) == 0;
}

} // namespace

Field::Field(IEventFlagTrigger* trigger, IMutex* mutex, IMemoryAllocator* structureAllocator,
             IMemoryAllocator* valueAllocator, IMemoryAllocator* subscriptionAllocator)
    : m_base(trigger, structureAllocator, valueAllocator, subscriptionAllocator), m_mutex(mutex)
{
}

Field::~Field() = default;

template <typename... Parameters, typename... Arguments>
int32_t Field::locked(uint8_t kind, int32_t (Base::*operation)(Parameters...), Arguments&&... arguments)
{
    MutexLock lock(m_mutex, kind);
    return (m_base.*operation)(std::forward<Arguments>(arguments)...);
}

IEventFlagTrigger* Field::getEventTrigger()
{
    return m_base.getEventTrigger();
}

IMutex* Field::getMutex()
{
    return m_mutex;
}

int32_t Field::getState(uint8_t* state)
{
    return m_base.getState(state);
}

int32_t Field::subscribe(uint32_t ignoreMask, uint32_t key, uint32_t mapCount, uint8_t markAll)
{
    MutexLock lock(m_mutex, kDefine);
    if (key == kRefusedKey)
        return kResultBadArgument;
    return m_base.subscribe(ignoreMask, key, mapCount, markAll);
}

int32_t Field::copyRoot(const char* sourceRoot, const char* targetRoot, uint32_t flags, uint32_t originKey)
{
    MutexLock lock(m_mutex, kRead);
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
    if (target.dataImage == source.dataImage)
        return kResultBadArgument;
    return m_base.applyRootInfo(targetRoot, &source, flags, originKey);
}

// The target takes the definition lock while this field holds its shared side: a target on the
// same mutex would need that share upgraded, which the model lock does not offer, so it is
// refused instead of deadlocking.
int32_t Field::copyRootToField(const char* sourceRoot, IField* targetField, const char* targetRoot, uint32_t flags,
                               uint32_t originKey)
{
    auto* target = dynamic_cast<Field*>(targetField);
    if (target == nullptr || (m_mutex != nullptr && target->m_mutex == m_mutex))
        return kResultBadArgument;
    if (target == this)
        return copyRoot(sourceRoot, targetRoot, flags, originKey);  // within one field: its name checks
    MutexLock lock(m_mutex, kRead);
    RootInfo info;
    const int32_t result = m_base.getRootInfo(&info, sourceRoot);
    if (result < 0)
        return result;
    return target->applyRootInfo(targetRoot, &info, flags, originKey);
}

int32_t Field::applyRootInfo(const char* targetRoot, const RootInfo* info, uint32_t flags, uint32_t originKey)
{
    return locked(kDefine, &Base::applyRootInfo, targetRoot, info, flags, originKey);
}

// The default forms take the lock of the element forms they call.
int32_t Field::getDefault(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    const uint32_t indexes[kMaxAddressDepth] = {};
    return getElementDefault(value, root, ids, indexes, depth);
}

int32_t Field::getDefaultByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    const uint32_t indexes[kMaxAddressDepth] = {};
    return getElementDefaultByPath(value, root, path, pathLength, indexes, kMaxAddressDepth);
}

int32_t Field::getRootState(const char* root, uint8_t* state)
{
    return locked(kQuery, &Base::getRootState, root, state);
}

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

int32_t Field::attachRootImage(const char* root, const RootInfo* info, uint32_t sharingFlags)
{
    return locked(kDefine, &Base::attachRootImage, root, info, sharingFlags);
}

int32_t Field::removeRoot(const char* root)
{
    return locked(kDefine, &Base::removeRoot, root);
}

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

int32_t Field::addCollection(uint32_t* newId, const char* root, const uint32_t* parentIds, uint32_t depth,
                             const char* name, uint32_t arraySize)
{
    return locked(kDefine, &Base::addCollection, newId, root, parentIds, depth, name, arraySize);
}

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

int32_t Field::resolvePath(uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root, const char* path,
                           uint32_t pathLength)
{
    return locked(kQuery, &Base::resolvePath, ids, depth, maxDepth, root, path, pathLength);
}

int32_t Field::getPathText(char* buffer, uint32_t bufferSize, const char* root, const uint32_t* ids, uint32_t depth,
                           uint8_t withRootName)
{
    return locked(kQuery, &Base::getPathText, buffer, bufferSize, root, ids, depth, withRootName);
}

int32_t Field::idsFromNodeNumber(uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root,
                                 uint32_t nodeNumber)
{
    return locked(kQuery, &Base::idsFromNodeNumber, ids, depth, maxDepth, root, nodeNumber);
}

int32_t Field::getNodeNumber(uint32_t* nodeNumber, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getNodeNumber, nodeNumber, root, ids, depth);
}

int32_t Field::addressFromElementNumber(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
                                        const char* root, uint32_t elementNumber)
{
    return locked(kQuery, &Base::addressFromElementNumber, ids, indexes, depth, maxDepth, root, elementNumber);
}

int32_t Field::pathFromElementNumber(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
                                     uint32_t maxDepth, const char* root, uint32_t elementNumber, uint8_t withRootName)
{
    return locked(kQuery, &Base::pathFromElementNumber, buffer, bufferSize, indexes, depth, maxDepth, root,
                  elementNumber, withRootName);
}

int32_t Field::advanceChangeWriteMap(uint32_t key)
{
    return locked(kRead, &Base::advanceChangeWriteMap, key);
}

int32_t Field::advanceChangeReadMap(uint32_t key)
{
    return locked(kRead, &Base::advanceChangeReadMap, key);
}

int32_t Field::mergeRootImage(const uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                              const char* root, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
                              uint8_t mergeMode, uint8_t notifyOrigin, uint8_t flags, uint32_t originKey,
                              uint32_t extra)
{
    return locked(kWrite, &Base::mergeRootImage, image, imageSize, filter, filterSize, root, ids, indexes, depth,
                  mergeMode, notifyOrigin, flags, originKey, extra);
}

int32_t Field::mergeRootImageByPath(const uint8_t* image, uint32_t imageSize, const uint8_t* filter,
                                    uint32_t filterSize, const char* root, const char* path, uint32_t pathLength,
                                    const uint32_t* indexes, uint32_t indexCount, uint8_t mergeMode,
                                    uint8_t notifyOrigin, uint8_t flags, uint32_t originKey, uint32_t extra)
{
    return locked(kWrite, &Base::mergeRootImageByPath, image, imageSize, filter, filterSize, root, path, pathLength,
                  indexes, indexCount, mergeMode, notifyOrigin, flags, originKey, extra);
}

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

int32_t Field::setValue(const KVariant& value, const char* root, const uint32_t* ids, const uint32_t* indexes,
                        uint32_t depth, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
                        uint32_t originKey, ISetChecker* writeFilter)
{
    return locked(kWrite, &Base::setValue, value, root, ids, indexes, depth, writerTag, notifyOrigin, rangeMode, flags,
                  originKey, writeFilter);
}

int32_t Field::setValueByPath(const KVariant& value, const char* root, const char* path, uint32_t pathLength,
                              const uint32_t* indexes, uint32_t indexCount, uint8_t writerTag, uint8_t notifyOrigin,
                              uint8_t rangeMode, uint8_t flags, uint32_t originKey, ISetChecker* writeFilter)
{
    return locked(kWrite, &Base::setValueByPath, value, root, path, pathLength, indexes, indexCount, writerTag,
                  notifyOrigin, rangeMode, flags, originKey, writeFilter);
}

int32_t Field::setValues(const KVariantArray& values, const char* root, const uint32_t* ids,
                         const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag,
                         uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
                         uint32_t originKey, ISetChecker* writeFilter, uint8_t noLinkGroup)
{
    return locked(kWrite, &Base::setValues, values, root, ids, firstIndexes, lastIndexes, depth, writerTag,
                  fillFromFirst, notifyOrigin, rangeMode, flags, originKey, writeFilter, noLinkGroup);
}

int32_t Field::setValuesByPath(const KVariantArray& values, const char* root, const char* path, uint32_t pathLength,
                               const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount,
                               uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode,
                               uint8_t flags, uint32_t originKey, ISetChecker* writeFilter, uint8_t noLinkGroup)
{
    return locked(kWrite, &Base::setValuesByPath, values, root, path, pathLength, firstIndexes, lastIndexes,
                  indexCount, writerTag, fillFromFirst, notifyOrigin, rangeMode, flags, originKey, writeFilter,
                  noLinkGroup);
}

int32_t Field::resetToDefaults(const char* root, uint8_t writerTag, uint8_t notifyOrigin, uint32_t originKey)
{
    return locked(kWrite, &Base::resetToDefaults, root, writerTag, notifyOrigin, originKey);
}

int32_t Field::checkValue(const KVariant& value, const char* root, const uint32_t* ids, uint32_t depth,
                          uint8_t rangeMode)
{
    return locked(kQuery, &Base::checkValue, value, root, ids, depth, rangeMode);
}

int32_t Field::checkValueByPath(const KVariant& value, const char* root, const char* path, uint32_t pathLength,
                                uint8_t rangeMode)
{
    return locked(kQuery, &Base::checkValueByPath, value, root, path, pathLength, rangeMode);
}

int32_t Field::isChanged(uint8_t* changed, const char* root, const uint32_t* ids, const uint32_t* indexes,
                         uint32_t depth, uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::isChanged, changed, root, ids, indexes, depth, clearChange, key);
}

int32_t Field::isChangedByPath(uint8_t* changed, const char* root, const char* path, uint32_t pathLength,
                               const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::isChangedByPath, changed, root, path, pathLength, indexes, indexCount, clearChange,
                  key);
}

int32_t Field::isImportFlagged(uint8_t* flagged, const char* root, const uint32_t* ids, const uint32_t* indexes,
                               uint32_t depth, uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::isImportFlagged, flagged, root, ids, indexes, depth, clearChange, key);
}

int32_t Field::isImportFlaggedByPath(uint8_t* flagged, const char* root, const char* path, uint32_t pathLength,
                                     const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::isImportFlaggedByPath, flagged, root, path, pathLength, indexes, indexCount,
                  clearChange, key);
}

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

int32_t Field::hasPlugin(uint8_t* present, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::hasPlugin, present, root, ids, depth);
}

int32_t Field::hasPluginByPath(uint8_t* present, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::hasPluginByPath, present, root, path, pathLength);
}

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

int32_t Field::getRootName(char* name, uint32_t index)
{
    return locked(kQuery, &Base::getRootName, name, index);
}

int32_t Field::getNodeCounts(uint32_t* collections, uint32_t* parameters, const char* root)
{
    return locked(kQuery, &Base::getNodeCounts, collections, parameters, root);
}

int32_t Field::getCollectionCount(uint32_t* count, const char* root)
{
    return locked(kQuery, &Base::getCollectionCount, count, root);
}

int32_t Field::getParameterCount(uint32_t* count, const char* root)
{
    return locked(kQuery, &Base::getParameterCount, count, root);
}

int32_t Field::getImageRootName(char* name, const char* root)
{
    return locked(kQuery, &Base::getImageRootName, name, root);
}

int32_t Field::getImageVersion(char* version, const char* root)
{
    return locked(kQuery, &Base::getImageVersion, version, root);
}

int32_t Field::getMaxDepth(uint32_t* depth, const char* root)
{
    return locked(kQuery, &Base::getMaxDepth, depth, root);
}

int32_t Field::getElementCount(uint32_t* count, const char* root)
{
    return locked(kQuery, &Base::getElementCount, count, root);
}

int32_t Field::getPathTextSize(uint32_t* size, const char* root, uint8_t withRootName)
{
    return locked(kQuery, &Base::getPathTextSize, size, root, withRootName);
}

int32_t Field::getPathTextLength(uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth,
                                 uint8_t withRootName)
{
    return locked(kQuery, &Base::getPathTextLength, length, root, ids, depth, withRootName);
}

int32_t Field::getImportSummary(uint8_t* summary, const char* root, uint32_t key)
{
    return locked(kRead, &Base::getImportSummary, summary, root, key);
}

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

int32_t Field::writeFieldImage(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, uint8_t selection,
                               uint8_t byteOrder, uint32_t key)
{
    return locked(kRead, &Base::writeFieldImage, buffer, size, bufferSize, selection, byteOrder, key);
}

int32_t Field::getValue(KVariant* value, uint8_t* statusOut, const char* root, const uint32_t* ids,
                        const uint32_t* indexes, uint32_t depth, uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::getValue, value, statusOut, root, ids, indexes, depth, clearChange, key);
}

int32_t Field::getValueByPath(KVariant* value, uint8_t* statusOut, const char* root, const char* path,
                              uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange,
                              uint32_t key)
{
    return locked(kRead, &Base::getValueByPath, value, statusOut, root, path, pathLength, indexes, indexCount,
                  clearChange, key);
}

int32_t Field::getValues(KVariantArray* values, uint8_t* statusOut, uint32_t expectedCount, const char* root,
                         const uint32_t* ids, const uint32_t* firstIndexes, const uint32_t* lastIndexes,
                         uint32_t depth, uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::getValues, values, statusOut, expectedCount, root, ids, firstIndexes, lastIndexes,
                  depth, clearChange, key);
}

int32_t Field::getValuesByPath(KVariantArray* values, uint8_t* statusOut, uint32_t expectedCount, const char* root,
                               const char* path, uint32_t pathLength, const uint32_t* firstIndexes,
                               const uint32_t* lastIndexes, uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::getValuesByPath, values, statusOut, expectedCount, root, path, pathLength,
                  firstIndexes, lastIndexes, indexCount, clearChange, key);
}

int32_t Field::nextChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                          const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth,
                          uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::nextChange, ids, indexes, depth, maxDepth, root, startIds, startIndexes, startDepth,
                  clearChange, key);
}

int32_t Field::nextChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
                              const char* root, const char* startPath, uint32_t startPathLength,
                              const uint32_t* startIndexes, uint32_t startIndexCount, uint8_t clearChange,
                              uint32_t key, uint8_t withRootName)
{
    return locked(kRead, &Base::nextChangePath, buffer, bufferSize, indexes, depth, maxDepth, root, startPath,
                  startPathLength, startIndexes, startIndexCount, clearChange, key, withRootName);
}

int32_t Field::nextChangedElement(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                                  const uint32_t* ids, const uint32_t* startIndexes, uint32_t startDepth,
                                  uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::nextChangedElement, indexes, depth, maxDepth, root, ids, startIndexes, startDepth,
                  clearChange, key);
}

int32_t Field::nextChangedElementByPath(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                                        const char* path, uint32_t pathLength, const uint32_t* startIndexes,
                                        uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::nextChangedElementByPath, indexes, depth, maxDepth, root, path, pathLength,
                  startIndexes, indexCount, clearChange, key);
}

int32_t Field::nextImportChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                                const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth,
                                uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::nextImportChange, ids, indexes, depth, maxDepth, root, startIds, startIndexes,
                  startDepth, clearChange, key);
}

int32_t Field::nextImportChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
                                    uint32_t maxDepth, const char* root, const char* startPath,
                                    uint32_t startPathLength, const uint32_t* startIndexes, uint32_t startIndexCount,
                                    uint8_t clearChange, uint32_t key, uint8_t withRootName)
{
    return locked(kRead, &Base::nextImportChangePath, buffer, bufferSize, indexes, depth, maxDepth, root, startPath,
                  startPathLength, startIndexes, startIndexCount, clearChange, key, withRootName);
}

int32_t Field::getChildCount(uint32_t* count, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getChildCount, count, root, ids, depth);
}

int32_t Field::getChildCountByPath(uint32_t* count, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getChildCountByPath, count, root, path, pathLength);
}

int32_t Field::getName(char* name, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getName, name, root, ids, depth);
}

int32_t Field::getChildNameByPath(char* name, const char* root, const char* path, uint32_t pathLength,
                                  uint32_t childIndex)
{
    return locked(kQuery, &Base::getChildNameByPath, name, root, path, pathLength, childIndex);
}

int32_t Field::getArraySize(uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getArraySize, size, root, ids, depth);
}

int32_t Field::getArraySizeByPath(uint32_t* size, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getArraySizeByPath, size, root, path, pathLength);
}

int32_t Field::isParameter(uint8_t* parameter, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::isParameter, parameter, root, ids, depth);
}

int32_t Field::isParameterByPath(uint8_t* parameter, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::isParameterByPath, parameter, root, path, pathLength);
}

int32_t Field::getElementNumberStride(uint32_t* stride, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getElementNumberStride, stride, root, ids, depth);
}

int32_t Field::getElementNumberStrideByPath(uint32_t* stride, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getElementNumberStrideByPath, stride, root, path, pathLength);
}

int32_t Field::getChangeBitStride(uint32_t* stride, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getChangeBitStride, stride, root, ids, depth);
}

int32_t Field::getChangeBitStrideByPath(uint32_t* stride, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getChangeBitStrideByPath, stride, root, path, pathLength);
}

int32_t Field::getElementSize(uint32_t* size, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getElementSize, size, root, ids, depth);
}

int32_t Field::getElementSizeByPath(uint32_t* size, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getElementSizeByPath, size, root, path, pathLength);
}

int32_t Field::getParameterInfo(ParameterInfo* info, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getParameterInfo, info, root, ids, depth);
}

int32_t Field::getParameterInfoByPath(ParameterInfo* info, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getParameterInfoByPath, info, root, path, pathLength);
}

int32_t Field::getType(uint32_t* type, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getType, type, root, ids, depth);
}

int32_t Field::getTypeByPath(uint32_t* type, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getTypeByPath, type, root, path, pathLength);
}

int32_t Field::getMinimum(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getMinimum, value, root, ids, depth);
}

int32_t Field::getMinimumByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getMinimumByPath, value, root, path, pathLength);
}

int32_t Field::getMaximum(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getMaximum, value, root, ids, depth);
}

int32_t Field::getMaximumByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getMaximumByPath, value, root, path, pathLength);
}

int32_t Field::getElementDefault(KVariant* value, const char* root, const uint32_t* ids, const uint32_t* indexes,
                                 uint32_t depth)
{
    return locked(kQuery, &Base::getElementDefault, value, root, ids, indexes, depth);
}

int32_t Field::getElementDefaultByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength,
                                       const uint32_t* indexes, uint32_t indexCount)
{
    return locked(kQuery, &Base::getElementDefaultByPath, value, root, path, pathLength, indexes, indexCount);
}

int32_t Field::getStep(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getStep, value, root, ids, depth);
}

int32_t Field::getStepByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getStepByPath, value, root, path, pathLength);
}

int32_t Field::getNominal(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getNominal, value, root, ids, depth);
}

int32_t Field::getNominalByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getNominalByPath, value, root, path, pathLength);
}

int32_t Field::getUnitLength(uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getUnitLength, length, root, ids, depth);
}

int32_t Field::getUnitLengthByPath(uint32_t* length, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getUnitLengthByPath, length, root, path, pathLength);
}

int32_t Field::getUnit(char* unit, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getUnit, unit, root, ids, depth);
}

int32_t Field::getUnitByPath(char* unit, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getUnitByPath, unit, root, path, pathLength);
}

int32_t Field::getScaling(int32_t* scaling, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getScaling, scaling, root, ids, depth);
}

int32_t Field::getScalingByPath(int32_t* scaling, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getScalingByPath, scaling, root, path, pathLength);
}

int32_t Field::getKind(int32_t* kind, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getKind, kind, root, ids, depth);
}

int32_t Field::getKindByPath(int32_t* kind, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getKindByPath, kind, root, path, pathLength);
}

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

int32_t Field::withdrawPlugin(ILinkPlugin* plugin)
{
    return locked(kDefine, &Base::withdrawPlugin, plugin);
}

} // namespace MMS
