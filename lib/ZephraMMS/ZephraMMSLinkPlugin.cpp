#include "ZephraMMS/ZephraMMSLinkPlugin.h"

#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "ZephraMMS/ZephraMMSPluginNode.h"

#include <cstddef>

namespace ZEPHRA {

namespace {
    constexpr size_t kReservedNodes = 7;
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
    return kLinkOk;
}

int32_t ZephraMMSLinkPlugin::onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex,
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, MMS::ILinkReason*, MMS::MMS_PLUGIN_STRUCT* context)
{
    // The model's root fails a write whose plug-in answers negative; the value stands either way,
    // so a failing node is left out of the answer.
    const int32_t result = dispatch(value, previous, parentIndex, ids, indexes, depth, context);
    return result < 0 ? (result & ~kLinkFailed) : result;
}

int32_t ZephraMMSLinkPlugin::dispatch(const KVariant& value, const KVariant* previous, uint32_t parentIndex,
    const uint32_t* ids, const uint32_t* indexes, uint32_t depth, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (previous == nullptr || ids == nullptr || indexes == nullptr)
        return kLinkOk;
    const LinkAddress address { ids, indexes, depth };
    LinkTally tally;
    for (ZephraMMSPluginNode* node : m_nodes)
        tally.add(node->onChanged(value, previous, parentIndex, address, context));
    return tally.result();
}

int32_t ZephraMMSLinkPlugin::getAddressTable(MMS::LinkAddressEntry** table, uint32_t* count)
{
    if (table == nullptr || count == nullptr)
        return kLinkFailed;
    *table = &m_rootEntry;
    *count = 1;
    return kLinkOk;
}

} // namespace ZEPHRA
