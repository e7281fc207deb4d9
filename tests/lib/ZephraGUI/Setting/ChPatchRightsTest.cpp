/*
 * Checks how the patch and fader bank screens react when an account lacks a right, and how the
 * roll-out plate fills a custom bank. The screens run on a FakeCollection whose parameters keep
 * their values and a list of writes, while other recorders collect warnings and requests to open
 * views. A rights test calls grant() before open(), since the screen is to come up with the right
 * already removed. A press then has to leave a warning but no write and no opening. The roll-out
 * tests change model values instead and read the strips back.
 */
#include "ConsoleScreen.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraCoreServices/support/OtherFamilyRightsFixture.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_AbstractPlate.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraGUI/Setting/view_SettingFaderBank.h"
#include "ZephraGUI/Setting/view_SettingOmniOut.h"
#include "ZephraGUI/Setting/view_SettingPatchInput.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPatchPlate.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/KVariant.h"

#include <memory>

using ZEPHRA::View_SettingFaderBank;
using ZEPHRA::View_SettingOmniOut;
using ZEPHRA::ZephraChInfo;
using ZEPHRA::View_SettingPatchInput;
using ZEPHRA::ZephraUserLevelFacade;

namespace {

// The area starts 46 pixels down and is 434 high, so it ends at 480 on an 800 pixel wide screen.
const QRect kServiceRect(0, 46, 800, 434);
const char* const kChannel0Source = "/Mixing/InputChannel:0/Patch:0/Source:0";
const char* const kOmni1Source = "/Processing/BuiltIn:0/OutputPort:0/Patch:0/Source:0";

// The channel patch screens on account 1 of the other family with the patch right taken away.
class ChPatchRightsTest : public OtherFamilyTest::OtherFamilyRightsFixture {
protected:
    // The application object must exist before any widget is made. This function hides the one of
    // the base class, so that one has to be called by name.
    static void SetUpTestSuite()
    {
        ensureApplication();
        OtherFamilyRightsFixture::SetUpTestSuite();
    }
    void SetUp() override
    {
        OtherFamilyRightsFixture::SetUp();
        // The plate creator goes in before a screen is opened, as the screens build their name
        // plates through it. The two patch sources are registered too, because the tests look them
        // up and read their write lists.
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&ZEPHRA::Widget_ChNamePlate::create);
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        for (const char* path : { "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0",
                 "/StaticSetup/UserAccount:0/CurrentUserIndex:0", "/ConsoleSetup/Common:0/SelectedCH:0",
                 "/ConsoleSetup/FaderBank:0/SelectedBank:0",
                 "/ConsoleStatus/GUI:0/View_SettingOmniOut:0/SelectedOmniOut:0", kChannel0Source, kOmni1Source })
            m_model.addParameter(path);
    }
    void TearDown() override
    {
        // The creator is set through a static function and would outlast the fixture, so it is
        // taken out for the tests that follow.
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr);
        OtherFamilyRightsFixture::TearDown();
    }
    // Storing the right is followed by a new initialisation of the user level, which has to
    // succeed before the screen opens. A failed ASSERT here leaves this helper but not the test
    // that called it.
    void grant(const char* right, uint32_t value)
    {
        OtherFamilyTest::OtherFamilyAccounts::storeRight(right, 1, 0, value);
        ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    }
    template <class View> std::unique_ptr<View> open(const char* name)
    {
        // The view gets a bare pointer to the info, so the fixture keeps it alive beyond the view
        // that the test holds. Another call replaces the info, so an earlier view must be gone by
        // then.
        m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", name);
        auto view = std::make_unique<View>(m_info.get(), &m_screen.screen());
        EXPECT_EQ(view->open(kServiceRect, QVariantMap()), 0);
        // Drops what the opening itself requested, so the tests count just the requests caused by
        // a press.
        m_guiSystem.openings.clear();
        return view;
    }
    static void release(UIWidgets::PAButton* button)
    {
        ASSERT_NE(button, nullptr);
        button->pressExternal();
        button->releaseExternal();
    }

    FakeCollection m_model;
    // Stands before the screen that is built from it. Members are destroyed in reverse order, so
    // the screen goes before the recorder and the model it points to.
    ClosingRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
    std::unique_ptr<UIWidgets::ViewInfo> m_info;
    ConsoleTest::WarningRecorder m_warnings;
};

TEST_F(ChPatchRightsTest, InputChPatchWarnsWritesNothingAndDisablesItsMenu)
{
    grant("General/OmniOut", 0);
    auto view = open<View_SettingPatchInput>("View_SettingPatchInput");
    ASSERT_NE(view->sourceGrid(), nullptr);
    // Pins the channel to input 0, since the write list checked below belongs to that channel.
    // With another channel selected the list would be empty whatever the press did.
    ASSERT_EQ(view->channel(), ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, 0));
    release(view->sourceGrid()->plates().at(2));
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 1);
    EXPECT_TRUE(m_model.parameter(kChannel0Source)->writes.empty());
    EXPECT_TRUE(m_guiSystem.openings.empty());
    for (int i = 0; i < view->contextMenu().count(); ++i)
        EXPECT_EQ(view->contextMenu().item(i)->enabled, 0) << i;
}

// The same right, General/OmniOut, governs this screen and the input patch screen. Here the check
// of the menu covers item 2, the clear entry.
TEST_F(ChPatchRightsTest, OmniOutWarnsWritesNothingAndDisablesClearAll)
{
    grant("General/OmniOut", 0);
    auto view = open<View_SettingOmniOut>("View_SettingOmniOut");
    ASSERT_FALSE(view->sourcePlates().isEmpty());
    release(view->sourcePlates().at(0));
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 1);
    EXPECT_TRUE(m_model.parameter(kOmni1Source)->writes.empty());
    EXPECT_TRUE(m_guiSystem.openings.empty());
    EXPECT_EQ(view->contextMenu().item(2)->enabled, 0);
}

// The custom banks of the other family's mixer type 2 (24 faders), whose grid offers the roll-out.
class FaderBankRollOutTest : public ChPatchRightsTest {
protected:
    void SetUp() override
    {
        ChPatchRightsTest::SetUp();
        ZEPHRA::overrideCurrentMixerType(2);
        for (const char* path : { "/ConsoleStatus/GUI:0/View_SettingFaderBank:0/Tab:0/Page:0",
                 "/ConsoleStatus/GUI:0/View_SettingFaderBank:0/Bank:1/SelectedFader:0",
                 "/ConsoleSetup/FaderBank:0/MasterStrip:1/Source:0" })
            m_model.addParameter(path);
        m_model.parameter("/ConsoleStatus/GUI:0/View_SettingFaderBank:0/Tab:0/Page:0")->value = KVariant(1u);
        for (int32_t fader = 0; fader < 24; ++fader)
            m_model.addParameter(strip(fader)).value = KVariant(0u);
        // The bank now has a marker on fader 1, fader 5 selected and zero on the others. This
        // leaves 2 to 4 as the gap to fill and 0 as the fader beyond the marker.
        m_model.parameter(strip(1))->value = KVariant(marker);
        m_model.parameter("/ConsoleStatus/GUI:0/View_SettingFaderBank:0/Bank:1/SelectedFader:0")->value = KVariant(5u);
    }
    void TearDown() override
    {
        // The mixer type override is held outside the fixture, so it is ended here before the next
        // test.
        ZEPHRA::overrideCurrentMixerType(-1);
        ChPatchRightsTest::TearDown();
    }
    static std::string strip(int32_t fader)
    {
        return "/ConsoleSetup/FaderBank:0/CustomBankPZ4:0/ChStrip:" + std::to_string(fader) + "/Source:0";
    }
    uint32_t source(int32_t fader) { return static_cast<uint32_t>(m_model.parameter(strip(fader))->value.getInteger()); }
    const uint32_t marker = ZephraChInfo(ZephraChInfo::kRollOut, -1).toId();
};

// The press writes the marker to fader 5 and walks back over 4, 3 and 2 until it meets the marker
// on 1. Fader 0 lies behind that marker and keeps its zero. No confirmation appears because the
// gap was empty.
TEST_F(FaderBankRollOutTest, TheRollOutFillsTheEmptyFadersBackToTheLastMarker)
{
    auto view = open<View_SettingFaderBank>("View_SettingFaderBank");
    ZEPHRA::Widget_ChNamePlate* rollOut = view->gridPlateOfKind(ZephraChInfo::kRollOut);
    ASSERT_NE(rollOut, nullptr);
    release(rollOut);
    EXPECT_EQ(source(5), marker);
    for (int32_t fader : { 2, 3, 4 })
        EXPECT_EQ(source(fader), marker) << fader;
    EXPECT_EQ(source(0), 0u);
    EXPECT_TRUE(m_guiSystem.openings.empty());
}

TEST_F(FaderBankRollOutTest, AnAssignedFaderOnTheWayAsksFirst)
{
    // Puts input 0 in the middle of the gap. The request then names faders 2 to 4, without the
    // selected fader 5 or the marker on 1, and fader 2 stays empty while the question is open.
    m_model.parameter(strip(3))->value = KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId());
    auto view = open<View_SettingFaderBank>("View_SettingFaderBank");
    release(view->gridPlateOfKind(ZephraChInfo::kRollOut));
    ASSERT_EQ(m_guiSystem.openings.size(), 1u);
    const auto& confirm = m_guiSystem.openings.front();
    EXPECT_EQ(confirm.viewName, QStringLiteral("View_ConfirmCustomFaderBank"));
    EXPECT_EQ(confirm.properties.value(QStringLiteral("_ConfirmMode")).toUInt(), 1u);
    EXPECT_EQ(confirm.properties.value(QStringLiteral("_FaderTop")).toUInt(), 2u);
    EXPECT_EQ(confirm.properties.value(QStringLiteral("_FaderEnd")).toUInt(), 4u);
    EXPECT_EQ(confirm.properties.value(QStringLiteral("_BankNo")).toUInt(), 1u);
    EXPECT_EQ(source(2), 0u);
}

// Runs on the plain rights fixture without the mixer type override. It looks at the menu alone, so
// no strip parameters are needed.
TEST_F(ChPatchRightsTest, FaderBankMenuFollowsTheCustomFaderBankRight)
{
    grant("General/CustomFaderBank", 0);
    auto view = open<View_SettingFaderBank>("View_SettingFaderBank");
    EXPECT_EQ(view->contextMenu().item(0)->enabled, 0);
    EXPECT_EQ(view->contextMenu().item(2)->enabled, 0);
}

} // namespace
