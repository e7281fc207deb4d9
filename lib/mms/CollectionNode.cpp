/*
 * Builds and searches one level of the node tree, in which a parent finds children by name or by
 * node id. Parameters and child collections live in separate lists but share one id range and one
 * set of names, so both append methods search both lists before adding to theirs. A node has to go
 * through setUp before anything is appended, and release hands the list tables back, working from
 * the leaves up.
 */
#include "mms/CollectionNode.h"

#include <cstring>
#include <type_traits>

#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/NodeAddress.h"
#include "mms/ParameterNode.h"
#include "mms/SharedMemWrapper.h"
#include "mms/TreeChild.h"

namespace MMS {

static_assert(std::is_trivially_copyable_v<CollectionNode>, "collection nodes are copied as plain bytes");

int32_t CollectionNode::setUp(const char* name, uint32_t arraySize)
{
    // Also empties both lists without freeing their tables, so a node in use needs release first.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    const uint32_t length = mmsTextLength(name, Image::kNameSize);
    // A name that fills all 24 bytes leaves no room for its NUL and is refused; the node then
    // stays cleared.
    if (length == 0 || length >= Image::kNameSize || arraySize == 0 || arraySize > kMaxArraySize)
        return kResultInternal;
    std::memcpy(m_name, name, length);
    m_arraySize = arraySize;
    return kResultOk;
}

int32_t CollectionNode::findChild(const char* name, uint32_t length, uint32_t* id) const
{
    // Lengths are compared before bytes, so "Ab" does not match a child named "Abc".
    const auto named = [name, length](const char* nodeName) {
        return nodeName != nullptr && mmsTextLength(nodeName, Image::kNameSize) == length &&
               std::memcmp(nodeName, name, length) == 0;
    };
    for (uint32_t i = 0; i < parameterCount(); ++i) {
        const ParameterNode* parameter = parameterAt(i);
        if (parameter != nullptr && named(parameter->name())) {
            *id = i;
            return kResultOk;
        }
    }
    for (uint32_t i = 0; i < collectionCount(); ++i) {
        const CollectionNode* collection = collectionAt(i);
        if (collection != nullptr && named(collection->name())) {
            *id = parameterCount() + i;
            return kResultOk;
        }
    }
    return kResultNoPath;
}

bool CollectionNode::nameInUse(const char* name) const
{
    uint32_t id = 0;
    return findChild(name, mmsTextLength(name, Image::kNameSize), &id) == kResultOk;
}

int32_t CollectionNode::appendParameter(const SharedMemWrapper* memory, ParameterNode* node, uint32_t* id)
{
    if (node == nullptr || id == nullptr)
        return kResultBadArgument;
    if (nameInUse(node->name()))
        return kResultExists;
    const int32_t result = m_parameters.append(memory, node);
    if (isFailure(result))
        return result;
    *id = parameterCount() - 1;
    return kResultOk;
}

// The id counts the parameters too: with 3 parameters, the second collection gets 5 - 1 = 4.
// Appending a parameter later moves it to 5, so ids are stable only once all parameters are in.
int32_t CollectionNode::appendCollection(const SharedMemWrapper* memory, CollectionNode* node, uint32_t* id)
{
    if (node == nullptr || id == nullptr)
        return kResultBadArgument;
    if (nameInUse(node->name()))
        return kResultExists;
    const int32_t result = m_collections.append(memory, node);
    if (isFailure(result))
        return result;
    *id = childCount() - 1;
    return kResultOk;
}

int32_t CollectionNode::release(const SharedMemWrapper* tableMemory, const SharedMemWrapper* nodeMemory)
{
    for (uint32_t i = 0; i < collectionCount(); ++i) {
        CollectionNode* child = collectionAt(i);
        if (child == nullptr)
            continue;
        child->release(tableMemory, nodeMemory);
        if (nodeMemory != nullptr)
            nodeMemory->free(child);
    }
    if (nodeMemory != nullptr) {
        for (uint32_t i = 0; i < parameterCount(); ++i)
            nodeMemory->free(parameterAt(i));
    }
    // The tables go last, because the loops above still read the child pointers from them.
    m_parameters.release(tableMemory);
    m_collections.release(tableMemory);
    return kResultOk;
}

} // namespace MMS
