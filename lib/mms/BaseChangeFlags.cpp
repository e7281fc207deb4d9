// A field's change and import flags, taken from the root they name.
#include "mms/Base.h"

#include "mms/Base_p.h"

namespace MMS {

// One depth covers ids and indexes alike. clearChange and key go to the root as they are; nothing
// is cleared or selected at this level.
int32_t Base::isChanged(uint8_t* changed, const char* root, const uint32_t* ids, const uint32_t* indexes,
                        uint32_t depth, uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::isChanged, changed, ids, indexes, depth, clearChange, key);
}

// The path and the indexes carry separate lengths here, pathLength and indexCount, since the depth
// of a path is not known before the root has resolved it.
int32_t Base::isChangedByPath(uint8_t* changed, const char* root, const char* path, uint32_t pathLength,
                              const uint32_t* indexes, uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::isChangedByPath, changed, path, pathLength, indexes, indexCount,
                   clearChange, key);
}

// The parameter list equals that of isChanged, so the Root member named in the call is all that
// tells the two apart. Naming the wrong one would compile and answer from the other set of flags.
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

// Two addresses travel side by side: ids, indexes and depth take the answer, limited by maxDepth,
// while startIds, startIndexes and startDepth say where to begin. No position is kept here between
// calls, so a caller walking through the changes must hand in the start anew.
int32_t Base::nextChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                         const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth,
                         uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::nextChange, ids, indexes, depth, maxDepth, startIds, startIndexes,
                   startDepth, clearChange, key);
}

// The answer is text in buffer with its indexes beside it, so there are two limits, bufferSize and
// maxDepth. The start is a path with its own index count and needs no ids.
int32_t Base::nextChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
                             const char* root, const char* startPath, uint32_t startPathLength,
                             const uint32_t* startIndexes, uint32_t startIndexCount, uint8_t clearChange, uint32_t key,
                             uint8_t withRootName)
{
    return forward(kWhileRunning, root, &Root::nextChangePath, buffer, bufferSize, indexes, depth, maxDepth, startPath,
                   startPathLength, startIndexes, startIndexCount, clearChange, key, withRootName);
}

// Unlike in nextChange, ids is input here: the node stays fixed and the answer consists of
// indexes. startDepth goes with both ids and startIndexes.
int32_t Base::nextChangedElement(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                                 const uint32_t* ids, const uint32_t* startIndexes, uint32_t startDepth,
                                 uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::nextChangedElement, indexes, depth, maxDepth, ids, startIndexes,
                   startDepth, clearChange, key);
}

// indexCount counts the incoming startIndexes, whereas maxDepth limits the outgoing indexes; the
// two need not be equal.
int32_t Base::nextChangedElementByPath(uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                                       const char* path, uint32_t pathLength, const uint32_t* startIndexes,
                                       uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::nextChangedElementByPath, indexes, depth, maxDepth, path, pathLength,
                   startIndexes, indexCount, clearChange, key);
}

// Same parameters in the same order as nextChange, so a caller can walk either set of flags with
// the same arrays and the same loop.
int32_t Base::nextImportChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth, const char* root,
                               const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth,
                               uint8_t clearChange, uint32_t key)
{
    return forward(kWhileRunning, root, &Root::nextImportChange, ids, indexes, depth, maxDepth, startIds, startIndexes,
                   startDepth, clearChange, key);
}

// Mirrors nextChangePath argument for argument. A parameter added to one of them has to find the
// same place in the other if callers are to go on treating them alike.
int32_t Base::nextImportChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
                                   uint32_t maxDepth, const char* root, const char* startPath,
                                   uint32_t startPathLength, const uint32_t* startIndexes, uint32_t startIndexCount,
                                   uint8_t clearChange, uint32_t key, uint8_t withRootName)
{
    return forward(kWhileRunning, root, &Root::nextImportChangePath, buffer, bufferSize, indexes, depth, maxDepth,
                   startPath, startPathLength, startIndexes, startIndexCount, clearChange, key, withRootName);
}

} // namespace MMS
