/*
 * Checks that touching a key panel on the overview opens the key's page only when the account has
 * the right to assign. The view runs on a fake model and a recording GUI system, while the right
 * is written through the fixture's account storage. The same click is made without and then with
 * the right, and the recorded warnings and openings tell the two cases apart.
 */
#include "ConsoleScreen.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraCoreServices/support/OtherFamilyRightsFixture.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Setting/view_SettingUserDefined.h"

#include <QTest>

using ZEPHRA::View_SettingUserDefined;

namespace {

// Rights are stored only for the other family's accounts: the keys overview on account 1.
class UserDefinedRightsTest : public OtherFamilyTest::OtherFamilyRightsFixture {
protected:
    // The application must exist before the base class sets up the suite, so this order has to
    // stay.
    static void SetUpTestSuite()
    {
        ensureApplication();
        OtherFamilyRightsFixture::SetUpTestSuite();
    }
    void SetUp() override
    {
        OtherFamilyRightsFixture::SetUp();
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        for (const char* path : { "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0",
                 "/ConsoleStatus/GUI:0/View_SettingUserDefined:0/Tab:0/Page:0",
                 "/ConsoleSetup/UserDefinedKeys:0/BankSelect:0", "/ConsoleSetup/DAWRemote:0/DAWRemoteKeys:0/Enable:0" })
            m_model.addParameter(path);
    }

    // m_screen is built with m_guiSystem and so must be declared after it.
    FakeCollection m_model;
    ClosingRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
    ConsoleTest::WarningRecorder m_warnings;
};

TEST_F(UserDefinedRightsTest, AKeyPageOpensOnlyWithTheRightToAssign)
{
    UIWidgets::ViewInfo info("LayerService", "View_SettingUserDefined");
    View_SettingUserDefined view(&info, &m_screen.screen());
    ASSERT_EQ(view.open(QRect(0, 46, 800, 434), QVariantMap()), 0);
    QWidget* number = view.findChild<QWidget*>(QStringLiteral("Number3"));
    ASSERT_NE(number, nullptr);
    // The right is stored as 0 before the user levels are initialized, so they start out without
    // it.
    OtherFamilyTest::OtherFamilyAccounts::storeRight("General/UserDefinedControls", 1, 0, 0);
    ASSERT_EQ(ZEPHRA::ZephraUserLevelFacade::initializeUserLevel(), 0);
    // The value is both the right to store and the number of openings expected from the click.
    for (uint32_t granted : { 0u, 1u }) {
        SCOPED_TRACE(granted);
        // The rights are read live once the user levels are up.
        OtherFamilyTest::OtherFamilyAccounts::storeRight("General/UserDefinedControls", 1, 0, granted);
        m_guiSystem.openings.clear();
        QTest::mouseClick(number, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // Warnings add up over the loop: the refused click gives one, and the count must still be
        // 1 after the granted click.
        EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 1);
        EXPECT_EQ(m_guiSystem.openings.size(), granted);
    }
    ASSERT_EQ(m_guiSystem.openings.size(), 1u);
    EXPECT_EQ(m_guiSystem.openings[0].viewName, QStringLiteral("View_SettingUserDefinedKey"));
    // The label Number3 belongs to index 2, as the labels count from 1 and the index from 0.
    EXPECT_EQ(m_guiSystem.openings[0].properties, (QVariantMap { { QStringLiteral("_Index"), 2u } }));
}

} // namespace
