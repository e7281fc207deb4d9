#include "ConsoleScreen.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraCoreServices/support/OtherFamilyRightsFixture.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_MuteGroupButton.h"
#include "ZephraGUI/Setting/view_SettingMuteGroupAssign.h"

#include <QTest>

#include <memory>
#include <string>

using ZEPHRA::View_SettingMuteGroupAssign;
using ZEPHRA::ZephraUserLevelFacade;

namespace {

const QRect kServiceRect(0, 46, 800, 434);
const char* const kGroup = "/ConsoleStatus/GUI:0/View_SettingMuteGroup:0/CurrentGroupID:0";
constexpr uint32_t kAllClasses = 0x7FF;
constexpr uint32_t kMuteClass = 1u << 8;

std::string channelOf(int32_t index)
{
    if (index < 16)
        return "InputChannel:" + std::to_string(index);
    const char* const last[] = { "StInChannel:0", "FxRtnChannel:0", "FxRtnChannel:2" };
    return last[index - 16];
}

// The MUTE GROUP screen on the other family's account 1, one right taken away at a time.
class MuteGroupRightsTest : public OtherFamilyTest::OtherFamilyRightsFixture {
protected:
    static void SetUpTestSuite()
    {
        ensureApplication();
        OtherFamilyRightsFixture::SetUpTestSuite();
    }
    void SetUp() override
    {
        OtherFamilyRightsFixture::SetUp();
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        uint32_t node = 1;
        m_model.addParameter(kGroup, node++).maximum = KVariant(int32_t { 6 });
        m_model.addParameter("/StaticSetup/UserAccount/CurrentUserIndex", node++);
        m_model.addParameter("/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0", node++);
        for (int32_t cell = 0; cell < 19; ++cell) {
            m_model.addParameter(groupSwitch(cell), node++).value = KVariant(int32_t { 1 });
            m_model.addParameter(safeSwitch(cell), node++).value = KVariant(int32_t { 1 });
        }
        for (int32_t channel = 0; channel < 16; ++channel)
            OtherFamilyTest::OtherFamilyAccounts::storeRight("InputChannel/Target", 1, channel, kAllClasses);
        for (int32_t channel = 0; channel < 2; ++channel)
            OtherFamilyTest::OtherFamilyAccounts::storeRight("StInChannel/Target", 1, channel, kAllClasses);
        for (int32_t channel = 0; channel < 4; ++channel)
            OtherFamilyTest::OtherFamilyAccounts::storeRight("FxRtnChannel/Target", 1, channel, kAllClasses);
    }
    static std::string groupSwitch(int32_t cell) { return "/Mixing/" + channelOf(cell) + "/MuteGroup:2/Assign:0"; }
    static std::string safeSwitch(int32_t cell) { return "/Setup/MuteSafe:0/" + channelOf(cell) + "/On:0"; }
    void grant(const char* right, int32_t item, uint32_t value)
    {
        OtherFamilyTest::OtherFamilyAccounts::storeRight(right, 1, item, value);
        // Once the user levels are up they read the rights live.
        if (!m_levelsUp) {
            ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
        }
        m_levelsUp = true;
    }
    std::unique_ptr<View_SettingMuteGroupAssign> open(int32_t set)
    {
        m_model.parameter(kGroup)->value = KVariant(set);
        m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", "View_SettingMuteGroupAssign");
        auto view = std::make_unique<View_SettingMuteGroupAssign>(m_info.get(), &m_screen.screen());
        EXPECT_EQ(view->open(kServiceRect, QVariantMap()), 0);
        return view;
    }
    void clearAll(View_SettingMuteGroupAssign& view)
    {
        view.contextMenu().item(View_SettingMuteGroupAssign::kClearAllItem)->invoke();
    }
    size_t writes(bool safe)
    {
        size_t count = 0;
        for (int32_t cell = 0; cell < 19; ++cell)
            count += m_model.parameter(safe ? safeSwitch(cell) : groupSwitch(cell))->writes.size();
        return count;
    }

    FakeCollection m_model;
    ClosingRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
    std::unique_ptr<UIWidgets::ViewInfo> m_info;
    ConsoleTest::WarningRecorder m_warnings;
    bool m_levelsUp = false;
};

TEST_F(MuteGroupRightsTest, ClearAllOfAGroupNeedsTheRightOnEveryChannelBeforeAnyWrite)
{
    grant("InputChannel/Target", 4, kAllClasses & ~kMuteClass);
    auto view = open(2);
    clearAll(*view);
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 1);
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_CLEAR"), 0);
    EXPECT_EQ(writes(false), 0u);

    grant("InputChannel/Target", 4, kAllClasses);
    clearAll(*view);
    EXPECT_EQ(writes(false), 19u);
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_CLEAR"), 1);
}

TEST_F(MuteGroupRightsTest, ClearAllOfTheMuteSafeSetNeedsItsRight)
{
    grant("General/MuteSafe", 0, 0);
    auto view = open(6);
    clearAll(*view);
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 1);
    EXPECT_EQ(writes(true), 0u);
    grant("General/MuteSafe", 0, 1);
    clearAll(*view);
    EXPECT_EQ(writes(true), 19u);
}

TEST_F(MuteGroupRightsTest, TheNamePageNeedsItsRightFromThePencilAndTheGroupName)
{
    grant("General/MuteGroupName", 0, 0);
    auto view = open(1);
    QTest::mouseClick(
        qobject_cast<UIWidgets::PAButton*>(view->findChildByTag(View_SettingMuteGroupAssign::kPencilTag, -1)),
        Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(view->groupButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 2);
    EXPECT_TRUE(m_guiSystem.openings.empty());
}

} // namespace
