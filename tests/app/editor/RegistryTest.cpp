/*
 * Opens the editor's views by their registered names through a ZephraClientGUI and checks the
 * holder, layer, parent and class behind a name, what the view paints, and how it trades values
 * with the model. RegistryTest cases build their own controller and need no running model, while
 * ModelHolderTest cases use the inherited m_gui and reach the model through parameter paths. A
 * typical model check writes a parameter, calls onFacadeDataChanged() so that the change is passed
 * on, then turns the event loop with spinUntil() until the widget shows it. The list of missing
 * pictures lives in the shared ResourceCache, so it is cleared before the part of a test whose
 * pictures count and read after the rendering.
 */
#include "EditorTestSupport.h"

#include "lib/ZephraGUI/Artwork/ArtworkTestSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraChStripCollection.h"
#include "FaderBank/faderbank_IChStripCollection.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraGUI/ZephraModuleType.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/Common/view_AbstractConfirmation.h"
#include "ZephraGUI/Common/view_ConfirmProgressBarSaveLoad.h"
#include "ZephraGUI/Common/view_FxSelectType.h"
#include "ZephraGUI/Common/util_PasswordDigest.h"
#include "ZephraGUI/Common/view_KeyboardLibrary.h"
#include "ZephraGUI/Common/view_KeyboardChAttribute.h"
#include "ZephraGUI/Common/view_KeyboardDelayTime.h"
#include "ZephraGUI/Common/view_KeyboardNumeric.h"
#include "ZephraGUI/Service/view_ServiceAutoMixer.h"
#include "ZephraGUI/Service/view_ServiceFadeTime.h"
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "ZephraGUI/Service/view_ServiceFx.h"
#include "ZephraGUI/Service/view_ServiceMeter.h"
#include "ZephraGUI/Service/view_ServiceMonitor.h"
#include "ZephraGUI/Service/view_ServiceScene.h"
#include "ModelFramework/IModelData.h"
#include "ZephraGUI/Common/view_KeyboardScene.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "ZephraGUI/Common/view_SystemMessage.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Main/view_ChView.h"
#include "ZephraGUI/Main/view_ChViewLayout.h"
#include "ZephraGUI/Main/view_Overview.h"
#include "ZephraCore/PatchInfo.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraGUI/Main/SelCh/view_SelChComp.h"
#include "ZephraGUI/Main/SelCh/view_SelChDelay.h"
#include "ZephraGUI/Main/SelCh/view_SelChEQ.h"
#include "ZephraGUI/Main/SelCh/view_SelChEmpty.h"
#include "ZephraGUI/Main/SelCh/view_SelChGEQ.h"
#include "ZephraGUI/Main/SelCh/view_SelChGate.h"
#include "ZephraGUI/Main/SelCh/view_SelChInput_TROV.h"
#include "ZephraGUI/Main/SelCh/view_SelChModuleOnly.h"
#include "ZephraGUI/Main/SelCh/view_SelChNavigation.h"
#include "ZephraGUI/Main/SelCh/view_SelChView.h"
#include "ZephraGUI/Common/widget_GEQ.h"
#include "ZephraGUI/Main/view_OpeningSplash.h"
#include "ZephraGUI/Main/view_ToolBar.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "TMS/SystemInfoDeclaration.h"
#include "TMS/SystemInfoLocalData.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorWindow.h"
#include "editor/ZephraPlaceholderViewHolder.h"
#include "editor/view_EditorSendsOnFader.h"
#include "klib/KVariant.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <thread>

using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraClientGUI;
using ZEPHRA::ZephraPlaceholderViewHolder;

namespace EditorTest {
namespace {

// Decodes as Latin-1, which is exact for the ASCII view names, parameter paths and messages used
// here. Text with characters beyond Latin-1 would come out wrong and needs fromUtf8() instead.
QString name(const char* text)
{
    return QString::fromLatin1(text);
}

using RegistryTest = EditorFixture;

// Looks at the holder without opening the view, so it proves which kind of holder was registered
// and not that the page works. The page itself is opened and driven in
// TheDynamicsAndInputPagesAreTheirRealClasses.
TEST_F(RegistryTest, NoViewOfThisConsoleIsAPlaceholder)
{
    // Only the other family's input page is left to a placeholder; this console's types build the
    // real one.
    for (int32_t mixerType : { 5, 6, 0 }) {
        SCOPED_TRACE(mixerType);
        // The type goes into the product singleton before the controller is built, because the
        // holder under test comes from that new controller. The loop ends with 0, so that is the
        // type the singleton holds afterwards.
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(mixerType), 0);
        ZephraClientGUI gui;
        UIWidgets::ViewHolder* holder = gui.holder(QStringLiteral("View_SelChInput"));
        ASSERT_NE(holder, nullptr);
        // The cast gives null for a null holder too, which is why the ASSERT_NE above has to come
        // first.
        EXPECT_EQ(dynamic_cast<ZephraPlaceholderViewHolder*>(holder), nullptr);
    }
    // Every view found its GUI system through its window.
    EXPECT_EQ(m_console.text().find("K_DBGBRK"), std::string::npos) << m_console.text();
}

// Views are looked up by their exact name, and the key that opens is the one spelled "Confrim".
// The tidier spelling yields a null holder and kFailed, so changing the spelling in one place
// alone breaks the lookup for callers that use the other.
TEST_F(RegistryTest, OnlyTheRegisteredSpellingOpens)
{
    ZephraClientGUI gui;
    EXPECT_EQ(gui.holder(QStringLiteral("View_ConfirmStartupHelp")), nullptr);
    EXPECT_EQ(gui.doOpenView(QStringLiteral("View_ConfirmStartupHelp"), QVariantMap()), kFailed);
    EXPECT_EQ(gui.doOpenView(QStringLiteral("View_ConfrimStartupHelp"), QVariantMap()), 0);
    EXPECT_EQ(gui.layer(QStringLiteral("LayerConfirmation")).currentView(), QStringLiteral("View_ConfrimStartupHelp"));
}

// Runs open, close and reopen for one view after another and compares the instances. A view that
// is kept must survive the close and come back as the same object; the others must be destroyed
// and built again. The flag `same` holds the expected outcome.
TEST_F(RegistryTest, KeptViewsComeBackAndOthersAreBuiltAnew)
{
    ZephraClientGUI gui;
    const struct {
        const char* view;
        const char* layer;
        bool same;
    } cases[] = { { "View_ConfirmWordClock", "LayerConfirmation", false }, { "View_OpeningSplash", "LayerLogin", false },
        { "View_ConfirmWarning", "LayerConfirmation", true }, { "View_EditorMenu", "LayerEditorMenu", true },
        { "View_ServiceScene", "LayerService", true } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.view);
        ASSERT_EQ(gui.doOpenView(name(row.view), QVariantMap()), 0);
        // A QPointer turns null when its object is destroyed, so the deletion can be watched
        // without touching a dangling pointer.
        QPointer<UIWidgets::View> first = gui.holder(name(row.view))->instance();
        ASSERT_FALSE(first.isNull());
        ASSERT_EQ(gui.doCloseLayer(name(row.layer), name(row.view)), 0);
        // A confirmation slides away before it goes.
        ConsoleGUITest::TestConsoleGUI::spinUntil(
            [&] {
                // The predicate turns the event loop itself, since a closing view needs it to
                // finish and be deleted. A kept view is not expected to go, so its limit is 5
                // instead of 2000 and the wait is meant to run out.
                spin(5);
                return first.isNull();
            },
            row.same ? 5 : 2000);
        // The result of the wait above is ignored on purpose: running out is right for a kept view
        // and wrong for the others. This comparison is what decides.
        EXPECT_EQ(first.isNull(), !row.same);
        ASSERT_EQ(gui.doOpenView(name(row.view), QVariantMap()), 0);
        // Fetched from the holder again, because a view that is not kept has a new instance after
        // the reopen.
        UIWidgets::View* second = gui.holder(name(row.view))->instance();
        ASSERT_NE(second, nullptr);
        // For a rebuilt view first.data() is null by now, so the comparison is false even if the
        // new object happens to lie at the old address. Comparing with a saved raw pointer could
        // not promise that.
        EXPECT_EQ(second == first.data(), row.same);
        EXPECT_TRUE(second->isVisible());
    }
}

// The controller with its model running, so that holders can read the home key mode and the
// selected channel.
class ModelHolderTest : public ModelRunningFixture {
protected:
    // Sets a parameter by its path and takes a negative status as failure. ASSERT_GE returns from
    // this helper alone, so after a failed write the calling test is marked as failed but still
    // runs on.
    void write(const char* path, const KVariant& value)
    {
        ASSERT_GE(m_gui.setParameterValue(name(path), value), 0) << path;
    }
    // Opens a view and hands back the status of doOpenView(), 0 or kFailed in the tests here. With
    // `bookmark` set, the properties carry "_Reason" = "Bookmark"; without it the map is empty,
    // and the view's holder decides from the model whether to open.
    int32_t open(const char* view, bool bookmark)
    {
        QVariantMap properties;
        if (bookmark)
            properties.insert(QStringLiteral("_Reason"), QStringLiteral("Bookmark"));
        return m_gui.doOpenView(name(view), properties);
    }
};

// Shared by the test of the home views and by the selected channel screen, which has to set a mode
// that lets View_SelChView open without a bookmark.
const char* const kHomeKeyMode = "/StaticSetup/Preference:0/HomeKey:0/Mode:0";

// Modes 0 to 2 let the overview open and turn the selected channel view down, mode 3 does the
// reverse, and modes 4 and 7 let both open. In mode 3, for example, a plain open of View_Overview
// returns kFailed, and the same open with a bookmark returns 0.
TEST_F(ModelHolderTest, TheHomeViewsFollowTheHomeKeyModeUnlessBookmarked)
{
    const struct {
        uint32_t mode;
        bool overview;
        bool selectedChannel;
    } rows[] = { { 0, true, false }, { 1, true, false }, { 2, true, false }, { 3, false, true }, { 4, true, true },
        { 7, true, true } };
    for (const auto& row : rows) {
        SCOPED_TRACE("mode " + std::to_string(row.mode));
        // Written before the opens because the mode decides at the moment of opening. One
        // controller serves all rows, so each row must replace the mode the previous one left.
        write(kHomeKeyMode, KVariant(row.mode));
        EXPECT_EQ(open("View_Overview", false), row.overview ? 0 : kFailed);
        EXPECT_EQ(open("View_SelChView", false), row.selectedChannel ? 0 : kFailed);
        // The bookmarked opens expect 0 in every row, including the rows where the plain open of
        // the same view was just refused.
        EXPECT_EQ(open("View_Overview", true), 0);
        EXPECT_EQ(open("View_SelChView", true), 0);
    }
}

// The view is asked for without properties, so the decision rests on the channel stored in the
// selected-channel parameter. Kinds 3, 5, 9, 13 and 15 open the library, kinds 7 and 11 are
// refused with kFailed.
TEST_F(ModelHolderTest, TheLibraryOpensOnlyForChannelsWithALibrary)
{
    const char* const selected = "/ConsoleSetup/Common:0/SelectedCH:0";
    const struct {
        ZephraChInfo channel;
        bool opens;
    } rows[] = { { ZephraChInfo(3, 0), true }, { ZephraChInfo(5, 0), true }, { ZephraChInfo(9, 1), true },
        { ZephraChInfo(15, 0), true }, { ZephraChInfo(13, 0), true }, { ZephraChInfo(7, 0), false },
        { ZephraChInfo(11, 0), false } };
    for (const auto& row : rows) {
        SCOPED_TRACE("kind " + std::to_string(row.channel.getKind()));
        // The parameter stores a channel as the single number from toId(), and the ZephraChInfo
        // constructor turns that number back into a channel.
        write(selected, KVariant(row.channel.toId()));
        // Reads the selection back and rebuilds the channel from it. If the model had changed or
        // refused the value, the test would stop here instead of reporting a misleading result for
        // the library.
        ASSERT_EQ(ZephraChInfo(static_cast<uint32_t>(m_gui.getParameterValue(name(selected)).getInteger())).getKind(),
            row.channel.getKind());
        EXPECT_EQ(open("View_ServiceLibrary", false), row.opens ? 0 : kFailed);
        // A refused row is judged by its status alone: the rows that open come first in the table,
        // so the layer and the holder may still carry what they left behind.
        if (row.opens) {
            EXPECT_EQ(m_gui.layer(QStringLiteral("LayerLibrary")).currentView(), QStringLiteral("View_ServiceLibrary"));
            UIWidgets::ViewHolder* holder = m_gui.holder(name("View_ServiceLibrary"));
            ASSERT_NE(holder, nullptr);
            EXPECT_TRUE(holder->keepInstance());
            // qobject_cast gives null both for a holder without an instance and for an instance of
            // another class, so one check covers both.
            EXPECT_NE(qobject_cast<ZEPHRA::View_ServiceLibrary*>(holder->instance()), nullptr);
        }
    }
}

// Takes the path from the bank to the strips and back: bank 0 fills the overview with strips, and
// a click on a thumbnail in the strip at index 5 must write that strip's channel into the
// selected-channel parameter.
TEST_F(ModelHolderTest, TheOverviewShowsTheBankAndAThumbnailPressSelectsItsChannel)
{
    write("/ConsoleSetup/FaderBank:0/SelectedBank:0", KVariant(uint32_t(0)));
    // Starts from input 0, so that the later change to input 5 can only come from the click.
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
    // Cleared after the fixture has started the controller, so pictures asked for earlier do not
    // count against this view.
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    ASSERT_EQ(open("View_Overview", false), 0);
    auto* overview = qobject_cast<ZEPHRA::View_Overview*>(m_gui.holder(name("View_Overview"))->instance());
    ASSERT_NE(overview, nullptr);
    // The view fades in. Rendering has to wait until that is over, or the picture would show a
    // half-blended state.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([overview] { return !overview->isFading(); }));
    // The editor's first bank: the inputs.
    ASSERT_GT(overview->strips().size(), 5);
    EXPECT_FALSE(hasSentinelBlock(render(*overview)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();

    ZEPHRA::Widget_AbstractModuleThumb* eq = nullptr;
    // Picks the thumbnail by its module tag and not by its position, so the order of the modules
    // in a strip does not matter. A strip without an EQ thumbnail leaves `eq` null, which is
    // caught below.
    for (ZEPHRA::Widget_AbstractModuleThumb* thumb : overview->strips().at(5)->thumbs()) {
        if (thumb->tag() == ZEPHRA::ModuleEQ)
            eq = thumb;
    }
    ASSERT_NE(eq, nullptr);
    // The point is relative to the thumbnail, not to the overview.
    QTest::mouseClick(eq, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    // Strips and channel numbers both count from 0 here, so index 5 in the first bank stands for
    // the input numbered 5.
    const uint32_t input5 = ZephraChInfo(ZephraChInfo::kInput, 5).toId();
    // The parameter is polled while the event loop runs, so the test does not depend on the
    // selection being written within the click itself.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([this, input5] {
        return static_cast<uint32_t>(m_gui.getParameterValue(name("/ConsoleSetup/Common:0/SelectedCH:0")).getInteger())
            == input5;
    }));
}

// Covers both directions on input 3: a gain written to the model must change the picture of the EQ
// thumbnail, and an encoder turn on the slider must change the fader level in the model.
TEST_F(ModelHolderTest, TheChannelViewIsTheRealViewAndDrivesTheModelOfItsChannel)
{
    const ZephraChInfo input3(ZephraChInfo::kInput, 3);
    // The selection and the "_SelectedChannel" property used for the open name the same channel,
    // so the view meets no conflict between the two.
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(input3.toId()));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder = m_gui.holder(name("View_ChView"));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerChView"));
    EXPECT_TRUE(holder->keepInstance());
    ASSERT_EQ(m_gui.doOpenView(name("View_ChView"), { { QStringLiteral("_SelectedChannel"), input3.toId() } }), 0);
    auto* view = qobject_cast<ZEPHRA::View_ChView*>(holder->instance());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_gui.layer(QStringLiteral("LayerChView")).currentView(), name("View_ChView"));
    // Views for the console's screen are children of the console screen area. The rectangle of the
    // layer is compared directly with the view's geometry, so it is in the coordinates of that
    // parent.
    EXPECT_EQ(view->parentWidget(), m_gui.mainWindow()->getConsoleScreenArea());
    EXPECT_EQ(view->geometry(), m_gui.layer(QStringLiteral("LayerChView")).rect());
    EXPECT_EQ(view->channel(), input3);
    EXPECT_FALSE(hasSentinelBlock(render(*view)));
    // Read after the render, so pictures asked for during painting are counted as well as those
    // asked for when the view was built.
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();

    // The EQ thumbnail follows a gain write.
    ZEPHRA::Widget_AbstractModuleThumb* eq = view->thumb(ZEPHRA::ChViewLayout::CodeEQ);
    ASSERT_NE(eq, nullptr);
    // The reference picture has to be taken before the gain is written, since the check below is
    // only that a later picture differs from it.
    const QImage before = render(*eq);
    const char* gain = "/Mixing/InputChannel:3/PEQ:0/Bank:0/Band:0/Gain:0";
    // Kept so that the gain can be put back once the thumbnail has been seen to change.
    const KVariant original = m_gui.getParameterValue(name(gain));
    write(gain, KVariant(int16_t(1500)));
    // Passes the model's change on to the views. The repaint then follows while spinUntil() turns
    // the loop.
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    // Renders the thumbnail anew in each round and compares whole images, so any visible change
    // ends the wait. The shape of the curve is not checked.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return render(*eq) != before; }));
    write(gain, original);

    // An encoder turn on the level slider moves the channel's fader.
    const char* level = "/Mixing/InputChannel:3/Fader:0/Level:0";
    // Gives the turn a known starting level with room above it, so that an upward step must end
    // above -1000.
    write(level, KVariant(int16_t(-1000)));
    ASSERT_NE(view->levelSlider(), nullptr);
    // The event is handed to the slider by a direct call and not through the event queue. That
    // lets it live on the stack, and the new level can be read straight away without spinning.
    UIWidgets::HUIEncoderEvent turn(UIWidgets::PanelId(0x80000), 1, 0, 0);
    EXPECT_TRUE(view->levelSlider()->panelEncoderEvent(&turn));
    EXPECT_GT(m_gui.getParameterValue(name(level)).getInteger(), -1000);
    // Leaves the fader at -32768, the lowest value an int16_t can hold.
    write(level, KVariant(int16_t(-32768)));
}

// Needs no view to be opened: the window frame is painted as the controller builds it.
TEST_F(RegistryTest, TheEditorWindowPaintsWithoutAMissingPicture)
{
    ZephraClientGUI gui;
    // Comes after the controller is built, so the count covers what is asked for from here on,
    // above all while the window paints.
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    EXPECT_FALSE(hasSentinelColour(render(*gui.mainWindow()->editorWindow()), true));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

// The banner has a fixed size of its own and does not fill its layer, so size and position are
// compared with numbers where other tests compare the geometry with the layer's rectangle.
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
    // Forces full opacity for the render. A transparent banner could pass the colour check without
    // having painted any picture.
    banner->setOpacity(1.0);
    EXPECT_FALSE(hasSentinelColour(render(*banner), true));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

// The counterpart of the bank test above without a running model: the overview must open, take the
// layer's full rectangle and paint, although there are no strips to show at the probed point.
TEST_F(RegistryTest, TheOverviewIsTheRealViewAndPaintsItsPictures)
{
    ZephraClientGUI gui;
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    // Casts to the overview's own holder class, so a null here means either that the name is
    // unknown or that another kind of holder was registered for it.
    auto* holder = dynamic_cast<ZEPHRA::View_Overview::ViewHolder_Overview*>(gui.holder(QStringLiteral("View_Overview")));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerMain"));
    EXPECT_TRUE(holder->keepInstance());
    ASSERT_EQ(gui.doOpenView(QStringLiteral("View_Overview"), QVariantMap()), 0);
    auto* overview = qobject_cast<ZEPHRA::View_Overview*>(holder->instance());
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->parentWidget(), gui.mainWindow()->getConsoleScreenArea());
    EXPECT_EQ(overview->geometry(), gui.layer(QStringLiteral("LayerMain")).rect());
    // The pixel below is compared with pure black, which holds only once the fade has ended.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return !overview->isFading(); }));
    // An empty row is the black screen.
    EXPECT_EQ(render(*overview).pixelColor(400, 200), QColor(Qt::black));
    EXPECT_FALSE(hasSentinelBlock(render(*overview)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

// The picker is told what to show through its properties and needs no selected channel from the
// model.
TEST_F(RegistryTest, TheEffectTypePickerIsTheRealViewAndPaintsItsPictures)
{
    ZephraClientGUI gui;
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder = gui.holder(QStringLiteral("View_FxSelectType"));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerIncoming"));
    EXPECT_TRUE(holder->keepInstance());
    // Here "_ChInfo" carries a ZephraChInfo object inside the QVariant, which works because the
    // type is declared to Qt's meta type system. The numeric keyboard pages use the same key with
    // the plain number from toId(), so the form must match the view that is opened.
    const QVariantMap properties { { QStringLiteral("_FxKind"), 0 }, { QStringLiteral("_FxId"), 0U },
        { QStringLiteral("_ChInfo"), QVariant::fromValue(ZephraChInfo(3, 1)) } };
    ASSERT_EQ(gui.doOpenView(QStringLiteral("View_FxSelectType"), properties), 0);
    auto* picker = qobject_cast<ZEPHRA::View_FxSelectType*>(holder->instance());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->parentWidget(), gui.mainWindow()->getConsoleScreenArea());
    // Shows that the property arrived: "_FxKind" was given as 0.
    EXPECT_EQ(picker->effectKind(), 0);
    EXPECT_FALSE(hasSentinelBlock(render(*picker)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

// Unlike the console's own screens, this panel belongs to the editor around them. Its parent is
// therefore the editor area and not the console screen area.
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

// Both views stay open side by side because they lie in different layers. The loop checks what
// they have in common; their classes are checked after it, as a type cannot stand in the table.
TEST_F(RegistryTest, TheToolBarAndTheSplashAreTheRealViewsAndPaintTheirPictures)
{
    ZephraClientGUI gui;
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    const struct {
        const char* view;
        const char* layer;
        bool keep;
    } rows[] = { { "View_ToolBar", "LayerToolBar", true }, { "View_OpeningSplash", "LayerLogin", false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.view);
        UIWidgets::ViewHolder* holder = gui.holder(name(row.view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), name(row.layer));
        // The tool bar is kept for reuse, while the splash is given up when it closes.
        EXPECT_EQ(holder->keepInstance(), row.keep);
        ASSERT_EQ(gui.doOpenView(name(row.view), QVariantMap()), 0);
        UIWidgets::View* view = holder->instance();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->objectName(), name(row.view));
        EXPECT_EQ(view->parentWidget(), gui.mainWindow()->getConsoleScreenArea());
        EXPECT_EQ(view->geometry(), gui.layer(name(row.layer)).rect());
        EXPECT_FALSE(hasSentinelBlock(render(*view)));
    }
    EXPECT_NE(qobject_cast<ZEPHRA::View_ToolBar*>(gui.holder(name("View_ToolBar"))->instance()), nullptr);
    // The splash is not kept, so this works because its layer is still open. Closing it inside the
    // loop would take the instance away before this check.
    EXPECT_NE(qobject_cast<ZEPHRA::View_OpeningSplash*>(gui.holder(name("View_OpeningSplash"))->instance()), nullptr);
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

// Walks through the gate, compressor and input pages of input 0. On each page a model write must
// move or rename a widget, and on the gate page a menu choice must also come back as text. The
// pages are opened one after another in the same controller, and the missing pictures are counted
// over the whole run.
TEST_F(ModelHolderTest, TheDynamicsAndInputPagesAreTheirRealClasses)
{
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder = m_gui.holder(name("View_SelChGate"));
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(m_gui.doOpenView(name("View_SelChGate"), QVariantMap()), 0);
    auto* gate = qobject_cast<ZEPHRA::View_SelChGate*>(holder->instance());
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(hasSentinelBlock(render(*gate)));
    // A threshold write moves the mark; a key-in choice writes the source.
    UIWidgets::PAWidget* mark = gate->findByTag(28);
    ASSERT_NE(mark, nullptr);
    // The start position is remembered because the test checks the movement and not a fixed pixel.
    const int markY = mark->y();
    write("/Mixing/InputChannel:0/Gate:0/Bank:0/Gate:0/Threshold:0", KVariant(int32_t(-1000)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    // Qt's y grows downwards, so a smaller y means that the mark has moved up.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return mark->y() < markY; }));
    // The menu handlers are called directly, without a popup, in the order a user would take:
    // first the kind of source, then the channel within it.
    gate->onSelectKeyInSrcSelectPopupMenu(ZEPHRA::View_SelChGate::OtherChannel);
    // The index counts from 0 and the label from 1, so 4 appears as "Ch 5" in the text awaited
    // below.
    gate->onSelectKeyInSourcePopupMenu(4);
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil(
        [&] { return gate->keyInOptionText() == QStringLiteral("Ch 5\nPost EQ"); }));

    UIWidgets::ViewHolder* compHolder = m_gui.holder(name("View_SelChComp"));
    ASSERT_NE(compHolder, nullptr);
    ASSERT_EQ(m_gui.doOpenView(name("View_SelChComp"), QVariantMap()), 0);
    auto* comp = qobject_cast<ZEPHRA::View_SelChComp*>(compHolder->instance());
    ASSERT_NE(comp, nullptr);
    EXPECT_FALSE(hasSentinelBlock(render(*comp)));
    UIWidgets::PAWidget* compMark = comp->findByTag(4);
    ASSERT_NE(compMark, nullptr);
    const int compMarkY = compMark->y();
    write("/Mixing/InputChannel:0/Comp:0/Bank:0/Compressor:0/Threshold:0", KVariant(int32_t(-500)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    // Asks merely for a different y; unlike the gate's mark, the direction is left open.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return compMark->y() != compMarkY; }));

    // The input page of an input and of a stereo input; a patch write names the new source.
    UIWidgets::ViewHolder* inputHolder = m_gui.holder(name("View_SelChInput"));
    ASSERT_NE(inputHolder, nullptr);
    ASSERT_EQ(m_gui.doOpenView(name("View_SelChInput"), QVariantMap()), 0);
    auto* input = qobject_cast<ZEPHRA::View_SelChInput_TROV*>(inputHolder->instance());
    ASSERT_NE(input, nullptr);
    // The object name is the name the view is registered under, without the suffix of the class
    // that implements it.
    EXPECT_EQ(input->objectName(), QStringLiteral("View_SelChInput"));
    EXPECT_FALSE(hasSentinelBlock(render(*input)));
    // The button is found by its tag and then cast, so a widget of another class under that tag
    // also ends in null and stops the test.
    auto* patch = qobject_cast<UIWidgets::PAButton*>(input->findByTag(58));
    ASSERT_NE(patch, nullptr);
    write("/Mixing/InputChannel:0/Patch:0/Source:0", KVariant(ZEPHRA::PatchValue(0, 10, 0, 0, 7).toId()));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    // The page is rendered in each round before the text is read, so a text that is refreshed by
    // painting is seen too. The expected name is made by PatchInfo from the same patch value, so
    // the test follows the naming rules instead of repeating them.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
        (void)render(*input);
        return patch->text() == QString::fromStdString(ZEPHRA::PatchInfo(ZEPHRA::PatchValue(0, 10, 0, 0, 7).toId()).getName(4));
    }));
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kStereoInput, 0).toId()));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    // The page is not reopened. The instance already on screen has to follow the new selection,
    // and its side leaves Alone once it shows a stereo input.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return input->side() != ZEPHRA::View_SelChInput_TROV::Alone; }));
    EXPECT_FALSE(hasSentinelBlock(render(*input)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

// The loop checks the pages through their common base class, and the exact classes are compared
// afterwards. Opening them also brings up the navigation bar, which is then tested for following
// the selected channel.
TEST_F(ModelHolderTest, TheModulePagesWithoutControlsAreTheirRealClasses)
{
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    const char* const views[] = { "View_SelChEmpty", "View_SelChMember", "View_SelChLeveler", "View_SelChDucker" };
    for (const char* viewName : views) {
        SCOPED_TRACE(viewName);
        UIWidgets::ViewHolder* holder = m_gui.holder(name(viewName));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerMain"));
        // The same "_preModule" value is passed to all four pages, so differences between them
        // cannot come from the properties.
        ASSERT_EQ(m_gui.doOpenView(name(viewName), { { "_preModule", 4 } }), 0);
        auto* page = qobject_cast<ZEPHRA::View_AbstractSelCh*>(holder->instance());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), name(viewName));
        const QRect layer = m_gui.layer(QStringLiteral("LayerMain")).rect();
        // The page leaves the first 104 columns of its layer free and is 696 wide, so in a layer
        // that starts at x = 0 it covers the columns from 104 up to 800.
        EXPECT_EQ(page->geometry(), QRect(layer.x() + 104, layer.y(), 696, layer.height()));
        EXPECT_FALSE(hasSentinelBlock(render(*page)));
    }
    // The four pages followed one another in LayerMain, yet each holder must still return its
    // instance here, although just the last page opened is on top.
    EXPECT_NE(qobject_cast<ZEPHRA::View_SelChEmpty*>(m_gui.holder(name("View_SelChEmpty"))->instance()), nullptr);
    EXPECT_NE(qobject_cast<ZEPHRA::View_SelChMember*>(m_gui.holder(name("View_SelChMember"))->instance()), nullptr);
    EXPECT_NE(qobject_cast<ZEPHRA::View_SelChLeveler*>(m_gui.holder(name("View_SelChLeveler"))->instance()), nullptr);
    EXPECT_NE(qobject_cast<ZEPHRA::View_SelChDucker*>(m_gui.holder(name("View_SelChDucker"))->instance()), nullptr);
    // Every page opened the navigation bar: the selected channel's thumbnails.
    auto* navigation
        = qobject_cast<ZEPHRA::View_SelChNavigation*>(m_gui.holder(name("View_SelChNavigation"))->instance());
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(m_gui.layer(QStringLiteral("LayerNavigation")).currentView(), QStringLiteral("View_SelChNavigation"));
    // Checked before the dereferences below, since chBar() can be null.
    ASSERT_NE(navigation->chBar(), nullptr);
    EXPECT_EQ(navigation->chBar()->chInfo(), ZephraChInfo(ZephraChInfo::kInput, 0));
    EXPECT_FALSE(hasSentinelBlock(render(*navigation)));
    // A selected-channel write rebuilds it.
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kMix, 1).toId()));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    // The bar is asked for again in each round and tested for null, because it is replaced during
    // the rebuild. A pointer taken before the write could refer to a deleted widget.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
        return navigation->chBar() != nullptr && navigation->chBar()->chInfo() == ZephraChInfo(ZephraChInfo::kMix, 1);
    }));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

// Besides class, layer and pictures, this checks that the page slides to its place and that its
// text box can take the keyboard focus. The focus part is why the main window has to be really
// shown.
TEST_F(ModelHolderTest, TheKeyboardPagesAreTheRealPagesAndPaintTheirPictures)
{
    const struct {
        const char* view;
        const char* layer;
        QVariantMap properties;
    } cases[] = {
        { "View_KeyboardScene", "LayerIncoming",
            { { QStringLiteral("_Mode"), true }, { QStringLiteral("_Number"), QStringLiteral("A01") } } },
        { "View_KeyboardLibrary", "LayerLibrarySub",
            { { QStringLiteral("_Mode"), QStringLiteral("storeAs") }, { QStringLiteral("_ChType"), 0 } } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.view);
        // Cleared for every row, so a missing picture is reported under the view that asked for
        // it.
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        UIWidgets::ViewHolder* holder = m_gui.holder(name(row.view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), name(row.layer));
        EXPECT_TRUE(holder->keepInstance());
        ASSERT_EQ(m_gui.doOpenView(name(row.view), row.properties), 0);
        EXPECT_EQ(m_gui.layer(name(row.layer)).currentView(), name(row.view));
        auto* page = qobject_cast<ZEPHRA::View_AbstractIncoming*>(holder->instance());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), name(row.view));
        EXPECT_EQ(page->parentWidget(), m_gui.mainWindow()->getConsoleScreenArea());
        // The text box is found by its object name, so renaming the child "Title" would make this
        // lookup fail.
        auto* title = page->findChild<ZEPHRA::Widget_LineEdit*>(QStringLiteral("Title"));
        ASSERT_NE(title, nullptr);
        // Qt gives the focus to a widget only inside an active window, so the window is shown and
        // activated before setFocus().
        m_gui.mainWindow()->show();
        QApplication::setActiveWindow(m_gui.mainWindow());
        title->setFocus();
        // The page arrives with a movement. It has reached its place when its position equals the
        // top left corner of the layer.
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
            return page->pos() == m_gui.layer(name(row.layer)).rect().topLeft();
        }));
        // The focus may sit on a child inside the line edit, so the check covers the widget and
        // its children, and it is polled because activation can take some turns of the event loop.
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return title->hasFocusWithin(); }));
        EXPECT_FALSE(hasSentinelBlock(render(*page)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
    // The loop knows the pages by their base class; the concrete classes are compared here, which
    // relies on the holders having kept their instances.
    EXPECT_NE(qobject_cast<ZEPHRA::View_KeyboardScene*>(m_gui.holder(name("View_KeyboardScene"))->instance()), nullptr);
    EXPECT_NE(
        qobject_cast<ZEPHRA::View_KeyboardLibrary*>(m_gui.holder(name("View_KeyboardLibrary"))->instance()), nullptr);
    // Undoes the show() from the loop, so the window does not stay on the desktop.
    m_gui.mainWindow()->hide();
}

// Prepares the model first: the password page depends on the account having a stored digest, and
// the unit name page shows the device name. The digest's character data belongs to a temporary
// that ends with its statement, so the pointer must not be kept for later use.
TEST_F(ModelHolderTest, ThePasswordAndNamePagesAreTheRealPagesAndPaintTheirPictures)
{
    // An account with a password keeps the password page open for input.
    write("/Security/UserAccount:0/TZ8:0/Account:1/Password:0",
        KVariant(ZEPHRA::passwordDigest(QStringLiteral("Desk42")).toLatin1().constData(), 64));
    // Written before the pages open, because the table expects the UnitName box to start with this
    // text.
    write("/StaticSetup/Network:0/DeviceName:0", KVariant("FOH", 32));
    const struct {
        const char* view;
        QVariantMap properties;
        const char* box;
        const char* text;
    } cases[] = {
        { "View_KeyboardAuthorization", { { QStringLiteral("_UserAccountIndex"), 1u }, { QStringLiteral("_Mode"), 2u } },
            "Password", "" },
        { "View_KeyboardUnitname", {}, "UnitName", "FOH" },
        { "View_KeyboardMuteGroupName", {}, "MuteGroupName", "" },
    };
    // Done once before the loop, as the three pages share one window and each needs it active to
    // receive the focus.
    m_gui.mainWindow()->show();
    QApplication::setActiveWindow(m_gui.mainWindow());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.view);
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        UIWidgets::ViewHolder* holder = m_gui.holder(name(row.view));
        ASSERT_NE(holder, nullptr);
        // The base class check further down would miss the reason if a placeholder answered for
        // the name, so this is asked of the holder first.
        EXPECT_EQ(dynamic_cast<ZephraPlaceholderViewHolder*>(holder), nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerIncoming"));
        EXPECT_TRUE(holder->keepInstance());
        ASSERT_EQ(m_gui.doOpenView(name(row.view), row.properties), 0);
        EXPECT_EQ(m_gui.layer(QStringLiteral("LayerIncoming")).currentView(), name(row.view));
        auto* page = qobject_cast<ZEPHRA::View_AbstractIncoming*>(holder->instance());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), name(row.view));
        EXPECT_EQ(page->parentWidget(), m_gui.mainWindow()->getConsoleScreenArea());
        auto* box = page->findChild<ZEPHRA::Widget_LineEdit*>(name(row.box));
        ASSERT_NE(box, nullptr);
        // The box must be filled from the model when the page opens: the unit name page has to
        // show "FOH", the text written before the loop.
        EXPECT_EQ(box->text(), name(row.text));
        box->setFocus();
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
            // The page moves in, as the other keyboard pages do, so its position is awaited and
            // not read once.
            return page->pos() == m_gui.layer(QStringLiteral("LayerIncoming")).rect().topLeft();
        }));
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return box->hasFocusWithin(); }));
        EXPECT_FALSE(hasSentinelBlock(render(*page)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
    m_gui.mainWindow()->hide();
}

// Opens each numeric page on one parameter, types a number far beyond the range and confirms it.
// The page must write the parameter's maximum and still report success. The column `edited` holds
// the path of the parameter the page has to be bound to, whether the page was given that path or
// worked it out from a channel.
TEST_F(ModelHolderTest, TheNumericPagesShowTheirParameterAndWriteWhatIsTyped)
{
    // The channel properties and the selected-channel parameter both take this numeric form, so
    // the ids are made once.
    const uint32_t firstInput = ZephraChInfo(ZephraChInfo::kInput, 0).toId();
    const uint32_t firstMix = ZephraChInfo(ZephraChInfo::kMix, 0).toId();
    const struct {
        const char* view;
        const char* layer;
        QVariantMap properties;
        const char* edited;
    } cases[] = {
        { "View_KeyboardPFLTrim", "LayerIncoming",
            { { QStringLiteral("_MMSAddress"), QStringLiteral("/Setup/Cue:0/Input:0/Trim:0") } },
            "/Setup/Cue:0/Input:0/Trim:0" },
        { "View_KeyboardRTAOffset", "LayerIncoming",
            { { QStringLiteral("_MMSAddress"), QStringLiteral("/ConsoleSetup/Preference:0/RTA:0/Offset:0") } },
            "/ConsoleSetup/Preference:0/RTA:0/Offset:0" },
        { "View_KeyboardAutoMixerWeight", "LayerLibrarySub",
            { { QStringLiteral("_MMSAddress"), QStringLiteral("/Mixing/InputChannel:0/AutoMixer:0/Weight:0") } },
            "/Mixing/InputChannel:0/AutoMixer:0/Weight:0" },
        { "View_KeyboardInputGain", "LayerIncoming", { { QStringLiteral("_ChInfo"), firstInput } },
            "/Mixing/InputChannel:0/Input:0/Gain:0" },
        { "View_KeyboardOutGain", "LayerIncoming", { { QStringLiteral("_ChInfo"), firstMix } },
            "/Mixing/Mix:0/Output:0/Gain:0" },
        { "View_KeyboardDelayTime", "LayerIncoming",
            { { QStringLiteral("_Unit"), QStringLiteral("ms") },
                { QStringLiteral("_MMSAddress"), QStringLiteral("/Mixing/InputChannel:0/Delay:0/Time:0") },
                { QStringLiteral("_ChInfo"), firstInput } },
            "/Mixing/InputChannel:0/Delay:0/Time:0" },
    };
    // A row without "_ChInfo" falls back to input 0 for the selection. The output gain row is the
    // one that selects mix 0.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.view);
        // The openers of the channel pages open them for the selected channel.
        write(
            "/ConsoleSetup/Common:0/SelectedCH:0", KVariant(row.properties.value("_ChInfo", firstInput).toUInt()));
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        UIWidgets::ViewHolder* holder = m_gui.holder(name(row.view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), name(row.layer));
        ASSERT_EQ(m_gui.doOpenView(name(row.view), row.properties), 0);
        EXPECT_EQ(m_gui.layer(name(row.layer)).currentView(), name(row.view));
        // The pages have different classes but share this base, which offers the text box, the
        // bound model data and executeOk().
        auto* page = qobject_cast<ZEPHRA::View_KeyboardNumeric*>(holder->instance());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), name(row.view));
        ASSERT_NE(page->textBox(), nullptr);
        // The page has to start with the parameter's present value as text and not with an empty
        // box.
        EXPECT_FALSE(page->textBox()->text().isEmpty());
        EXPECT_FALSE(hasSentinelBlock(render(*page)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();

        // Far above the range: the maximum is written.
        ModelFramework::IModelData* edited = nullptr;
        // Looks through slots 0 and 1 for the one bound to the expected path and stops at the
        // first match. `edited` stays null if neither matches, and the ASSERT below reports that
        // as a wrong binding.
        for (uint32_t slot = 0; slot < 2 && edited == nullptr; ++slot) {
            ModelFramework::IModelData* bound = page->modelData(slot);
            if (bound != nullptr && QString::fromLatin1(bound->getPath(nullptr)) == QLatin1String(row.edited))
                edited = bound;
        }
        ASSERT_NE(edited, nullptr);
        int32_t error = 0;
        // The limit is asked of the model data itself, so the test need not know the range of each
        // parameter.
        const KVariant maximum = edited->getMaximum(&error);
        page->textBox()->setText(QStringLiteral("99999999"));
        // A number out of range is not an error: it is limited, and the page returns 0.
        EXPECT_EQ(page->executeOk(), 0);
        EXPECT_EQ(edited->getValue(0, nullptr, &error).getInteger(), maximum.getInteger());
        // Puts the default back, so the extreme value does not reach into later rows. Several rows
        // work on input 0.
        write(row.edited, edited->getDefault(&error));
    }
    EXPECT_NE(qobject_cast<ZEPHRA::View_KeyboardPFLTrim*>(m_gui.holder(name("View_KeyboardPFLTrim"))->instance()),
        nullptr);
    EXPECT_NE(
        qobject_cast<ZEPHRA::View_KeyboardInputGain*>(m_gui.holder(name("View_KeyboardInputGain"))->instance()),
        nullptr);
    EXPECT_NE(
        qobject_cast<ZEPHRA::View_KeyboardDelayTime*>(m_gui.holder(name("View_KeyboardDelayTime"))->instance()),
        nullptr);
}

// The weight is stored in hundredths of a decibel and kept to steps of 50. Typing 5.2 gives 520,
// whose nearest step is 500, shown as "5.0"; 5.3 gives 530 and goes to 550, shown as "5.5". Above
// the range, 40 stops at 1500. Below it, -50 stops at -2950, while -100 is stored as -10000. Where
// between those two the change to off happens is not fixed by the rows.
TEST_F(ModelHolderTest, TheWeightIsTypedInTheDecibelsItShows)
{
    const char* const weight = "/Mixing/InputChannel:0/AutoMixer:0/Weight:0";
    const QVariantMap properties { { QStringLiteral("_MMSAddress"), QString::fromLatin1(weight) } };
    const struct {
        const char* typed;
        int32_t stored;
        const char* shown;
    } rows[] = {
        { "5", 500, "5.0" }, { "-12.5", -1250, "-12.5" }, { "5.2", 500, "5.0" }, // nearest half decibel
        { "5.3", 550, "5.5" }, { "15", 1500, "15.0" }, { "40", 1500, "15.0" }, // the maximum
        { "-29.5", -2950, "-29.5" }, { "-50", -2950, "-29.5" }, { "-100", -10000, "-100.0" }, // off
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // Returns to 0 before each row, so the opening text is known and a row cannot pass on the
        // value the previous one stored.
        write(weight, KVariant(int16_t { 0 }));
        ASSERT_EQ(m_gui.doOpenView(name("View_KeyboardAutoMixerWeight"), properties), 0);
        auto* page = qobject_cast<ZEPHRA::View_KeyboardNumeric*>(
            m_gui.holder(name("View_KeyboardAutoMixerWeight"))->instance());
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->textBox(), nullptr);
        // Proves that the page has read the value just written, before anything is typed over it.
        EXPECT_EQ(page->textBox()->text(), QStringLiteral("0.0"));
        page->textBox()->setText(QString::fromLatin1(row.typed));
        EXPECT_EQ(page->executeOk(), 0);
        // Compares the stored number, while the text after the reopen is compared separately. An
        // error in one conversion therefore cannot be hidden by the opposite error in the other.
        EXPECT_EQ(m_gui.getParameterValue(name(weight)).getInteger(), row.stored);
        // Opens the page again so that the box is filled from the stored value and no longer holds
        // the typed text. `page` is used across this call, which relies on the holder keeping its
        // instance.
        ASSERT_EQ(m_gui.doOpenView(name("View_KeyboardAutoMixerWeight"), properties), 0);
        EXPECT_EQ(page->textBox()->text(), QString::fromLatin1(row.shown));
    }
    // Leaves the weight at 0, as each row found it.
    write(weight, KVariant(int16_t { 0 }));
}

// The page takes its channel from the model's selection, not from properties. Typing and icon
// presses are checked against the label parameters directly, without a confirming step and without
// spinning.
TEST_F(ModelHolderTest, TheChannelAttributePageEditsTheSelectedChannelsLabel)
{
    const ZephraChInfo first(ZephraChInfo::kInput, 0);
    const char* const nameParameter = "/Mixing/InputChannel:0/Label:0/Name:0";
    const char* const iconParameter = "/Mixing/InputChannel:0/Label:0/Icon:0";
    // Reads a parameter as text and gives an empty QString if it holds another type or no text.
    // `value` is a named local so that it outlives the pointer from getString() until fromUtf8()
    // has copied the characters.
    const auto textOf = [this](const char* path) {
        bool isText = false;
        const KVariant value = m_gui.getParameterValue(name(path));
        const char* stored = value.getString(&isText);
        return isText && stored != nullptr ? QString::fromUtf8(stored) : QString();
    };
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(first.toId()));
    // Starts with another icon than the one pressed later, so that finding "Snare" afterwards
    // proves that the press wrote it.
    write(iconParameter, KVariant("Kick", 4));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder = m_gui.holder(name("View_KeyboardChAttribute"));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->viewInfo().layerName(), name("LayerIncoming"));
    EXPECT_TRUE(holder->keepInstance());
    ASSERT_EQ(m_gui.doOpenView(name("View_KeyboardChAttribute"), QVariantMap()), 0);
    EXPECT_EQ(m_gui.layer(name("LayerIncoming")).currentView(), name("View_KeyboardChAttribute"));
    auto* page = qobject_cast<ZEPHRA::View_KeyboardChAttribute*>(holder->instance());
    ASSERT_NE(page, nullptr);
    // Confirms that the page followed the selection before its name box is compared with that
    // channel's parameter.
    EXPECT_EQ(page->pageChannel(), first);
    EXPECT_EQ(page->nameBox()->text(), textOf(nameParameter));
    // Names may be typed through the computer's input methods.
    EXPECT_TRUE(page->nameBox()->lineEdit()->edit().testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(hasSentinelBlock(render(*page)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();

    // What is typed and pressed reaches the model at once.
    const KVariant originalName = m_gui.getParameterValue(name(nameParameter));
    // Sets the text from the program; the next line reads the parameter without turning the event
    // loop, so the write has to happen during this call.
    page->nameBox()->setText(QStringLiteral("Snares"));
    EXPECT_EQ(textOf(nameParameter), QStringLiteral("Snares"));
    // The buttons carry the icon's name as their object name, and the same text is what gets
    // stored.
    auto* snare = page->iconContent()->findChild<UIWidgets::PAButton*>(QStringLiteral("Snare"));
    ASSERT_NE(snare, nullptr);
    // Press and release are both sent, as a full push of the button would do. The icon is read
    // after the release.
    snare->press(1);
    snare->release(1);
    EXPECT_EQ(textOf(iconParameter), QStringLiteral("Snare"));
    // Puts back the name that was saved before typing, so the label is not left as "Snares".
    write(nameParameter, originalName);
    write(iconParameter, KVariant("", 0));
}

// Covers the EQ page in three parts: a gain written to the model moves the low band's handle, a
// drag on that handle writes frequency and gain, and clicks on the foot switch its display. The
// order matters, because the drag starts from where the first part has left the handle.
TEST_F(ModelHolderTest, TheEQPageOpensForAnInputAndItsHandlesFollowAndWriteTheModel)
{
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    ASSERT_EQ(m_gui.doOpenView(name("View_SelChEQ"), QVariantMap()), 0);
    auto* page = qobject_cast<ZEPHRA::View_SelChEQ*>(m_gui.holder(name("View_SelChEQ"))->instance());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(hasSentinelBlock(render(*page)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();

    // A gain written elsewhere moves its handle up.
    UIWidgets::PAButton* low = page->handle(ZEPHRA::View_SelChEQ::HandleL);
    // The handle and the two parameters below belong to the same band, BandL of input 0.
    ASSERT_NE(low, nullptr);
    const char* const gain = "/Mixing/InputChannel:0/PEQ:0/Bank:0/BandL:0/Gain:0";
    write(gain, KVariant(int32_t(0)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    // Waits for the handle to stand at y = 180 - 44 = 136, its place at gain 0. Without this fixed
    // start, the check after the next write could be met by an old position.
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return low->y() == 180 - 44; }));
    write(gain, KVariant(int32_t(1000)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    // A higher gain lies further up, which means a y below 136.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return low->y() < 180 - 44; }));

    // A drag on the handle writes frequency and gain.
    const char* const frequency = "/Mixing/InputChannel:0/PEQ:0/Bank:0/BandL:0/Frequency:0";
    // Both values are read before the drag, because only the direction of the change is checked.
    // The gain is still 1000 from the write above.
    const int32_t before = m_gui.getParameterValue(name(frequency)).getInteger();
    const int32_t gainBefore = m_gui.getParameterValue(name(gain)).getInteger();
    UIWidgets::PABase* graph = page->graph();
    // The centre is in the coordinates of the handle's parent and is sent to the graph as it
    // stands, so the test relies on the two sharing one origin.
    const QPoint from = low->geometry().center();
    // Sends straight to the graph and returns after the event has been handled. sendEvent() does
    // not take ownership, so the event can be a local object.
    const auto mouse = [graph](QEvent::Type type, const QPoint& at) {
        QMouseEvent event(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(graph, &event);
    };
    mouse(QEvent::MouseButtonPress, from);
    // The page does not settle a press at once. The move has to wait until the press is no longer
    // pending, or it would not act as a drag of the handle.
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return !page->isPressPending(); }));
    // 40 to the right raises the frequency, and 30 up, a negative y, raises the gain.
    mouse(QEvent::MouseMove, from + QPoint(40, -30));
    mouse(QEvent::MouseButtonRelease, from + QPoint(40, -30));
    EXPECT_GT(m_gui.getParameterValue(name(frequency)).getInteger(), before);
    EXPECT_GT(m_gui.getParameterValue(name(gain)).getInteger(), gainBefore);

    // The editor shows no analyser: the foot alternates piano and none.
    ASSERT_EQ(page->foot(), ZEPHRA::View_SelChEQ::FootAnalyser);
    // Three clicks on the same spot. The last step from none back to piano shows that the
    // analyser, where the foot started, is not part of the cycle.
    for (int32_t foot : { ZEPHRA::View_SelChEQ::FootPiano, ZEPHRA::View_SelChEQ::FootNone,
             ZEPHRA::View_SelChEQ::FootPiano }) {
        mouse(QEvent::MouseButtonPress, QPoint(630, 360));
        mouse(QEvent::MouseButtonRelease, QPoint(630, 360));
        EXPECT_EQ(page->foot(), foot);
    }
}

// The link button belongs to a channel with two sides, so a stereo input is selected before the
// page is opened.
TEST_F(ModelHolderTest, TheDelayPageOpensForAStereoInputAndItsLinkButtonSwitchesTheDelayLink)
{
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kStereoInput, 0).toId()));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    ASSERT_EQ(m_gui.doOpenView(name("View_SelChDelay"), QVariantMap()), 0);
    auto* page = qobject_cast<ZEPHRA::View_SelChDelay*>(m_gui.holder(name("View_SelChDelay"))->instance());
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(hasSentinelBlock(render(*page)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    UIWidgets::PAButton* link = page->stereoLinkButton();
    ASSERT_NE(link, nullptr);
    // Asks whether the button would be visible if the page were shown. The window is not shown by
    // this test, so isVisible() could be false for a reason that has nothing to do with the
    // button.
    ASSERT_TRUE(link->isVisibleTo(page));
    const char* const linkSwitch = "/Mixing/StInChannel:0/Delay:0/LRLink:0";
    // Makes sure the link is off, so the 1 read after the click is a real switch.
    ASSERT_EQ(m_gui.getParameterValue(name(linkSwitch)).getInteger(), 0);
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // Read directly after the click, so the button must write the parameter while it handles the
    // release.
    EXPECT_EQ(m_gui.getParameterValue(name(linkSwitch)).getInteger(), 1);
}

// Follows one screen from an input to a mix, from there by two presses to the delay page, and then
// opens the GEQ page by name. The mix stays selected to the end, which is why the last parameter
// read belongs to Mix:0.
TEST_F(ModelHolderTest, TheSelectedChannelScreenShowsTheChannelsPanelsAndOpensTheGEQPage)
{
    const char* const selected = "/ConsoleSetup/Common:0/SelectedCH:0";
    // Checks the picture and the missing pictures together. The list is cleared once, before the
    // screen opens, so each call also covers what was asked for since then.
    const auto expectPainted = [](QWidget& view) {
        EXPECT_FALSE(hasSentinelBlock(render(view)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    };
    // Mode 3 is one of the modes in which View_SelChView opens without a bookmark; in modes 0 to 2
    // the open below would be refused.
    write(kHomeKeyMode, KVariant(uint32_t(3)));
    write(selected, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    ASSERT_EQ(open("View_SelChView", false), 0);
    auto* screen = qobject_cast<ZEPHRA::View_SelChView*>(m_gui.holder(name("View_SelChView"))->instance());
    ASSERT_NE(screen, nullptr);
    // Both panels are fetched once and used again after the channel has changed, so they must be
    // hidden and shown by the screen and not rebuilt.
    QWidget* gate = screen->fixedWidget(2);
    QWidget* geqPanel = screen->fixedWidget(4);
    // isVisibleTo() tells the panel's own state apart from that of the window, which is not shown
    // yet at this point.
    EXPECT_TRUE(gate->isVisibleTo(screen));
    EXPECT_FALSE(geqPanel->isVisibleTo(screen));
    expectPainted(*screen);

    write(selected, KVariant(ZephraChInfo(ZephraChInfo::kMix, 0).toId()));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    // The panel's appearance marks the end of the change to the mix. The gate is looked at after
    // that, when the old state can no longer be on screen.
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return geqPanel->isVisibleTo(screen); }));
    EXPECT_FALSE(gate->isVisibleTo(screen));
    expectPainted(*screen);

    // The delay thumbnail: a first press selects its module and focuses it, a second opens its
    // page.
    screen->window()->show();
    // The focus given by the first press needs an active window, and the second press depends on
    // that focus.
    QApplication::setActiveWindow(screen->window());
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return screen->isActiveWindow(); }));
    // The delay thumbnail is the second one, counted from FirstThumb.
    QWidget* delay = screen->fixedWidget(ZEPHRA::View_SelChView::FirstThumb + 1);
    QTest::mouseClick(delay, Qt::LeftButton, Qt::NoModifier, delay->rect().center());
    // The first press writes the module number and must leave the page closed until the second; 18
    // is the value expected for the delay.
    EXPECT_EQ(m_gui.getParameterValue(name("/ConsoleStatus/GUI:0/Module:0")).getInteger(), 18);
    QTest::mouseClick(delay, Qt::LeftButton, Qt::NoModifier, delay->rect().center());
    // The view name is read from the layer, because the page comes up in LayerMain.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil(
        [&] { return m_gui.layer(name("LayerMain")).currentView() == name("View_SelChDelay"); }));

    ASSERT_EQ(m_gui.doOpenView(name("View_SelChGEQ"), QVariantMap()), 0);
    auto* page = qobject_cast<ZEPHRA::View_SelChGEQ*>(m_gui.holder(name("View_SelChGEQ"))->instance());
    ASSERT_NE(page, nullptr);
    // The sliders are used next, so the equaliser widget must have become visible on the page
    // first.
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return page->geq()->isVisibleTo(page); }));
    expectPainted(*page);
    // A drag up on band 3's fader writes its gain (the link nodes do not run here).
    ZEPHRA::Widget_Slider* fader = page->geq()->fader(3);
    ASSERT_NE(fader, nullptr);
    // The drag begins in the middle of the fader widget, in its own coordinates, and leaves room
    // for the 40 pixels upwards.
    const QPoint from(fader->width() / 2, fader->height() / 2);
    // Delivers to the fader directly, so neither the window's layout nor an overlapping widget can
    // change who receives the event.
    const auto mouse = [fader](QEvent::Type type, const QPoint& at) {
        QMouseEvent event(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(fader, &event);
    };
    mouse(QEvent::MouseButtonPress, from);
    // The fader takes hold only some time after the press. Moves sent before isHandled() is true
    // would not count as a drag.
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return fader->isHandled(); }));
    // Moves up in four steps of 10 pixels, to 40 above the start, where the release follows.
    // Several small moves resemble a hand more closely than one jump.
    for (int step = 1; step <= 4; ++step)
        mouse(QEvent::MouseMove, from - QPoint(0, 10 * step));
    mouse(QEvent::MouseButtonRelease, from - QPoint(0, 40));
    const int32_t gain = m_gui.getParameterValue(name("/Mixing/Mix:0/GEQ:0/Band:3/Gain:0")).getInteger();
    // Checks the direction alone, not how many pixels make up a given gain.
    EXPECT_GT(gain, 0);
}

// The views here differ in layer and properties but share the base ZephraView and fill their
// layer's whole rectangle. Their exact classes are compared after the loop, once every row has
// created its instance.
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
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        UIWidgets::ViewHolder* holder = m_gui.holder(name(row.view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), name(row.layer));
        // All of these screens are kept, which the class checks after the loop depend on, since
        // several of them replace one another in the same layer.
        EXPECT_TRUE(holder->keepInstance());
        ASSERT_EQ(m_gui.doOpenView(name(row.view), row.properties), 0);
        EXPECT_EQ(m_gui.layer(name(row.layer)).currentView(), name(row.view));
        // The cast to the common base lets one loop serve every row; it would also accept a wrong
        // view of the same family, so it does not replace the checks below.
        auto* view = qobject_cast<ZEPHRA::ZephraView*>(holder->instance());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->objectName(), name(row.view));
        // Position and size both have to match the layer, unlike the module pages, which leave a
        // strip free at the left.
        EXPECT_EQ(view->geometry(), m_gui.layer(name(row.layer)).rect());
        EXPECT_FALSE(hasSentinelBlock(render(*view)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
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

// Tests both directions of the tool bar: a scene number written to the model must appear as its
// text, and a click on a tab must write the number of the selected service.
TEST_F(ModelHolderTest, TheToolBarFollowsTheLastSceneAndItsTabsWriteTheServiceSelection)
{
    ASSERT_EQ(m_gui.doOpenView(name("View_ToolBar"), QVariantMap()), 0);
    auto* bar = qobject_cast<ZEPHRA::View_ToolBar*>(m_gui.holder(name("View_ToolBar"))->instance());
    ASSERT_NE(bar, nullptr);
    write("/Setup/Scene:0/LastScene:0", KVariant("A07", 8));
    // The wake-up of the GUI tick: the models pass their changes on.
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    // The text is polled, and on failure the message shows what the bar held instead of "A07".
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return bar->sceneText() == QStringLiteral("A07"); }))
        << bar->sceneText().toStdString();

    auto* system = bar->findChild<UIWidgets::PAButton*>(QStringLiteral("System"));
    ASSERT_NE(system, nullptr);
    QTest::mouseClick(system, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The System button stands for the value 6. It is read right after the click, so the write
    // must belong to the handling of the click.
    EXPECT_EQ(m_gui.getParameterValue(name("/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0")).getInteger(), 6);
}

// Opens each dialog twice: first with an empty map, to see whether it needs parameters, then with
// the properties that produce a known message. The input dialogs show the arithmetic: "_StartCh" 8
// and "_ChNumber" 4 give 8 + 1 = 9 up to 8 + 4 = 12, so the text says CH9-12, and "_Select" 0, 1
// and 2 read as INPUT, USB and DANTE.
TEST_F(RegistryTest, TheConfirmationsAreTheRealDialogsAndOpenWithWhatTheyNeed)
{
    const struct {
        const char* view;
        // Opens without parameters.
        bool bare;
        // True for View_ConfirmWarning alone; the other dialogs are built anew after they have
        // been closed.
        bool keep;
        QVariantMap properties;
        const char* message;
    } cases[] = {
        { "View_ConfirmScene", false, false,
            { { QStringLiteral("_Mode"), QStringLiteral("recall") }, { QStringLiteral("_Number"), QStringLiteral("A01") } },
            "Recall Scene #A01?" },
        { "View_ConfirmLibrary", false, false, { { QStringLiteral("_Mode"), QStringLiteral("dontStoreAs") } },
            "Store Failed.\nOvered Maximum Size 1000." },
        { "View_ConfirmSaveLoad", false, false, { { QStringLiteral("_Mode"), QStringLiteral("loadOverflow") } },
            "Exceed Maximum Number\n" },
        { "View_ConfirmProgressBarSaveLoad", true, false, { { QStringLiteral("_Message"), QStringLiteral("Saving...") } },
            "Saving..." },
        { "View_ConfirmCompOneKnob", true, false,
            { { QStringLiteral("_ModelAdrs"), QStringLiteral("/Mixing/InputChannel:0/Comp:0/OneKnob:0") } },
            "Set to 1-knob COMP Mode?" },
        { "View_ConfirmEQOneKnob", true, false,
            { { QStringLiteral("_MmsAddress"), QStringLiteral("/Mixing/InputChannel:0/PEQ:0/OneKnob:0") },
                { QStringLiteral("_Value"), QStringLiteral("Intelligent") } },
            "Set to 1-knob Intelligent Mode?" },
        { "View_ConfirmReturnDefaultChSetting", true, false,
            { { QStringLiteral("_ViewName"), QStringLiteral("View_SelChEQ") },
                { QStringLiteral("_ChInfoData"), ZephraChInfo(ZephraChInfo::kInput, 0).toId() },
                { QStringLiteral("_CopyType"), 5u } },
            "Reset EQ to Default?" },
        { "View_ConfirmPhantomMaster", true, false, {}, "Are you sure you want to change +48V Phantom Active?" },
        { "View_ConfirmWarning", true, true,
            { { QStringLiteral("_Message"), QStringLiteral("Storage Not Found!") }, { QStringLiteral("_Level"), 2u } },
            "Storage Not Found!" },
        { "View_ConfirmGEQLinkOn", false, false,
            { { QStringLiteral("_ChInfoData"), ZephraChInfo(ZephraChInfo::kMix, 0).toId() } },
            "Link GEQ Parameters?\nParameters are copied MIX1  ->  MIX2" },
        { "View_ConfrimStartupHelp", true, false, {}, "Don't Show the Help at Startup." },
        { "View_ConfirmWordClock", true, false,
            { { QStringLiteral("_Message"), QStringLiteral("Change Word Clock Source?") },
                { QStringLiteral("_WordClock"), QStringLiteral("Internal 48kHz") } },
            "Change Word Clock Source?" },
        { "View_ConfirmCustomFaderBank", false, false,
            { { QStringLiteral("_ConfirmMode"), 2u }, { QStringLiteral("_BankNo"), 1u } }, "Clear Custom Fader Bank?" },
        { "View_ConfirmChangePatchSelect", false, false,
            { { QStringLiteral("_ConfirmMode"), QStringLiteral("ChangeAddr") },
                { QStringLiteral("_MMSAddress"), QStringLiteral("/Mixing/InputChannel:0/Patch:0/Select:0") },
                { QStringLiteral("_SetValue"), 1u }, { QStringLiteral("_Message"), QStringLiteral("Change to USB?") } },
            "Change to USB?" },
        { "View_ConfirmInput", true, false,
            { { QStringLiteral("_StartCh"), 0u }, { QStringLiteral("_ChNumber"), 8u }, { QStringLiteral("_Select"), 0u } },
            "Change Input Source?\nCH1-8 All INPUT" },
        { "View_ConfirmInputTrov", true, false,
            { { QStringLiteral("_StartCh"), 8u }, { QStringLiteral("_ChNumber"), 4u }, { QStringLiteral("_Select"), 1u } },
            "Change Input Source?\nCH9-12 All USB" },
        { "View_ConfirmInputFlip", true, false,
            { { QStringLiteral("_StartCh"), 0u }, { QStringLiteral("_ChNumber"), 8u }, { QStringLiteral("_Select"), 2u } },
            "Change Input Source?\nCH1-8 All DANTE" },
    };
    // One controller serves all rows, and the dialogs share LayerConfirmation, so each row also
    // shows that a dialog can take the place of the one before.
    ZephraClientGUI gui;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.view);
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        UIWidgets::ViewHolder* holder = gui.holder(name(row.view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerConfirmation"));
        EXPECT_EQ(holder->keepInstance(), row.keep);
        // A dialog that needs parameters must refuse the empty map with kFailed and must still
        // open properly in the next call.
        EXPECT_EQ(gui.doOpenView(name(row.view), QVariantMap()), row.bare ? 0 : kFailed);
        // Where the bare open succeeded, the dialog is already on screen. This second open has to
        // bring in the new properties all the same, or the message check below would fail.
        ASSERT_EQ(gui.doOpenView(name(row.view), row.properties), 0);
        EXPECT_EQ(gui.layer(QStringLiteral("LayerConfirmation")).currentView(), name(row.view));
        auto* dialog = qobject_cast<ZEPHRA::View_AbstractConfirmation*>(holder->instance());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), gui.mainWindow()->getConsoleScreenArea());
        EXPECT_EQ(dialog->geometry(), gui.layer(QStringLiteral("LayerConfirmation")).rect());
        // Compared in full, line breaks included, so changed wording or a wrongly computed channel
        // range is noticed.
        EXPECT_EQ(dialog->message(), name(row.message));
        EXPECT_FALSE(hasSentinelBlock(render(*dialog)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }
}

// An open can fail because the name is unknown or because the layer is. The holder checks rule out
// the first, so the kFailed at the end comes from a registered dialog that asks for
// LayerDiagUpper.
TEST_F(RegistryTest, TheDiagnosisDialogsAreRealButHaveNoLayerInTheEditor)
{
    ZephraClientGUI gui;
    for (const char* view :
        { "View_ConfirmInitializeMemory", "View_ConfirmResetAllPortTrim", "View_ConfirmFaderCalibration" }) {
        SCOPED_TRACE(view);
        UIWidgets::ViewHolder* holder = gui.holder(name(view));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(dynamic_cast<ZephraPlaceholderViewHolder*>(holder), nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerDiagUpper"));
        EXPECT_FALSE(holder->keepInstance());
        EXPECT_EQ(gui.doOpenView(name(view), QVariantMap()), kFailed);
    }
}

// Sends progress from a second thread and watches the dialog in the test's own thread. It covers a
// half-way position with small and very large numbers, a completed save, which lingers before
// closing, and a stop before the end, which closes the dialog without delay.
TEST_F(RegistryTest, TheProgressDialogFollowsProgressSentFromAnotherThread)
{
    using ZEPHRA::View_ConfirmProgressBarSaveLoad;
    ZephraClientGUI gui;
    const QString view = QStringLiteral("View_ConfirmProgressBarSaveLoad");
    // The dialog deletes itself when the progress ends. The QPointer turns null at that moment,
    // and the test uses this to see that it has gone.
    QPointer<View_ConfirmProgressBarSaveLoad> dialog;
    // Used for both runs, because the first dialog no longer exists when the second begins. An
    // ASSERT in here leaves the lambda alone and not the whole test.
    const auto open = [&] {
        ASSERT_EQ(gui.doOpenView(view, { { QStringLiteral("_Message"), QStringLiteral("Saving...") } }), 0);
        dialog = qobject_cast<View_ConfirmProgressBarSaveLoad*>(gui.holder(view)->instance());
        ASSERT_FALSE(dialog.isNull());
    };
    // As the "DeviceControl" thread reports a save.
    const auto send = [&gui](uint32_t current, uint32_t maximum, bool stopped) {
        // The thread is joined before the lambda returns, so the captured references stay valid.
        // The join blocks the GUI thread, so notifySaveLoadProgress() must return without waiting
        // for it; the dialog is updated later, while spinUntil() turns the loop.
        std::thread deviceControl([&gui, current, maximum, stopped] {
            gui.notifySaveLoadProgress(1, current, maximum, QStringLiteral("Live1"), QString(), stopped ? 1 : 0, 0);
        });
        deviceControl.join();
    };
    open();
    // Uses the integer half of the bar's travel, so the expected place follows the bar's real
    // length instead of a fixed pixel.
    const int half = dialog->progressBar()->travelLength() / 2;
    // 512 of 1024 is exactly one half.
    send(512, 1024, false);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return dialog->progressBar()->position() == half; }));
    send(0, 1024, false);
    // The same half with numbers as large as byte counts. 50,000,000 multiplied by a length of 86
    // or more no longer fits into 32 bits, so a position computed that way would not come out at
    // the half.
    send(50000000, 100000000, false);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return dialog->progressBar()->position() == half; }));
    // Current equals maximum and the stop flag is set, which together mean a finished save and add
    // "Done." to the message.
    send(1024, 1024, true);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return dialog->message() == QStringLiteral("Saving... Done."); }));
    EXPECT_FALSE(dialog.isNull()) << "the end stays a second on screen";
    // The limit of 3000 leaves ample time for the second the finished dialog stays on screen.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return dialog.isNull(); }, 3000));

    // Ended early: gone at once.
    open();
    // Stopped at 40 of 100, so the save counts as ended early. The limit of 900 below is shorter
    // than the one-second stay of a finished save, so a dialog that lingered in this case would
    // fail the check.
    send(40, 100, true);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return dialog.isNull(); }, 900));
}

} // namespace
} // namespace EditorTest
