/*
 * Attaches link plug-ins to the field roots and fills them with nodes, driven by two tables.
 * registerPlugin checks the field index against kLinkedFields and keeps the plug-in in m_plugins;
 * buildNodes must come after it, walks kNodeSteps and needs a registered plug-in for the field of
 * each row that makes a node. During that walk adopt picks out the nodes that others depend on and
 * connects observers. resync, refresh and notifyCueMode work from the pointers adopt stored and
 * from m_collection, which buildNodes sets, so they belong after it.
 */
#include "ZephraMMS/ZephraMMSLinkPluginManager.h"

#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraMMS/StereoLink/ZephraStLink.h"
#include "ZephraMMS/StereoLink/ZephraStLinkOtherField.h"
#include "ZephraMMS/ZephraBusType.h"
#include "ZephraMMS/ZephraCueStack.h"
#include "ZephraMMS/ZephraDelayGEQLink.h"
#include "ZephraMMS/ZephraMuteLink.h"
#include "ZephraMMS/ZephraMMSLinkPlugin.h"
#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "ZephraMMS/ZephraMMSPluginNode.h"
#include "ZephraMMS/ZephraMMSStLinkInfo.h"
#include "ZephraMMS/ZephraOneKnobComp.h"
#include "ZephraMMS/ZephraOneKnobEQ.h"
#include "ZephraMMS/ZephraPanLink.h"
#include "ZephraMMS/ZephraUserAccountLink.h"
#include "klib/KVariant.h"
#include "mms/IField.h"

#include <cstring>

namespace ZEPHRA {

namespace {

    constexpr int32_t kMixing = 0;
    constexpr int32_t kSetup = 3;
    constexpr int32_t kSecurity = 5;
    constexpr int32_t kVolatile = 6;
    constexpr int32_t kSceneInfo = 12;
    // A capacity hint only. Nodes are held by unique_ptr, so when the vector grows, the raw
    // pointers given to plug-ins and observers stay valid.
    constexpr size_t kReservedNodes = 15;

    struct LinkedField {
        int32_t index;
        const char* name;
        const char* rootPath;
    };
    // Searched by index, not by position, as the indexes have gaps. Index 1 gets a plug-in, yet no
    // row of kNodeSteps names it, so buildNodes neither adds nodes to it nor initialises it.
    constexpr LinkedField kLinkedFields[] = {
        { 0, "Mixing", "/Mixing" },
        { 1, "Processing", "/Processing" },
        { 3, "Setup", "/Setup" },
        { 5, "Security", "/Security" },
        { 6, "Volatile", "/Volatile" },
        { 12, "SceneInfo", "/SceneInfo" },
    };

    // What a node may be made with: the field collection, its own field and the relation table.
    struct NodeInputs {
        MMSFUNC::FieldCollection* collection;
        MMS::IField* field;
        ZephraMMSStLinkInfo* relations;
    };
    using NodeMaker = std::unique_ptr<ZephraMMSPluginNode> (*)(const NodeInputs& inputs);

    template <typename Node> std::unique_ptr<ZephraMMSPluginNode> make(const NodeInputs&)
    {
        return std::make_unique<Node>();
    }

    template <typename Node> std::unique_ptr<ZephraMMSPluginNode> makeWithFields(const NodeInputs& inputs)
    {
        return std::make_unique<Node>(inputs.collection);
    }

    template <typename Node> std::unique_ptr<ZephraMMSPluginNode> makeWithRelations(const NodeInputs& inputs)
    {
        return std::make_unique<Node>(inputs.collection, inputs.relations);
    }

    template <typename Node> std::unique_ptr<ZephraMMSPluginNode> makeInField(const NodeInputs& inputs)
    {
        return std::make_unique<Node>(inputs.field, inputs.relations);
    }

    // The node order of every linked field; step 15 makes no node but starts the cue stack.
    struct NodeStep {
        int32_t step;
        int32_t field; // -1: no node, the cue-mode notification
        const char* node;
        NodeMaker maker;
    };
    // Row order carries the wiring: ZephraStLink comes first so that adopt can attach later
    // observers to it, and ZephraCueStack precedes ZephraCueMode, which takes it as observer. Rows
    // of one field must stay adjacent, because lastStepOfField compares neighbours only and a
    // split group would be initialised twice.
    constexpr NodeStep kNodeSteps[] = {
        { 1, kMixing, "ZephraStLink", &makeWithRelations<ZephraStLink> },
        { 2, kMixing, "ZephraGEQLink", &make<ZephraGEQLink> },
        { 3, kMixing, "ZephraPanLink", &make<ZephraPanLink> },
        { 4, kMixing, "ZephraOneKnobEQ", &make<ZephraOneKnobEQ> },
        { 5, kMixing, "ZephraOneKnobComp", &make<ZephraOneKnobComp> },
        { 6, kMixing, "ZephraDelayLink", &make<ZephraDelayLink> },
        { 7, kMixing, "ZephraSendPointLink", &makeWithFields<ZephraSendPointLink> },
        { 8, kMixing, "ZephraBusType", &make<ZephraBusType> },
        { 9, kMixing, "ZephraMuteLinkMixing", &makeWithFields<ZephraMuteLinkMixing> },
        { 10, kVolatile, "ZephraCueStack", &makeInField<ZephraCueStack> },
        { 11, kVolatile, "ZephraStLinkVolatile", &makeInField<ZephraStLinkVolatile> },
        { 12, kSetup, "ZephraCueMode", &make<ZephraCueMode> },
        { 13, kSetup, "ZephraStLinkSetup", &makeInField<ZephraStLinkSetup> },
        { 14, kSetup, "ZephraMuteLinkSetup", &makeWithFields<ZephraMuteLinkSetup> },
        { 15, -1, "notifyCueMode, clearAll", nullptr },
        { 16, kSecurity, "ZephraUserAccountLink", &makeWithFields<ZephraUserAccountLink> },
        { 17, kSceneInfo, "ZephraStLinkSceneInfo", &makeInField<ZephraStLinkSceneInfo> },
    };
    constexpr size_t kStepCount = sizeof(kNodeSteps) / sizeof(kNodeSteps[0]);

    const LinkedField* linkedField(int32_t index)
    {
        for (const LinkedField& field : kLinkedFields) {
            if (field.index == index)
                return &field;
        }
        return nullptr;
    }

    // Takes the position in kNodeSteps, not the step number. Position 8 (step 9, kMixing) is
    // followed by a kVolatile row, so it ends its field; position 13 (step 14) ends kSetup because
    // the next row has field -1. The first test keeps position 16 from reading past the table.
    bool lastStepOfField(size_t step)
    {
        return step + 1 == kStepCount || kNodeSteps[step + 1].field != kNodeSteps[step].field;
    }

} // namespace

ZephraMMSLinkPluginManager::ZephraMMSLinkPluginManager()
    : m_relations(std::make_unique<ZephraMMSStLinkInfo>())
{
    m_nodes.reserve(kReservedNodes);
}

ZephraMMSLinkPluginManager::~ZephraMMSLinkPluginManager()
{
    // A plug-in is detached by its field's release: one still attached is on a field that lives.
    for (auto& entry : m_plugins) {
        Registered& registered = entry.second;
        if (registered.plugin->getWrapper() != nullptr)
            static_cast<void>(registered.field->withdrawPlugin(registered.plugin.get()));
    }
    // Some nodes were made with the raw m_relations pointer, so the relation table goes last.
    m_nodes.clear();
    m_plugins.clear();
    m_relations.reset();
}

int32_t ZephraMMSLinkPluginManager::registerPlugin(MMS::IField* field, int32_t fieldIndex)
{
    if (field == nullptr)
        return kLinkFailed;
    // An index without a link is no error, so a caller may pass each field it configures.
    const LinkedField* linked = linkedField(fieldIndex);
    if (linked == nullptr)
        return kLinkOk;
    // A second plug-in for the index would stay on its root with no owner.
    if (m_plugins.count(fieldIndex) != 0)
        return kLinkFailed;
    auto plugin = std::make_unique<ZephraMMSLinkPlugin>();
    const uint32_t length = static_cast<uint32_t>(std::strlen(linked->rootPath));
    if (field->registerPluginByPath(plugin.get(), linked->name, linked->rootPath, length) < 0)
        return kLinkFailed;
    // Moving the unique_ptr leaves the plug-in at the address the field was given.
    m_plugins.emplace(fieldIndex, Registered { field, std::move(plugin) });
    return kLinkOk;
}

ZephraMMSLinkPlugin* ZephraMMSLinkPluginManager::plugin(int32_t fieldIndex) const
{
    const auto found = m_plugins.find(fieldIndex);
    return found != m_plugins.end() ? found->second.plugin.get() : nullptr;
}

int32_t ZephraMMSLinkPluginManager::buildNodes(MMSFUNC::FieldCollection* collection)
{
    if (collection == nullptr)
        return kLinkFailed;
    // Kept before the walk because step 15 reads the cue mode through it.
    m_collection = collection;
    for (size_t step = 0; step < kStepCount; ++step) {
        const NodeStep& row = kNodeSteps[step];
        if (row.maker == nullptr) {
            // The "Setup" plug-in runs by now: the cue stack learns the mode and starts with no cue on.
            if (notifyCueMode() < 0)
                return kLinkFailed;
            // notifyCueMode fails without a cue stack, so m_cueStack is set here.
            static_cast<void>(m_cueStack->clearAll());
            continue;
        }
        ZephraMMSLinkPlugin* fieldPlugin = plugin(row.field);
        if (fieldPlugin == nullptr || collection->facade(row.field) == nullptr)
            return kLinkFailed;
        m_nodes.push_back(row.maker({ collection, collection->facade(row.field), m_relations.get() }));
        // Observers are wired before the plug-in initialises the node, which happens after the
        // field's last row.
        adopt(m_nodes.back().get());
        static_cast<void>(fieldPlugin->addNode(m_nodes.back().get()));
        if (lastStepOfField(step))
            static_cast<void>(fieldPlugin->initializeNodes());
    }
    return kLinkOk;
}

void ZephraMMSLinkPluginManager::adopt(ZephraMMSPluginNode* node)
{
    if (auto* stereoLink = dynamic_cast<ZephraStLink*>(node)) {
        m_stereoLink = stereoLink;
        return;
    }
    if (auto* cueMode = dynamic_cast<ZephraCueMode*>(node)) {
        if (m_cueStack != nullptr)
            cueMode->addObserver(m_cueStack);
        return;
    }
    // No return here: a cue stack that is also a ZephraStLinkOtherField goes on to be registered
    // with the stereo link.
    if (auto* cueStack = dynamic_cast<ZephraCueStack*>(node))
        m_cueStack = cueStack;
    if (auto* observer = dynamic_cast<ZephraStLinkOtherField*>(node); observer != nullptr && m_stereoLink)
        static_cast<void>(m_stereoLink->addObserver(observer));
}

int32_t ZephraMMSLinkPluginManager::resync()
{
    // The pair state comes first, and its failure leaves the cue stack untouched.
    if (m_stereoLink == nullptr || m_stereoLink->resync() < 0)
        return kLinkFailed;
    return notifyCueMode() < 0 ? kLinkFailed : kLinkOk;
}

int32_t ZephraMMSLinkPluginManager::refresh()
{
    if (m_stereoLink == nullptr || m_stereoLink->resync() < 0)
        return kLinkFailed;
    // Unlike in resync, a missing cue stack counts as success here, and the mode goes to
    // applyCueMode instead of onSubjectChanged.
    if (m_cueStack == nullptr)
        return kLinkOk;
    return m_cueStack->applyCueMode(readCueMode()) < 0 ? kLinkFailed : kLinkOk;
}

KVariant ZephraMMSLinkPluginManager::readCueMode() const
{
    KVariant mode;
    const MMSFUNC::MMSAddress address(m_collection, kSetup, "Setup", "Cue/Mode");
    // A failed read overwrites whatever getValue left, so callers get a value in either case: the
    // failure word as unsigned 2147483648, not as a negative int32_t.
    if (address.getValue(mode) != 0)
        mode = static_cast<uint32_t>(kLinkFailed);
    return mode;
}

int32_t ZephraMMSLinkPluginManager::notifyCueMode()
{
    if (m_cueStack == nullptr)
        return kLinkFailed;
    // The length passed below leaves out the terminator: sizeof is 9, so 8.
    static constexpr char kPath[] = "Cue/Mode";
    const LinkAddress none { nullptr, nullptr, 0 };
    return m_cueStack->onSubjectChanged(readCueMode(), kPath, sizeof(kPath) - 1, none);
}

} // namespace ZEPHRA
