#pragma once

#include <cstdint>

#include "mms/AreaDescriptor.h"
#include "mms/ImageLayout.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeList.h"
#include "mms/TreeChild.h"

namespace MMS {

class ParameterNode;
class SharedMemWrapper;

// One collection of a root: a plain record in the root's node arena with its name, array size,
// the seven area descriptors of its layout and the lists of its parameters and child
// collections. Node ids number the parameters first (0 to P - 1), then the child collections
// (P to P + C - 1).
class CollectionNode
{
public:
    static constexpr uint32_t kMaxArraySize = 65535;

    enum Area : uint32_t {
        kValueArea,          // value bytes of one element
        kElementNumberArea,  // parameter elements of one element
        kSlotArea,           // slots of one element
        kImportArea,         // import bits of one element
        kRecordArea,         // offset of the "COL" record; the second word: the record subtree size
        kPluginArea,         // collection number relative to the parent's; the second word is 1
        kNodeNumberArea,     // node number relative to the parent's; the second word: nodes in the subtree
        kAreaCount
    };

    // Clears the node and names it. 0x80000001 for a name outside 1 to 23 characters or an
    // array size outside 1 to 65535.
    int32_t setUp(const char* name, uint32_t arraySize);

    const char* name() const { return m_name; }
    uint32_t arraySize() const { return m_arraySize; }
    const AreaDescriptor& area(Area which) const { return m_areas[which]; }
    void setArea(Area which, const AreaDescriptor& descriptor) { m_areas[which] = descriptor; }

    uint32_t parameterCount() const { return m_parameters.count(); }
    uint32_t collectionCount() const { return m_collections.count(); }
    uint32_t childCount() const { return parameterCount() + collectionCount(); }
    // Inline with childById and enterElement: every write walks its path through them.
    ParameterNode* parameterAt(uint32_t index) const { return static_cast<ParameterNode*>(m_parameters.at(index)); }
    CollectionNode* collectionAt(uint32_t index) const
    {
        return static_cast<CollectionNode*>(m_collections.at(index));
    }
    // The child of a node id: 0x80000006 beyond P + C, 0x80000001 for an empty entry.
    int32_t childById(uint32_t id, TreeChild* out) const
    {
        out->collection = nullptr;
        out->parameter = nullptr;
        const uint32_t parameters = parameterCount();
        if (id < parameters) {
            out->parameter = parameterAt(id);
            return out->parameter != nullptr ? kResultOk : kResultInternal;
        }
        if (id - parameters < collectionCount()) {
            out->collection = collectionAt(id - parameters);
            return out->collection != nullptr ? kResultOk : kResultInternal;
        }
        return kResultNoPath;
    }
    // The id of the parameter, else of the child collection, named by exactly these bytes;
    // 0x80000006 when none.
    int32_t findChild(const char* name, uint32_t length, uint32_t* id) const;

    // Appends a child after checking that no child of the parent bears its name (0x80000009);
    // the new node id goes to id. NodeList::append failures pass through.
    int32_t appendParameter(const SharedMemWrapper* memory, ParameterNode* node, uint32_t* id);
    int32_t appendCollection(const SharedMemWrapper* memory, CollectionNode* node, uint32_t* id);

    // Checks an element index (0x80000002 at or beyond the array size) and adds the element's
    // offsets in the value, slot, element-number and import areas.
    int32_t enterElement(uint32_t index, ElementPositions* positions) const
    {
        if (index >= m_arraySize)
            return kResultBadArgument;
        positions->value += static_cast<uint32_t>(m_areas[kValueArea].at(index));
        positions->slot += static_cast<uint32_t>(m_areas[kSlotArea].at(index));
        positions->elementNumber += static_cast<uint32_t>(m_areas[kElementNumberArea].at(index));
        positions->importBit += static_cast<uint32_t>(m_areas[kImportArea].at(index));
        return kResultOk;
    }

    // Frees the entry tables of this subtree through tableMemory; with nodeMemory the child nodes
    // (built one by one, outside an arena) are freed through it as well.
    int32_t release(const SharedMemWrapper* tableMemory, const SharedMemWrapper* nodeMemory);

private:
    bool nameInUse(const char* name) const;

    char m_name[Image::kNameSize];
    uint32_t m_arraySize;
    AreaDescriptor m_areas[kAreaCount];
    NodeList m_collections;
    NodeList m_parameters;
};

} // namespace MMS
