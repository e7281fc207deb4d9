/*
 * Takes one class away from the rights for an input channel and checks that a click on the
 * one-knob button is refused in both directions, then gives it back and sees the click go through
 * to the confirmation.
 */
#include "CompPanelModel.h"
#include "RecordingGUISystem.h"

#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraCoreServices/support/OtherFamilyRightsFixture.h"

#include <gtest/gtest.h>

using ZEPHRA::ZephraUserLevelFacade;

namespace {

// Rights are stored only for the other family's accounts.
class CompRightsTest : public OtherFamilyTest::OtherFamilyRightsFixture {
protected:
    static void SetUpTestSuite()
    {
        // This method hides the base's, which therefore has to be called by name; the application
        // is made first.
        ensureApplication();
        OtherFamilyRightsFixture::SetUpTestSuite();
    }
};

TEST_F(CompRightsTest, OneKnobNeedsTheRightToChangeTheChannelsDynamics)
{
    // Class 4 of an input: bit 4 of its rights word.
    constexpr uint32_t kInputClasses = 0x177;
    constexpr uint32_t kDynamicsClass = 1u << 4;
    // 0x177 without bit 4 (0x10) leaves 0x167, so just this class is missing. It is stored before
    // the user level is initialised.
    OtherFamilyTest::OtherFamilyAccounts::storeRight("InputChannel/Target", 1, 0, kInputClasses & ~kDynamicsClass);
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    RecordingGUISystem guiSystem;
    CompPanelModel fixture;
    // Another module than the compressor's, so that a refused click that still switched modules
    // would leave a write.
    CompPanelModel::change(fixture.openModule(), KVariant(static_cast<int32_t>(3)));
    ConsoleTest::WarningRecorder warnings;

    // Refused either way: one warning each, nothing opened, written or switched.
    for (int32_t oneKnob : { 0, 1 }) {
        SCOPED_TRACE(oneKnob);
        CompPanelModel::change(fixture.oneKnob(), KVariant(oneKnob));
        fixture.oneKnob().writes.clear();
        fixture.click("ButtonOneKnob");
        EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), oneKnob + 1);
        EXPECT_TRUE(guiSystem.opened.empty());
        EXPECT_TRUE(fixture.oneKnob().writes.empty());
        EXPECT_TRUE(fixture.openModule().writes.empty());
    }

    // Granted with the panel in place; the next click already goes by the new rights.
    OtherFamilyTest::OtherFamilyAccounts::storeRight("InputChannel/Target", 1, 0, kInputClasses);
    CompPanelModel::change(fixture.oneKnob(), KVariant(static_cast<int32_t>(0)));
    fixture.click("ButtonOneKnob");
    ASSERT_EQ(guiSystem.opened.size(), 1u);
    EXPECT_EQ(guiSystem.opened.front().viewName, QStringLiteral("View_ConfirmCompOneKnob"));
    EXPECT_EQ(fixture.openModule().value.getInteger(), 7);
    EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 2);
}

} // namespace
