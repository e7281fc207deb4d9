/*
 * Builds one process-wide model from the shipped fields, their link plug-ins, the link nodes and
 * the channel-link engine, and lets tests write a value or run a link pass by hand. File-level
 * pointers hold the parts, and both helpers assert on them, so the start has to come first. The
 * order of the start matters: plug-ins are registered for the fields, the facades open, the
 * caller's hook runs, and only then are nodes and engine built on top. A gtest environment tears
 * it all down after the last test.
 */
#include "LinkedShippedModel.h"

#include "ConsoleGUITestSupport.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkAPI.h"
#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "TMS/ThreadLogSink.h"
#include "TMS/ThreadRepository.h"
#include "ZephraMMS/ZephraMMSLinkPluginManager.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "mms/IField.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ConsoleGUITest {

namespace {
    // Kept until the tests are over: the broker and the links refer to them.
    ConsoleTest::ShippedFields* g_fields = nullptr;
    ZEPHRA::ZephraMMSLinkPluginManager* g_plugins = nullptr;
    MMSFUNC::ChannelLinkManager* g_channelLinks = nullptr;

    // Takes the model down after the last test, as the device-control thread does when it stops:
    // the links first, then the fields they refer to, then the plug-ins.
    class LinkedModelEnvironment : public ::testing::Environment {
    public:
        void TearDown() override
        {
            // A run in which no test started the model has nothing to take down.
            if (g_fields == nullptr)
                return;
            EXPECT_EQ(MMSFUNC::ChannelLinkAPI::getInstance().finalize(), 0);
            delete g_channelLinks;
            g_channelLinks = nullptr;
            EXPECT_EQ(MMSFUNC::closeFacades(), 0);
            delete g_fields;
            g_fields = nullptr;
            delete g_plugins;
            g_plugins = nullptr;
        }
    };

    // This runs during static initialisation, before the tests; gtest owns the environment and
    // deletes it itself.
    const auto* const g_linkedModelEnvironment = ::testing::AddGlobalTestEnvironment(new LinkedModelEnvironment);
} // namespace

void startLinkedShippedModel(const std::function<void()>& beforeLinks)
{
    // A later call returns here, so its beforeLinks hook is not run.
    if (g_fields != nullptr)
        return;
    TMS::ThreadLogSink::install();
    ASSERT_EQ(TMS::createThreadRepository(), 0);
    ensureApplication();
    g_plugins = new ZEPHRA::ZephraMMSLinkPluginManager();
    // The callback goes through g_plugins, which is why the manager is made first.
    g_fields = new ConsoleTest::ShippedFields(
        std::initializer_list<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 },
        [](MMS::IField* field, int32_t index) { EXPECT_EQ(g_plugins->registerPlugin(field, index), 0); });
    g_fields->registerWithBroker();
    ASSERT_EQ(MMSFUNC::openFacades(), 0);
    if (beforeLinks)
        beforeLinks();
    ASSERT_EQ(g_plugins->buildNodes(g_fields), 0);
    g_channelLinks = new MMSFUNC::ChannelLinkManager();
    ASSERT_EQ(g_channelLinks->initialize(g_fields, 0x10021, 0x20021, 1, nullptr, 0), 0);
    ASSERT_EQ(MMSFUNC::ChannelLinkAPI::getInstance().initialize(g_fields, g_channelLinks, 0, 0), 0);
}

void writeShippedField(const char* path, std::initializer_list<uint32_t> indexes, uint32_t value)
{
    ASSERT_NE(g_fields, nullptr) << "the model is not started";
    constexpr int32_t kMixing = 0;
    std::vector<uint32_t> full(indexes);
    // The call below takes five indexes: { 3 } becomes { 3, 0, 0, 0, 0 }, and a longer list would
    // be cut to its first five.
    full.resize(5, 0);
    const char* root = MMSFUNC::FieldCollectionForPZ().fieldInfo(kMixing)->fieldName;
    // The length passed counts the terminating zero, and a result of zero or more counts as
    // success.
    EXPECT_GE(g_fields->facade(kMixing)->setValueByPath(KVariant(value), root, path,
                  static_cast<uint32_t>(std::strlen(path) + 1), full.data(), 5, 0, 0, 0, 0, 0, nullptr),
        0)
        << path;
}

void runChannelLinkPass()
{
    ASSERT_NE(g_channelLinks, nullptr) << "the model is not started";
    EXPECT_GE(g_channelLinks->updateLinks(0, MMSFUNC::ChannelLinkManager::kPassChanges), 0);
}

} // namespace ConsoleGUITest
