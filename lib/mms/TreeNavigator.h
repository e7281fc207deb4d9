#pragma once

#include <cstdint>

namespace MMS {

class CollectionNode;
struct NodeAddress;
struct NodeLocation;

// The descent shared by the tree's walks: from the root collection one level per address
// entry, a parameter only as the last level.
class TreeNavigator
{
public:
    // Without element indexes. 0x80000006 for an id beyond a collection's children or a
    // parameter before the last level, 0x80000001 for an empty entry or a missing id array.
    static int32_t find(const CollectionNode& root, const NodeAddress& address, NodeLocation* out);
    // The same, checking each collection's element index (0x80000002 at or beyond its array size)
    // and adding the element's offsets. A parameter's own index is left to the parameter.
    static int32_t findElement(const CollectionNode& root, const NodeAddress& address, NodeLocation* out);

    // findElement for an address that must end at a parameter (0x80000006 for a collection).
    static int32_t findParameter(const CollectionNode& root, const NodeAddress& address, NodeLocation* out);

private:
    static int32_t descend(const CollectionNode& root, const NodeAddress& address, bool withIndexes,
                           NodeLocation* out);
};

} // namespace MMS
