/*
 * Walks an address from the root collection down, adding up plug-in slots and record offsets level
 * by level while enterElement moves the positions on from the parent's.
 */
#include "mms/ElementPath.h"

#include "mms/CollectionNode.h"
#include "mms/MmsResult.h"
#include "mms/TreeChild.h"

namespace MMS {

int32_t ElementPath::descend(const CollectionNode& root, const NodeAddress& address)
{
    m_levels = 1;
    m_parameter = nullptr;
    m_level[0] = Level { &root, ElementPositions { 0, 0, 0, 0 }, 0, 0 };
    // Must precede the loop: m_level has room for the root and kMaxAddressDepth further levels, no
    // more.
    if (address.depth > kMaxAddressDepth)
        return kResultNoPath;
    if (address.depth > 0 && (address.ids == nullptr || address.indexes == nullptr))
        return kResultInternal;
    for (uint32_t k = 0; k < address.depth; ++k) {
        const Level& current = m_level[m_levels - 1];
        TreeChild child;
        const int32_t found = current.collection->childById(address.ids[k], &child);
        if (isFailure(found))
            return found;
        if (child.isParameter()) {
            if (k + 1 != address.depth)
                return kResultNoPath;
            m_parameter = child.parameter;
            return kResultOk;
        }
        Level next { child.collection, current.positions,
            current.pluginSlot + child.collection->area(CollectionNode::kPluginArea).base,
            current.recordOffset + child.collection->area(CollectionNode::kRecordArea).base };
        // next starts with the parent's positions. If entering fails, m_levels is not raised, so
        // last() stays the deepest element entered.
        const int32_t entered = child.collection->enterElement(address.indexes[k], &next.positions);
        if (isFailure(entered))
            return entered;
        m_level[m_levels++] = next;
    }
    return kResultOk;
}

ElementPositions ElementPath::enclosing() const
{
    // With two collection ids there are 3 levels, and the result is level 1's positions.
    return m_levels < 2 ? ElementPositions { 0, 0, 0, 0 } : m_level[m_levels - 2].positions;
}

} // namespace MMS
