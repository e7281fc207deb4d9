#pragma once

#include <cstdint>

#include "mms/KeptElement.h"
#include "mms/NodeAddress.h"

class KVariant;

namespace MMS {

class CollectionNode;
class ILinkPlugin;
class ParameterNode;
struct MMS_PLUGIN_STRUCT;
struct WriteSetup;

// Where a single-value write went: every collection level of the path (the positions before and
// after entering its element, and its plug-in slot) and the parameter element at the end. Valid
// for the write that filled it only: the plug-in pass of that write replays it instead of
// walking the tree again.
struct LocatedWrite {
    struct Level {
        ElementPositions entered; // inside the element, whose slot summarizes the change
        uint32_t pluginSlot;
        uint32_t element;
    };
    Level levels[kMaxAddressDepth];
    uint32_t depth = 0; // levels filled; the parameter sits at level depth - 1's element
    const ParameterNode* parameter = nullptr;
    uint32_t index = 0; // the parameter's element, inside its array
    KeptElement kept; // what the probe's store left in the element

    // The positions a level's plug-in sees: those its collection was entered with.
    ElementPositions enclosing(uint32_t step) const
    {
        return step == 0 ? ElementPositions { 0, 0, 0, 0 } : levels[step - 1].entered;
    }
};

// The walk of a single-value write. Every collection on the path may hold a link plug-in;
// changed elements mark their collection elements' slots on the way back, so that every
// subscriber's summary bits cover them.
class SetValueWalk {
public:
    // The store: notes whether a plug-in lies on the path, keeps the previous value (when one
    // does) and where the write went, into a fresh `located`.
    static int32_t probe(const CollectionNode& root, const NodeAddress& address, const KVariant& value,
        const WriteSetup& setup, bool* pluginOnPath, KVariant* previous, LocatedWrite& located);
    // The plug-in pass: the plug-ins on the path run from the root collection down; the first
    // positive answer ends the walk with 0x800 and the status bits of its partner writes, a
    // negative one with 0x80000001. When none reports further changes the value is stored once
    // more.
    static int32_t runPlugins(const CollectionNode& root, const NodeAddress& address, const KVariant& value,
        const KVariant* previous, const WriteSetup& setup);
    // The same pass over the path a probe of this write located, without walking the tree. The
    // value is not stored again while the element still holds what the probe kept of it.
    static int32_t runPlugins(const LocatedWrite& located, const NodeAddress& address, const KVariant& value,
        const KVariant* previous, const WriteSetup& setup);
    // A plug-in's partner write: from element `element` of the plug-in's collection down the
    // relative address, with the context's positions, writer tag, filter, recorder and notifier,
    // range mode 0, no previous value. Plug-ins of deeper collections are called first (with a
    // null previous value); the plug-in's own collection is not visited again.
    static int32_t writePartner(const CollectionNode& collection, const MMS_PLUGIN_STRUCT& context, uint32_t element,
        const NodeAddress& relative, const KVariant& value);

private:
    struct Pass;

    static int32_t walk(const CollectionNode& collection, uint32_t step, ElementPositions positions,
        uint32_t pluginSlot, uint32_t element, Pass& pass);
    static void markLevels(const LocatedWrite& located, uint32_t below, int32_t result, const Pass& pass);
    // The plug-in of the level when this pass calls it; a probe only notes that there is one.
    static ILinkPlugin* pluginToCall(uint32_t step, uint32_t pluginSlot, Pass& pass);
    static int32_t callPlugin(ILinkPlugin* plugin, uint32_t step, const ElementPositions& positions,
        uint32_t pluginSlot, uint32_t element, Pass& pass, bool* ended);
};

} // namespace MMS
