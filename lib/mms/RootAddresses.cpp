// A root's addresses, node and element numbers and path texts.
#include "mms/Root.h"

#include <cstring>

#include "mms/CollectionNode.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/TreeNumbers.h"
#include "mms/TreePath.h"

namespace MMS {

namespace {

    // A path level is reckoned at the size of a whole name field, so getPathTextSize needs no look
    // at the actual names.
    constexpr uint32_t kPathTextLevelSize = Image::kNameSize;

} // namespace

int32_t Root::resolvePath(uint32_t* ids, uint32_t* depth, uint32_t capacity, const char* path, uint32_t pathLength)
{
    // The state is tested before the tree is touched, because the next call dereferences
    // rootCollection, which RootBuilder::release() sets to null.
    if (!m_parts.running())
        return kResultWrongState;
    return TreePath::resolve(*m_parts.rootCollection, path, pathLength, ids, capacity, depth);
}

int32_t Root::getPathText(char* buffer, uint32_t bufferSize, const uint32_t* ids, uint32_t depth, uint8_t withRootName)
{
    if (!m_parts.running())
        return kResultWrongState;
    // The address carries ids and no indexes, so the text names a node and not a single element of
    // an array.
    return TreePath::text(
        *m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, withRootName != 0, buffer, bufferSize);
}

int32_t Root::getNodeNumber(uint32_t* number, const uint32_t* ids, uint32_t depth)
{
    if (!m_parts.running())
        return kResultWrongState;
    return TreeNumbers::nodeNumber(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, number);
}

int32_t Root::idsFromNodeNumber(uint32_t* ids, uint32_t* depth, uint32_t capacity, uint32_t number)
{
    if (!m_parts.running())
        return kResultWrongState;
    return TreeNumbers::idsFromNodeNumber(*m_parts.rootCollection, number, ids, capacity, depth);
}

int32_t Root::addressFromElementNumber(
    uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t capacity, uint32_t number)
{
    if (!m_parts.running())
        return kResultWrongState;
    return TreeNumbers::addressFromElementNumber(*m_parts.rootCollection, number, ids, indexes, capacity, depth);
}

// Works in two steps: the number becomes ids and indexes, then the ids become the text. The state
// check is left to the two methods it calls.
int32_t Root::pathFromElementNumber(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
    uint32_t capacity, uint32_t number, uint8_t withRootName)
{
    // Tested here because *depth is read again below, after the first step has filled it.
    if (depth == nullptr)
        return kResultBadArgument;
    uint32_t ids[kMaxAddressDepth];
    // The ids go into a local array, so a larger capacity from the caller is cut to
    // kMaxAddressDepth to keep writes inside it.
    const int32_t result = addressFromElementNumber(
        ids, indexes, depth, capacity < kMaxAddressDepth ? capacity : kMaxAddressDepth, number);
    if (isFailure(result))
        return result;
    return getPathText(buffer, bufferSize, ids, *depth, withRootName);
}

// Counts by stepping through the definition block, not the tree. With 10 bytes holding a COL
// record of length 6 and a PR record of length 4, left goes from 10 to 4, the second length equals
// left, and the answer is one of each.
int32_t Root::getNodeCounts(uint32_t* collections, uint32_t* parameters)
{
    if (!m_parts.running())
        return kResultWrongState;
    const uint8_t* block = m_parts.tags.getBlock();
    uint32_t left = m_parts.tags.getBlockSize();
    uint32_t foundCollections = 0;
    uint32_t foundParameters = 0;
    int32_t result = block != nullptr ? kResultOk : kResultNoPath;
    uint32_t offset = 0;
    while (result == kResultOk && left > 0) {
        const uint8_t* record = block + offset;
        uint32_t length = 0;
        // The length byte follows the tag, at offset 3 for COL and 2 for PR, so left must cover it
        // before it is read. An unknown tag leaves length at 0 and ends the walk as a failure.
        if (left >= 4 && std::memcmp(record, "COL", 3) == 0) {
            length = record[3];
            ++foundCollections;
        } else if (left >= 3 && std::memcmp(record, "PR", 2) == 0) {
            length = record[2];
            ++foundParameters;
        }
        // A length of 0 would never reach the end.
        if (length == 0 || length > left) {
            result = kResultNoPath;
            break;
        }
        if (length == left)
            break;
        offset += length;
        left -= length;
    }
    // The counts are written even when the walk failed, and then cover the records met up to that
    // point. Either pointer may be null.
    if (collections != nullptr)
        *collections = foundCollections;
    if (parameters != nullptr)
        *parameters = foundParameters;
    return result;
}

int32_t Root::getMaxDepth(uint32_t* depth)
{
    if (depth == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    *depth = m_parts.treeDepth;
    return kResultOk;
}

int32_t Root::getDefinitionId(char* id)
{
    if (id == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    m_parts.tags.getDefinitionId(id);
    return kResultOk;
}

// The count is read from the root's element number stride, so no tree walk is needed.
int32_t Root::getElementCount(uint32_t* count)
{
    if (count == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    *count = m_parts.rootCollection->area(CollectionNode::kElementNumberArea).stride;
    return kResultOk;
}

// An upper bound for any path, taken from the tree depth. For a depth of 3 it is 3 * kNameSize,
// and with the root name another kNameSize + 1.
int32_t Root::getPathTextSize(uint32_t* size, uint8_t withRootName)
{
    if (size == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    *size = kPathTextLevelSize * m_parts.treeDepth + (withRootName != 0 ? kPathTextLevelSize + 1 : 0);
    return kResultOk;
}

int32_t Root::getPathTextLength(uint32_t* length, const uint32_t* ids, uint32_t depth, uint8_t withRootName)
{
    if (length == nullptr)
        return kResultBadArgument;
    if (!m_parts.running())
        return kResultWrongState;
    const int32_t result
        = TreePath::textLength(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, withRootName != 0, length);
    // The reported length is one more than textLength counted; after a failure nothing is added.
    if (!isFailure(result))
        ++*length;
    return result;
}

} // namespace MMS
