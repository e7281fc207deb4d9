// A field's values and their change and import flags under the model lock: writes on its
// exclusive side, reads on its shared side.
#include "mms/Field.h"

#include "mms/Field_p.h"

namespace MMS {

// The exclusive side is held until the base returns, which includes whatever it does with
// writeFilter. A filter that waits for another thread's read of this field would wait forever,
// because that read needs the shared side.
int32_t Field::setValue(const KVariant& value, const char* root, const uint32_t* ids, const uint32_t* indexes,
                        uint32_t depth, uint8_t writerTag, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
                        uint32_t originKey, ISetChecker* writeFilter)
{
    return locked(kWrite, &Base::setValue, value, root, ids, indexes, depth, writerTag, notifyOrigin, rangeMode, flags,
                  originKey, writeFilter);
}

// writerTag, notifyOrigin, rangeMode and flags are neighbours of the same type. The compiler does
// not notice when two of them are exchanged, so compare the order with the base's declaration
// after a change.
int32_t Field::setValueByPath(const KVariant& value, const char* root, const char* path, uint32_t pathLength,
                              const uint32_t* indexes, uint32_t indexCount, uint8_t writerTag, uint8_t notifyOrigin,
                              uint8_t rangeMode, uint8_t flags, uint32_t originKey, ISetChecker* writeFilter)
{
    return locked(kWrite, &Base::setValueByPath, value, root, path, pathLength, indexes, indexCount, writerTag,
                  notifyOrigin, rangeMode, flags, originKey, writeFilter);
}

// The whole range is written in one exclusive period, so a getValues call sees it before or after
// the write but not halfway. A loop over setValue would let readers in between. Note that
// fillFromFirst stands between writerTag and notifyOrigin, which setValue has side by side.
int32_t Field::setValues(const KVariantArray& values, const char* root, const uint32_t* ids,
                         const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth, uint8_t writerTag,
                         uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode, uint8_t flags,
                         uint32_t originKey, ISetChecker* writeFilter, uint8_t noLinkGroup)
{
    return locked(kWrite, &Base::setValues, values, root, ids, firstIndexes, lastIndexes, depth, writerTag,
                  fillFromFirst, notifyOrigin, rangeMode, flags, originKey, writeFilter, noLinkGroup);
}

// indexCount applies to firstIndexes and lastIndexes alike, so the two arrays must have the same
// length.
int32_t Field::setValuesByPath(const KVariantArray& values, const char* root, const char* path, uint32_t pathLength,
                               const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t indexCount,
                               uint8_t writerTag, uint8_t fillFromFirst, uint8_t notifyOrigin, uint8_t rangeMode,
                               uint8_t flags, uint32_t originKey, ISetChecker* writeFilter, uint8_t noLinkGroup)
{
    return locked(kWrite, &Base::setValuesByPath, values, root, path, pathLength, firstIndexes, lastIndexes,
                  indexCount, writerTag, fillFromFirst, notifyOrigin, rangeMode, flags, originKey, writeFilter,
                  noLinkGroup);
}

// Works on a root as a whole, in one exclusive period. It takes no writeFilter and no rangeMode,
// so a caller cannot hold back single parameters through this call.
int32_t Field::resetToDefaults(const char* root, uint8_t writerTag, uint8_t notifyOrigin, uint32_t originKey)
{
    return locked(kWrite, &Base::resetToDefaults, root, writerTag, notifyOrigin, originKey);
}

// Takes the parameter mutex instead of the model lock, so it does not wait for writers of values.
// No indexes are needed, as the check concerns the node and not one of its elements. A good result
// reserves nothing: a definition may follow before setValue, which should be given the same
// rangeMode.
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

// The flag is returned in *changed and the result code separately. A request with clearChange also
// runs on the shared side, which keeps writers out but lets other readers run at the same time.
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

// Takes the same arguments as isChanged but asks about the import flag. Only the base operation
// named here separates the two, and a mix-up would compile.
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

// Value, status and the clearing asked for by clearChange belong to one lock period, so no write
// can come between them. With getValue followed by a clearing isChanged, a write in the gap would
// lose its flag without its value having been read.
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

// expectedCount comes from the caller and goes to the base unchecked, next to the range given by
// firstIndexes and lastIndexes. Both index arrays need depth entries.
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

// No position is kept here between calls: the start address carries it, so the caller has to
// supply it for each step. The lock is released between steps, and writers may set further flags
// during a walk. ids and indexes both need room for maxDepth entries.
int32_t Field::nextChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                          const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth,
                          uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::nextChange, ids, indexes, depth, maxDepth, root, startIds, startIndexes, startDepth,
                  clearChange, key);
}

// Here the found node comes back as text, limited by bufferSize, and its indexes separately,
// limited by maxDepth. startIndexCount belongs to startIndexes alone.
int32_t Field::nextChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
                              const char* root, const char* startPath, uint32_t startPathLength,
                              const uint32_t* startIndexes, uint32_t startIndexCount, uint8_t clearChange,
                              uint32_t key, uint8_t withRootName)
{
    return locked(kRead, &Base::nextChangePath, buffer, bufferSize, indexes, depth, maxDepth, root, startPath,
                  startPathLength, startIndexes, startIndexCount, clearChange, key, withRootName);
}

// ids is input only and no ids are returned, so the search concerns the elements of this one node.
// nextChange is the form that can lead to another node.
int32_t Field::nextChangedElement(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                                  const uint32_t* ids, const uint32_t* startIndexes, uint32_t startDepth,
                                  uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::nextChangedElement, indexes, depth, maxDepth, root, ids, startIndexes, startDepth,
                  clearChange, key);
}

// indexCount describes the start indexes and maxDepth the room for the found ones; the two need
// not be equal.
int32_t Field::nextChangedElementByPath(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                                        const char* path, uint32_t pathLength, const uint32_t* startIndexes,
                                        uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::nextChangedElementByPath, indexes, depth, maxDepth, root, path, pathLength,
                  startIndexes, indexCount, clearChange, key);
}

// The signature equals that of nextChange, so the member pointer alone decides which flags are
// searched. Keep the two argument lists in step when one of them changes.
int32_t Field::nextImportChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                                const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth,
                                uint8_t clearChange, uint32_t key)
{
    return locked(kRead, &Base::nextImportChange, ids, indexes, depth, maxDepth, root, startIds, startIndexes,
                  startDepth, clearChange, key);
}

// Two paths are involved: startPath with its length goes in, and the found path is written to
// buffer. withRootName comes last, behind key, as in nextChangePath.
int32_t Field::nextImportChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
                                    uint32_t maxDepth, const char* root, const char* startPath,
                                    uint32_t startPathLength, const uint32_t* startIndexes, uint32_t startIndexCount,
                                    uint8_t clearChange, uint32_t key, uint8_t withRootName)
{
    return locked(kRead, &Base::nextImportChangePath, buffer, bufferSize, indexes, depth, maxDepth, root, startPath,
                  startPathLength, startIndexes, startIndexCount, clearChange, key, withRootName);
}

} // namespace MMS
