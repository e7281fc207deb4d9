// A field's structure queries under the parameter mutex alone: addresses, numbers, path texts,
// nodes and their parameters' attributes.
#include "mms/Field.h"

#include "mms/Field_p.h"
#include "mms/NodeAddress.h"

namespace MMS {

// The default forms take the lock of the element forms they call.
int32_t Field::getDefault(KVariant* value, const char* root, const uint32_t* ids, uint32_t depth)
{
    // The empty initialiser zeroes the whole array, so the address names the element with index 0
    // at each level. With depth 3 the three ids go down together with the indexes 0, 0, 0.
    const uint32_t indexes[kMaxAddressDepth] = {};
    return getElementDefault(value, root, ids, indexes, depth);
}

int32_t Field::getDefaultByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    // How many levels the path has is not known until the base resolves it. The count passed on is
    // therefore the array's full length, kMaxAddressDepth, and has to stay equal to it.
    const uint32_t indexes[kMaxAddressDepth] = {};
    return getElementDefaultByPath(value, root, path, pathLength, indexes, kMaxAddressDepth);
}

// ids has room for maxDepth entries. The lock ends with the call, so a definition may change the
// root before the caller uses the address; the ByPath forms avoid that gap because they resolve
// and answer under one lock.
int32_t Field::resolvePath(uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root, const char* path,
                           uint32_t pathLength)
{
    return locked(kQuery, &Base::resolvePath, ids, depth, maxDepth, root, path, pathLength);
}

// bufferSize limits the text. To size the buffer beforehand, ask getPathTextLength for this node
// or getPathTextSize for the root, with the same withRootName, since the root's name is part of
// what is measured.
int32_t Field::getPathText(char* buffer, uint32_t bufferSize, const char* root, const uint32_t* ids, uint32_t depth,
                           uint8_t withRootName)
{
    return locked(kQuery, &Base::getPathText, buffer, bufferSize, root, ids, depth, withRootName);
}

// A node number leads to ids only. Where the elements of arrays have to be told apart,
// addressFromElementNumber gives the indexes as well.
int32_t Field::idsFromNodeNumber(uint32_t* ids, uint32_t* depth, uint32_t maxDepth, const char* root,
                                 uint32_t nodeNumber)
{
    return locked(kQuery, &Base::idsFromNodeNumber, ids, depth, maxDepth, root, nodeNumber);
}

// The opposite direction of idsFromNodeNumber: ids and depth go in, the number comes out. No
// indexes are taken, so the elements of an array node share the answer.
int32_t Field::getNodeNumber(uint32_t* nodeNumber, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getNodeNumber, nodeNumber, root, ids, depth);
}

// One maxDepth covers both output arrays, so ids and indexes each need room for that many entries.
int32_t Field::addressFromElementNumber(uint32_t* ids, uint32_t* indexes, uint32_t* depth, uint32_t maxDepth,
                                        const char* root, uint32_t elementNumber)
{
    return locked(kQuery, &Base::addressFromElementNumber, ids, indexes, depth, maxDepth, root, elementNumber);
}

// Two separate limits apply: bufferSize to the text and maxDepth to indexes. Both are uint32_t, so
// exchanging them in the forwarded list would still compile.
int32_t Field::pathFromElementNumber(char* buffer, uint32_t bufferSize, uint32_t* indexes, uint32_t* depth,
                                     uint32_t maxDepth, const char* root, uint32_t elementNumber, uint8_t withRootName)
{
    return locked(kQuery, &Base::pathFromElementNumber, buffer, bufferSize, indexes, depth, maxDepth, root,
                  elementNumber, withRootName);
}

// Both numbers are taken in one lock period and so describe the same definition of the root. The
// two pointers have the same type, which means that only their order keeps collections and
// parameters apart.
int32_t Field::getNodeCounts(uint32_t* collections, uint32_t* parameters, const char* root)
{
    return locked(kQuery, &Base::getNodeCounts, collections, parameters, root);
}

// Calling this and then getParameterCount takes the mutex twice, and a definition can come
// between. Use getNodeCounts where the two numbers must fit together.
int32_t Field::getCollectionCount(uint32_t* count, const char* root)
{
    return locked(kQuery, &Base::getCollectionCount, count, root);
}

int32_t Field::getParameterCount(uint32_t* count, const char* root)
{
    return locked(kQuery, &Base::getParameterCount, count, root);
}

int32_t Field::getMaxDepth(uint32_t* depth, const char* root)
{
    return locked(kQuery, &Base::getMaxDepth, depth, root);
}

int32_t Field::getElementCount(uint32_t* count, const char* root)
{
    return locked(kQuery, &Base::getElementCount, count, root);
}

// Takes no ids, so the answer belongs to the root as a whole and one buffer size can serve for its
// nodes; getPathTextLength measures a single node.
int32_t Field::getPathTextSize(uint32_t* size, const char* root, uint8_t withRootName)
{
    return locked(kQuery, &Base::getPathTextSize, size, root, withRootName);
}

int32_t Field::getPathTextLength(uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth,
                                 uint8_t withRootName)
{
    return locked(kQuery, &Base::getPathTextLength, length, root, ids, depth, withRootName);
}

int32_t Field::getChildCount(uint32_t* count, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getChildCount, count, root, ids, depth);
}

// The path goes down as pointer and length, without being measured or searched for a terminator
// here. Resolving it and counting the children happen in one lock period.
int32_t Field::getChildCountByPath(uint32_t* count, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getChildCountByPath, count, root, path, pathLength);
}

// No capacity is passed with name, so the caller must provide enough room before the call.
int32_t Field::getName(char* name, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getName, name, root, ids, depth);
}

// The path names the parent and childIndex selects the child below it, whereas getName returns the
// name of the addressed node itself. childIndex is handed on unchecked; getChildCountByPath tells
// how many children there are.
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

// The answer goes to *parameter, while the return value is the base's result code. Testing the
// return value as a yes or no would be wrong.
int32_t Field::isParameter(uint8_t* parameter, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::isParameter, parameter, root, ids, depth);
}

int32_t Field::isParameterByPath(uint8_t* parameter, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::isParameterByPath, parameter, root, path, pathLength);
}

// The stride is asked for a node, without indexes, so it does not depend on which element of an
// array is meant.
int32_t Field::getElementNumberStride(uint32_t* stride, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getElementNumberStride, stride, root, ids, depth);
}

int32_t Field::getElementNumberStrideByPath(uint32_t* stride, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getElementNumberStrideByPath, stride, root, path, pathLength);
}

// Change bits and element numbers have separate base operations. Do not use the stride of one to
// step through the other.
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

// One lock period covers the whole structure, so its members come from the same definition.
// Collecting attributes through getType, getMinimum and the like locks anew for each of them.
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

// The result is written into the caller's KVariant while the mutex is held. Nothing is preset
// here, so after a failure the content is whatever the base left there.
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

// ids and indexes share depth and therefore need one entry per level each. getDefault comes
// through here with zeros for the indexes.
int32_t Field::getElementDefault(KVariant* value, const char* root, const uint32_t* ids, const uint32_t* indexes,
                                 uint32_t depth)
{
    return locked(kQuery, &Base::getElementDefault, value, root, ids, indexes, depth);
}

// indexCount is the length of indexes as the caller knows it and may differ from the path's depth:
// getDefaultByPath passes the full kMaxAddressDepth.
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

// Reports the length in a lock period of its own, separate from the getUnit call that fetches the
// text.
int32_t Field::getUnitLength(uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getUnitLength, length, root, ids, depth);
}

int32_t Field::getUnitLengthByPath(uint32_t* length, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getUnitLengthByPath, length, root, path, pathLength);
}

// Like getName, this gets no buffer size, so the room has to be there before the call.
int32_t Field::getUnit(char* unit, const char* root, const uint32_t* ids, uint32_t depth)
{
    return locked(kQuery, &Base::getUnit, unit, root, ids, depth);
}

int32_t Field::getUnitByPath(char* unit, const char* root, const char* path, uint32_t pathLength)
{
    return locked(kQuery, &Base::getUnitByPath, unit, root, path, pathLength);
}

// The result is signed, unlike type and size. The pointer reaches the base unconverted, so a
// change of its type on one side only does not compile.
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

} // namespace MMS
