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

    // Not owned; null gives 0x80000000.
    int32_t addNode(ZephraMMSPluginNode* node);
    // Once only: gives each node the accessor, then initialises it (results ignored). 0.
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
    std::vector<ZephraMMSPluginNode*> m_nodes;
    bool m_initialized = false;
    MMS::LinkAddressEntry m_rootEntry {};
};

} // namespace ZEPHRA
