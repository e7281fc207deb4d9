// The link plug-ins of a root's collections: registering, releasing and looking them up.
#include "mms/Root.h"

#include <new>

#include "mms/CollectionWrapper.h"
#include "mms/ILinkPlugin.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeLocation.h"
#include "mms/Root_p.h"
#include "mms/TreeNavigator.h"

namespace MMS {

// Succeeds only in the prepared state, for a path that ends at a collection whose slot is still
// empty. The slot and the counter change only after attach has succeeded, so a failure on the way
// leaves the table as it was.
int32_t Root::registerPlugin(ILinkPlugin* plugin, const uint32_t* ids, uint32_t depth)
{
    if (m_parts.state != RootParts::kPrepared || m_parts.rootCollection == nullptr)
        return kResultWrongState;
    if (plugin == nullptr)
        return kResultBadArgument;
    NodeLocation location;
    const int32_t found = TreeNavigator::find(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, &location);
    if (isFailure(found))
        return found;
    // Table slots belong to collections, so a path that ends at a parameter has no slot to fill.
    if (location.isParameter())
        return kResultNoPath;
    if (location.pluginSlot >= m_parts.pluginSlots || m_parts.plugins == nullptr)
        return kResultInternal;
    if (m_parts.plugins[location.pluginSlot] != nullptr)
        return kResultExists;
    auto* wrapper = new (std::nothrow) CollectionWrapper(location.collection, &m_parts.strings);
    if (wrapper == nullptr)
        return kResultNoMemory;
    const int32_t attached = plugin->attach(wrapper);
    // After a refused attach the wrapper still belongs to this method and is deleted here. The
    // plug-in's own kResultWrongState becomes kResultBadArgument, so it is not mistaken for the
    // state check above; other failures become kResultExists.
    if (isFailure(attached)) {
        delete wrapper;
        return attached == kResultWrongState ? kResultBadArgument : kResultExists;
    }
    m_parts.plugins[location.pluginSlot] = plugin;
    ++m_parts.pluginsInUse;
    return attached;
}

int32_t Root::registerPluginByPath(ILinkPlugin* plugin, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return registerPlugin(plugin, ids, depth); });
}

// Callers must have checked that the table exists and that slot is below pluginSlots. An empty
// slot counts as success.
int32_t Root::releasePlugin(uint32_t slot)
{
    ILinkPlugin* plugin = m_parts.plugins[slot];
    if (plugin == nullptr)
        return kResultOk;
    // The wrapper made by registerPlugin is reached through the plug-in, so this comes before
    // detach. The plug-in object itself is not deleted.
    delete plugin->getWrapper();
    const int32_t result = plugin->detach();
    // The slot is emptied even when detach failed; the failure is only passed on.
    m_parts.plugins[slot] = nullptr;
    if (m_parts.pluginsInUse > 0)
        --m_parts.pluginsInUse;
    return result;
}

// One plug-in may sit in several slots, so the search goes on after a match and also after a
// failed release. The last failure is returned, and a plug-in found nowhere gives kResultOk.
int32_t Root::withdrawPlugin(ILinkPlugin* plugin)
{
    int32_t result = kResultOk;
    for (uint32_t slot = 0; m_parts.plugins != nullptr && slot < m_parts.pluginSlots; ++slot) {
        if (m_parts.plugins[slot] != plugin)
            continue;
        const int32_t released = releasePlugin(slot);
        if (isFailure(released))
            result = released;
    }
    return result;
}

int32_t Root::unregisterPlugin(const uint32_t* ids, uint32_t depth)
{
    if (m_parts.state != RootParts::kPrepared || m_parts.rootCollection == nullptr)
        return kResultWrongState;
    NodeLocation location;
    const int32_t found = TreeNavigator::find(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, &location);
    if (isFailure(found))
        return found;
    if (location.isParameter())
        return kResultNoPath;
    if (location.pluginSlot >= m_parts.pluginSlots || m_parts.plugins == nullptr)
        return kResultInternal;
    return releasePlugin(location.pluginSlot);
}

int32_t Root::unregisterPluginByPath(const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return unregisterPlugin(ids, depth); });
}

// Unlike registering and unregistering, the lookup is also allowed while the root is running.
int32_t Root::getPlugin(ILinkPlugin** plugin, const uint32_t* ids, uint32_t depth)
{
    if (plugin == nullptr)
        return kResultBadArgument;
    if ((m_parts.state != RootParts::kPrepared && m_parts.state != RootParts::kRunning)
        || m_parts.rootCollection == nullptr)
        return kResultWrongState;
    NodeLocation location;
    const int32_t found = TreeNavigator::find(*m_parts.rootCollection, NodeAddress { ids, nullptr, depth }, &location);
    if (isFailure(found))
        return found;
    if (location.isParameter())
        return kResultNoPath;
    *plugin = m_parts.pluginTable().at(location.pluginSlot);
    return kResultOk;
}

int32_t Root::getPluginByPath(ILinkPlugin** plugin, const char* path, uint32_t pathLength)
{
    return withPath(
        path, pathLength, [&](const uint32_t* ids, uint32_t depth) { return getPlugin(plugin, ids, depth); });
}

} // namespace MMS
