/*
 * Checks that confirming the time screen without the clock right still stores the display formats
 * but touches neither the system clock nor the time zone. The fixture replaces both system
 * settings with counting functions, so nothing on the machine changes and a forbidden call shows
 * up as a count above 0. The right is withdrawn and the user levels are started before the view is
 * opened.
 */
#include "ConsoleScreen.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraCoreServices/support/OtherFamilyRightsFixture.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "ZephraCore/ZephraTimeZones.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Setting/view_SettingDateTime.h"
#include "ossupport/CalendarTime.h"

#include <memory>

namespace {

// Kept at namespace level because the settings take plain function pointers, which cannot carry a
// fixture. They start at 0 and SetUp does not reset them.
int g_clockCalls = 0;
int g_zoneCalls = 0;

int32_t countClock(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    ++g_clockCalls;
    return 0;
}

int32_t countZone(int32_t)
{
    ++g_zoneCalls;
    return 0;
}

// TIME on an account of the other family without the clock right.
class TimeRightsTest : public OtherFamilyTest::OtherFamilyRightsFixture {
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
        for (const char* path : { "/StaticSetup/DateTime:0/DateFormat:0", "/StaticSetup/DateTime:0/TimeFormat:0",
                 "/StaticSetup/DateTime:0/CityName:0", "/StaticSetup/DateTime:0/SummerTime:0" })
            m_model.addParameter(path);
        // Installed before the test opens the view, so that no OK can reach the real clock or
        // zone.
        OSSUPPORT::setLocalTimeSetting(&countClock);
        ZEPHRA::setTimeZoneSetting(&countZone);
    }
    void TearDown() override
    {
        // The settings are shared by the whole process, so the counters are removed before another
        // fixture runs.
        OSSUPPORT::setLocalTimeSetting(nullptr);
        ZEPHRA::setTimeZoneSetting(nullptr);
        OtherFamilyRightsFixture::TearDown();
    }

    FakeCollection m_model;
    ClosingRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
    ConsoleTest::WarningRecorder m_warnings;
};

TEST_F(TimeRightsTest, WithoutTheClockRightOkStoresTheFormatsButLeavesClockAndZone)
{
    OtherFamilyTest::OtherFamilyAccounts::storeRight("General/Time", 1, 0, 0);
    ASSERT_EQ(ZEPHRA::ZephraUserLevelFacade::initializeUserLevel(), 0);
    // Confirms that the right is really missing; otherwise the refusals below would have no cause.
    ASSERT_FALSE(ZEPHRA::ZephraUserLevelFacade().isPermitted(17, 0));
    UIWidgets::ViewInfo info("LayerIncoming", "View_SettingDateTime");
    ZEPHRA::View_SettingDateTime view(&info, &m_screen.screen());
    ASSERT_EQ(view.open(QRect(0, 46, 800, 434), QVariantMap()), 0);
    view.selectedDateFormat(2);
    // OK still returns 0, because leaving out clock and zone is not a failure. One warning stands
    // for both of them, and the chosen format 2 is stored all the same.
    EXPECT_EQ(view.executeOk(), 0);
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 1);
    EXPECT_EQ(g_clockCalls, 0);
    EXPECT_EQ(g_zoneCalls, 0);
    EXPECT_EQ(m_model.parameter("/StaticSetup/DateTime:0/DateFormat:0")->value.getInteger(nullptr), 2);
}

} // namespace
