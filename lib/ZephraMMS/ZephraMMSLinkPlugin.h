#pragma once

#include "mms/BasedPlugin.h"

#include <cstdint>
#include <vector>

namespace ZEPHRA {

class ZephraMMSPluginNode;

// The link plug-in of one field, registered on its root: after every write that changed a value
// it hands the change to its nodes in the order added.
class ZephraMMSLinkPlugin : public MMS::BasedPlugin {
public:
    ZephraMMSLinkPlugin();
    ~ZephraMMSLinkPlugin() override;

    // Not owned; null gives 0x80000000. A node added after initializeNodes is asked every change.
    int32_t addNode(ZephraMMSPluginNode* node);
    // Once only: gives each node the accessor, then initialises it (results ignored), then notes
    // which nodes act on changes in which collections. 0.
    int32_t initializeNodes();

    // Link writes (no previous value) reach no node. The nodes' answers are summed; a node
    // failure never fails the user's write: the root sees only the count of link writes.
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const uint32_t* ids,
        const uint32_t* indexes, uint32_t depth, MMS::ILinkReason* reason, MMS::MMS_PLUGIN_STRUCT* context) override;
    // The sum of the nodes' counts with the top bit ORed in for every failed node.
    int32_t dispatch(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const uint32_t* ids,
        const uint32_t* indexes, uint32_t depth, MMS::MMS_PLUGIN_STRUCT* context);
    // One record: the root itself.
    int32_t getAddressTable(MMS::LinkAddressEntry** table, uint32_t* count) override;

private:
    using Nodes = std::vector<ZephraMMSPluginNode*>;

    void buildRoutes();
    // The nodes to ask about a change, in the order added: a change nearly always lies in a
    // collection only a few nodes watch.
    const Nodes& nodesFor(
        uint32_t parentIndex, const uint32_t* ids, uint32_t depth, const MMS::MMS_PLUGIN_STRUCT* context) const;

    Nodes m_nodes;
    // By collection node id: the nodes, in the order added, that may act on a change there.
    std::vector<Nodes> m_routes;
    Nodes m_anyChange; // the nodes for a collection beyond the routes
    bool m_initialized = false;
    bool m_routed = false; // every node initialised, the routes built
    MMS::LinkAddressEntry m_rootEntry {};
};

} // namespace ZEPHRA
