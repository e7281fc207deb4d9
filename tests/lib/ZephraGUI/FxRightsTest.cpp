/*
 * Checks that releasing a delay-time label opens the keyboard view only with the right to change
 * the channel's effect. The test stores a rights word without that right, releases the label,
 * stores the full word and releases the same label again; one recorder collects the opened views,
 * the other the warnings.
 */
#include "FxTestSupport.h"

#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraCoreServices/support/OtherFamilyRightsFixture.h"

#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Common/widget_Fx.h"

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"

#include <gtest/gtest.h>

#include <QWidget>

using ZEPHRA::Widget_Fx;
using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraUserLevelFacade;

namespace {

// Rights are stored only for the other family's accounts.
class FxRightsTest : public OtherFamilyTest::OtherFamilyRightsFixture {
protected:
    // Runs before the first fixture object is built, whose QWidget members need an application.
    static void SetUpTestSuite()
    {
        ensureApplication();
        OtherFamilyRightsFixture::SetUpTestSuite();
    }
    void SetUp() override
    {
        OtherFamilyRightsFixture::SetUp();
        m_effect.flat = true;
        m_effect.addParameter("DelayL");
        m_host.setModelNode(&m_effect, nullptr);
    }

    FakeCollection m_effect;
    QWidget m_window;
    FxTest::FxHost m_host { &m_window };
};

TEST_F(FxRightsTest, DelayTimeEntryNeedsTheRightToChangeTheChannelsEffect)
{
    // Class 3 of a mix: bit 3 of its rights word.
    constexpr uint32_t kMixClasses = 0x1D9;
    constexpr uint32_t kEffectClass = 1u << 3;
    // Only bit 3 is taken out, 0x1D9 becoming 0x1D1, so the refusal points to this one right.
    OtherFamilyTest::OtherFamilyAccounts::storeRight("Mix/Target", 1, 1, kMixClasses & ~kEffectClass);
    ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);

    RecordingGUISystem guiSystem;
    Widget_Fx fx(&m_host, 9, 0, 0, 528, 420, ZEPHRA::EffectType::InsertFx, 3, ZephraChInfo(ZephraChInfo::kMix, 1));
    UIWidgets::PAWidget holder(&fx);
    ASSERT_EQ(holder.setParameterName(QStringLiteral("$DelayL"), 0, false), 0);
    ZEPHRA::Widget_FocusableLabel label(&holder);
    label.setObjectName(QStringLiteral("DelayL_ms"));

    ConsoleTest::WarningRecorder warnings;
    fx.releasedDelayTime(&label);
    EXPECT_TRUE(guiSystem.opened.empty());
    EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 1);

    OtherFamilyTest::OtherFamilyAccounts::storeRight("Mix/Target", 1, 1, kMixClasses);
    // The user level is not initialised again: the stored right must count at the next release.
    fx.releasedDelayTime(&label);
    ASSERT_EQ(guiSystem.opened.size(), 1u);
    EXPECT_EQ(guiSystem.opened.front().properties.value(QStringLiteral("_Unit")).toString(), QStringLiteral("ms"));
    // Still the one warning of the first release.
    EXPECT_EQ(warnings.count("WMID_PERMISSION_DENIED"), 1);
}

} // namespace
