// The selected channel's screen and module pages are their real classes, follow the model and
// write what is pressed and dragged.
#include "RegistryFixture.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/Common/widget_ChBar.h"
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
#include "klib/KVariant.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

using ZEPHRA::ZephraChInfo;

namespace EditorTest {
namespace {

// Three pages are opened in turn on one model. The missing paths are cleared once and checked at
// the end, so the result covers them all.
TEST_F(ModelHolderTest, TheDynamicsAndInputPagesAreTheirRealClasses)
{
    // Selected before a page opens, so that the pages show the channel whose
    // "/Mixing/InputChannel:0" paths are written below.
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    UIWidgets::ViewHolder* holder = m_gui.holder(name("View_SelChGate"));
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(m_gui.doOpenView(name("View_SelChGate"), QVariantMap()), 0);
    // Gives null for an instance of any other class, so the check after it is the one the test is
    // named for. The instance is read only after the open has returned 0.
    auto* gate = qobject_cast<ZEPHRA::View_SelChGate*>(holder->instance());
    ASSERT_NE(gate, nullptr);
    EXPECT_FALSE(hasSentinelBlock(render(*gate)));
    // A threshold write moves the mark; a key-in choice writes the source.
    UIWidgets::PAWidget* mark = gate->findByTag(28);
    ASSERT_NE(mark, nullptr);
    // Kept for comparison: y grows downward, so a smaller y means the mark went up. The threshold
    // at the start must therefore place the mark lower than -1000 does.
    const int markY = mark->y();
    write("/Mixing/InputChannel:0/Gate:0/Bank:0/Gate:0/Threshold:0", KVariant(int32_t(-1000)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return mark->y() < markY; }));
    // The kind of source is chosen first, then the entry within it. Entry 4 counts from zero and
    // shows as "Ch 5".
    gate->onSelectKeyInSrcSelectPopupMenu(ZEPHRA::View_SelChGate::OtherChannel);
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
    // Asks only that the mark moved, in whichever direction.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return compMark->y() != compMarkY; }));

    // The input page of an input and of a stereo input; a patch write names the new source.
    UIWidgets::ViewHolder* inputHolder = m_gui.holder(name("View_SelChInput"));
    ASSERT_NE(inputHolder, nullptr);
    ASSERT_EQ(m_gui.doOpenView(name("View_SelChInput"), QVariantMap()), 0);
    auto* input = qobject_cast<ZEPHRA::View_SelChInput_TROV*>(inputHolder->instance());
    ASSERT_NE(input, nullptr);
    // The page's class has a longer name than its registry entry, but the object name must be the
    // registry one.
    EXPECT_EQ(input->objectName(), QStringLiteral("View_SelChInput"));
    EXPECT_FALSE(hasSentinelBlock(render(*input)));
    auto* patch = qobject_cast<UIWidgets::PAButton*>(input->findByTag(58));
    ASSERT_NE(patch, nullptr);
    // The text expected below is worked out from this same patch id, so the test holds no port
    // name of its own.
    write("/Mixing/InputChannel:0/Patch:0/Source:0", KVariant(ZEPHRA::PatchValue(0, 10, 0, 0, 7).toId()));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    // The page is painted on each try before the text is compared, so a text that is set only
    // while painting is seen as well.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
        (void)render(*input);
        return patch->text() == QString::fromStdString(ZEPHRA::PatchInfo(ZEPHRA::PatchValue(0, 10, 0, 0, 7).toId()).getName(4));
    }));
    // The page stays open and has to follow the new channel: for a stereo input its side is no
    // longer Alone.
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kStereoInput, 0).toId()));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return input->side() != ZEPHRA::View_SelChInput_TROV::Alone; }));
    EXPECT_FALSE(hasSentinelBlock(render(*input)));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

TEST_F(ModelHolderTest, TheModulePagesWithoutControlsAreTheirRealClasses)
{
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    // These pages have no values to move, so the test covers class, name, place and painting only.
    const char* const views[] = { "View_SelChEmpty", "View_SelChMember", "View_SelChLeveler", "View_SelChDucker" };
    for (const char* viewName : views) {
        // Adds the page's name to a failure inside the loop, which would otherwise look the same
        // for all four.
        SCOPED_TRACE(viewName);
        UIWidgets::ViewHolder* holder = m_gui.holder(name(viewName));
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->viewInfo().layerName(), QStringLiteral("LayerMain"));
        ASSERT_EQ(m_gui.doOpenView(name(viewName), { { "_preModule", 4 } }), 0);
        // The loop checks only the base class the pages share; their own classes need a cast each
        // and follow after the loop.
        auto* page = qobject_cast<ZEPHRA::View_AbstractSelCh*>(holder->instance());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), name(viewName));
        const QRect layer = m_gui.layer(QStringLiteral("LayerMain")).rect();
        // The page starts 104 pixels into the layer and is 696 wide, which together makes 800; its
        // top and height are the layer's.
        EXPECT_EQ(page->geometry(), QRect(layer.x() + 104, layer.y(), 696, layer.height()));
        EXPECT_FALSE(hasSentinelBlock(render(*page)));
    }
    // Read after the other pages have been opened in the same layer, so this also needs the
    // holders to keep their instances.
    EXPECT_NE(qobject_cast<ZEPHRA::View_SelChEmpty*>(m_gui.holder(name("View_SelChEmpty"))->instance()), nullptr);
    EXPECT_NE(qobject_cast<ZEPHRA::View_SelChMember*>(m_gui.holder(name("View_SelChMember"))->instance()), nullptr);
    EXPECT_NE(qobject_cast<ZEPHRA::View_SelChLeveler*>(m_gui.holder(name("View_SelChLeveler"))->instance()), nullptr);
    EXPECT_NE(qobject_cast<ZEPHRA::View_SelChDucker*>(m_gui.holder(name("View_SelChDucker"))->instance()), nullptr);
    // Every page opened the navigation bar: the selected channel's thumbnails.
    auto* navigation
        = qobject_cast<ZEPHRA::View_SelChNavigation*>(m_gui.holder(name("View_SelChNavigation"))->instance());
    ASSERT_NE(navigation, nullptr);
    // The loop never opened this view by name; it must have come up along with the pages.
    EXPECT_EQ(m_gui.layer(QStringLiteral("LayerNavigation")).currentView(), QStringLiteral("View_SelChNavigation"));
    ASSERT_NE(navigation->chBar(), nullptr);
    EXPECT_EQ(navigation->chBar()->chInfo(), ZephraChInfo(ZephraChInfo::kInput, 0));
    EXPECT_FALSE(hasSentinelBlock(render(*navigation)));
    // A selected-channel write rebuilds it.
    write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo(ZephraChInfo::kMix, 1).toId()));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    // The bar is fetched anew on each try and may be null in between. A pointer kept from before
    // the write must not be used, as the bar it named is replaced.
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
        return navigation->chBar() != nullptr && navigation->chBar()->chInfo() == ZephraChInfo(ZephraChInfo::kMix, 1);
    }));
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

// Covers both directions for the low band: a written gain moves the handle, and a drag on the
// handle writes gain and frequency.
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
    ASSERT_NE(low, nullptr);
    const char* const gain = "/Mixing/InputChannel:0/PEQ:0/Bank:0/BandL:0/Gain:0";
    // A known start: gain 0 puts the handle's top edge at y = 180 - 44 = 136. The wait for it is
    // an ASSERT, since the next step is measured against this place.
    write(gain, KVariant(int32_t(0)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return low->y() == 180 - 44; }));
    // A higher gain has to bring the handle above 136, that is to a smaller y.
    write(gain, KVariant(int32_t(1000)));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return low->y() < 180 - 44; }));

    // A drag on the handle writes frequency and gain.
    const char* const frequency = "/Mixing/InputChannel:0/PEQ:0/Bank:0/BandL:0/Frequency:0";
    const int32_t before = m_gui.getParameterValue(name(frequency)).getInteger();
    // The gain stands at the value written above, so the drag has to raise it further still.
    const int32_t gainBefore = m_gui.getParameterValue(name(gain)).getInteger();
    UIWidgets::PABase* graph = page->graph();
    // geometry() is in the coordinates of the handle's parent, which fits because the mouse events
    // go to the graph and not to the handle.
    const QPoint from = low->geometry().center();
    const auto mouse = [graph](QEvent::Type type, const QPoint& at) {
        QMouseEvent event(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(graph, &event);
    };
    mouse(QEvent::MouseButtonPress, from);
    // The page keeps a press pending at first. The move is sent only after that state has ended,
    // so that it counts as a drag of the pressed handle.
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return !page->isPressPending(); }));
    // 40 pixels to the right raise the frequency and 30 pixels up raise the gain, so one drag
    // tests both axes.
    mouse(QEvent::MouseMove, from + QPoint(40, -30));
    mouse(QEvent::MouseButtonRelease, from + QPoint(40, -30));
    EXPECT_GT(m_gui.getParameterValue(name(frequency)).getInteger(), before);
    EXPECT_GT(m_gui.getParameterValue(name(gain)).getInteger(), gainBefore);

    // The editor shows no analyser: the foot alternates piano and none.
    ASSERT_EQ(page->foot(), ZEPHRA::View_SelChEQ::FootAnalyser);
    for (int32_t foot : { ZEPHRA::View_SelChEQ::FootPiano, ZEPHRA::View_SelChEQ::FootNone,
             ZEPHRA::View_SelChEQ::FootPiano }) {
        // Sent to the graph at a place in its foot. The new foot is compared right after the
        // release, without waiting.
        mouse(QEvent::MouseButtonPress, QPoint(630, 360));
        mouse(QEvent::MouseButtonRelease, QPoint(630, 360));
        EXPECT_EQ(page->foot(), foot);
    }
}

TEST_F(ModelHolderTest, TheDelayPageOpensForAStereoInputAndItsLinkButtonSwitchesTheDelayLink)
{
    // A stereo input has two sides to link, and the test needs the link button to be visible for
    // it.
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
    ASSERT_TRUE(link->isVisibleTo(page));
    const char* const linkSwitch = "/Mixing/StInChannel:0/Delay:0/LRLink:0";
    // Only checked, not written: the test counts on the model starting with the link off, so that
    // one click turns it on.
    ASSERT_EQ(m_gui.getParameterValue(name(linkSwitch)).getInteger(), 0);
    // Clicks near the button's top left corner; without a position QTest would take the centre.
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(m_gui.getParameterValue(name(linkSwitch)).getInteger(), 1);
}

TEST_F(ModelHolderTest, TheSelectedChannelScreenShowsTheChannelsPanelsAndOpensTheGEQPage)
{
    const char* const selected = "/ConsoleSetup/Common:0/SelectedCH:0";
    // Renders the view and reports the paths missed since the last clear. The list is not emptied
    // between calls, so a miss on one view shows up again in the later calls.
    const auto expectPainted = [](QWidget& view) {
        EXPECT_FALSE(hasSentinelBlock(render(view)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    };
    write(kHomeKeyMode, KVariant(uint32_t(3)));
    write(selected, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    ASSERT_EQ(open("View_SelChView", false), 0);
    auto* screen = qobject_cast<ZEPHRA::View_SelChView*>(m_gui.holder(name("View_SelChView"))->instance());
    ASSERT_NE(screen, nullptr);
    // The two panels are fetched once and used again after the channel changes, so the screen has
    // to show and hide the same widgets and not build new ones.
    QWidget* gate = screen->fixedWidget(2);
    QWidget* geqPanel = screen->fixedWidget(4);
    EXPECT_TRUE(gate->isVisibleTo(screen));
    EXPECT_FALSE(geqPanel->isVisibleTo(screen));
    expectPainted(*screen);

    // A mix has a graphic EQ panel where an input has a gate, so the two change places in
    // visibility.
    write(selected, KVariant(ZephraChInfo(ZephraChInfo::kMix, 0).toId()));
    ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return geqPanel->isVisibleTo(screen); }));
    EXPECT_FALSE(gate->isVisibleTo(screen));
    expectPainted(*screen);

    // The delay thumbnail: a first press selects its module and focuses it, a second opens its
    // page.
    screen->window()->show();
    // Qt gives keyboard focus only within the active window, and the second press relies on the
    // focus the first one set. Without the wait both presses could count as a first one.
    QApplication::setActiveWindow(screen->window());
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return screen->isActiveWindow(); }));
    QWidget* delay = screen->fixedWidget(ZEPHRA::View_SelChView::FirstThumb + 1);
    QTest::mouseClick(delay, Qt::LeftButton, Qt::NoModifier, delay->rect().center());
    // The module must be written by the time the click returns, and the page is not expected yet.
    EXPECT_EQ(m_gui.getParameterValue(name("/ConsoleStatus/GUI:0/Module:0")).getInteger(), 18);
    QTest::mouseClick(delay, Qt::LeftButton, Qt::NoModifier, delay->rect().center());
    EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil(
        [&] { return m_gui.layer(name("LayerMain")).currentView() == name("View_SelChDelay"); }));

    // Mix 0 is still the selected channel, so the band dragged below is found under
    // "/Mixing/Mix:0".
    ASSERT_EQ(m_gui.doOpenView(name("View_SelChGEQ"), QVariantMap()), 0);
    auto* page = qobject_cast<ZEPHRA::View_SelChGEQ*>(m_gui.holder(name("View_SelChGEQ"))->instance());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return page->geq()->isVisibleTo(page); }));
    expectPainted(*page);
    // A drag up on band 3's fader writes its gain (the link nodes do not run here).
    ZEPHRA::Widget_Slider* fader = page->geq()->fader(3);
    ASSERT_NE(fader, nullptr);
    const QPoint from(fader->width() / 2, fader->height() / 2);
    const auto mouse = [fader](QEvent::Type type, const QPoint& at) {
        QMouseEvent event(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(fader, &event);
    };
    mouse(QEvent::MouseButtonPress, from);
    // The fader has to take hold of the press before the moves mean anything to it.
    ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return fader->isHandled(); }));
    // Moves to 10, 20, 30 and 40 pixels above the start; the release follows at 40, where the last
    // move ended.
    for (int step = 1; step <= 4; ++step)
        mouse(QEvent::MouseMove, from - QPoint(0, 10 * step));
    mouse(QEvent::MouseButtonRelease, from - QPoint(0, 40));
    // fader(3) and Band:3 use the same number. The result is compared with 0, which the band is
    // taken to start from.
    const int32_t gain = m_gui.getParameterValue(name("/Mixing/Mix:0/GEQ:0/Band:3/Gain:0")).getInteger();
    EXPECT_GT(gain, 0);
}

} // namespace
} // namespace EditorTest
