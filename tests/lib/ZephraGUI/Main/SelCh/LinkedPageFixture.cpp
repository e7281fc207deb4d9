/*
 * Supports tests of module pages whose channels are linked. The suite setup passes the link groups
 * to the model start-up as a callback, and each test then attaches a system thread, sets the MMS
 * state to 1 and registers its recording holders. The helpers find nodes by path in the GUI's own
 * model collection. After a plain write, call deliver before looking at a view; select does that
 * itself.
 */
#include "LinkedPageFixture.h"

#include "LinkedShippedModel.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "wmsg/WarningManager.h"

#include <initializer_list>

namespace ConsoleGUITest {

void LinkedPageFixture::SetUpTestSuite()
{
    startLinkedShippedModel([] {
        for (int32_t member : { kEQGroupFirst, kEQGroupSecond })
            writeShippedField("InputChannel/ChannelLink/GroupId", { uint32_t(member) }, kEQGroup);
        // The second index is the group number, so { 0, 1 } = 1 links the EQ for group 1 and
        // leaves group 2 alone.
        writeShippedField("ChannelLink/Input/EQ", { 0, kEQGroup }, 1);
        for (int32_t member : { kSendGroupFirst, kSendGroupSecond })
            writeShippedField("InputChannel/ChannelLink/GroupId", { uint32_t(member) }, kSendGroup);
        writeShippedField("ChannelLink/Input/MixSend", { 0, kSendGroup }, 1);
        writeShippedField("ChannelLink/Input/ToMix/On", { 0, kSendGroup, 0 }, 1);
    });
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
    // An expectation, not an assertion, so a rejected write still reaches the release below.
    EXPECT_GE(target->setValue(value, origin), 0) << path;
    target->release();
}

int32_t LinkedPageFixture::read(const std::string& path)
{
    ModelFramework::IModelData* target = nullptr;
    m_gui.modelCoreCollection().getModelDataByPath(&target, path.c_str(), uint32_t(path.size()));
    EXPECT_NE(target, nullptr) << path;
    // ASSERT_NE needs a void function, so a missing node is reported above and INT32_MIN is
    // returned in its place.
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
