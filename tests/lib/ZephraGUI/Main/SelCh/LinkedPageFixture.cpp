#include "LinkedPageFixture.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkAPI.h"
#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "TMS/ThreadLogSink.h"
#include "TMS/ThreadRepository.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ZephraMMS/ZephraMMSLinkPluginManager.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "mms/IField.h"
#include "wmsg/WarningManager.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace ConsoleGUITest {

namespace {
    // Kept for the life of the program: the broker and the links refer to them.
    ConsoleTest::ShippedFields* g_fields = nullptr;
    ZEPHRA::ZephraMMSLinkPluginManager* g_plugins = nullptr;
    MMSFUNC::ChannelLinkManager* g_channelLinks = nullptr;

    // A write straight into the running field, as a loaded project leaves the model.
    void fieldWrite(const char* path, std::initializer_list<uint32_t> indexes, uint32_t value)
    {
        constexpr int32_t kMixing = 0;
        std::vector<uint32_t> full(indexes);
        full.resize(5, 0);
        const char* root = MMSFUNC::FieldCollectionForPZ().fieldInfo(kMixing)->fieldName;
        EXPECT_GE(g_fields->facade(kMixing)->setValueByPath(KVariant(value), root, path,
                      static_cast<uint32_t>(std::strlen(path) + 1), full.data(), 5, 0, 0, 0, 0, 0, nullptr),
            0)
            << path;
    }
} // namespace

void LinkedPageFixture::SetUpTestSuite()
{
    if (g_fields != nullptr)
        return;
    TMS::ThreadLogSink::install();
    ASSERT_EQ(TMS::createThreadRepository(), 0);
    ensureApplication();
    g_plugins = new ZEPHRA::ZephraMMSLinkPluginManager();
    g_fields = new ConsoleTest::ShippedFields(
        std::initializer_list<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 },
        [](MMS::IField* field, int32_t index) { EXPECT_EQ(g_plugins->registerPlugin(field, index), 0); });
    g_fields->registerWithBroker();
    ASSERT_EQ(MMSFUNC::openFacades(), 0);
    for (int32_t member : { kEQGroupFirst, kEQGroupSecond })
        fieldWrite("InputChannel/ChannelLink/GroupId", { uint32_t(member) }, kEQGroup);
    fieldWrite("ChannelLink/Input/EQ", { 0, kEQGroup }, 1);
    ASSERT_EQ(g_plugins->buildNodes(g_fields), 0);
    g_channelLinks = new MMSFUNC::ChannelLinkManager();
    ASSERT_EQ(g_channelLinks->initialize(g_fields, 0x10021, 0x20021, 1, nullptr, 0), 0);
    ASSERT_EQ(MMSFUNC::ChannelLinkAPI::getInstance().initialize(g_fields, g_channelLinks, 0, 0), 0);
}

void LinkedPageFixture::SetUp()
{
    ZephraArtwork::registerArtwork();
    ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
    ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
    WMSG::WarningManager::getInstance()->addCallback(&m_warnings);
    for (auto* holder : { &m_delayEntry, &m_confirmDefault, &m_confirmOneKnob })
        ASSERT_EQ(m_gui.registerViewHolder(holder), 0);
}

void LinkedPageFixture::write(const std::string& path, const KVariant& value, uint32_t origin)
{
    ModelFramework::IModelData* target = nullptr;
    m_gui.modelCoreCollection().getModelDataByPath(&target, path.c_str(), uint32_t(path.size()));
    ASSERT_NE(target, nullptr) << path;
    EXPECT_GE(target->setValue(value, origin), 0) << path;
    target->release();
}

int32_t LinkedPageFixture::read(const std::string& path)
{
    ModelFramework::IModelData* target = nullptr;
    m_gui.modelCoreCollection().getModelDataByPath(&target, path.c_str(), uint32_t(path.size()));
    EXPECT_NE(target, nullptr) << path;
    if (target == nullptr)
        return INT32_MIN;
    int32_t error = 0;
    const int32_t value = target->getValue(0, nullptr, &error).getInteger();
    target->release();
    return value;
}

void LinkedPageFixture::select(int32_t kind, int32_t number)
{
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZEPHRA::ZephraChInfo(kind, number).toId()));
    deliver();
}

void LinkedPageFixture::deliver()
{
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    TestConsoleGUI::spin(40);
}

std::string LinkedPageFixture::channelPath(int32_t kind, int32_t number)
{
    std::string address;
    EXPECT_GE(ZEPHRA::ZephraChInfo(kind, number).getAddress(address, true), 0);
    return address;
}

} // namespace ConsoleGUITest
