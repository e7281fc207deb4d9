// A field's addresses, numbers and path texts, taken from the root they name.
#include "mms/Base.h"

#include "mms/Base_p.h"
#include "mms/MmsResult.h"

namespace MMS {

// The root name only picks the root; Root::resolvePath receives the path and its length without
// it, after ids, depth and maxDepth. getValuesByPath calls the same Root method directly, because
// it goes on working with the root it has picked.
int32_t Base::resolvePath(uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root, const char* path,
                          uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::resolvePath, ids, depth, maxDepth, path, pathLength);
}

// withRootName is the switch that getPathTextSize and getPathTextLength take as well, so a caller
// who sizes a buffer with one of them must pass the same value here for the two answers to fit
// together.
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

// An element number yields indexes besides the ids that a node number gives. Both arrays share one
// depth and one maxDepth, so no separate limit can be set for the indexes.
int32_t Base::addressFromElementNumber(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
                                       const char* root, uint32_t elementNumber)
{
    return forward(kWhileRunning, root, &Root::addressFromElementNumber, ids, indexes, depth, maxDepth, elementNumber);
}

// bufferSize limits the text and maxDepth the indexes, which come out as an array beside the path.
int32_t Base::pathFromElementNumber(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
                                    uint32_t maxDepth, const char* root, uint32_t elementNumber, uint8_t withRootName)
{
    return forward(kWhileRunning, root, &Root::pathFromElementNumber, buffer, bufferSize, indexes, depth, maxDepth,
                   elementNumber, withRootName);
}

// Either pointer may be null when the caller wants one count; getCollectionCount and
// getParameterCount rely on that.
int32_t Base::getNodeCounts(uint32_t* collections, uint32_t* parameters, const char* root)
{
    return forward(kWhileRunning, root, &Root::getNodeCounts, collections, parameters);
}

int32_t Base::getCollectionCount(uint32_t* count, const char* root)
{
    // Null is refused here because getNodeCounts takes a null pointer as a count that is not
    // wanted, and a null count would leave it with two of them.
    if (count == nullptr)
        return kResultBadArgument;
    return Base::getNodeCounts(count, nullptr, root);
}

int32_t Base::getParameterCount(uint32_t* count, const char* root)
{
    if (count == nullptr)
        return kResultBadArgument;
    // Count goes into the second place, that of the parameters. Both places are uint32_t pointers,
    // so swapping them would compile and deliver the collections instead.
    return Base::getNodeCounts(nullptr, count, root);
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

} // namespace MMS
