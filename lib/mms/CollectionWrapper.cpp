/*
 * Gives access to the values, names and attributes below one collection, with ids and indexes
 * counted from that collection instead of from the root. The context supplies what lies above it:
 * the positions of the enclosing element, the value images and the settings for writes. Value
 * calls first pass checkElement, then add the context's positions, the offsets of the chosen
 * element and the offsets inside it. Name and attribute calls need no element and resolve the ids
 * alone through locate. Writes also collect their result in the context.
 */
#include "mms/CollectionWrapper.h"

#include <cstring>

#include "klib/KVariant.h"
#include "mms/CollectionNode.h"
#include "mms/IAttributeGetter.h"
#include "mms/ImageLayout.h"
#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/NodeLocation.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterValueAccess.h"
#include "mms/PluginWriteContext.h"
#include "mms/RangeValueWalk.h"
#include "mms/SetValueWalk.h"
#include "mms/TreeChild.h"
#include "mms/TreeNavigator.h"
#include "mms/TreePath.h"
#include "mms/ValueImages.h"
#include "mms/WriteSetup.h"

namespace MMS {

namespace {

    // An attribute read through one of ParameterNode's getters.
    template <typename T, typename Getter> class AttributeGetter : public IAttributeGetter<T> {
    public:
        // Wraps a lambda behind the virtual interface, so that readAttribute is instantiated once
        // for each value type and not once for each lambda.
        explicit AttributeGetter(Getter getter)
            : m_getter(getter)
        {
        }
        int32_t get(const ParameterNode& parameter, T* out) const override { return m_getter(parameter, out); }

    private:
        Getter m_getter;
    };

    template <typename T, typename Getter> AttributeGetter<T, Getter> attributeGetter(Getter getter)
    {
        return AttributeGetter<T, Getter>(getter);
    }

    // These positions are those of the enclosing element; the offsets of this collection's own
    // element are not yet in them. The import bit starts at 0 because none is taken from the
    // context.
    ElementPositions enclosingOf(const MMS_PLUGIN_STRUCT& context)
    {
        return ElementPositions { context.valuePosition, context.slotPosition, context.elementNumberPosition, 0 };
    }

    ElementPositions sum(const ElementPositions& a, const ElementPositions& b)
    {
        return ElementPositions { a.value + b.value, a.slot + b.slot, a.elementNumber + b.elementNumber,
            a.importBit + b.importBit };
    }

} // namespace

CollectionWrapper::CollectionWrapper(CollectionNode* collection, const StringMemoryFactory* strings)
    : m_collection(collection)
    , m_strings(strings)
{
}

// Comes first in each method that reads or writes values, as those use the context and its images
// without testing them again. At level 0 only element 0 exists, and another element is reported as
// a missing path; at deeper levels an element beyond the array size is a bad argument.
int32_t CollectionWrapper::checkElement(uint32_t element, const MMS_PLUGIN_STRUCT* context) const
{
    if (m_collection == nullptr)
        return kResultWrongState;
    if (context == nullptr || context->images == nullptr)
        return kResultBadArgument;
    if (context->level == 0 && element != 0)
        return kResultNoPath;
    return element < m_collection->arraySize() ? kResultOk : kResultBadArgument;
}

int32_t CollectionWrapper::setPrmValue(const KVariant* value, uint32_t element, const uint32_t* ids,
    const uint32_t* indexes, uint32_t depth, MMS_PLUGIN_STRUCT* context)
{
    int32_t result = checkElement(element, context);
    if (isFailure(result))
        return result;
    if (value == nullptr)
        return kResultBadArgument;
    result = SetValueWalk::writePartner(*m_collection, *context, element, NodeAddress { ids, indexes, depth }, *value);
    // Results are gathered by OR, so a failure's top bit survives later successful writes. Two
    // different failures mix, for example 0x80000001 and 0x80000002 to 0x80000003, so the sum
    // tells that something failed but not what. Calls refused by the checks above return their
    // code without adding it here.
    context->result |= result;
    return result;
}

// Writes the range between the first and last indexes. The images, plugins and write settings all
// come from the context, so a range write reports to the same recorder and notifier as the context
// names.
int32_t CollectionWrapper::setPrmValues(const KVariantArray* values, uint32_t element, const uint32_t* ids,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth, bool fillFromFirst,
    MMS_PLUGIN_STRUCT* context)
{
    int32_t result = checkElement(element, context);
    if (isFailure(result))
        return result;
    if (values == nullptr)
        return kResultBadArgument;
    const WriteSetup setup { context->images, context->plugins,
        WriteContext { context->writerTag, 0, context->writeFilter, context->changeRecorder, context->notifier } };
    // The element is passed next to the enclosing positions and is not entered here, unlike in
    // getPrmValue; adding its offsets beforehand would count them twice.
    const RangeStart start { m_collection, enclosingOf(*context), context->pluginPosition, element };
    uint64_t skipped = 0;
    result = RangeValueWalk::set(start, RangeAddress { ids, firstIndexes, lastIndexes, depth }, *values, fillFromFirst,
        setup, nullptr, nullptr, &skipped);
    context->result |= result;
    return result;
}

// Finds the parameter relative to one element of this collection and then shifts the result to
// where that element lies. If the context stands at value position 100, the element adds 32 and
// the parameter lies 4 further in, the value is read at 136.
int32_t CollectionWrapper::getPrmValue(KVariant* out, uint32_t element, const uint32_t* ids, const uint32_t* indexes,
    uint32_t depth, MMS_PLUGIN_STRUCT* context)
{
    int32_t result = checkElement(element, context);
    if (isFailure(result))
        return result;
    if (out == nullptr)
        return kResultBadArgument;
    const NodeAddress address { ids, indexes, depth };
    NodeLocation location;
    result = TreeNavigator::findElement(*m_collection, address, &location);
    if (isFailure(result))
        return result;
    if (!location.isParameter())
        return kResultNoPath;
    ElementPositions at = enclosingOf(*context);
    result = m_collection->enterElement(element, &at);
    if (isFailure(result))
        return result;
    // The last index, at depth - 1, selects the element of the parameter itself; the indexes
    // before it belong to the collections on the way.
    return ParameterValueAccess::getValue(
        *location.parameter, address, depth - 1, sum(at, location.positions), *context->images, out, nullptr, nullptr);
}

// Resolves the ids once so that the matching getPrmValue can read repeatedly without looking up
// each child again. The result keeps its own copy of the ids but points directly at the nodes, so
// it can be used only while the tree stands unchanged, and only with a wrapper of the same
// collection, since its offsets count from there.
int32_t CollectionWrapper::prepareParameter(const uint32_t* ids, uint32_t depth, PreparedParameter* out)
{
    if (m_collection == nullptr)
        return kResultWrongState;
    if (out == nullptr || ids == nullptr)
        return kResultBadArgument;
    *out = PreparedParameter();
    // The depth is bounded before the loop because each level writes an entry into the prepared
    // arrays.
    if (depth == 0 || depth > kMaxAddressDepth)
        return kResultNoPath;
    // The path is gathered in a local and copied out only when complete; on a failure after the
    // reset above, out holds an empty PreparedParameter.
    PreparedParameter prepared;
    const CollectionNode* current = m_collection;
    for (uint32_t level = 0; level < depth; ++level) {
        TreeChild child;
        const int32_t result = current->childById(ids[level], &child);
        if (isFailure(result))
            return result;
        prepared.ids[level] = ids[level];
        if (child.isParameter()) {
            // A parameter has no children, so ids left over behind it name nothing.
            if (level + 1 != depth)
                return kResultNoPath;
            prepared.parameter = child.parameter;
            prepared.depth = depth;
            *out = prepared;
            return kResultOk;
        }
        prepared.levels[level] = child.collection;
        current = child.collection;
    }
    // Reached when all ids were used up and the last one named a collection, which has no value to
    // read.
    return kResultNoPath;
}

// Does the same as the getter by ids, with the tree walk replaced by the stored levels. The
// indexes are still checked on each call, because enterElement refuses one beyond the array size.
int32_t CollectionWrapper::getPrmValue(KVariant* out, uint32_t element, const PreparedParameter& parameter,
    const uint32_t* indexes, MMS_PLUGIN_STRUCT* context)
{
    int32_t result = checkElement(element, context);
    if (isFailure(result))
        return result;
    if (out == nullptr || indexes == nullptr)
        return kResultBadArgument;
    if (parameter.parameter == nullptr)
        return kResultNoPath;
    ElementPositions positions { 0, 0, 0, 0 };
    // Stops before the last level: with depth 3, indexes 0 and 1 enter collections and index 2 is
    // left for the parameter.
    for (uint32_t level = 0; level + 1 < parameter.depth; ++level) {
        result = parameter.levels[level]->enterElement(indexes[level], &positions);
        if (isFailure(result))
            return result;
    }
    ElementPositions at = enclosingOf(*context);
    result = m_collection->enterElement(element, &at);
    if (isFailure(result))
        return result;
    const NodeAddress address { parameter.ids, indexes, parameter.depth };
    return ParameterValueAccess::getValue(*parameter.parameter, address, parameter.depth - 1, sum(at, positions),
        *context->images, out, nullptr, nullptr);
}

// The range counterpart of getPrmValue. It changes nothing in the context, and the count of
// skipped elements that the walk delivers is not passed on.
int32_t CollectionWrapper::getPrmValues(KVariantArray* out, uint32_t element, const uint32_t* ids,
    const uint32_t* firstIndexes, const uint32_t* lastIndexes, uint32_t depth, MMS_PLUGIN_STRUCT* context)
{
    const int32_t result = checkElement(element, context);
    if (isFailure(result))
        return result;
    if (out == nullptr)
        return kResultBadArgument;
    const RangeStart start { m_collection, enclosingOf(*context), context->pluginPosition, element };
    uint64_t skipped = 0;
    return RangeValueWalk::get(start, RangeAddress { ids, firstIndexes, lastIndexes, depth }, *context->images, out,
        nullptr, nullptr, &skipped);
}

// Turns a path that starts below this collection into ids. Only the tree is needed, so there is no
// context to check; ids must have room for capacity entries.
int32_t CollectionWrapper::resolvePath(
    uint32_t* ids, uint32_t* depth, uint32_t capacity, const char* path, uint32_t length)
{
    if (m_collection == nullptr)
        return kResultWrongState;
    return TreePath::resolveRelative(*m_collection, path, length, ids, capacity, depth);
}

// Writes the names along the ids, joined by '/', without the name of this collection. For depth 0
// the text is the collection's own name, or empty at level 0.
int32_t CollectionWrapper::getPathText(
    char* buffer, uint32_t length, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT* context)
{
    if (m_collection == nullptr)
        return kResultWrongState;
    if (context == nullptr || buffer == nullptr)
        return kResultBadArgument;
    // Clearing the buffer provides the closing NUL, as the copies below write only the characters
    // of the names.
    std::memset(buffer, 0, length);
    if (depth == 0) {
        if (context->level == 0)
            return kResultOk;
        const uint32_t nameLength = mmsTextLength(m_collection->name(), Image::kNameSize);
        if (nameLength >= length)
            return kResultBadArgument;
        std::memcpy(buffer, m_collection->name(), nameLength);
        return kResultOk;
    }
    if (ids == nullptr)
        return kResultBadArgument;
    uint32_t used = 0;
    const CollectionNode* current = m_collection;
    for (uint32_t k = 0; k < depth; ++k) {
        // After a parameter, current is null, so a further id ends here as a missing path.
        if (current == nullptr)
            return kResultNoPath;
        TreeChild child;
        const int32_t result = current->childById(ids[k], &child);
        if (isFailure(result))
            return result;
        const char* name = child.isParameter() ? child.parameter->name() : child.collection->name();
        const uint32_t nameLength = mmsTextLength(name, Image::kNameSize);
        const uint32_t separator = used > 0 ? 1 : 0;
        // The comparison with >= keeps one byte for the NUL: "abc" and "defg" need 3 + 1 + 4 = 8
        // characters, so a length of 8 fails and 9 fits. On failure the names already written are
        // removed again.
        if (uint64_t { used } + separator + nameLength >= length) {
            std::memset(buffer, 0, length);
            return kResultBadArgument;
        }
        if (separator != 0)
            buffer[used++] = '/';
        std::memcpy(buffer + used, name, nameLength);
        used += nameLength;
        current = child.collection;
    }
    return kResultOk;
}

// Resolves ids without indexes, for questions whose answer is the same for each element. The node
// comes back untyped, and isParameter says which type it has to be cast to; both outputs are
// written only on success.
int32_t CollectionWrapper::locate(const NodeAddress& address, bool* isParameter, const void** node) const
{
    NodeLocation location;
    const int32_t result = TreeNavigator::find(*m_collection, address, &location);
    if (isFailure(result))
        return result;
    *isParameter = location.isParameter();
    *node = location.isParameter() ? static_cast<const void*>(location.parameter)
                                   : static_cast<const void*>(location.collection);
    return kResultOk;
}

int32_t CollectionWrapper::getName(char* name, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT* context)
{
    if (m_collection == nullptr)
        return kResultWrongState;
    if (context == nullptr || name == nullptr)
        return kResultBadArgument;
    bool parameter = false;
    const void* node = nullptr;
    const int32_t result = locate(NodeAddress { ids, nullptr, depth }, &parameter, &node);
    if (isFailure(result))
        return result;
    // Copies the whole name field, so the caller's buffer has to hold 24 bytes however short the
    // name is.
    std::memcpy(name,
        parameter ? static_cast<const ParameterNode*>(node)->name() : static_cast<const CollectionNode*>(node)->name(),
        Image::kNameSize);
    return kResultOk;
}

int32_t CollectionWrapper::getArraySize(
    uint32_t* count, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT* context)
{
    if (m_collection == nullptr)
        return kResultWrongState;
    if (context == nullptr || count == nullptr)
        return kResultBadArgument;
    // At level 0 the count is 1, in agreement with checkElement, which accepts only element 0
    // there.
    if (depth == 0) {
        *count = context->level == 0 ? 1 : m_collection->arraySize();
        return kResultOk;
    }
    bool parameter = false;
    const void* node = nullptr;
    const int32_t result = locate(NodeAddress { ids, nullptr, depth }, &parameter, &node);
    if (isFailure(result))
        return result;
    *count = parameter ? static_cast<const ParameterNode*>(node)->arraySize()
                       : static_cast<const CollectionNode*>(node)->arraySize();
    return kResultOk;
}

// The common path of the attribute getters below: find the node, make sure it is a parameter and
// let the getter read it. The cast relies on that test, as the pointer may equally stand for a
// collection.
template <typename T>
int32_t CollectionWrapper::readAttribute(
    const IAttributeGetter<T>& getter, const uint32_t* ids, uint32_t depth, T* out) const
{
    if (m_collection == nullptr)
        return kResultWrongState;
    if (out == nullptr)
        return kResultBadArgument;
    bool parameter = false;
    const void* node = nullptr;
    const int32_t result = locate(NodeAddress { ids, nullptr, depth }, &parameter, &node);
    if (isFailure(result))
        return result;
    if (!parameter)
        return kResultNoPath;
    return getter.get(*static_cast<const ParameterNode*>(node), out);
}

// The indexes are ignored, as the default is read from the parameter node and not from an
// element's value. The context is not read either, but it has to be present.
int32_t CollectionWrapper::getPrmDefault(
    KVariant* out, const uint32_t* ids, const uint32_t*, uint32_t depth, MMS_PLUGIN_STRUCT* context)
{
    if (m_collection == nullptr || context == nullptr)
        return kResultWrongState;
    // The member is copied to a local so that the lambda captures just the pointer and not this.
    // The getter object is a temporary that lives until readAttribute returns.
    const StringMemoryFactory* strings = m_strings;
    return readAttribute(
        attributeGetter<KVariant>([strings](const ParameterNode& p, KVariant* v) { return p.getDefault(v, strings); }),
        ids, depth, out);
}

int32_t CollectionWrapper::getPrmNominal(KVariant* out, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT*)
{
    const StringMemoryFactory* strings = m_strings;
    return readAttribute(
        attributeGetter<KVariant>([strings](const ParameterNode& p, KVariant* v) { return p.getNominal(v, strings); }),
        ids, depth, out);
}

int32_t CollectionWrapper::getPrmMin(KVariant* out, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT*)
{
    return readAttribute(attributeGetter<KVariant>([](const ParameterNode& p, KVariant* v) { return p.getMinimum(v); }),
        ids, depth, out);
}

int32_t CollectionWrapper::getPrmMax(KVariant* out, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT*)
{
    return readAttribute(attributeGetter<KVariant>([](const ParameterNode& p, KVariant* v) { return p.getMaximum(v); }),
        ids, depth, out);
}

int32_t CollectionWrapper::getPrmStep(KVariant* out, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT*)
{
    return readAttribute(
        attributeGetter<KVariant>([](const ParameterNode& p, KVariant* v) { return p.getStep(v); }), ids, depth, out);
}

// Scaling and kind are plain integers, so they use the int32_t form of readAttribute; the other
// attributes are delivered as KVariant.
int32_t CollectionWrapper::getPrmScaling(int32_t* out, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT*)
{
    return readAttribute(
        attributeGetter<int32_t>([](const ParameterNode& p, int32_t* v) { return p.getScaling(v); }), ids, depth, out);
}

int32_t CollectionWrapper::getPrmKind(int32_t* out, const uint32_t* ids, uint32_t depth, MMS_PLUGIN_STRUCT*)
{
    return readAttribute(
        attributeGetter<int32_t>([](const ParameterNode& p, int32_t* v) { return p.getKind(v); }), ids, depth, out);
}

} // namespace MMS
