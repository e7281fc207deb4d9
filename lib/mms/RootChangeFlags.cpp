// A root's change and import flags: the check of one element and the walks to the next flagged
// one.
#include "mms/Root.h"

#include "mms/ChangeBitWalk.h"
#include "mms/ChangeScan.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/Root_p.h"

namespace MMS {

namespace {

    // Turns a scan's answer into the caller's: failures pass unchanged, a result with the
    // kStatusFound bit passes with its other bits kept, and a success without that bit becomes
    // kResultNotFound.
    int32_t noHit(int32_t result)
    {
        if (isFailure(result))
            return result;
        return (result & kStatusFound) != 0 ? result : kResultNotFound;
    }

} // namespace

// The address is tested before the state, so a malformed one gives kResultNoPath even if the root
// isn't running.
int32_t Root::isChanged(
    uint8_t* changed, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t clearChange, uint32_t key)
{
    if (!validAddress(ids, indexes, depth))
        return kResultNoPath;
    if (!m_parts.running())
        return kResultWrongState;
    const ChangeMap map = m_parts.readMap(key);
    // The key selects whose change map is read; if it yields no bits there is nothing to test, and
    // the key counts as a bad argument.
    if (map.bits == nullptr)
        return kResultBadArgument;
    return ChangeBitWalk::isChanged(
        *m_parts.rootCollection, NodeAddress { ids, indexes, depth }, map, clearChange != 0, changed);
}

int32_t Root::isChangedByPath(uint8_t* changed, const char* path, uint32_t pathLength, const uint32_t* indexes,
    uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    // Once the path is resolved, isChanged does the work, so its checks of state and key hold here
    // too.
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath,
        [&](const uint32_t* ids, uint32_t depth) { return isChanged(changed, ids, indexes, depth, clearChange, key); });
}

int32_t Root::isImportFlagged(
    uint8_t* flagged, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint8_t clearChange, uint32_t key)
{
    if (!validAddress(ids, indexes, depth))
        return kResultNoPath;
    if (!m_parts.running())
        return kResultWrongState;
    // Import flags need two maps for the same key, the flags and the search bits, and the check
    // goes ahead only if both exist.
    const ChangeMap flags = m_parts.importFlagMap(key);
    const ChangeMap searches = m_parts.importSearchMap(key);
    if (flags.bits == nullptr || searches.bits == nullptr)
        return kResultBadArgument;
    return ChangeBitWalk::isImportFlagged(
        *m_parts.rootCollection, NodeAddress { ids, indexes, depth }, flags, searches, clearChange != 0, flagged);
}

int32_t Root::isImportFlaggedByPath(uint8_t* flagged, const char* path, uint32_t pathLength, const uint32_t* indexes,
    uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    // The lambda captures by reference, which is sound because it runs within this call.
    return withPathAndIndexes(path, pathLength, indexCount, kResultNoPath, [&](const uint32_t* ids, uint32_t depth) {
        return isImportFlagged(flagged, ids, indexes, depth, clearChange, key);
    });
}

// Searches on from the start address and writes the hit into the caller's arrays. Unlike
// isChanged, a malformed start address gives kResultBadArgument here.
int32_t Root::nextChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t capacity, const uint32_t* startIds,
    const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange, uint32_t key)
{
    if (ids == nullptr || indexes == nullptr || depth == nullptr || !validAddress(startIds, startIndexes, startDepth))
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    const ChangeMap map = m_parts.readMap(key);
    if (map.bits == nullptr)
        return kResultBadArgument;
    // The hit borrows the caller's ids and indexes with their capacity; its depth starts at 0 and
    // is filled by the scan.
    ChangeScan::Hit hit { ids, indexes, capacity, 0 };
    const int32_t result = ChangeScan::nextChange(
        *m_parts.rootCollection, map, NodeAddress { startIds, startIndexes, startDepth }, clearChange != 0, &hit);
    // The caller's depth is written only on a hit, so after a failure or an empty search it keeps
    // its old value.
    if (!isFailure(result) && (result & kStatusFound) != 0)
        *depth = hit.depth;
    return noHit(result);
}

// Chains three steps: the start path becomes ids, nextChange finds the next hit, and getPathText
// names it. The indexes and depth go straight to the caller.
int32_t Root::nextChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth, uint32_t capacity,
    const char* startPath, uint32_t startPathLength, const uint32_t* startIndexes, uint32_t startIndexCount,
    uint8_t clearChange, uint32_t key, uint8_t withRootName)
{
    return withPathAndIndexes(
        startPath, startPathLength, startIndexCount, kResultNoPath, [&](const uint32_t* startIds, uint32_t startDepth) {
            uint32_t ids[kMaxAddressDepth];
            // The hit's ids land in the local array, so the capacity is cut to kMaxAddressDepth; a
            // smaller one is passed on as it is, because it also bounds the caller's indexes.
            const int32_t result
                = nextChange(ids, indexes, depth, capacity < kMaxAddressDepth ? capacity : kMaxAddressDepth, startIds,
                    startIndexes, startDepth, clearChange, key);
            if (isFailure(result))
                return result;
            const int32_t text = getPathText(buffer, bufferSize, ids, *depth, withRootName);
            // A failed text outranks the hit. Otherwise the scan's own result is returned, so its
            // status bits aren't lost.
            return isFailure(text) ? text : result;
        });
}

// Stays within one node: the ids are fixed and only the indexes move.
int32_t Root::nextChangedElement(uint32_t* indexes, uint32_t* depth, uint32_t capacity, const uint32_t* ids,
    const uint32_t* startIndexes, uint32_t addressDepth, uint8_t clearChange, uint32_t key)
{
    // The capacity must cover the whole address depth, as the hit has an index for each level.
    // startIndexes may be null and isn't tested here.
    if (indexes == nullptr || depth == nullptr || ids == nullptr || capacity < addressDepth)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    const ChangeMap map = m_parts.readMap(key);
    if (map.bits == nullptr)
        return kResultBadArgument;
    // No ids array is given, since the node is already known to the caller.
    ChangeScan::Hit hit { nullptr, indexes, capacity, 0 };
    const int32_t result = ChangeScan::nextChangedElement(
        *m_parts.rootCollection, map, NodeAddress { ids, startIndexes, addressDepth }, clearChange != 0, &hit);
    if (!isFailure(result) && (result & kStatusFound) != 0)
        *depth = hit.depth;
    return noHit(result);
}

int32_t Root::nextChangedElementByPath(uint32_t* indexes, uint32_t* depth, uint32_t capacity, const char* path,
    uint32_t pathLength, const uint32_t* startIndexes, uint32_t indexCount, uint8_t clearChange, uint32_t key)
{
    return withPath(path, pathLength, [&](const uint32_t* ids, uint32_t resolved) {
        // The index count matters only if start indexes are given. For a path of 3 levels a count
        // of 2 is refused, while null start indexes pass with any count.
        if (startIndexes != nullptr && indexCount != resolved)
            return kResultBadArgument;
        return nextChangedElement(indexes, depth, capacity, ids, startIndexes, resolved, clearChange, key);
    });
}

// The counterpart of nextChange for import flags, with the same rules for arguments, depth and
// result but with two maps to scan.
int32_t Root::nextImportChange(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t capacity,
    const uint32_t* startIds, const uint32_t* startIndexes, uint32_t startDepth, uint8_t clearChange, uint32_t key)
{
    if (ids == nullptr || indexes == nullptr || depth == nullptr || !validAddress(startIds, startIndexes, startDepth))
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    const ChangeMap flags = m_parts.importFlagMap(key);
    const ChangeMap searches = m_parts.importSearchMap(key);
    // Both maps are tested before the scan starts, so it never runs with one of them missing.
    if (flags.bits == nullptr || searches.bits == nullptr)
        return kResultBadArgument;
    ChangeScan::Hit hit { ids, indexes, capacity, 0 };
    const int32_t result = ChangeScan::nextImportChange(*m_parts.rootCollection, flags, searches,
        NodeAddress { startIds, startIndexes, startDepth }, clearChange != 0, &hit);
    if (!isFailure(result) && (result & kStatusFound) != 0)
        *depth = hit.depth;
    return noHit(result);
}

// Follows the same course as nextChangePath, with nextImportChange as the search.
int32_t Root::nextImportChangePath(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
    uint32_t capacity, const char* startPath, uint32_t startPathLength, const uint32_t* startIndexes,
    uint32_t startIndexCount, uint8_t clearChange, uint32_t key, uint8_t withRootName)
{
    return withPathAndIndexes(
        startPath, startPathLength, startIndexCount, kResultNoPath, [&](const uint32_t* startIds, uint32_t startDepth) {
            uint32_t ids[kMaxAddressDepth];
            // Here too the capacity is cut to the size of the local ids array before the scan may
            // write to it.
            const int32_t result
                = nextImportChange(ids, indexes, depth, capacity < kMaxAddressDepth ? capacity : kMaxAddressDepth,
                    startIds, startIndexes, startDepth, clearChange, key);
            if (isFailure(result))
                return result;
            // The depth just written by the search tells how many of the local ids belong to the
            // hit.
            const int32_t text = getPathText(buffer, bufferSize, ids, *depth, withRootName);
            return isFailure(text) ? text : result;
        });
}

} // namespace MMS
