/*
 * Opens the setup screens of the editor in a running console model and checks that they are the
 * expected view classes, paint without missing pictures and turn mouse presses into parameter
 * changes. A test first writes the parameters it depends on, then opens a view by name through the
 * fixture, renders or clicks it, and reads the model back through the same GUI object. The writes
 * come before the opening where a screen takes its page or selection from the model. The effect of
 * a press is polled for, because it need not have reached the model when the click returns. The
 * picture cache is one shared instance, so the tests that check it clear its record of missing
 * paths first.
 */
#include "EditorTestSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_AbstractPlate.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_PatchPlate.h"
#include "ZephraGUI/Setting/view_SettingBus.h"
#include "ZephraGUI/Setting/view_SettingChLink.h"
#include "ZephraGUI/Setting/view_SettingChLinkSet.h"
#include "ZephraGUI/Setting/view_SettingFaderBank.h"
#include "ZephraGUI/Setting/view_SettingMenu.h"
#include "ZephraGUI/Setting/view_SettingOmniOut.h"
#include "ZephraGUI/Setting/view_SettingPatch.h"
#include "ZephraGUI/Setting/view_SettingPatchInput.h"
#include "ZephraGUI/Setting/view_SettingPatchOutput.h"
#include "ZephraGUI/Setting/widget_ChLinkParamButton.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPatchPlate.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPortPlate.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/KVariant.h"

#include <QTest>

namespace {

using ZEPHRA::PatchValue;

// Target of two tests that reach it through different screens. Both reset it to 0 before the
// press, so a value left by the other cannot satisfy the wait.
const char* const kChannel0Source = "/Mixing/InputChannel:0/Patch:0/Source:0";

// Adds path-based write and read helpers and a typed view opener to the running model. The name
// plate creator is installed through a static call, not held by the fixture object, so setup and
// teardown must stay paired.
class SetupViewsTest : public EditorTest::ModelRunningFixture {
protected:
    // The name plates are made as the editor's start-up installs them.
    void SetUp() override
    {
        ModelRunningFixture::SetUp();
        // Must be in place before a test opens a view: the Omni Out and fader bank tests press
        // plates of the class Widget_ChNamePlate.
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&ZEPHRA::Widget_ChNamePlate::create);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, while the base fixture is still up, so the creator
        // does not carry over into tests of other fixtures.
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr);
        ModelRunningFixture::TearDown();
    }
    // A negative result is a failure, reported with the path. A fatal assertion in a helper
    // returns from the helper alone, so the calling test still runs on after a failed write.
    void write(const char* path, const KVariant& value)
    {
        ASSERT_GE(m_gui.setParameterValue(QString::fromLatin1(path), value), 0) << path;
    }
    // The integer comes back signed. Tests that compare it with an id cast it to uint32_t first,
    // which keeps the bit pattern even when the top bit is set.
    int32_t read(const char* path) { return m_gui.getParameterValue(QString::fromLatin1(path)).getInteger(); }
    // Gives null in three cases: doOpenView returns non-zero, no holder has that name, or the
    // instance is not a View. The last case is what makes a non-null result prove that the
    // expected class was opened, so callers assert on it before using the pointer.
    template <class View> View* open(const char* viewName, const QVariantMap& properties = {})
    {
        if (m_gui.doOpenView(QString::fromLatin1(viewName), properties) != 0)
            return nullptr;
        UIWidgets::ViewHolder* holder = m_gui.holder(QString::fromLatin1(viewName));
        return holder != nullptr ? qobject_cast<View*>(holder->instance()) : nullptr;
    }
};

TEST_F(SetupViewsTest, TheSetupMenuAndPatchAreTheRealScreensAndPaintTheirPictures)
{
    for (const char* view : { "View_SettingMenu", "View_SettingPatch" }) {
        // Puts the view's name into failure messages, which would otherwise not tell the two
        // rounds of the loop apart.
        SCOPED_TRACE(view);
        UIWidgets::ViewHolder* holder = m_gui.holder(QString::fromLatin1(view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerService"));
        EXPECT_TRUE(holder->keepInstance());
    }
    // Cleared once before both views, so the check further down covers the menu and the patch
    // screen together.
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    auto* menu = open<ZEPHRA::View_SettingMenu>("View_SettingMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->geometry(), m_gui.layer(QStringLiteral("LayerService")).rect());
    // Rendering comes before the check on missing paths, so pictures first looked up while
    // painting are counted too.
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*menu)));
    auto* patch = open<ZEPHRA::View_SettingPatch>(
        "View_SettingPatch", { { QStringLiteral("_RightButton"), QStringLiteral("View_SettingMenu") } });
    ASSERT_NE(patch, nullptr);
    // The menu was opened on this same layer just before, so this shows that the patch screen has
    // taken its place as the current view.
    EXPECT_EQ(m_gui.layer(QStringLiteral("LayerService")).currentView(), QStringLiteral("View_SettingPatch"));
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*patch)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(
        m_gui.getParameterValue(QStringLiteral("/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0")).getInteger(),
        6);
}

TEST_F(SetupViewsTest, AGridPressPatchesTheSelectedInputChannel)
{
    // Page and selected channel are fixed before the view opens, so the press below has a known
    // destination: input channel 0.
    write("/ConsoleStatus/GUI:0/View_SettingPatch:0/Tab:0/Page:0", KVariant(int32_t { 0 }));
    write("/ConsoleStatus/GUI:0/View_SettingPatch:0/Input:0/SelectedChannel:0", KVariant(int32_t { 0 }));
    write(kChannel0Source, KVariant(0u));
    auto* patch = open<ZEPHRA::View_SettingPatch>("View_SettingPatch");
    ASSERT_NE(patch, nullptr);
    // Index 2 is the third plate of the input tab, and the same 2 is the last argument of the
    // PatchValue expected after the press.
    ZEPHRA::Widget_PatchPlate* in3 = patch->plates(ZEPHRA::View_SettingPatch::InputTab).at(2);
    ASSERT_TRUE(in3->isVisible());
    QTest::mouseClick(in3, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // On a timeout the parameter is read once more for the message, so the report shows what the
    // model held instead.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
        return static_cast<uint32_t>(read(kChannel0Source)) == PatchValue(0, PatchValue::kBuiltInInput, 0, 0, 2).toId();
    })) << read(kChannel0Source);
}

TEST_F(SetupViewsTest, TheLinkAndBusScreensAreRealPaintTheirPicturesAndABusPressReachesTheModel)
{
    const char* const selKeyMode = "/Volatile/HUI:0/SelKey:0/Mode:0";
    // Channels 0 and 1 share group 1 and channel 0 is the selected one, which is why the link
    // screen is expected to report group 1 as current.
    write("/Mixing/InputChannel:0/ChannelLink:0/GroupId:0", KVariant(uint8_t { 1 }));
    write("/Mixing/InputChannel:1/ChannelLink:0/GroupId:0", KVariant(uint8_t { 1 }));
    write(
        "/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, 0).toId()));
    // Baseline for the last check of this test, which expects the mode to be 0 still after the
    // three screens have been opened.
    write(selKeyMode, KVariant(uint32_t { 0 }));
    UIWidgets::ResourceCache::instance().clearMissingPaths();

    auto* chLink = open<ZEPHRA::View_SettingChLink>("View_SettingChLink");
    ASSERT_NE(chLink, nullptr);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*chLink)));
    EXPECT_EQ(chLink->currentGroup(), 1);
    for (ZEPHRA::Widget_ChLinkParamButton* button : chLink->parameterButtons())
        EXPECT_TRUE(button->isEnabled());

    auto* chLinkSet = open<ZEPHRA::View_SettingChLinkSet>("View_SettingChLinkSet");
    ASSERT_NE(chLinkSet, nullptr);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*chLinkSet)));
    EXPECT_EQ(chLinkSet->channelButtons().size(), 19u);

    auto* bus = open<ZEPHRA::View_SettingBus>("View_SettingBus");
    ASSERT_NE(bus, nullptr);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*bus)));
    // Written with the bus screen already open. Starting from FIXED means that VARI can be seen
    // below only if something changed it after this write.
    write("/Mixing/Mix:0/BusType:0", KVariant("FIXED", 16));
    // The lookup is by tag, so the cast also checks the kind of widget: a tag that belongs to
    // anything but a PAButton gives null and stops the test before the click.
    auto* preEQ = qobject_cast<UIWidgets::PAButton*>(bus->findChildByTag(26, -1));
    ASSERT_NE(preEQ, nullptr);
    QTest::mouseClick(preEQ, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
        return QString::fromLatin1(m_gui.getParameterValue(QStringLiteral("/Mixing/Mix:0/BusType:0")).getString())
            == QStringLiteral("VARI");
    }));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    // The editor has no channel select keys: CH LINK leaves their mode alone.
    EXPECT_EQ(read(selKeyMode), 0);
}

TEST_F(SetupViewsTest, OutputChPatchOpensRendersAndPatchesAPort)
{
    const char* const omni1 = "/Processing/Omni:0/OutputPort:0/Patch:0/Source:0";
    write(omni1, KVariant(0u));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    // The channel comes in as a view property and the press picks the port. Mix index 1 is passed
    // here and port plate 0 is pressed, so OutputPort:0 must end up with a PatchValue of kMix
    // whose last argument is 1.
    auto* view = open<ZEPHRA::View_SettingPatchOutput>("View_SettingPatchOutput",
        { { QStringLiteral("_SelectedChannel"), ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kMix, 1).toId() } });
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*view)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    ZEPHRA::Widget_AbstractPlate* plate = view->portGrid()->plates().at(0);
    ASSERT_TRUE(plate->isVisible());
    QTest::mouseClick(plate, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
        return static_cast<uint32_t>(read(omni1)) == PatchValue(0, PatchValue::kMix, 0, 0, 1).toId();
    })) << read(omni1);
}

TEST_F(SetupViewsTest, InputChPatchOpensRendersAndPatchesTheChannel)
{
    write(kChannel0Source, KVariant(0u));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    // The roles are the other way round from the output screen: the property names the channel to
    // be patched, input 0, and the pressed plate is the source. Plate index 2 therefore gives the
    // same PatchValue as the grid press on the patch screen.
    auto* view = open<ZEPHRA::View_SettingPatchInput>("View_SettingPatchInput",
        { { QStringLiteral("_SelectedChannel"), ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, 0).toId() } });
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*view)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    ZEPHRA::Widget_AbstractPlate* in3 = view->sourceGrid()->plates().at(2);
    ASSERT_TRUE(in3->isVisible());
    QTest::mouseClick(in3, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
        return static_cast<uint32_t>(read(kChannel0Source)) == PatchValue(0, PatchValue::kBuiltInInput, 0, 0, 2).toId();
    })) << read(kChannel0Source);
}

TEST_F(SetupViewsTest, OmniOutOpensRendersAndPatchesTheSelectedOutput)
{
    // Lies under BuiltIn:0, not under Omni:0 as the path of the same name in the output patch test
    // does.
    const char* const omni1 = "/Processing/BuiltIn:0/OutputPort:0/Patch:0/Source:0";
    write("/ConsoleStatus/GUI:0/View_SettingOmniOut:0/SelectedOmniOut:0", KVariant(int32_t { 0 }));
    write(omni1, KVariant(0u));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    auto* view = open<ZEPHRA::View_SettingOmniOut>("View_SettingOmniOut");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*view)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    ZEPHRA::Widget_ChNamePlate* mix1 = view->sourcePlates().at(0);
    ASSERT_TRUE(mix1->isVisible());
    QTest::mouseClick(mix1, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
        // This screen stores the plain channel id, not a PatchValue: plate 0 must give the id of
        // kMix with index 0.
        return static_cast<uint32_t>(read(omni1)) == ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kMix, 0).toId();
    })) << read(omni1);
}

TEST_F(SetupViewsTest, CustomFaderBankOpensRendersAndAssignsTheSelectedStrip)
{
    const char* const strip1 = "/ConsoleSetup/FaderBank:0/CustomBank:0/ChStrip:0/Source:0";
    // Page 1 goes with the selection under Bank:1 on the next line, while the strip that receives
    // the assignment is addressed as CustomBank:0. Selected fader 0 corresponds to ChStrip:0 in
    // that path.
    write("/ConsoleStatus/GUI:0/View_SettingFaderBank:0/Tab:0/Page:0", KVariant(uint32_t { 1 }));
    write("/ConsoleStatus/GUI:0/View_SettingFaderBank:0/Bank:1/SelectedFader:0", KVariant(uint32_t { 0 }));
    write(strip1, KVariant(0u));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    auto* view = open<ZEPHRA::View_SettingFaderBank>("View_SettingFaderBank");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(EditorTest::hasSentinelBlock(EditorTest::render(*view)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    // Plate index 1, not 0, so the expected id is that of input channel 1 and a screen that
    // assigned the first channel regardless of the plate would fail.
    ZEPHRA::Widget_ChNamePlate* ch2 = view->gridPlates().at(1);
    ASSERT_TRUE(ch2->isVisible());
    QTest::mouseClick(ch2, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
        return static_cast<uint32_t>(read(strip1)) == ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kInput, 1).toId();
    })) << read(strip1);
}

} // namespace
