/*
 * Stores a single value at an address in the parameter tree and runs the link plug-ins on the way
 * to it. A write starts with probe, which locates the path, stores the value and marks the changed
 * slots. runPlugins then calls the plug-ins from the root down, either replaying the located path
 * or walking the tree again. A plug-in's own writes enter through writePartner, which starts the
 * same walk at the plug-in's collection. Positions are carried down level by level.
 */
#include "mms/SetValueWalk.h"

#include "klib/KVariant.h"
#include "mms/CollectionNode.h"
#include "mms/IDirtyFlagHolder.h"
#include "mms/ILinkPlugin.h"
#include "mms/ILinkReason.h"
#include "mms/MmsResult.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterValueAccess.h"
#include "mms/PluginTable.h"
#include "mms/PluginWriteContext.h"
#include "mms/TreeChild.h"
#include "mms/ValueImages.h"
#include "mms/WriteSetup.h"

namespace MMS {

namespace {

    // What a plug-in's partner writes may add to the answer of the walk that called it.
    constexpr int32_t kPartnerStatusBits = kStatusChanged | kStatusAdjusted | kStatusLinkChanged | kStatusLinkReported;

    // The path of a single-value write down to its parameter's element, without touching the
    // images.
    int32_t locate(const CollectionNode& root, const NodeAddress& address, const PluginTable& plugins,
        LocatedWrite* located, bool* pluginOnPath)
    {
        const CollectionNode* collection = &root;
        ElementPositions positions { 0, 0, 0, 0 };
        uint32_t pluginSlot = 0;
        uint32_t element = 0;
        for (uint32_t step = 0;; ++step) {
            // The slot is tested before the element is entered, so the root's own plug-in at slot
            // 0 counts too.
            if (plugins.at(pluginSlot) != nullptr)
                *pluginOnPath = true;
            const int32_t entered = collection->enterElement(element, &positions);
            if (isFailure(entered))
                return entered;
            // This test must precede the read of ids[step]. It ends an address that stops at a
            // collection: with depth 2, the third round arrives here.
            if (step >= address.depth)
                return kResultNoPath;
            TreeChild child;
            const int32_t found = collection->childById(address.ids[step], &child);
            if (isFailure(found))
                return found;
            located->levels[step] = LocatedWrite::Level { positions, pluginSlot, element };
            if (child.isParameter()) {
                // A parameter has nothing below it, so ids left over after it make the path
                // invalid.
                if (address.depth != step + 1)
                    return kResultNoPath;
                if (address.indexes[step] >= child.parameter->arraySize())
                    return kResultBadArgument;
                located->depth = step + 1;
                located->parameter = child.parameter;
                located->index = address.indexes[step];
                return kResultOk;
            }
            // Plug-in bases are relative to the parent collection and add up: a child with base 3
            // under slot 4 gets slot 7. The element index plays no part, so all elements of a
            // collection share one plug-in.
            pluginSlot += child.collection->area(CollectionNode::kPluginArea).base;
            element = address.indexes[step];
            collection = child.collection;
        }
    }

} // namespace

// State of one walk, shared by all levels of its recursion. It holds references, so it must not
// outlive the call that built it.
struct SetValueWalk::Pass {
    const NodeAddress& address; // relative to the collection the walk starts at
    uint32_t baseLevel; // depth of that collection in the root
    const KVariant& value;
    const WriteSetup& setup;
    bool skipFirstPlugin; // partner writes do not visit their own plug-in again
    const KVariant* previous; // for onChanged
    // The changed element and the collection elements above it, marked in one pass over the
    // subscriptions when the walk is back where it started.
    uint32_t changedSlots[kMaxAddressDepth + 1] = {};
    // A path of depth 3 enters three collections and ends at one parameter element, which makes
    // four slots; hence the room for one more than the greatest depth.
    uint32_t changedCount = 0;

    void noteChanged(int32_t result, uint32_t slot)
    {
        if (!isFailure(result) && (result & kStatusChanged) != 0 && setup.write.recorder != nullptr
            && changedCount < kMaxAddressDepth + 1)
            changedSlots[changedCount++] = slot;
    }
    int32_t finish(int32_t result) const
    {
        // A count above zero implies a recorder, since noteChanged takes no slot without one.
        if (changedCount > 0)
            setup.write.recorder->setDirtyFlags(changedSlots, changedCount);
        return result;
    }
};

// Without the skip at step 0, a partner write would call the plug-in that is making it once more,
// from inside its own call.
ILinkPlugin* SetValueWalk::pluginToCall(uint32_t step, uint32_t pluginSlot, Pass& pass)
{
    ILinkPlugin* plugin = pass.setup.plugins.at(pluginSlot);
    return step == 0 && pass.skipFirstPlugin ? nullptr : plugin;
}

int32_t SetValueWalk::callPlugin(ILinkPlugin* plugin, uint32_t step, const ElementPositions& positions,
    uint32_t pluginSlot, uint32_t element, Pass& pass, bool* ended)
{
    *ended = false;
    const WriteContext& write = pass.setup.write;
    // The positions are those before the collection's element is entered, and writePartner relies
    // on that when it resumes from this context.
    MMS_PLUGIN_STRUCT context { 0, pass.baseLevel + step, write.writerTag, write.writeFilter, positions.value,
        write.recorder, positions.slot, positions.slot, pluginSlot, write.notifier, positions.elementNumber,
        pass.setup.images, pass.setup.plugins };
    ILinkReason reason;
    const NodeAddress& address = pass.address;
    // The plug-in sees the address relative to its own collection: at step 1 of a depth 3 address
    // it gets the last two ids and indexes and depth 2.
    const int32_t answer = plugin->onChanged(pass.value, pass.previous, element, address.ids + step,
        address.indexes + step, address.depth - step, &reason, &context);
    // The plug-in's own negative code is not passed on; the caller gets kResultInternal for each
    // of them.
    if (answer < 0) {
        *ended = true;
        return kResultInternal;
    }
    if (answer > 0) {
        *ended = true;
        return kStatusLinkReported | (context.result & kPartnerStatusBits);
    }
    return kResultOk;
}

// One level of the recursion: plug-in first, then the element, then the child. The positions are
// passed by value, so on the way back each level still has its own slot to note.
int32_t SetValueWalk::walk(const CollectionNode& collection, uint32_t step, ElementPositions positions,
    uint32_t pluginSlot, uint32_t element, Pass& pass)
{
    // Most levels have no plug-in: only a call builds a context.
    int32_t result = kResultOk;
    if (ILinkPlugin* plugin = pluginToCall(step, pluginSlot, pass)) {
        bool ended = false;
        result = callPlugin(plugin, step, positions, pluginSlot, element, pass, &ended);
        // This return skips noteChanged for the present level, while the levels above still note
        // their slots if the answer carries the changed bit.
        if (ended)
            return result;
    }
    result = collection.enterElement(element, &positions);
    if (isFailure(result))
        return result;
    const NodeAddress& address = pass.address;
    if (step >= address.depth)
        return kResultNoPath;
    TreeChild child;
    result = collection.childById(address.ids[step], &child);
    if (isFailure(result))
        return result;
    if (child.isParameter()) {
        WriteContext unrecorded = pass.setup.write;
        // The store must not report to the recorder itself, because the slot is noted below and
        // reported with those of the levels above.
        unrecorded.recorder = nullptr;
        result = ParameterValueAccess::setValue(
            *child.parameter, address, step, positions, *pass.setup.images, pass.value, unrecorded, nullptr);
        pass.noteChanged(result, ParameterValueAccess::slotOf(*child.parameter, positions, address.indexes[step]));
    } else {
        const uint32_t childSlot = pluginSlot + child.collection->area(CollectionNode::kPluginArea).base;
        result = walk(*child.collection, step + 1, positions, childSlot, address.indexes[step], pass);
    }
    // The result may also come from a deeper plug-in whose partner writes changed something, so a
    // level can be marked although the parameter was not stored.
    pass.noteChanged(result, positions.slot);
    return result;
}

int32_t SetValueWalk::probe(const CollectionNode& root, const NodeAddress& address, const KVariant& value,
    const WriteSetup& setup, bool* pluginOnPath, KVariant* previous, LocatedWrite& located)
{
    // The limit also protects the levels array, which locate fills by step without a bound of its
    // own.
    if (address.depth == 0 || address.depth > kMaxAddressDepth)
        return kResultNoPath;
    if (address.ids == nullptr || address.indexes == nullptr)
        return kResultInternal;
    *pluginOnPath = false;
    // Nothing is stored before the whole path is known, so a path that fails changes nothing.
    const int32_t found = locate(root, address, setup.plugins, &located, pluginOnPath);
    if (isFailure(found))
        return found;
    // The element and every level above it are marked at once, in one pass over the
    // subscriptions.
    WriteContext write = setup.write;
    write.recorder = nullptr;
    // Only a plug-in pass needs the previous value and the kept element.
    const uint32_t last = located.depth - 1;
    const LocatedWrite::Level& leaf = located.levels[last];
    const int32_t result = ParameterValueAccess::setElement(*located.parameter, located.index, leaf.entered,
        *setup.images, value, write, *pluginOnPath ? previous : nullptr, *pluginOnPath ? &located.kept : nullptr);
    if (isFailure(result) || (result & kStatusChanged) == 0 || setup.write.recorder == nullptr)
        return result;
    uint32_t slots[kMaxAddressDepth + 1];
    // The order runs from the parameter element up to the root: for depth 2 the slots are the
    // parameter's, then levels[1], then levels[0].
    slots[0] = ParameterValueAccess::slotOf(*located.parameter, leaf.entered, located.index);
    for (uint32_t step = 0; step < located.depth; ++step)
        slots[step + 1] = located.levels[located.depth - 1 - step].entered.slot;
    setup.write.recorder->setDirtyFlags(slots, located.depth + 1);
    return result;
}

int32_t SetValueWalk::runPlugins(const CollectionNode& root, const NodeAddress& address, const KVariant& value,
    const KVariant* previous, const WriteSetup& setup)
{
    if (address.depth == 0 || address.depth > kMaxAddressDepth)
        return kResultNoPath;
    if (address.ids == nullptr || address.indexes == nullptr)
        return kResultInternal;
    Pass pass { address, 0, value, setup, false, previous };
    // The walk starts at element 0 of the root with all positions at zero, and the slots it
    // gathers are reported after it has returned.
    return pass.finish(walk(root, 0, ElementPositions { 0, 0, 0, 0 }, 0, 0, pass));
}

// Marks the first `below` levels, deepest first: with below 2, levels[1] and then levels[0].
// Nothing is marked for a failed or unchanged result.
void SetValueWalk::markLevels(const LocatedWrite& located, uint32_t below, int32_t result, const Pass& pass)
{
    if (isFailure(result) || (result & kStatusChanged) == 0 || pass.setup.write.recorder == nullptr || below == 0)
        return;
    uint32_t slots[kMaxAddressDepth];
    uint32_t count = 0;
    for (uint32_t step = below; step-- > 0;)
        slots[count++] = located.levels[step].entered.slot;
    pass.setup.write.recorder->setDirtyFlags(slots, count);
}

int32_t SetValueWalk::runPlugins(const LocatedWrite& located, const NodeAddress& address, const KVariant& value,
    const KVariant* previous, const WriteSetup& setup)
{
    // A null parameter means that no probe completed its search, and a different depth means that
    // the location belongs to another address.
    if (located.parameter == nullptr || located.depth != address.depth)
        return kResultNoPath;
    Pass pass { address, 0, value, setup, false, previous };
    for (uint32_t step = 0; step < located.depth; ++step) {
        const LocatedWrite::Level& level = located.levels[step];
        ILinkPlugin* plugin = pluginToCall(step, level.pluginSlot, pass);
        if (plugin == nullptr)
            continue;
        bool ended = false;
        // enclosing(step) gives the positions before this level's element, the same that walk
        // hands to a plug-in.
        const int32_t result
            = callPlugin(plugin, step, located.enclosing(step), level.pluginSlot, level.element, pass, &ended);
        if (ended) {
            // Only the levels above the plug-in are marked, as in walk, so an answer from the
            // root's plug-in marks none.
            markLevels(located, step, result, pass);
            return result;
        }
    }
    // Plug-ins have run since the probe's store and may have changed the element, so it is
    // compared with what was kept before a second store is spared.
    if (located.kept.stillThere())
        return kResultOk;
    const uint32_t last = located.depth - 1;
    // Unlike in probe, the recorder stays in the write context here, because markLevels covers the
    // collection levels but not the parameter's own slot.
    const int32_t result = ParameterValueAccess::setElement(*located.parameter, located.index,
        located.levels[last].entered, *setup.images, value, setup.write, nullptr, nullptr);
    markLevels(located, located.depth, result, pass);
    return result;
}

int32_t SetValueWalk::writePartner(const CollectionNode& collection, const MMS_PLUGIN_STRUCT& context, uint32_t element,
    const NodeAddress& relative, const KVariant& value)
{
    // The relative depth counts from the plug-in's level, so the sum is what must stay in range:
    // with a limit of 5, a plug-in at level 3 can reach two levels down.
    if (relative.depth == 0 || context.level + relative.depth > kMaxAddressDepth)
        return kResultNoPath;
    if (relative.ids == nullptr || relative.indexes == nullptr || context.images == nullptr)
        return kResultBadArgument;
    const WriteSetup setup { context.images, context.plugins,
        WriteContext { context.writerTag, 0, context.writeFilter, context.changeRecorder, context.notifier } };
    Pass pass { relative, context.level, value, setup, true, nullptr };
    // These are the positions from before the plug-in's element was entered; walk enters `element`
    // itself, which lets a partner write go to another element of the same collection.
    const ElementPositions enclosing { context.valuePosition, context.slotPosition, context.elementNumberPosition, 0 };
    return pass.finish(walk(collection, 0, enclosing, context.pluginPosition, element, pass));
}

} // namespace MMS
