#include "mms/SetValueWalk.h"

#include "klib/KVariant.h"
#include "mms/CollectionNode.h"
#include "mms/IDirtyFlagHolder.h"
#include "mms/ILinkPlugin.h"
#include "mms/ILinkReason.h"
#include "mms/MmsResult.h"
#include "mms/ParameterValueAccess.h"
#include "mms/PluginWriteContext.h"
#include "mms/TreeChild.h"
#include "mms/ValueImages.h"
#include "mms/WriteSetup.h"

namespace MMS {

namespace {

    // What a plug-in's partner writes may add to the answer of the walk that called it.
    constexpr int32_t kPartnerStatusBits = kStatusChanged | kStatusAdjusted | kStatusLinkChanged | kStatusLinkReported;

    // The slots one store marks on its way back up the path, handed to the write's recorder in
    // one pass over the subscriptions.
    class SlotBatch : public IDirtyFlagHolder {
    public:
        explicit SlotBatch(IDirtyFlagHolder* target)
            : m_target(target)
        {
        }

        int32_t setDirtyFlag(uint32_t slot) override
        {
            if (m_count == kCapacity)
                return m_target->setDirtyFlag(slot);
            m_slots[m_count++] = slot;
            return kResultOk;
        }
        int32_t setImportFlag(uint32_t importBit) override { return m_target->setImportFlag(importBit); }
        int32_t setImportSearchFlag(uint32_t importBit) override { return m_target->setImportSearchFlag(importBit); }

        void flush()
        {
            if (m_count > 0)
                m_target->setDirtyFlags(m_slots, m_count);
            m_count = 0;
        }

    private:
        static constexpr uint32_t kCapacity = kMaxAddressDepth + 1; // every level and the parameter

        IDirtyFlagHolder* m_target;
        uint32_t m_slots[kCapacity];
        uint32_t m_count = 0;
    };

} // namespace

struct SetValueWalk::Pass {
    const NodeAddress& address; // relative to the collection the walk starts at
    uint32_t baseLevel; // depth of that collection in the root
    const KVariant& value;
    const WriteSetup& setup;
    bool probe; // store, note plug-ins, keep the previous value
    bool callPlugins;
    bool skipFirstPlugin; // partner writes do not visit their own plug-in again
    const KVariant* previous; // for onChanged
    KVariant* previousOut; // probe only
    bool pluginSeen;
    LocatedWrite* located; // probe only, may be null
};

ILinkPlugin* SetValueWalk::pluginToCall(uint32_t step, uint32_t pluginSlot, Pass& pass)
{
    ILinkPlugin* plugin = pass.setup.plugins.at(pluginSlot);
    if (plugin == nullptr || (step == 0 && pass.skipFirstPlugin))
        return nullptr;
    if (pass.probe) {
        pass.pluginSeen = true;
        return nullptr;
    }
    return pass.callPlugins ? plugin : nullptr;
}

int32_t SetValueWalk::callPlugin(ILinkPlugin* plugin, uint32_t step, const ElementPositions& positions,
    uint32_t pluginSlot, uint32_t element, Pass& pass, bool* ended)
{
    *ended = false;
    const WriteContext& write = pass.setup.write;
    MMS_PLUGIN_STRUCT context { 0, pass.baseLevel + step, write.writerTag, write.writeFilter, positions.value,
        write.recorder, positions.slot, positions.slot, pluginSlot, write.notifier, positions.elementNumber,
        pass.setup.images, pass.setup.plugins };
    ILinkReason reason;
    const NodeAddress& address = pass.address;
    const int32_t answer = plugin->onChanged(pass.value, pass.previous, element, address.ids + step,
        address.indexes + step, address.depth - step, &reason, &context);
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

int32_t SetValueWalk::walk(const CollectionNode& collection, uint32_t step, ElementPositions positions,
    uint32_t pluginSlot, uint32_t element, Pass& pass)
{
    // Most levels have no plug-in, and the probe only notes one: only a call builds a context.
    int32_t result = kResultOk;
    if (ILinkPlugin* plugin = pluginToCall(step, pluginSlot, pass)) {
        bool ended = false;
        result = callPlugin(plugin, step, positions, pluginSlot, element, pass, &ended);
        if (ended)
            return result;
    }
    LocatedWrite::Level* level = nullptr;
    if (pass.located != nullptr && step < kMaxAddressDepth) {
        level = &pass.located->levels[step];
        *level = LocatedWrite::Level { positions, positions, pluginSlot, element };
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
    if (level != nullptr) {
        level->entered = positions;
        if (child.isParameter()) {
            pass.located->depth = step + 1;
            pass.located->parameter = child.parameter;
        }
    }
    if (child.isParameter()) {
        // Only a plug-in pass needs the previous value and the kept element; the plug-ins on
        // the path are all known by now.
        const bool forPlugins = pass.probe && pass.pluginSeen;
        result = ParameterValueAccess::setValue(*child.parameter, address, step, positions, *pass.setup.images,
            pass.value, pass.setup.write, forPlugins ? pass.previousOut : nullptr,
            forPlugins && pass.located != nullptr ? &pass.located->kept : nullptr);
    } else {
        const uint32_t childSlot = pluginSlot + child.collection->area(CollectionNode::kPluginArea).base;
        result = walk(*child.collection, step + 1, positions, childSlot, address.indexes[step], pass);
    }
    if (!isFailure(result) && (result & kStatusChanged) != 0 && pass.setup.write.recorder != nullptr)
        pass.setup.write.recorder->setDirtyFlag(positions.slot);
    return result;
}

int32_t SetValueWalk::probe(const CollectionNode& root, const NodeAddress& address, const KVariant& value,
    const WriteSetup& setup, bool* pluginOnPath, KVariant* previous, LocatedWrite* located)
{
    if (address.depth == 0 || address.depth > kMaxAddressDepth)
        return kResultNoPath;
    if (address.ids == nullptr || address.indexes == nullptr)
        return kResultInternal;
    if (located != nullptr) {
        located->depth = 0; // the walk fills the levels it passes
        located->parameter = nullptr;
        located->kept = KeptElement {};
    }
    WriteSetup batched = setup;
    SlotBatch batch(setup.write.recorder);
    if (setup.write.recorder != nullptr)
        batched.write.recorder = &batch;
    Pass pass { address, 0, value, batched, true, false, false, nullptr, previous, false, located };
    const int32_t result = walk(root, 0, ElementPositions { 0, 0, 0, 0 }, 0, 0, pass);
    batch.flush();
    if (pluginOnPath != nullptr)
        *pluginOnPath = pass.pluginSeen;
    return result;
}

int32_t SetValueWalk::runPlugins(const CollectionNode& root, const NodeAddress& address, const KVariant& value,
    const KVariant* previous, const WriteSetup& setup)
{
    if (address.depth == 0 || address.depth > kMaxAddressDepth)
        return kResultNoPath;
    if (address.ids == nullptr || address.indexes == nullptr)
        return kResultInternal;
    Pass pass { address, 0, value, setup, false, true, false, previous, nullptr, false, nullptr };
    return walk(root, 0, ElementPositions { 0, 0, 0, 0 }, 0, 0, pass);
}

void SetValueWalk::markLevels(const LocatedWrite& located, uint32_t below, int32_t result, const Pass& pass)
{
    if (isFailure(result) || (result & kStatusChanged) == 0 || pass.setup.write.recorder == nullptr)
        return;
    for (uint32_t step = below; step-- > 0;)
        pass.setup.write.recorder->setDirtyFlag(located.levels[step].entered.slot);
}

int32_t SetValueWalk::runPlugins(const LocatedWrite& located, const NodeAddress& address, const KVariant& value,
    const KVariant* previous, const WriteSetup& setup)
{
    if (located.parameter == nullptr || located.depth != address.depth)
        return kResultNoPath;
    Pass pass { address, 0, value, setup, false, true, false, previous, nullptr, false, nullptr };
    for (uint32_t step = 0; step < located.depth; ++step) {
        const LocatedWrite::Level& level = located.levels[step];
        ILinkPlugin* plugin = pluginToCall(step, level.pluginSlot, pass);
        if (plugin == nullptr)
            continue;
        bool ended = false;
        const int32_t result = callPlugin(plugin, step, level.positions, level.pluginSlot, level.element, pass, &ended);
        if (ended) {
            markLevels(located, step, result, pass);
            return result;
        }
    }
    if (located.kept.stillThere())
        return kResultOk;
    const uint32_t last = located.depth - 1;
    const int32_t result = ParameterValueAccess::setValue(*located.parameter, address, last,
        located.levels[last].entered, *setup.images, value, setup.write, nullptr);
    markLevels(located, located.depth, result, pass);
    return result;
}

int32_t SetValueWalk::writePartner(const CollectionNode& collection, const MMS_PLUGIN_STRUCT& context, uint32_t element,
    const NodeAddress& relative, const KVariant& value)
{
    if (relative.depth == 0 || context.level + relative.depth > kMaxAddressDepth)
        return kResultNoPath;
    if (relative.ids == nullptr || relative.indexes == nullptr || context.images == nullptr)
        return kResultBadArgument;
    const WriteSetup setup { context.images, context.plugins,
        WriteContext { context.writerTag, 0, context.writeFilter, context.changeRecorder, context.notifier } };
    Pass pass { relative, context.level, value, setup, false, true, true, nullptr, nullptr, false, nullptr };
    const ElementPositions enclosing { context.valuePosition, context.slotPosition, context.elementNumberPosition, 0 };
    return walk(collection, 0, enclosing, context.pluginPosition, element, pass);
}

} // namespace MMS
