/*
 * Passes changes in the model to the link nodes that watch the collection concerned. Nodes are
 * registered with addNode(); initializeNodes() then prepares them and builds one list of nodes per
 * collection. After that onChanged() picks the list by the first id of the address and merges the
 * nodes' answers into one that is never negative.
 */
#include "ZephraMMS/ZephraMMSLinkPlugin.h"

#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "ZephraMMS/ZephraMMSPluginNode.h"

#include <algorithm>
#include <cstddef>

namespace ZEPHRA {

namespace {
    constexpr size_t kReservedNodes = 7;
    // Collections below a root are few; a node naming one beyond this is asked every change.
    constexpr uint32_t kMaxRoutedCollections = 1024;
} // namespace

ZephraMMSLinkPlugin::ZephraMMSLinkPlugin()
{
    m_nodes.reserve(kReservedNodes);
    m_rootEntry.path = "";
}

ZephraMMSLinkPlugin::~ZephraMMSLinkPlugin() = default;

int32_t ZephraMMSLinkPlugin::addNode(ZephraMMSPluginNode* node)
{
    if (node == nullptr)
        return kLinkFailed;
    m_nodes.push_back(node);
    if (m_routed) {
        // The collections of a late node are not asked for, so it joins every route and hears each
        // routed change.
        for (Nodes& route : m_routes)
            route.push_back(node);
        m_anyChange.push_back(node);
    }
    return kLinkOk;
}

int32_t ZephraMMSLinkPlugin::initializeNodes()
{
    if (m_initialized)
        return kLinkOk;
    m_initialized = true;
    for (ZephraMMSPluginNode* node : m_nodes) {
        static_cast<void>(node->setAccessor(getWrapper()));
        static_cast<void>(node->initialize());
    }
    // Built last, so that nodes are asked for their collections after they have received the
    // accessor and been initialised.
    buildRoutes();
    return kLinkOk;
}

void ZephraMMSLinkPlugin::buildRoutes()
{
    std::vector<std::vector<uint32_t>> watched(m_nodes.size());
    std::vector<bool> anyChange(m_nodes.size());
    uint32_t routes = 0;
    for (size_t n = 0; n < m_nodes.size(); ++n) {
        // A node that cannot name its collections, or names one of 1024 or more, is asked on every
        // change; the limit keeps a single large id from inflating the route table.
        anyChange[n] = !m_nodes[n]->watchedCollections(&watched[n])
            || std::any_of(watched[n].begin(), watched[n].end(),
                [](uint32_t collection) { return collection >= kMaxRoutedCollections; });
        if (anyChange[n])
            continue;
        for (uint32_t collection : watched[n])
            routes = std::max(routes, collection + 1);
    }
    m_anyChange.clear();
    for (size_t n = 0; n < m_nodes.size(); ++n) {
        if (anyChange[n])
            m_anyChange.push_back(m_nodes[n]);
    }
    m_routes.assign(routes, Nodes());
    for (uint32_t collection = 0; collection < routes; ++collection) {
        // Walking the nodes in the order they were added keeps that order within each route.
        for (size_t n = 0; n < m_nodes.size(); ++n) {
            if (anyChange[n] || std::find(watched[n].begin(), watched[n].end(), collection) != watched[n].end())
                m_routes[collection].push_back(m_nodes[n]);
        }
    }
    m_routed = true;
}

const ZephraMMSLinkPlugin::Nodes& ZephraMMSLinkPlugin::nodesFor(
    uint32_t parentIndex, const uint32_t* ids, uint32_t depth, const MMS::MMS_PLUGIN_STRUCT* context) const
{
    // Nodes fail a change with another parent index or without context, whatever it is.
    if (!m_routed || parentIndex != 0 || context == nullptr || depth == 0)
        return m_nodes;
    // No node named a collection beyond the table, so only those asked on every change remain.
    return ids[0] < m_routes.size() ? m_routes[ids[0]] : m_anyChange;
}

int32_t ZephraMMSLinkPlugin::onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex,
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, MMS::ILinkReason*, MMS::MMS_PLUGIN_STRUCT* context)
{
    // The model's root fails a write whose plug-in answers negative; the value stands either way,
    // so a failing node is left out of the answer.
    const int32_t result = dispatch(value, previous, parentIndex, ids, indexes, depth, context);
    // Removing the failure bit turns 0x80000000 into 0 and 0x8000000E into 14.
    return result < 0 ? (result & ~kLinkFailed) : result;
}

int32_t ZephraMMSLinkPlugin::dispatch(const KVariant& value, const KVariant* previous, uint32_t parentIndex,
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, MMS::MMS_PLUGIN_STRUCT* context)
{
    // A change without a previous value or address reaches no node and counts as success.
    if (previous == nullptr || ids == nullptr || indexes == nullptr)
        return kLinkOk;
    const LinkAddress address { ids, indexes, depth };
    LinkTally tally;
    // The loop goes on after a failing node, so the others still see the change.
    for (ZephraMMSPluginNode* node : nodesFor(parentIndex, ids, depth, context))
        tally.add(node->onChanged(value, previous, parentIndex, address, context));
    return tally.result();
}

int32_t ZephraMMSLinkPlugin::getAddressTable(MMS::LinkAddressEntry** table, uint32_t* count)
{
    if (table == nullptr || count == nullptr)
        return kLinkFailed;
    *table = &m_rootEntry;
    *count = 1;
    // The table points into this object, so it must not be used after the plug-in is gone.
    return kLinkOk;
}

} // namespace ZEPHRA
