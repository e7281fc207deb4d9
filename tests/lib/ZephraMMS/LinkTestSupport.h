#pragma once

#include "lib/MMSFunc/config/ConsoleTestSupport.h"

#include "ZephraMMS/ZephraMMSLinkPluginManager.h"
#include "ZephraMMS/ZephraMMSPluginNode.h"
#include "klib/KVariant.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// The link tests run on running fields of the shipped definitions, with the link plug-ins
// registered while the fields configure, as the console's start-up does.
namespace LinkTest {

constexpr int32_t kMixing = 0;
constexpr int32_t kSetup = 3;
constexpr int32_t kSecurity = 5;
constexpr int32_t kVolatile = 6;
constexpr int32_t kProperty = 9;
constexpr int32_t kSceneInfo = 12;

using Indexes = std::initializer_list<uint32_t>;

KVariant text(const char* value);
KVariant u(uint32_t value);
KVariant s(int32_t value);

// The linked fields, "Property" and a manager with their plug-ins. The fields go before the
// manager.
class LinkedModel {
public:
    // With nodes: buildNodes ran on the fields.
    explicit LinkedModel(bool withNodes = true);
    ~LinkedModel();

    ZEPHRA::ZephraMMSLinkPluginManager& manager() { return *m_manager; }
    ConsoleTest::ShippedFields& fields() { return *m_fields; }

    // An ordinary write as the user makes it (runs the field's plug-in); the field's answer
    // without 0x400, the bit that says whether the link writes changed values (0x800 says that
    // nodes made link writes).
    int32_t write(int32_t field, const char* path, Indexes indexes, const KVariant& value);
    KVariant read(int32_t field, const char* path, Indexes indexes);
    int32_t readInt(int32_t field, const char* path, Indexes indexes);

private:
    std::unique_ptr<ZEPHRA::ZephraMMSLinkPluginManager> m_manager;
    std::unique_ptr<ConsoleTest::ShippedFields> m_fields;
};

// A node that logs its calls and runs an action.
class CountingNode : public ZEPHRA::ZephraMMSPluginNode {
public:
    using Action = std::function<int32_t(
        CountingNode& node, const ZEPHRA::LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)>;

    CountingNode(std::string name, std::vector<std::string>& log);

    int32_t initialize() override;
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex,
        const ZEPHRA::LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context) override;
    // The collections of the paths in watched; none named: every change.
    bool watchedCollections(std::vector<uint32_t>* ids) const override;

    // A link write through the accessor to a path of the field at (indexes).
    int32_t linkWrite(const char* path, Indexes indexes, const KVariant& value, MMS::MMS_PLUGIN_STRUCT* context);
    // Node ids of a path of the field.
    std::vector<uint32_t> idsOf(const char* path) const;

    Action action;
    std::vector<const char*> watched;
    int initialized = 0;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

} // namespace LinkTest
