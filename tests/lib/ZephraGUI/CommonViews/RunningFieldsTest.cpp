/*
 * Runs a fader ON key and a channel bar against real running fields, while their own parameters
 * come from a fake GUI model. The suite loads the fields and opens the facades once, and each test
 * writes field values, notifies the matching model node and checks what the widget worked out.
 * Because the fields are shared by the suite, written elements are set back to 0 after each test.
 */
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ModelFramework/ModelResult.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Common/widget_FaderOnButton.h"

#include <gtest/gtest.h>

#include <QTest>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using Fields = MMSFUNC::FieldCollectionForPZ;
using ZEPHRA::Widget_FaderOnButton;
using ZEPHRA::ZephraChInfo;

namespace {

const std::vector<UIWidgets::FaceStyle> kStyles = {
    { 13, QColor("#a6a6a6"), nullptr, nullptr, UIWidgets::BackgroundColour, "#202020", "#202020" },
    { 13, QColor("#181818"), nullptr, nullptr, UIWidgets::BackgroundColour, "#40c020", "#40c020" },
};

// The ON key reads DCA and mute-group state, the channel bar its overview-mode module, from the
// running fields; their own slots go to a fake GUI model.
class RunningFieldsTest : public testing::Test {
protected:
    // The order matters: the mixer type comes before anything that touches the channel tables, and
    // the fields are registered with the broker before the facades open.
    static void SetUpTestSuite()
    {
        // The other family, whose consoles have DCAs (this one's have none); the channel tables
        // keep the type of their first use for the whole process.
        ZEPHRA::overrideCurrentMixerType(1);
        s_fields = std::make_unique<ConsoleTest::ShippedFields>(
            std::initializer_list<int32_t> { Fields::kMixingRow, Fields::kSetupRow, Fields::kConsoleStatusRow });
        s_fields->registerWithBroker();
        ASSERT_EQ(MMSFUNC::openFacades(), 0);
        ensureApplication();
    }
    // Closes the facades first, while the fields registered for them still exist.
    static void TearDownTestSuite()
    {
        EXPECT_EQ(MMSFUNC::closeFacades(), 0);
        s_fields.reset();
    }
    void SetUp() override
    {
        m_window.resize(200, 100);
        m_window.setModelCollection(&m_model, nullptr);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 30000));
    }
    // The fields outlive the test, so a value left behind would reach the next one, for example as
    // a DCA assignment that mutes its channel.
    void TearDown() override
    {
        for (MMSFUNC::MMSAddress& address : m_written)
            address.setValue(KVariant(static_cast<int32_t>(0)), 0);
    }

    // Sets one field element and remembers its address for TearDown. The value is narrowed to
    // uint8_t, so only 0 to 255 arrive unchanged. A failed assertion leaves just this helper, not
    // the calling test, and the address is then not remembered.
    void write(int32_t field, const char* path, int32_t index0, int32_t index1, int32_t value)
    {
        const Fields fields;
        MMSFUNC::MMSAddress address(&fields, field, nullptr, path);
        address.setUserLevelExempt();
        ASSERT_EQ(address.setIndices(index0, index1, 0, 0, 0), 0) << path;
        ASSERT_EQ(address.setValue(KVariant(static_cast<uint8_t>(value)), 0), 0) << path;
        m_written.push_back(address);
    }
    // A value below a node the key binds changed: the key hears of it.
    void changed(uint32_t nodeId, uint32_t index) { m_model.notifyNode({ nodeId, index, 0 }); }

    static std::unique_ptr<ConsoleTest::ShippedFields> s_fields;
    // Declared before the window, so it is still there when the window that uses it is destroyed.
    FakeCollection m_model;
    UIWidgets::PAWidget m_window;
    std::vector<MMSFUNC::MMSAddress> m_written;
};

std::unique_ptr<ConsoleTest::ShippedFields> RunningFieldsTest::s_fields;

TEST_F(RunningFieldsTest, AnOffDcaAndAnActiveMuteGroupSilenceTheChannelUnlessItIsMuteSafe)
{
    // Confirms that the mixer type set for the suite took effect; with no DCAs the rest of the
    // test would mean nothing.
    ASSERT_EQ(ZephraChInfo::getDCAChCount(), 8);
    const ZephraChInfo channel(ZephraChInfo::kInput, 3);
    const std::string text = channel.getName(ZephraChInfo::kNameAddressWithoutRoot);
    constexpr uint32_t kDcaNode = 11;
    constexpr uint32_t kMasterNode = 12;
    m_model.addParameter("/Mixing/" + text + "/Fader:0/On:0").value = KVariant(static_cast<int32_t>(1));
    m_model.addNode("/Mixing/DCA/Fader/On", kDcaNode);
    m_model.addParameter("/Mixing/DCA:2/Fader:0/On:0", kDcaNode, 2);
    m_model.addNode("/Setup/MuteMaster/On", kMasterNode);
    m_model.addParameter("/Setup/MuteMaster:4/On:0", kMasterNode, 4);
    FakeModelData& muteSafe = m_model.addParameter("/Setup/MuteSafe:0/" + text + "/On:0");

    // Assigns input 3 to DCA 2. That DCA is still off, so the assignment alone mutes the key, even
    // though the channel's own fader is on.
    write(Fields::kMixingRow, "InputChannel/DCAGroup/Assign", 3, 2, 1);
    Widget_FaderOnButton key(&m_window, channel, kStyles, Widget_FaderOnButton::ModuleThumb, 300);
    key.show();
    ASSERT_EQ(key.updateParameterAddress(), 0);
    EXPECT_EQ(key.muteFlags(), Widget_FaderOnButton::kMutedByDca);
    EXPECT_TRUE(key.isCountedBlinking());

    // Switching DCA 2 on lifts the mute, but the key only learns of it through the node
    // notification that follows.
    write(Fields::kMixingRow, "DCA/Fader/On", 2, 0, 1);
    changed(kDcaNode, 2);
    EXPECT_EQ(key.muteFlags(), 0);
    EXPECT_FALSE(key.isCountedBlinking());

    // A mute group needs both halves: master 4 active and input 3 assigned to group 4. Both are
    // written before the single notification, so the key sees them together when it works out its
    // flags again.
    write(Fields::kSetupRow, "MuteMaster/On", 4, 0, 1);
    write(Fields::kMixingRow, "InputChannel/MuteGroup/Assign", 3, 4, 1);
    changed(kMasterNode, 4);
    EXPECT_EQ(key.muteFlags(), Widget_FaderOnButton::kMutedByMuteGroup);
    EXPECT_TRUE(key.isCountedBlinking());

    // Mute safe is a parameter of the fake model, not a running field, so it is changed and
    // notified directly. It overrides the mute group, which is still active.
    muteSafe.value = KVariant(static_cast<int32_t>(1));
    muteSafe.notify(ModelFramework::kReasonValueChanged);
    EXPECT_EQ(key.muteFlags(), 0);
    EXPECT_FALSE(key.isCountedBlinking());
}

TEST_F(RunningFieldsTest, WithoutASecondModuleElementTheOverviewModeReadsNoModuleAndWritesNothing)
{
    FakeModelData& module = m_model.addParameter("/ConsoleStatus/GUI:0/Module:0");
    module.value = KVariant(static_cast<int32_t>(3));
    ZEPHRA::Widget_ChBar bar(&m_window, ZephraChInfo(ZephraChInfo::kInput, 0), ZEPHRA::Widget_ChBar::Overview);
    EXPECT_EQ(bar.currentModule(), 3);
    // From here the bar looks for a second module element. There is none, so reading gives INT_MAX
    // and writing fails.
    bar.overviewMode = 1;
    EXPECT_EQ(bar.currentModule(), INT_MAX);
    EXPECT_EQ(bar.setCurrentModule(7), static_cast<int32_t>(0x80000000u));
    const Fields fields;
    MMSFUNC::MMSAddress element0(&fields, Fields::kConsoleStatusRow, nullptr, "GUI/Module");
    ASSERT_EQ(element0.setIndices(0, 0, 0, 0, 0), 0);
    // The rejected 7 must not have landed in element 0 instead.
    EXPECT_NE(element0.value().getInteger(), 7);
}

} // namespace
