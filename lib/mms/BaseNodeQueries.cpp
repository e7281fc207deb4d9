// Queries of the nodes of a field's roots and of their parameters' attributes.
#include "mms/Base.h"

#include "mms/Base_p.h"
#include "mms/NodeAddress.h"

namespace MMS {

// The count comes back through the pointer, while the return value carries the result code. The
// other queries here work the same way, so callers must look at the code before they use the
// output.
int32_t Base::getChildCount(uint32_t* count, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getChildCount, count, ids, depth);
}

// The path is passed on as text; no ids are worked out here, so an unknown path is for the root to
// report.
int32_t Base::getChildCountByPath(uint32_t* count, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getChildCountByPath, count, path, pathLength);
}

// No buffer size goes along with name, so the caller has to provide room for the longest name the
// root can write.
int32_t Base::getName(char* name, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getName, name, ids, depth);
}

// Not simply the path form of getName: childIndex is passed as well, to pick a child of the node
// that the path names. As in getName, the buffer comes without a size.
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

// The answer is the byte behind the pointer. A successful return code means that the question was
// answered, not that the node is a parameter.
int32_t Base::isParameter(uint8_t* parameter, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::isParameter, parameter, ids, depth);
}

int32_t Base::isParameterByPath(uint8_t* parameter, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::isParameterByPath, parameter, path, pathLength);
}

// Element number stride and change bit stride are separate quantities behind identical parameter
// lists. Take care to name the right Root member, since the compiler accepts either.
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

// Fills one ParameterInfo supplied by the caller, so several attributes can be had with a single
// root lookup.
int32_t Base::getParameterInfo(ParameterInfo* info, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getParameterInfo, info, ids, depth);
}

int32_t Base::getParameterInfoByPath(ParameterInfo* info, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getParameterInfoByPath, info, path, pathLength);
}

// The type is unsigned, whereas getKind delivers a signed value; the two outputs need variables of
// different types.
int32_t Base::getType(uint32_t* type, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getType, type, ids, depth);
}

int32_t Base::getTypeByPath(uint32_t* type, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getTypeByPath, type, path, pathLength);
}

// The limit is delivered as a KVariant owned by the caller. getMinimum, getMaximum, getStep and
// getNominal have the same signature and differ just in the Root member they name.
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
    // The empty braces set every entry to 0. The array has kMaxAddressDepth entries whatever the
    // depth, so an address of depth 3 uses the first three and one of the full depth still finds
    // an index for each level.
    const uint32_t indexes[kMaxAddressDepth] = {};
    // State check and root lookup are left to getElementDefault, which makes its own forward call.
    return getElementDefault(value, root, ids, indexes, depth);
}

// Takes indexes as well as ids, both counted by depth, because the default is asked for one
// element and not for the parameter as a whole.
int32_t Base::getElementDefault(KVariant* value, const char* root, const uint32_t* ids, const uint32_t* indexes,
                                uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getElementDefault, value, ids, indexes, depth);
}

int32_t Base::getDefaultByPath(KVariant* value, const char* root, const char* path, uint32_t pathLength)
{
    // The depth of the path is unknown here, so the full number of zeros is prepared and passed as
    // the index count. A path of two levels then simply comes with more indexes than it has
    // levels.
    const uint32_t indexes[kMaxAddressDepth] = {};
    return getElementDefaultByPath(value, root, path, pathLength, indexes, kMaxAddressDepth);
}

// indexCount tells the root how many entries of indexes it may read; it need not equal the depth
// of the path, as the call from getDefaultByPath shows.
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

// getUnit is given no buffer size, so this is the call to make first when the room needed for the
// unit text is not known.
int32_t Base::getUnitLength(uint32_t* length, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getUnitLength, length, ids, depth);
}

int32_t Base::getUnitLengthByPath(uint32_t* length, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getUnitLengthByPath, length, path, pathLength);
}

// The buffer behind unit comes without a size; it must be large enough for the text before the
// call is made.
int32_t Base::getUnit(char* unit, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getUnit, unit, ids, depth);
}

int32_t Base::getUnitByPath(char* unit, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getUnitByPath, unit, path, pathLength);
}

// The scaling is signed and may be negative, which is not to be confused with a negative return
// value: that one means failure.
int32_t Base::getScaling(int32_t* scaling, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getScaling, scaling, ids, depth);
}

int32_t Base::getScalingByPath(int32_t* scaling, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getScalingByPath, scaling, path, pathLength);
}

// Signed like the scaling, so a negative kind behind the pointer says nothing about whether the
// call succeeded.
int32_t Base::getKind(int32_t* kind, const char* root, const uint32_t* ids, uint32_t depth)
{
    return forward(kWhileRunning, root, &Root::getKind, kind, ids, depth);
}

int32_t Base::getKindByPath(int32_t* kind, const char* root, const char* path, uint32_t pathLength)
{
    return forward(kWhileRunning, root, &Root::getKindByPath, kind, path, pathLength);
}

} // namespace MMS
