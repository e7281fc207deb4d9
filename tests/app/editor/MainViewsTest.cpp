// The main screens and panels are their real views and paint their pictures: the overview, the
// channel view, the tool bar, the splash, the scene screens, the banner and the editor's panels.
#include "RegistryFixture.h"

#include "lib/ZephraGUI/Artwork/ArtworkTestSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraGUI/ZephraModuleType.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/Common/view_FxSelectType.h"
#include "ZephraGUI/Service/view_ServiceAutoMixer.h"
#include "ZephraGUI/Service/view_ServiceFadeTime.h"
#include "ZephraGUI/Service/view_ServiceFx.h"
#include "ZephraGUI/Service/view_ServiceMeter.h"
#include "ZephraGUI/Service/view_ServiceMonitor.h"
#include "ZephraGUI/Service/view_ServiceScene.h"
#include "ZephraGUI/Common/view_SystemMessage.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Main/view_ChView.h"
#include "ZephraGUI/Main/view_ChViewLayout.h"
#include "ZephraGUI/Main/view_Overview.h"
#include "ZephraGUI/Main/view_OpeningSplash.h"
#include "ZephraGUI/Main/view_ToolBar.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorWindow.h"
#include "editor/view_EditorSendsOnFader.h"
#include "klib/KVariant.h"

#include <QImage>
#include <QTest>

using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraClientGUI;

namespace EditorTest {
namespace {

// Starts from the first bank with input 0 selected, so that selecting input 5 by a click on its
// strip is a real change of the model. The picture is checked before the click, while the
// selection is still the one written here.
TEST_F(ModelHolderTest, TheOverviewShowsTheBankAndAThumbnailPressSelectsItsChannel)
{
    write("/ConsoleSetup/FaderBank:0/SelectedBank:0", KVariant(uint32_t(0)));
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
    // The cache is one shared instance, so paths missed earlier are dropped first. What the list
    // holds at the end was then missed while this view opened and painted.
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    ASSERT_EQ(open("View_Overview", false), 0);
    auto* overview = qobject_cast<ZEPHRA::View_Overview*>(m_gui.holder(name("View_Overview"))->instance());
    ASSERT_NE(overview, nullptr);
    // The view fades in, and a picture taken during the fade would not be the settled screen, so
    // the render waits for its end.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([overview] { return !overview->isFading(); }));
    // The editor's first bank: the inputs.
    ASSERT_GT(overview->strips().size(), 5);
    EXPECT_FALSE(hasSentinelBlock(render(*overview)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();

    // The strip's thumbnails are searched by module tag, not by position, so a changed order
    // within the strip does not matter. If no thumbnail has the EQ tag the pointer stays null and
    // the assertion stops the test before the click.
    ZEPHRA::Widget_AbstractModuleThumb* eq = nullptr;
    for (ZEPHRA::Widget_AbstractModuleThumb* thumb : overview->strips().at(5)->thumbs()) {
        if (thumb->tag() == ZEPHRA::ModuleEQ)
            eq = thumb;
    }
    ASSERT_NE(eq, nullptr);
    // The point is in the thumbnail's own coordinates. QTest sends the press and the release
    // straight to that widget.
    QTest::mouseClick(eq, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    const uint32_t input5 = ZephraChInfo(ZephraChInfo::kInput, 5).toId();
    // Strips and input channels both count from 0 here, so the strip at index 5 must select kInput
    // 5. The selection is polled because the click need not have reached the model by the time it
    // returns.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([this, input5] {
        return static_cast<uint32_t>(m_gui.getParameterValue(name("/ConsoleSetup/Common:0/SelectedCH:0")).getInteger())
            == input5;
    }));
}

// Follows one channel in both directions: a gain written to the model must change the EQ
// thumbnail, and an encoder turn on the view's slider must change the model. Index 3 in
// ZephraChInfo and InputChannel:3 in the paths have to stay the same channel, or the view would
// show one channel while the test writes another.
TEST_F(ModelHolderTest, TheChannelViewIsTheRealViewAndDrivesTheModelOfItsChannel)
{
    const ZephraChInfo input3(ZephraChInfo::kInput, 3);
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(input3.toId()));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder = m_gui.holder(name("View_ChView"));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerChView"));
    EXPECT_TRUE(holder->keepInstance());
    // The selected channel is also passed as an opening property, the same one written to the
    // model above, so the two sources agree. The instance is read from the holder only after the
    // open has returned 0.
    ASSERT_EQ(m_gui.doOpenView(name("View_ChView"), { { QStringLiteral("_SelectedChannel"), input3.toId() } }), 0);
    auto* view = qobject_cast<ZEPHRA::View_ChView*>(holder->instance());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_gui.layer(QStringLiteral("LayerChView")).currentView(), name("View_ChView"));
    EXPECT_EQ(view->parentWidget(), m_gui.mainWindow()->getConsoleScreenArea());
    // A widget's geometry is relative to its parent, so this comparison with the layer's rectangle
    // goes together with the parent check before it.
    EXPECT_EQ(view->geometry(), m_gui.layer(QStringLiteral("LayerChView")).rect());
    EXPECT_EQ(view->channel(), input3);
    EXPECT_FALSE(hasSentinelBlock(render(*view)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();

    // The EQ thumbnail follows a gain write.
    ZEPHRA::Widget_AbstractModuleThumb* eq = view->thumb(ZEPHRA::ChViewLayout::CodeEQ);
    ASSERT_NE(eq, nullptr);
    // The reference picture is taken before the gain is written. Taken later, it could already
    // show the new curve and the wait for a difference would run out.
    const QImage before = render(*eq);
    const char* gain = "/Mixing/InputChannel:3/PEQ:0/Bank:0/Band:0/Gain:0";
    // Kept so that the gain can be put back once the thumbnail has changed.
    const KVariant original = m_gui.getParameterValue(name(gain));
    write(gain, KVariant(int16_t(1500)));
    // Passes the model's change on to the views by hand, where the running editor relies on its
    // GUI tick.
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return render(*eq) != before; }));
    write(gain, original);

    // An encoder turn on the level slider moves the channel's fader.
    const char* level = "/Mixing/InputChannel:3/Fader:0/Level:0";
    // A known starting level: after one step up, whatever the step size, the value must be above
    // -1000.
    write(level, KVariant(int16_t(-1000)));
    ASSERT_NE(view->levelSlider(), nullptr);
    // The event is built here and handed directly to the slider, so the test covers the slider's
    // handling and not the way a panel event finds its widget.
    UIWidgets::HUIEncoderEvent turn(UIWidgets::PanelId(0x80000), 1, 0, 0);
    EXPECT_TRUE(view->levelSlider()->panelEncoderEvent(&turn));
    // Read without a wait, so the slider has to write the level before its event handler returns.
    EXPECT_GT(m_gui.getParameterValue(name(level)).getInteger(), -1000);
    write(level, KVariant(int16_t(-32768)));
}

// Renders the whole editor window of a fresh GUI with no view opened by the test. The missing
// paths are cleared after the GUI is built, so only what the painting itself fails to find counts.
TEST_F(RegistryTest, TheEditorWindowPaintsWithoutAMissingPicture)
{
    ZephraClientGUI gui;
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    EXPECT_FALSE(hasSentinelColour(render(*gui.mainWindow()->editorWindow()), true));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

// Checks the banner's registration, its place and its pictures. The size and position are fixed
// pixel values, so a change to the banner's layout has to be made here as well.
TEST_F(RegistryTest, TheSystemMessageBannerIsTheRealViewAndPaintsItsPictures)
{
    ZephraClientGUI gui;
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder = gui.holder(QStringLiteral("View_SystemMessage"));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerSysMessage"));
    EXPECT_TRUE(holder->keepInstance());
    ASSERT_EQ(gui.doOpenView(QStringLiteral("View_SystemMessage"), QVariantMap()), 0);
    auto* banner = qobject_cast<ZEPHRA::View_SystemMessage*>(holder->instance());
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->parentWidget(), gui.mainWindow()->getConsoleScreenArea());
    EXPECT_EQ(banner->size(), QSize(764, 53));
    // Out of sight at the layer's bottom row until a warning comes.
    EXPECT_EQ(banner->pos().y(), 479);
    // Made fully opaque so that the render shows the pictures, whatever opacity the banner has
    // while it waits for a warning.
    banner->setOpacity(1.0);
    EXPECT_FALSE(hasSentinelColour(render(*banner), true));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

// Covers the overview of a GUI created here, with no bank or channel written by the test, while
// the test with the model fixture covers filled strips.
TEST_F(RegistryTest, TheOverviewIsTheRealViewAndPaintsItsPictures)
{
    ZephraClientGUI gui;
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    // The cast asks for the overview's own holder class, so a plain ViewHolder registered under
    // this name gives null and fails the next line.
    auto* holder = dynamic_cast<ZEPHRA::View_Overview::ViewHolder_Overview*>(gui.holder(QStringLiteral("View_Overview")));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerMain"));
    EXPECT_TRUE(holder->keepInstance());
    ASSERT_EQ(gui.doOpenView(QStringLiteral("View_Overview"), QVariantMap()), 0);
    auto* overview = qobject_cast<ZEPHRA::View_Overview*>(holder->instance());
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->parentWidget(), gui.mainWindow()->getConsoleScreenArea());
    EXPECT_EQ(overview->geometry(), gui.layer(QStringLiteral("LayerMain")).rect());
    // The pixel below must be exactly black, so the fade has to be over before the picture is
    // taken.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return !overview->isFading(); }));
    // An empty row is the black screen.
    EXPECT_EQ(render(*overview).pixelColor(400, 200), QColor(Qt::black));
    EXPECT_FALSE(hasSentinelBlock(render(*overview)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

// The picker is opened for a given effect, so it needs properties where the other views of this
// fixture open with an empty map. The kind passed in, 0, must come back from effectKind().
TEST_F(RegistryTest, TheEffectTypePickerIsTheRealViewAndPaintsItsPictures)
{
    ZephraClientGUI gui;
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder = gui.holder(QStringLiteral("View_FxSelectType"));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerIncoming"));
    EXPECT_TRUE(holder->keepInstance());
    // The channel is a type of this program that QVariant has no constructor for, hence fromValue.
    // The id is passed as unsigned and the kind as int.
    const QVariantMap properties { { QStringLiteral("_FxKind"), 0 }, { QStringLiteral("_FxId"), 0U },
        { QStringLiteral("_ChInfo"), QVariant::fromValue(ZephraChInfo(3, 1)) } };
    ASSERT_EQ(gui.doOpenView(QStringLiteral("View_FxSelectType"), properties), 0);
    auto* picker = qobject_cast<ZEPHRA::View_FxSelectType*>(holder->instance());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->parentWidget(), gui.mainWindow()->getConsoleScreenArea());
    EXPECT_EQ(picker->effectKind(), 0);
    EXPECT_FALSE(hasSentinelBlock(render(*picker)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

// Unlike the console's own screens, this panel must be a child of the editor area, which is what
// the parent check tells apart.
TEST_F(RegistryTest, TheSendsOnFaderPanelIsTheRealViewAndPaintsItsPictures)
{
    ZephraClientGUI gui;
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder = gui.holder(QStringLiteral("View_EditorSendsOnFader"));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerEditorSendsOnFader"));
    EXPECT_TRUE(holder->keepInstance());
    ASSERT_EQ(gui.doOpenView(QStringLiteral("View_EditorSendsOnFader"), QVariantMap()), 0);
    auto* panel = qobject_cast<ZEPHRA::View_EditorSendsOnFader*>(holder->instance());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), gui.mainWindow()->getEditorArea());
    EXPECT_FALSE(hasSentinelBlock(render(*panel)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

TEST_F(RegistryTest, TheToolBarAndTheSplashAreTheRealViewsAndPaintTheirPictures)
{
    ZephraClientGUI gui;
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    // The expected layer and keepInstance value for each view. The splash is the one whose
    // instance is not kept, so its row expects false.
    const struct {
        const char* view;
        const char* layer;
        bool keep;
    } rows[] = { { "View_ToolBar", "LayerToolBar", true }, { "View_OpeningSplash", "LayerLogin", false } };
    // The trace names the row in a failure message. A failed ASSERT ends the whole test, so the
    // rows after it are not tried.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.view);
        UIWidgets::ViewHolder* holder = gui.holder(name(row.view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), name(row.layer));
        EXPECT_EQ(holder->keepInstance(), row.keep);
        ASSERT_EQ(gui.doOpenView(name(row.view), QVariantMap()), 0);
        UIWidgets::View* view = holder->instance();
        ASSERT_NE(view, nullptr);
        // The rows carry no class, so inside the loop a view is known by its object name only. The
        // casts after the loop check the classes, which works for the splash too because nothing
        // here closes it.
        EXPECT_EQ(view->objectName(), name(row.view));
        EXPECT_EQ(view->parentWidget(), gui.mainWindow()->getConsoleScreenArea());
        EXPECT_EQ(view->geometry(), gui.layer(name(row.layer)).rect());
        EXPECT_FALSE(hasSentinelBlock(render(*view)));
    }
    EXPECT_NE(qobject_cast<ZEPHRA::View_ToolBar*>(gui.holder(name("View_ToolBar"))->instance()), nullptr);
    EXPECT_NE(qobject_cast<ZEPHRA::View_OpeningSplash*>(gui.holder(name("View_OpeningSplash"))->instance()), nullptr);
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

// Opens six views in turn on just two layers, so each later view of a layer has to take the place
// of the one before it. For example, the meter screen replaces the scene screen on LayerService.
TEST_F(ModelHolderTest, TheSceneScreensAreTheRealViewsAndPaintTheirPictures)
{
    const struct {
        const char* view;
        const char* layer;
        QVariantMap properties;
    } cases[] = {
        { "View_ServiceScene", "LayerService", {} },
        { "View_ServiceFadeTime", "LayerLibrary", { { QStringLiteral("_StoreMode"), true } } },
        { "View_ServiceMeter", "LayerService", {} },
        { "View_ServiceMonitor", "LayerService", { { QStringLiteral("_TabPage"), 1 } } },
        { "View_ServiceAutoMixer", "LayerLibrary", {} },
        { "View_ServiceFx", "LayerService",
            { { QStringLiteral("_SelectedChannel"), ZEPHRA::ZephraChInfo(ZEPHRA::ZephraChInfo::kFxBus, 0).toId() } } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.view);
        // Cleared for every row, so a missing picture is reported under the view that asked for it
        // and not again under the next ones.
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        UIWidgets::ViewHolder* holder = m_gui.holder(name(row.view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), name(row.layer));
        // The checks after the loop depend on this: by then View_ServiceFx has replaced the scene,
        // meter and monitor screens on their layer, and their instances must still be there to be
        // cast.
        EXPECT_TRUE(holder->keepInstance());
        ASSERT_EQ(m_gui.doOpenView(name(row.view), row.properties), 0);
        // Shows that the new view is now the layer's current one, not merely that the open
        // returned 0.
        EXPECT_EQ(m_gui.layer(name(row.layer)).currentView(), name(row.view));
        auto* view = qobject_cast<ZEPHRA::ZephraView*>(holder->instance());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->objectName(), name(row.view));
        EXPECT_EQ(view->geometry(), m_gui.layer(name(row.layer)).rect());
        EXPECT_FALSE(hasSentinelBlock(render(*view)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
    // The loop casts to the common base ZephraView, so the concrete class of each view is checked
    // here, one by one.
    EXPECT_NE(qobject_cast<ZEPHRA::View_ServiceScene*>(m_gui.holder(name("View_ServiceScene"))->instance()), nullptr);
    EXPECT_NE(
        qobject_cast<ZEPHRA::View_ServiceFadeTime*>(m_gui.holder(name("View_ServiceFadeTime"))->instance()), nullptr);
    EXPECT_NE(qobject_cast<ZEPHRA::View_ServiceMeter*>(m_gui.holder(name("View_ServiceMeter"))->instance()), nullptr);
    EXPECT_NE(
        qobject_cast<ZEPHRA::View_ServiceMonitor*>(m_gui.holder(name("View_ServiceMonitor"))->instance()), nullptr);
    EXPECT_NE(
        qobject_cast<ZEPHRA::View_ServiceAutoMixer*>(m_gui.holder(name("View_ServiceAutoMixer"))->instance()), nullptr);
    EXPECT_NE(qobject_cast<ZEPHRA::View_ServiceFx*>(m_gui.holder(name("View_ServiceFx"))->instance()), nullptr);
}

// Checks the tool bar both ways: a last scene written to the model must appear as its text, and a
// click on a service button must write that button's number to the model.
TEST_F(ModelHolderTest, TheToolBarFollowsTheLastSceneAndItsTabsWriteTheServiceSelection)
{
    ASSERT_EQ(m_gui.doOpenView(name("View_ToolBar"), QVariantMap()), 0);
    auto* bar = qobject_cast<ZEPHRA::View_ToolBar*>(m_gui.holder(name("View_ToolBar"))->instance());
    ASSERT_NE(bar, nullptr);
    write("/Setup/Scene:0/LastScene:0", KVariant("A07", 8));
    // The wake-up of the GUI tick: the models pass their changes on.
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    // The text is polled because the label may follow the model later than the call above. The
    // text found is added to the message if the wait runs out.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return bar->sceneText() == QStringLiteral("A07"); }))
        << bar->sceneText().toStdString();

    // The button is found by object name, so renaming it in the tool bar yields null here and
    // stops the test before the click.
    auto* system = bar->findChild<UIWidgets::PAButton*>(QStringLiteral("System"));
    ASSERT_NE(system, nullptr);
    QTest::mouseClick(system, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Read directly after the click with no wait, so the button has to write its selection, 6 for
    // System, while the click is being handled.
    EXPECT_EQ(m_gui.getParameterValue(name("/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0")).getInteger(), 6);
}

} // namespace
} // namespace EditorTest
