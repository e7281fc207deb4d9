#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class KVariant;

namespace MMS {
class IField;
}

namespace MMSFUNC {
class FieldCollection;
}

namespace ZEPHRA {

class ZephraMMSLinkPlugin;
class ZephraMMSPluginNode;
class ZephraCueStack;
class ZephraMMSStLinkInfo;
class ZephraStLink;

// Sets the parameter links up for the device-control thread: one link plug-in per linked field
// while the fields are configured, then the link nodes in a fixed order, and re-reads derived
// link state after whole-model changes. Runs on the device-control thread only.
//
// The manager owns the plug-ins: when it goes it withdraws those still attached from their
// fields before freeing them, so fields and manager may go in either order.
class ZephraMMSLinkPluginManager {
public:
    ZephraMMSLinkPluginManager();
    virtual ~ZephraMMSLinkPluginManager();
    ZephraMMSLinkPluginManager(const ZephraMMSLinkPluginManager&) = delete;
    ZephraMMSLinkPluginManager& operator=(const ZephraMMSLinkPluginManager&) = delete;

    // For the linked fields 0, 1, 3, 5, 6 and 12 (while the field is configuring): registers a
    // plug-in on the field's root. 0 for other indexes; 0x80000000 for a null field, a refused
    // registration or an index that has its plug-in already.
    int32_t registerPlugin(MMS::IField* field, int32_t fieldIndex);
    // Creates the nodes in their fixed order, field by field, initialising each field's plug-in
    // after its last node, then tells the cue stack the mode and clears every cue. 0, or
    // 0x80000000 at the first missing plug-in or field or a failed cue-mode notification (the
    // nodes made before stay).
    int32_t buildNodes(MMSFUNC::FieldCollection* collection);
    // After initialisations, project loads and recalls: the pair state, then the cue mode to the
    // cue stack. 0x80000000 when a step fails or there is no cue stack.
    int32_t resync();
    // After whole-model changes: the pair state, then the cue stack's state when it exists. 0,
    // or 0x80000000 when a step fails (no stereo-link node counts as a failure).
    int32_t refresh();
    // "Cue/Mode" of the "Setup" field; the unsigned value 0x80000000 when it cannot be read.
    KVariant readCueMode() const;
    // 0x80000000 when there is no cue stack or its notification fails.
    int32_t notifyCueMode();

    ZephraMMSStLinkInfo& stereoLinkInfo() { return *m_relations; }
    // The plug-in of a field index, or null.
    ZephraMMSLinkPlugin* plugin(int32_t fieldIndex) const;
    ZephraStLink* stereoLink() const { return m_stereoLink; }
    ZephraCueStack* cueStack() const { return m_cueStack; }
    // The nodes made, in order.
    const std::vector<std::unique_ptr<ZephraMMSPluginNode>>& nodes() const { return m_nodes; }

private:
    // Keeps the nodes others talk to and wires their observers.
    void adopt(ZephraMMSPluginNode* node);

    struct Registered {
        MMS::IField* field;
        std::unique_ptr<ZephraMMSLinkPlugin> plugin;
    };

    std::map<int32_t, Registered> m_plugins;
    std::vector<std::unique_ptr<ZephraMMSPluginNode>> m_nodes;
    std::unique_ptr<ZephraMMSStLinkInfo> m_relations;
    ZephraStLink* m_stereoLink = nullptr;
    ZephraCueStack* m_cueStack = nullptr;
    MMSFUNC::FieldCollection* m_collection = nullptr;
};

} // namespace ZEPHRA
