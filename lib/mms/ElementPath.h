#pragma once

#include <cstdint>

#include "mms/NodeAddress.h"

namespace MMS {

class CollectionNode;
class ParameterNode;

// The descent to an addressed element that remembers every collection element on the way:
// level 0 is the root collection's one element, level k the element of the collection named by
// ids[k - 1] at indexes[k - 1]. A parameter may only end the address; its own index is left to
// it.
class ElementPath {
public:
    struct Level {
        const CollectionNode* collection;
        ElementPositions positions; // of the entered element
        uint32_t pluginSlot;
        uint32_t recordOffset; // of the collection's "COL" record in the record tree
    };

    // 0x80000006 for an id that names nothing or a parameter before the last level, 0x80000002
    // for an element index at or beyond its array size, 0x80000001 for a missing id array.
    int32_t descend(const CollectionNode& root, const NodeAddress& address);

    // Collection levels on the path (the root included).
    uint32_t levels() const { return m_levels; }
    const Level& level(uint32_t k) const { return m_level[k]; }
    const Level& last() const { return m_level[m_levels - 1]; }
    // The parameter that ends the address, or null.
    const ParameterNode* parameter() const { return m_parameter; }
    // The collection element that the address names (null when it names a parameter).
    bool endsAtCollection() const { return m_parameter == nullptr; }
    // Positions of the element that encloses the last collection (0 for the root).
    ElementPositions enclosing() const;

private:
    Level m_level[kMaxAddressDepth + 1] {};
    uint32_t m_levels = 0;
    const ParameterNode* m_parameter = nullptr;
};

} // namespace MMS
