// Queries of a root's nodes and of their parameters' attributes.
#include "mms/Root.h"

#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeLocation.h"
#include "mms/ParameterNode.h"
#include "mms/Root_p.h"
#include "mms/TreeNavigator.h"

namespace MMS {

// The common path of the queries here: check the state, find the node, hand its location to the
// callable. State and address errors therefore come before any complaint about the output pointer:
// a null count on a root that is not running answers kResultWrongState. The body stands in this
// source file, so code that instantiates it must stand here as well.
template <typename Query> int32_t Root::query(const uint32_t* ids, uint32_t depth, Query query)
{
    if (!m_parts.running())
        return kResultWrongState;
    NodeLocation location;
    // The lookup goes without indexes, because what is asked belongs to the node and not to one
    // element of its array.
    const int32_t result = TreeNavigator::find(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, &location);
    if (isFailure(result))
        return result;
    return query(location);
}

namespace {

    // An attribute query on the parameter an address names; 0x80000006 for a collection.
    template <typename Read> auto onParameter(Read read)
    {
        // read is captured by value, since the returned callable outlives this call and a
        // reference to the parameter would dangle.
        return [read](const NodeLocation& location) {
            return location.isParameter() ? read(*location.parameter) : kResultNoPath;
        };
    }

    template <typename T, typename Read> auto answer(T* out, Read read)
    {
        // For reads that cannot fail. The output is checked once the node is found and written as
        // the last step, so any failure leaves the caller's variable as it was. Both returns must
        // keep the same type, or the return type could not be deduced.
        return [out, read](const NodeLocation& location) {
            if (out == nullptr)
                return kResultBadArgument;
            *out = read(location);
            return kResultOk;
        };
    }

} // namespace

// Works on collections and parameters alike, because the read goes to the location without passing
// through onParameter.
int32_t Root::getChildCount(uint32_t* count, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, answer(count, [](const NodeLocation& at) { return at.childCount(); }));
}

// The path forms turn the text into ids and call the id form, so its checks and results hold for
// both. Capturing by reference is enough, as the callable is used while this call is still
// running.
int32_t Root::getChildCountByPath(uint32_t* count, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getChildCount(count, ids, depth); });
}

// Does not use answer, because the name is written into the caller's buffer instead of being
// returned. No buffer size is passed along, so the caller must provide room for the node's whole
// name.
int32_t Root::getName(char* name, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, [name](const NodeLocation& at) {
        if (name == nullptr)
            return kResultBadArgument;
        at.name(name);
        return kResultOk;
    });
}

// The address names the parent, and childId picks the child below it. In contrast to getName, the
// name pointer is passed on unchecked here, and the result is whatever childName answers.
int32_t Root::getChildName(char* name, const uint32_t* ids, uint32_t depth, uint32_t childId)
{
    return query(ids, depth, [name, childId](const NodeLocation& at) { return at.childName(childId, name); });
}

int32_t Root::getChildNameByPath(char* name, const char* path, uint32_t pathLength, uint32_t childId)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getChildName(name, ids, depth, childId); });
}

// Asks the node, not an element: an address with the same ids gives the same size whichever
// element the caller has in mind.
int32_t Root::getArraySize(uint32_t* size, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, answer(size, [](const NodeLocation& at) { return at.arraySize(); }));
}

int32_t Root::getArraySizeByPath(uint32_t* size, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getArraySize(size, ids, depth); });
}

// A collection is a valid case here and gives 0 with success. The attribute queries further down
// answer kResultNoPath for it, so this is the way to tell a collection from a parameter
// beforehand.
int32_t Root::isParameter(uint8_t* parameter, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth,
        answer(parameter, [](const NodeLocation& at) { return static_cast<uint8_t>(at.isParameter() ? 1 : 0); }));
}

int32_t Root::isParameterByPath(uint8_t* parameter, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return isParameter(parameter, ids, depth); });
}

// One stride is answered for the node as a whole, so no indexes are taken; a caller combines it
// with its own index.
int32_t Root::getElementNumberStride(uint32_t* stride, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, answer(stride, [](const NodeLocation& at) { return at.elementNumberStride(); }));
}

int32_t Root::getElementNumberStrideByPath(uint32_t* stride, const char* path, uint32_t pathLength)
{
    return withPath(path, pathLength,
        [&](const uint32_t* ids, uint32_t depth) { return getElementNumberStride(stride, ids, depth); });
}

// Answered by a read of its own, apart from the element number stride, so neither value may be
// used in place of the other.
int32_t Root::getChangeBitStride(uint32_t* stride, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, answer(stride, [](const NodeLocation& at) { return at.changeBitStride(); }));
}

int32_t Root::getChangeBitStrideByPath(uint32_t* stride, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getChangeBitStride(stride, ids, depth); });
}

// Collections have an element size too, so there is no parameter check and no kResultNoPath for
// them.
int32_t Root::getElementSize(uint32_t* size, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, answer(size, [](const NodeLocation& at) { return at.elementSize(); }));
}

int32_t Root::getElementSizeByPath(uint32_t* size, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getElementSize(size, ids, depth); });
}

// The string memory is passed along so that the parameter can resolve its texts. Its address is
// taken into a local first, which lets the inner callable capture that pointer alone instead of
// the root. Checking info is left to the parameter's own method.
int32_t Root::getParameterInfo(ParameterInfo* info, const uint32_t* ids, uint32_t depth)
{
    const StringMemoryFactory* strings = &m_parts.strings;
    return query(ids, depth, onParameter([info, strings](const ParameterNode& parameter) {
        return parameter.getParameterInfo(info, strings);
    }));
}

int32_t Root::getParameterInfoByPath(ParameterInfo* info, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getParameterInfo(info, ids, depth); });
}

// type() returns its value directly, so the output pointer has to be checked here. That happens
// after the parameter check: a null type for a collection answers kResultNoPath, and for a
// parameter kResultBadArgument.
int32_t Root::getType(uint32_t* type, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, onParameter([type](const ParameterNode& parameter) {
        if (type == nullptr)
            return kResultBadArgument;
        *type = parameter.type();
        return kResultOk;
    }));
}

int32_t Root::getTypeByPath(uint32_t* type, const char* path, uint32_t pathLength)
{
    return withPath(path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getType(type, ids, depth); });
}

// The parameter fills the variant and its result is passed back unchanged, failures included. A
// collection is turned away before value is looked at.
int32_t Root::getMinimum(KVariant* value, const uint32_t* ids, uint32_t depth)
{
    return query(
        ids, depth, onParameter([value](const ParameterNode& parameter) { return parameter.getMinimum(value); }));
}

int32_t Root::getMinimumByPath(KVariant* value, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getMinimum(value, ids, depth); });
}

// Mirrors getMinimum in order of checks and in results, so a caller can treat the two limits
// alike.
int32_t Root::getMaximum(KVariant* value, const uint32_t* ids, uint32_t depth)
{
    return query(
        ids, depth, onParameter([value](const ParameterNode& parameter) { return parameter.getMaximum(value); }));
}

int32_t Root::getMaximumByPath(KVariant* value, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getMaximum(value, ids, depth); });
}

// The default belongs to the parameter, so the element indexes are not read and every element of
// an array gets the same answer. The string memory goes along for defaults that need it.
int32_t Root::getElementDefault(KVariant* value, const uint32_t* ids, const uint32_t*, uint32_t depth)
{
    const StringMemoryFactory* strings = &m_parts.strings;
    return query(ids, depth,
        onParameter([value, strings](const ParameterNode& parameter) { return parameter.getDefault(value, strings); }));
}

int32_t Root::getElementDefaultByPath(
    KVariant* value, const char* path, uint32_t pathLength, const uint32_t* indexes, uint32_t indexCount)
{
    // As getElementDefault does not read the indexes, they can affect the outcome just inside
    // withPathAndIndexes. The failure code handed over is kResultBadArgument, where the merge and
    // image forms hand over kResultNoPath; sharing one helper between them would have to keep that
    // difference.
    return withPathAndIndexes(path, pathLength, indexCount, kResultBadArgument,
        [&](const uint32_t* ids, uint32_t depth) { return getElementDefault(value, ids, indexes, depth); });
}

// Read without the string memory, like the minimum and maximum.
int32_t Root::getStep(KVariant* value, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, onParameter([value](const ParameterNode& parameter) { return parameter.getStep(value); }));
}

int32_t Root::getStepByPath(KVariant* value, const char* path, uint32_t pathLength)
{
    return withPath(path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getStep(value, ids, depth); });
}

// Takes the string memory as the default does, whereas the limits and the step are read without
// it.
int32_t Root::getNominal(KVariant* value, const uint32_t* ids, uint32_t depth)
{
    const StringMemoryFactory* strings = &m_parts.strings;
    return query(ids, depth,
        onParameter([value, strings](const ParameterNode& parameter) { return parameter.getNominal(value, strings); }));
}

int32_t Root::getNominalByPath(KVariant* value, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getNominal(value, ids, depth); });
}

// The length leaves out the terminator: a unit "mm" gives 2, and the buffer for getUnit must then
// hold 3 characters.
int32_t Root::getUnitLength(uint32_t* length, const uint32_t* ids, uint32_t depth)
{
    return query(
        ids, depth, onParameter([length](const ParameterNode& parameter) { return parameter.getUnitLength(length); }));
}

int32_t Root::getUnitLengthByPath(uint32_t* length, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getUnitLength(length, ids, depth); });
}

// No buffer size is taken, so the caller must have sized the buffer from getUnitLength for the
// same node. A shorter one would be overrun, because this method can't know its real size.
int32_t Root::getUnit(char* unit, const uint32_t* ids, uint32_t depth)
{
    const StringMemoryFactory* strings = &m_parts.strings;
    return query(ids, depth, onParameter([unit, strings](const ParameterNode& parameter) {
        // The caller's buffer holds the unit and its terminator (getUnitLength + 1).
        uint32_t length = 0;
        // The length is asked for again to give the parameter a limit: for "mm" it finds 2 and
        // passes 3. If it fails, unit is not touched.
        const int32_t result = parameter.getUnitLength(&length);
        if (isFailure(result))
            return result;
        return parameter.getUnit(unit, length + 1, strings);
    }));
}

int32_t Root::getUnitByPath(char* unit, const char* path, uint32_t pathLength)
{
    return withPath(path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getUnit(unit, ids, depth); });
}

// The scaling is signed, so a negative number is a possible answer and not an error; success is
// told by the returned result alone.
int32_t Root::getScaling(int32_t* scaling, const uint32_t* ids, uint32_t depth)
{
    return query(
        ids, depth, onParameter([scaling](const ParameterNode& parameter) { return parameter.getScaling(scaling); }));
}

int32_t Root::getScalingByPath(int32_t* scaling, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getScaling(scaling, ids, depth); });
}

// The kind goes to the output and the status to the return value, so a caller must check the
// result before using kind.
int32_t Root::getKind(int32_t* kind, const uint32_t* ids, uint32_t depth)
{
    return query(ids, depth, onParameter([kind](const ParameterNode& parameter) { return parameter.getKind(kind); }));
}

int32_t Root::getKindByPath(int32_t* kind, const char* path, uint32_t pathLength)
{
    return withPath(path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getKind(kind, ids, depth); });
}

} // namespace MMS
