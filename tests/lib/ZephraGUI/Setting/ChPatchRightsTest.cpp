#include "ConsoleScreen.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraCore/services/support/OtherFamilyRightsFixture.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/services/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_AbstractPlate.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Setting/view_SettingOmniOut.h"
#include "ZephraGUI/Setting/view_SettingPatchInput.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPatchPlate.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/KVariant.h"

#include <memory>

using ZEPHRA::View_SettingOmniOut;
using ZEPHRA::View_SettingPatchInput;
using ZEPHRA::ZephraUserLevelFacade;

namespace {

const QRect kServiceRect(0, 46, 800, 434);
const char* const kChannel0Source = "/Mixing/InputChannel:0/Patch:0/Source:0";
const char* const kOmni1Source = "/Processing/BuiltIn:0/OutputPort:0/Patch:0/Source:0";

// The channel patch screens on account 1 of the other family with the patch right taken away.
class ChPatchRightsTest : public OtherFamilyTest::OtherFamilyRightsFixture {
protected:
    static void SetUpTestSuite()
    {
        ensureApplication();
        OtherFamilyRightsFixture::SetUpTestSuite();
    }
    void SetUp() override
    {
        OtherFamilyRightsFixture::SetUp();
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&ZEPHRA::Widget_ChNamePlate::create);
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        for (const char* path : { "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0",
                 "/StaticSetup/UserAccount:0/CurrentUserIndex:0", "/ConsoleSetup/Common:0/SelectedCH:0",
                 "/ConsoleSetup/FaderBank:0/SelectedBank:0",
                 "/ConsoleStatus/GUI:0/View_SettingOmniOut:0/SelectedOmniOut:0", kChannel0Source, kOmni1Source })
            m_model.addParameter(path);
        grant("General/OmniOut", 0);
    }
    void TearDown() override
    {
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr);
        OtherFamilyRightsFixture::TearDown();
    }
    void grant(const char* right, uint32_t value)
    {
        OtherFamilyTest::OtherFamilyAccounts::storeRight(right, 1, 0, value);
        ASSERT_EQ(ZephraUserLevelFacade::initializeUserLevel(), 0);
    }
    template <class View> std::unique_ptr<View> open(const char* name)
    {
        m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", name);
        auto view = std::make_unique<View>(m_info.get(), &m_screen.screen());
        EXPECT_EQ(view->open(kServiceRect, QVariantMap()), 0);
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
    ClosingRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
    std::unique_ptr<UIWidgets::ViewInfo> m_info;
    ConsoleTest::WarningRecorder m_warnings;
};

TEST_F(ChPatchRightsTest, InputChPatchWarnsWritesNothingAndDisablesItsMenu)
{
    auto view = open<View_SettingPatchInput>("View_SettingPatchInput");
    ASSERT_NE(view->sourceGrid(), nullptr);
    ASSERT_EQ(view->channel(), ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, 0));
    release(view->sourceGrid()->plates().at(2));
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 1);
    EXPECT_TRUE(m_model.parameter(kChannel0Source)->writes.empty());
    EXPECT_TRUE(m_guiSystem.openings.empty());
    for (int i = 0; i < view->contextMenu().count(); ++i)
        EXPECT_EQ(view->contextMenu().item(i)->enabled, 0) << i;
}

TEST_F(ChPatchRightsTest, OmniOutWarnsWritesNothingAndDisablesClearAll)
{
    auto view = open<View_SettingOmniOut>("View_SettingOmniOut");
    ASSERT_FALSE(view->sourcePlates().isEmpty());
    release(view->sourcePlates().at(0));
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 1);
    EXPECT_TRUE(m_model.parameter(kOmni1Source)->writes.empty());
    EXPECT_TRUE(m_guiSystem.openings.empty());
    EXPECT_EQ(view->contextMenu().item(2)->enabled, 0);
}

} // namespace
