/*
 * Checks how the setup menu and the patch screen act when the current account lacks a right. Each
 * test stores one right as 0, brings the user levels up from it and only then opens the view, so
 * the view meets the reduced right from the start. The fake model, the recorder of screen openings
 * and the recorder of warnings then show whether a click was refused without a write or an
 * opening.
 */
#include "ConsoleScreen.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraCoreServices/support/OtherFamilyRightsFixture.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_PatchPlate.h"
#include "ZephraGUI/Setting/view_SettingMenu.h"
#include "ZephraGUI/Setting/view_SettingPatch.h"

#include <QTest>

#include <memory>

using ZEPHRA::View_SettingMenu;
using ZEPHRA::View_SettingPatch;
using ZEPHRA::ZephraUserLevelFacade;

namespace {

const QRect kServiceRect(0, 46, 800, 434);
const char* const kCurrentUser = "/StaticSetup/UserAccount:0/CurrentUserIndex:0";
const char* const kPatchTab = "/ConsoleStatus/GUI:0/View_SettingPatch:0/Tab:0/Page:0";
const char* const kChannel0Source = "/Mixing/InputChannel:0/Patch:0/Source:0";

// Rights are stored only for the other family's accounts: the setup screens on account 1 with
// one right taken away at a time.
class SettingRightsTest : public OtherFamilyTest::OtherFamilyRightsFixture {
protected:
    static void SetUpTestSuite()
    {
        ensureApplication();
        OtherFamilyRightsFixture::SetUpTestSuite();
    }
    void SetUp() override
    {
        OtherFamilyRightsFixture::SetUp();
        // The window gets its model before a view is built on the screen. The tests use
        // parameter() without a null check, so the paths they look up have to be added here.
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        for (const char* path : { "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0", kCurrentUser,
                 "/Setup/PhantomMaster:0/On:0", "/ConsoleSetup/Common:0/SelectedCH:0", kPatchTab,
                 "/ConsoleStatus/GUI:0/View_SettingPatch:0/Input:0/SelectedChannel:0",
                 "/ConsoleStatus/GUI:0/View_SettingPatch:0/Output:0/SelectedPort:0", kChannel0Source })
            m_model.addParameter(path);
    }
    // The right is stored before the user levels come up, so they start with it. An ASSERT that
    // fails in here leaves only this helper, not the test that called it.
    void grant(const char* right, uint32_t value)
    {
        OtherFamilyTest::OtherFamilyAccounts::storeRight(right, 1, 0, value);
        ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    }
    template <class View> std::unique_ptr<View> open(const char* name)
    {
        // The view gets a bare pointer to the ViewInfo, which the fixture owns so that it outlives
        // the view held by the test. A second call frees the first ViewInfo, so the first view has
        // to be gone by then.
        m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", name);
        auto view = std::make_unique<View>(m_info.get(), &m_screen.screen());
        EXPECT_EQ(view->open(kServiceRect, QVariantMap()), 0);
        return view;
    }

    FakeCollection m_model;
    ClosingRecorder m_guiSystem;
    // Built from a reference to m_guiSystem, so it must stay declared after it; members are
    // destroyed in reverse order.
    ConsoleScreen m_screen { m_guiSystem };
    std::unique_ptr<UIWidgets::ViewInfo> m_info;
    ConsoleTest::WarningRecorder m_warnings;
};

TEST_F(SettingRightsTest, PhantomPowerWithoutItsRightIsRefusedWithAWarning)
{
    grant("General/48V", 0);
    auto menu = open<View_SettingMenu>("View_SettingMenu");
    auto* phantom = menu->findChild<UIWidgets::PAButton*>(QStringLiteral("+48VMaster"));
    ASSERT_NE(phantom, nullptr);
    QTest::mouseClick(phantom, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 1);
    EXPECT_TRUE(m_guiSystem.openings.empty());
    EXPECT_TRUE(m_model.parameter("/Setup/PhantomMaster:0/On:0")->writes.empty());
}

TEST_F(SettingRightsTest, OutsideTheEditorTimeFollowsTheUsersRight)
{
    grant("General/Time", 0);
    auto menu = open<View_SettingMenu>("View_SettingMenu");
    auto* time = menu->findChild<UIWidgets::PAButton*>(QStringLiteral("Time"));
    ASSERT_NE(time, nullptr);
    EXPECT_FALSE(time->isEnabled());
    // The rights are read live once the user levels are up.
    OtherFamilyTest::OtherFamilyAccounts::storeRight("General/Time", 1, 0, 1);
    // No new menu is opened: a report on the current user's parameter has to be enough to enable
    // the button.
    FakeModelData* user = m_model.parameter(kCurrentUser);
    user->notify(1);
    EXPECT_TRUE(time->isEnabled());
}

TEST_F(SettingRightsTest, PatchingWithoutTheRightWarnsAndWritesNothing)
{
    grant("General/OmniOut", 0);
    auto patch = open<View_SettingPatch>("View_SettingPatch");
    ASSERT_EQ(patch->inputTarget(), QStringLiteral("/Mixing/InputChannel:0"));
    // Index 2 is the third plate. The target is asserted first because the write check below looks
    // only at the source of channel 0.
    ZEPHRA::Widget_PatchPlate* in3 = patch->plates(View_SettingPatch::InputTab).at(2);
    in3->pressExternal();
    in3->releaseExternal();
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 1);
    EXPECT_TRUE(m_model.parameter(kChannel0Source)->writes.empty());
    EXPECT_TRUE(m_guiSystem.openings.empty());
    // INPUT tab: every item needs the right.
    for (int i = 0; i < patch->contextMenu().count(); ++i)
        EXPECT_EQ(patch->contextMenu().item(i)->enabled, 0) << i;
}

} // namespace
