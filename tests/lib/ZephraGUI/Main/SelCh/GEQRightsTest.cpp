/*
 * Checks that the Default entry in the graphic EQ page's menu follows the user's right to change
 * the channel's processing. The page runs on a fake model holding just the selected channel, mix
 * 1. A right is stored, the user level is initialised, the page reads its channel, and
 * updateMenu() then sets the entries that are checked.
 */
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraCoreServices/support/OtherFamilyRightsFixture.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Main/SelCh/view_SelChGEQ.h"
#include "ZephraGUI/ZephraContextMenu.h"

#include <gtest/gtest.h>

using ZEPHRA::View_SelChGEQ;
using ZEPHRA::ZephraChInfo;

namespace {

// Rights are stored only for the other family's accounts.
class GEQRightsTest : public OtherFamilyTest::OtherFamilyRightsFixture {
protected:
    // This hides the base class's function of the same name, so the base has to be called by hand.
    // The application comes first because widgets cannot exist without it.
    static void SetUpTestSuite()
    {
        ensureApplication();
        OtherFamilyRightsFixture::SetUpTestSuite();
    }
};

TEST_F(GEQRightsTest, DefaultNeedsTheRightToChangeTheChannelsProcessing)
{
    // Class 3 of a mix: bit 3 of its rights word.
    constexpr uint32_t kMixClasses = 0x1D9;
    constexpr uint32_t kProcessingClass = 1u << 3;
    // 0x1D9 without bit 3 (0x8) is 0x1D1. The other bits stay set, so Copy remains enabled while
    // Default is not.
    OtherFamilyTest::OtherFamilyAccounts::storeRight("Mix/Target", 1, 1, kMixClasses & ~kProcessingClass);
    ASSERT_EQ(ZEPHRA::ZephraUserLevelFacade::initializeUserLevel(), 0);

    UIWidgets::PAWidget host;
    FakeCollection model;
    model.addParameter("/ConsoleSetup/Common:0/SelectedCH:0").value = KVariant(ZephraChInfo(ZephraChInfo::kMix, 1).toId());
    UIWidgets::ViewInfo info { "LayerMain", "View_SelChGEQ" };
    View_SelChGEQ page(&info, &host);
    ASSERT_EQ(host.setModelCollection(&model, nullptr), 0);
    ASSERT_EQ(page.refreshChannel(), 0);
    ASSERT_EQ(page.channel(), ZephraChInfo(ZephraChInfo::kMix, 1));
    (void)page.updateMenu();
    ASSERT_NE(page.contextMenu().item(ZEPHRA::CopyCompareMenu::Default), nullptr);
    EXPECT_EQ(page.contextMenu().item(ZEPHRA::CopyCompareMenu::Default)->enabled, 0);
    EXPECT_EQ(page.contextMenu().item(ZEPHRA::CopyCompareMenu::Copy)->enabled, 1);
    // Copy leaves the graphic EQ's menu open.
    EXPECT_EQ(page.contextMenu().item(ZEPHRA::CopyCompareMenu::Copy)->closeOnPress, 0);

    // The full word is back, and updateMenu() alone must pick it up, with no new initialisation.
    OtherFamilyTest::OtherFamilyAccounts::storeRight("Mix/Target", 1, 1, kMixClasses);
    (void)page.updateMenu();
    EXPECT_EQ(page.contextMenu().item(ZEPHRA::CopyCompareMenu::Default)->enabled, 1);
}

} // namespace
