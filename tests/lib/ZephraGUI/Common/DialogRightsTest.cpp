/*
 * Checks that dialogs respect the rights of the logged-in user account. Each test stores right
 * words for the account, loads them with initializeUserLevel(), and then operates a dialog as a
 * user would. The outcome is read from the warnings raised, the closings requested and the writes
 * that reach the fake model. Warning counts are never reset within a test, so later expectations
 * include the earlier ones.
 */
#include "ConsoleScreen.h"
#include "DialogTestHelpers.h"

#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraCoreServices/support/OtherFamilyRightsFixture.h"

#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/view_ConfirmInput.h"
#include "ZephraGUI/Common/view_KeyboardMuteGroupName.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"

#include <QTest>

#include <gtest/gtest.h>

using ZEPHRA::ZephraUserLevelFacade;

namespace {

// Rights are stored only for the other family's accounts (current account 1).
class DialogRightsTest : public OtherFamilyTest::OtherFamilyRightsFixture {
protected:
    static void SetUpTestSuite()
    {
        // The application object has to exist before any widget is created, so it comes ahead of
        // the base class's preparation.
        ensureApplication();
        OtherFamilyRightsFixture::SetUpTestSuite();
    }
    void SetUp() override
    {
        OtherFamilyRightsFixture::SetUp();
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
    }

    ConsoleTest::WarningRecorder m_warnings;
    FakeCollection m_model;
    ClosingRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
};

TEST_F(DialogRightsTest, AnInputRunWithARefusedChannelWarnsOnce)
{
    // Class 2 of an input, the input patching: bit 2 of its rights word.
    constexpr uint32_t kInputClasses = 0x177;
    constexpr uint32_t kPatchClass = 1u << 2;
    // Channels 1 and 2 lose bit 2, which turns 0x177 into 0x173; channels 0 and 3 keep the full
    // word.
    for (int32_t channel = 0; channel < 4; ++channel) {
        OtherFamilyTest::OtherFamilyAccounts::storeRight("InputChannel/Target", 1, channel,
            channel == 1 || channel == 2 ? kInputClasses & ~kPatchClass : kInputClasses);
    }
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    UIWidgets::ViewInfo info { "LayerConfirmation", "View_ConfirmInput" };
    ZEPHRA::View_ConfirmInput dialog(&info, &m_screen.screen());
    // Start 0 with 4 channels covers channels 0 to 3 and so both refused ones. The two refusals
    // give a single warning, and the completion message is left out even though two channels were
    // permitted.
    ASSERT_EQ(dialog.open(QRect(0, 0, 800, 480),
                  DialogsTest::parameters({ { "_StartCh", 0u }, { "_ChNumber", 4u }, { "_Select", 1u } })),
        0);
    EXPECT_EQ(dialog.executeOk(), 0);
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 1);
    EXPECT_EQ(m_warnings.count("WMID_GENERIC_DONE"), 0);
    // The dialog asks to be closed after a refusal as well.
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_ConfirmInput", false), 1u);

    // A run of permitted channels only is done.
    ASSERT_EQ(dialog.open(QRect(0, 0, 800, 480),
                  DialogsTest::parameters({ { "_StartCh", 3u }, { "_ChNumber", 1u }, { "_Select", 1u } })),
        0);
    // Channel 3 alone has its right, so the refusal count stays at 1 from the first run and the
    // completion message appears for the first time.
    EXPECT_EQ(dialog.executeOk(), 0);
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 1);
    EXPECT_EQ(m_warnings.count("WMID_GENERIC_DONE"), 1);
}

TEST_F(DialogRightsTest, AMuteGroupNameNeedsItsRightAndComesBackWithout)
{
    // A right word of 0 withholds the permission to rename mute groups from account 1.
    OtherFamilyTest::OtherFamilyAccounts::storeRight("General/MuteGroupName", 1, 0, 0);
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    m_model.addParameter("/ConsoleStatus/GUI:0/View_SettingMuteGroup:0/CurrentGroupID:0");
    FakeModelData& name = m_model.addParameter("/Setup/MuteMaster:0/Name:0");
    name.value = KVariant("Drums", 16);
    UIWidgets::ViewInfo info { "LayerIncoming", "View_KeyboardMuteGroupName" };
    ZEPHRA::View_KeyboardMuteGroupName page(&info, &m_screen.screen());
    ASSERT_EQ(page.open(QRect(0, 46, 800, 434), QVariantMap()), 0);
    ASSERT_EQ(page.nameEdit()->text(), QStringLiteral("Drums"));

    QLineEdit& edit = page.nameEdit()->lineEdit()->edit();
    // keyClicks() sends the characters one at a time. Each is refused by itself, which gives two
    // warnings, and the text returns to "Drums" without a write to the parameter.
    QTest::keyClicks(&edit, QStringLiteral("xy"));
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 2);
    EXPECT_EQ(page.nameEdit()->text(), QStringLiteral("Drums"));
    EXPECT_TRUE(name.writes.empty());

    // The right is granted while the page is open and without another initializeUserLevel(). The
    // next key is accepted, so the page has to consult the stored right at each edit and must not
    // keep the answer from its opening.
    OtherFamilyTest::OtherFamilyAccounts::storeRight("General/MuteGroupName", 1, 0, 1);
    QTest::keyClicks(&edit, QStringLiteral("x"));
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 2);
    // An accepted key is written at once, without waiting for a confirmation.
    ASSERT_EQ(name.writes.size(), 1u);
    EXPECT_STREQ(name.value.getString(), "Drumsx");
}

} // namespace
