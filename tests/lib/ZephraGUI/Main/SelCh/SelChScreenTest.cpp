/*
 * Opens the selected-channel screen and its graphic EQ page through real holders and checks their
 * panels, thumbnails, menus and meters. A test writes the module and the channel to the model,
 * opens the page by name and lets deliver() pass the changes on before it looks at the widgets.
 * Pages that the screen opens in turn land in recording holders, which keep their properties and
 * notifications, while messages collect in m_warnings. Some openings and messages are posted, so
 * the tests spin the event loop before they check them.
 */
#include "LinkedPageFixture.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUIWidget/gui_PAMeter.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleAbstract.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleConstants.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraGUI/Common/widget_GainFinder.h"
#include "ZephraGUI/Common/widget_GEQ.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/Main/SelCh/view_SelChGEQ.h"
#include "ZephraGUI/Main/SelCh/view_SelChNavigation.h"
#include "ZephraGUI/Main/SelCh/view_SelChView.h"
#include "ZephraGUI/ZephraContextMenu.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::View_SelChGEQ;
    using ZEPHRA::View_SelChView;
    using ZEPHRA::Widget_AbstractModuleThumb;
    using ZEPHRA::ZephraChInfo;

    const char* const kModule = "/ConsoleStatus/GUI:0/Module:0";
    const char* const kHomeKeyMode = "/StaticSetup/Preference:0/HomeKey:0/Mode:0";
    // The thumbnails follow the five panels, so this is index 6 among the fixed widgets.
    constexpr int32_t kDelayThumb = View_SelChView::FirstThumb + 1;

    // Builds the event of a console key. The key number sits in the upper 16 bits of the panel id,
    // so key 4 becomes 0x00040000; the cast to an unsigned type comes first so that the shift
    // works on unsigned bits.
    UIWidgets::HUIButtonEvent key(int32_t index, bool press)
    {
        const UIWidgets::GUIEventTypes& types = UIWidgets::GUIEventTypes::instance();
        return UIWidgets::HUIButtonEvent(
            UIWidgets::PanelId(static_cast<uint32_t>(index) << 16), press ? types.buttonPress : types.buttonRelease);
    }

    // The screen through its own holder, over the shipped model; the pages it opens are recorded.
    class SelChScreenTest : public LinkedPageFixture {
    protected:
        void SetUp() override
        {
            LinkedPageFixture::SetUp();
            for (UIWidgets::ViewHolder* holder :
                std::initializer_list<UIWidgets::ViewHolder*> { &m_holder, &m_geqHolder, &m_navigation, &m_delayPage })
                ASSERT_EQ(m_gui.registerViewHolder(holder), 0);
            (void)ZEPHRA::ZephraCopyBuffer::finalize();
            // The buffer is reached through static calls and can still hold what an earlier test
            // copied. It is therefore finalized first, with the result ignored, and started again
            // empty; the paste tests rely on that.
            ASSERT_EQ(ZEPHRA::ZephraCopyBuffer::initialize(), 0);
            // Mode 3 lets the screen open and stay. Modes 0 and 2 would refuse it without a
            // bookmark, as the home key test shows.
            write(kHomeKeyMode, KVariant(uint32_t(3)));
        }
        // Brings the screen up on a given channel and module. Both are written before the opening,
        // so the screen meets them on its first pass. The result is nullptr when the opening is
        // refused, which the home key test expects for some modes; other tests must check it
        // before use.
        View_SelChView* open(int32_t kind, int32_t number, int32_t module, const QVariantMap& properties = {})
        {
            write(kModule, KVariant(module));
            select(kind, number);
            if (m_gui.open("View_SelChView", properties) != 0)
                return nullptr;
            deliver();
            auto* view = qobject_cast<View_SelChView*>(m_holder.instance());
            // Qt gives keyboard focus only to widgets in the active window, and the second press
            // on a thumbnail depends on its focus.
            if (view != nullptr)
                QApplication::setActiveWindow(view->window());
            return view;
        }
        // Collects the indices of the fixed widgets that are not hidden. Slots without a widget
        // are skipped, such as the analyser's offset in the editor. isHidden() looks at the
        // widget's own state, so the result does not depend on whether the window is on screen.
        static std::set<int32_t> shownFixed(const View_SelChView& view)
        {
            std::set<int32_t> shown;
            for (int32_t index = 0; index < View_SelChView::FixedCount; ++index) {
                QWidget* widget = view.fixedWidget(index);
                if (widget != nullptr && !widget->isHidden())
                    shown.insert(index);
            }
            return shown;
        }
        static void press(QWidget& widget)
        {
            QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, widget.rect().center());
            QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, widget.rect().center());
        }

        // These holders have no parent and belong to the fixture. As members of the derived class
        // they are destroyed before the base fixture and its m_gui, in which they are registered.
        View_SelChView::ViewHolder_SelChView m_holder { nullptr, "LayerMain", "View_SelChView", true };
        PageHolder<View_SelChGEQ> m_geqHolder { "View_SelChGEQ" };
        RecordingHolder m_navigation { "LayerNavigation", "View_SelChNavigation", false };
        RecordingHolder m_delayPage { "LayerMain", "View_SelChDelay", false };
    };

    TEST_F(SelChScreenTest, EachKindShowsItsPanelsAndThumbnailsAndMovesALackingModule)
    {
        // Fixed widgets: panels 0 input, 1 EQ, 2 gate, 3 compressor, 4 GEQ; thumbnails 6 delay,
        // 7 library (5, the automixer, never on this console).
        const struct {
            const char* name;
            int32_t kind;
            int32_t number;
            // Exactly the fixed widgets expected, without the analyser's offset, which depends on
            // the application type and is taken out before comparing.
            std::set<int32_t> shown;
            bool withSends;
            // The module expected after the switch, starting from 0 each time. Module 0 belongs to
            // the input panel, so channels that show panel 0 keep it. The mix and the matrix lack
            // that panel and move to 3; the effect bus, which has only the library thumbnail,
            // moves to 21.
            int32_t module;
        } rows[] = {
            { "input 3", ZephraChInfo::kInput, 3, { 0, 1, 2, 3, 6, 7 }, false, 0 },
            { "mix 2", ZephraChInfo::kMix, 2, { 1, 3, 4, 6, 7 }, true, 3 },
            { "stereo input 0", ZephraChInfo::kStereoInput, 0, { 0, 1, 2, 3, 6, 7 }, false, 0 },
            { "matrix 0", ZephraChInfo::kMatrix, 0, { 1, 3, 6, 7 }, true, 3 },
            { "effect return 1", ZephraChInfo::kFxReturn, 1, { 0, 1, 2, 3, 6, 7 }, false, 0 },
            { "effect bus 0", ZephraChInfo::kFxBus, 0, { 7 }, true, 21 },
        };
        // The screen is opened once; the rows then only change the selection, so each of them also
        // checks that the widgets of the row before are put away.
        View_SelChView* view = open(ZephraChInfo::kInput, 0, 0);
        ASSERT_NE(view, nullptr);
        // The bar opens for the screen and hears of its focus.
        RecordingView* bar = m_navigation.view();
        ASSERT_NE(bar, nullptr);
        // 1 is the SelChScreen view type, the one that gives the bar its compact mode.
        EXPECT_EQ(ZEPHRA::View_SelChNavigation::viewTypeOf(bar->openProperties), 1);
        EXPECT_TRUE(std::any_of(bar->notifications.begin(), bar->notifications.end(), [](const QVariantMap& each) {
            return each.value("_UpdateFocusFromSelChView").toString() == QLatin1String("_UpdateFocus");
        }));
        QString title;
        ASSERT_EQ(view->title(title), 0);
        EXPECT_EQ(title, QStringLiteral("SELCHVIEW"));
        // The editor has no analyser; the console shows its offset.
        EXPECT_EQ(view->fixedWidget(View_SelChView::RTAOffset) == nullptr,
            ZEPHRA::ZephraProductInfo::getInstance().getApplicationType() == ZEPHRA::ZephraProductInfo::kEditor);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            // Reset for every row, since mix 2 leaves 3 behind and the stereo input after it would
            // otherwise not start from 0.
            write(kModule, KVariant(int32_t(0)));
            select(row.kind, row.number);
            std::set<int32_t> shown = shownFixed(*view);
            shown.erase(View_SelChView::RTAOffset);
            EXPECT_EQ(shown, row.shown);
            EXPECT_EQ(view->isMenuWithSends(), row.withSends);
            EXPECT_EQ(read(kModule), row.module);
            // Only indices below 5 are panels, the rest are thumbnails: for mix 2 the set 1, 3, 4,
            // 6, 7 leaves three active panels.
            EXPECT_EQ(view->activePanels().size(), int(std::count_if(row.shown.begin(), row.shown.end(),
                                                       [](int32_t index) { return index < 5; })));
        }
        // The GEQ panel takes the gate's place.
        EXPECT_EQ(view->fixedWidget(4)->geometry(), QRect(553, 0, 244, 212));
        EXPECT_EQ(view->fixedWidget(2)->geometry(), QRect(553, 0, 244, 212));
        EXPECT_EQ(view->fixedWidget(kDelayThumb)->geometry(), QRect(339, 0, 84, 89));

        // No channel: nothing shown, nothing written.
        write(kModule, KVariant(int32_t(7)));
        // A default-constructed channel stands for no selection. It is written directly because
        // select() takes a kind and a number.
        write("/ConsoleSetup/Common:0/SelectedCH:0", KVariant(ZephraChInfo().toId()));
        deliver();
        EXPECT_TRUE(shownFixed(*view).empty() || shownFixed(*view) == std::set<int32_t> { View_SelChView::RTAOffset });
        EXPECT_EQ(read(kModule), 7);
    }

    TEST_F(SelChScreenTest, AFirstPressSelectsAThumbnailAndASecondOpensItsPage)
    {
        // Module 3 is the start, so the delay thumbnail is not the selected one and its first
        // press can only select.
        View_SelChView* view = open(ZephraChInfo::kInput, 0, 3);
        ASSERT_NE(view, nullptr);
        auto* delay = qobject_cast<Widget_AbstractModuleThumb*>(view->fixedWidget(kDelayThumb));
        ASSERT_NE(delay, nullptr);
        ASSERT_FALSE(delay->isBlinking());
        press(*delay);
        EXPECT_TRUE(delay->isBlinking());
        // 18 is the delay's module number. The press writes it and leaves the page as it is.
        EXPECT_EQ(read(kModule), 18);
        EXPECT_EQ(m_gui.shown("LayerMain"), QStringLiteral("View_SelChView"));

        // The input panel's thumbnails stand for the input; the selection leaves their blink to
        // the panel.
        auto* inputThumb = view->fixedWidget(0)->findChild<Widget_AbstractModuleThumb*>();
        ASSERT_NE(inputThumb, nullptr);
        press(*inputThumb);
        EXPECT_EQ(read(kModule), 0);
        EXPECT_FALSE(delay->isBlinking());
        // The panel's thumbnail is set blinking by hand. If selectModule() cleared the blink of
        // every thumbnail on the screen, the check on it below would fail.
        ASSERT_EQ(inputThumb->setBlinking(true), 0);
        ASSERT_EQ(view->selectModule(18), 0);
        EXPECT_TRUE(delay->isBlinking());
        EXPECT_TRUE(inputThumb->isBlinking());
        // The press on the input's thumbnail had set the model to 0; this brings it to the delay
        // as well before the second press.
        write(kModule, KVariant(int32_t(18)));
        deliver();

        // Blinking and focused: the second press opens the delay page (posted).
        ASSERT_TRUE(delay->hasThumbFocus());
        press(*delay);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_gui.shown("LayerMain") == "View_SelChDelay"; }));
    }

    TEST_F(SelChScreenTest, TheHomeKeyModeDecidesWhetherTheScreenStays)
    {
        const struct {
            uint32_t mode;
            bool bookmark;
            // False where the opening is refused. Such a row ends as soon as open() has returned
            // nullptr, so its two page names are not read and may be null.
            bool opens;
            // After the opening; and after key 4.
            const char* shown;
            const char* afterKey;
        } rows[] = {
            { 0, false, false, nullptr, nullptr },
            { 2, false, false, nullptr, nullptr },
            { 0, true, true, "View_SelChView", "View_SelChView" },
            { 3, false, true, "View_SelChView", "View_SelChView" },
            { 4, false, true, "View_SelChView", "View_Overview" },
            { 6, false, true, "View_SelChView", "View_Overview" },
            { 7, false, true, "View_Overview", "View_Overview" },
        };
        const bool editor
            = ZEPHRA::ZephraProductInfo::getInstance().getApplicationType() == ZEPHRA::ZephraProductInfo::kEditor;
        for (const auto& row : rows) {
            SCOPED_TRACE("mode " + std::to_string(row.mode) + (row.bookmark ? " by bookmark" : ""));
            // Puts another page into the layer first, so that every row opens the screen anew
            // instead of finding it still there from the row before.
            ASSERT_EQ(m_gui.open("View_SelChEq"), 0);
            write(kHomeKeyMode, KVariant(row.mode));
            QVariantMap properties;
            // The bookmark is what makes mode 0 open: the first row has the same mode without it
            // and is refused.
            if (row.bookmark)
                properties.insert(QStringLiteral("_Reason"), QStringLiteral("Bookmark"));
            View_SelChView* view = open(ZephraChInfo::kInput, 1, 0, properties);
            ASSERT_EQ(view != nullptr, row.opens);
            if (view == nullptr)
                continue;
            // Modes 5 and 6 lead home in the editor at once.
            const bool home = editor && row.mode == 6;
            // Mode 7 does open the screen, so open() returns a view, but then moves on to the
            // overview. The wait gives that second opening time to happen before the layer is
            // read.
            TestConsoleGUI::spin(40);
            EXPECT_EQ(m_gui.shown("LayerMain"), QLatin1String(home ? "View_Overview" : row.shown));
            // A row that has already gone to the overview has no screen left to receive the key.
            if (m_gui.shown("LayerMain") != QLatin1String("View_SelChView"))
                continue;
            // The screen takes the key in every mode that reaches this point, also where it then
            // stays: mode 3 answers true and keeps the page, modes 4 and 6 go to the overview.
            UIWidgets::HUIButtonEvent home4 = key(View_SelChView::kOverviewKey, true);
            EXPECT_TRUE(view->panelButtonPressEvent(&home4));
            TestConsoleGUI::spin(40);
            EXPECT_EQ(m_gui.shown("LayerMain"), QLatin1String(row.afterKey));
            if (row.bookmark) {
                // The mode changes under the bookmark: home it goes.
                write(kHomeKeyMode, KVariant(uint32_t(1)));
                deliver();
                EXPECT_EQ(m_gui.shown("LayerMain"), QStringLiteral("View_Overview"));
            }
        }
    }

    TEST_F(SelChScreenTest, ChannelCopyAndPasteTellTheirOutcome)
    {
        View_SelChView* view = open(ZephraChInfo::kInput, 0, 0);
        ASSERT_NE(view, nullptr);
        // Nothing copied yet.
        view->menuPaste();
        view->menuCopy();
        // The copy was taken from input 0; the paste and the default below act on input 1.
        select(ZephraChInfo::kInput, 1);
        // This paste arrives as a menu command notification instead of a direct call, so both ways
        // into the menu are covered.
        ASSERT_EQ(view->eventNotify({ { "_NotificationType", "_MenuCommand" }, { "_CommandType", "_Paste" } }), 0);
        view->menuDefault();
        TestConsoleGUI::spin(40);
        // The order tells which call gave which message: the paste from the empty buffer failed,
        // then the copy and the second paste succeeded. The default adds no message, it asks for
        // confirmation.
        EXPECT_EQ(m_warnings.keys(),
            (std::vector<std::string> { "WMID_OPERATION_FAILED", "WMID_MENU_COPY", "WMID_MENU_PASTE" }));
        RecordingView* confirm = m_confirmDefault.view();
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->openProperties.value("_ViewName").toString(), QStringLiteral("View_SelChView"));
        // The confirmation gets the channel as its packed id, and it must be the one selected when
        // menuDefault() ran.
        EXPECT_EQ(confirm->openProperties.value("_ChInfoData").toUInt(), ZephraChInfo(ZephraChInfo::kInput, 1).toId());
        EXPECT_EQ(confirm->openProperties.value("_CopyType").toInt(), 1);
    }

    TEST_F(SelChScreenTest, CopyAndPasteLeaveTheMenuOpenAndDefaultClosesIt)
    {
        // Makes sure that at least one of the two channels has a send module. Without this check
        // the rows for the menu entry with sends could pass while only its absence was tested.
        bool sawSends = false;
        for (const ZephraChInfo& channel :
            { ZephraChInfo(ZephraChInfo::kMix, 0), ZephraChInfo(ZephraChInfo::kStereo, 0) }) {
            SCOPED_TRACE(channel.getName(ZephraChInfo::kNameLabel));
            View_SelChView* view = open(channel.getKind(), channel.getNumber(), 0);
            ASSERT_NE(view, nullptr);
            const bool withSends = ZEPHRA::channelHasSendModule(view->channel());
            sawSends = sawSends || withSends;
            const struct {
                int place;
                // An entry that is not present must be missing from the menu altogether, with
                // item() returning nullptr, and not merely disabled.
                bool present;
                uint8_t closes;
            } places[] = { { View_SelChView::MenuCopy, true, 0 }, { View_SelChView::MenuPaste, true, 0 },
                { View_SelChView::MenuDefault, true, 1 }, { View_SelChView::MenuCopyWithSends, withSends, 0 } };
            for (const auto& row : places) {
                const ZEPHRA::ZephraContextMenuItem* item = view->contextMenu().item(row.place);
                ASSERT_EQ(item != nullptr, row.present) << row.place;
                if (item != nullptr)
                    EXPECT_EQ(item->closeOnPress, row.closes) << row.place;
            }
        }
        EXPECT_TRUE(sawSends);
    }

    TEST_F(SelChScreenTest, OnlyTheShownPanelsMetersRunAndOnTheScreensTimer)
    {
        // A mix shows the compressor but no gate, so one screen offers both a running meter and a
        // hidden one.
        View_SelChView* view = open(ZephraChInfo::kMix, 1, 3);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isMeterTimerRunning());
        for (UIWidgets::PAMeter* meter : view->findChildren<UIWidgets::PAMeter*>()) {
            // The gain finder is also a PAMeter but is exempt from this check. The other meters
            // must not run a timer of their own, because the screen's timer drives them.
            if (qobject_cast<ZEPHRA::Widget_GainFinder*>(meter) == nullptr) {
                EXPECT_FALSE(meter->isTimerRunning()) << meter->objectName().toStdString();
            }
        }
        auto* gate = view->fixedWidget(2);
        auto* comp = view->fixedWidget(3);
        // The gate panel is hidden for a mix but still exists, so its meter can be found and
        // compared.
        auto* gateMeter = gate->findChild<UIWidgets::PAMeter*>(QStringLiteral("MeterGr"));
        auto* compMeter = comp->findChild<UIWidgets::PAMeter*>(QStringLiteral("MeterGr"));
        ASSERT_NE(gateMeter, nullptr);
        ASSERT_NE(compMeter, nullptr);
        // The compressor's meter is driven (shown) by the screen's ticks, the hidden gate's not.
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return !compMeter->isHidden(); }));
        EXPECT_TRUE(gateMeter->isHidden());
        (void)m_gui.closeView(QStringLiteral("LayerMain"), QString(), false);
        // The view object outlives its closing here; what must stop is its timer.
        EXPECT_FALSE(view->isMeterTimerRunning());
    }

    TEST_F(SelChScreenTest, TheGEQPageTakesThePanelsStripAndStepsBackForOverlays)
    {
        // A mix has a graphic EQ, which the page needs to show its editor. The input selected at
        // the end has none.
        select(ZephraChInfo::kMix, 2);
        ASSERT_EQ(m_gui.open("View_SelChGEQ",
                      { { "_FaderPage", 2 }, { "_StartBand", 8 }, { "_EndBand", 13 }, { "_FocusBand", 10 } }),
            0);
        deliver();
        View_SelChGEQ* page = m_geqHolder.page();
        ASSERT_NE(page, nullptr);
        ZEPHRA::Widget_GEQ* geq = page->geq();
        ASSERT_NE(geq, nullptr);
        EXPECT_TRUE(geq->isVisibleTo(page));
        EXPECT_EQ(geq->geometry(), QRect(0, 0, 696, 434));
        // The opening properties arrive here: fader page 2 becomes the current bank, and the focus
        // band 10 is the tag of the focused fader, inside the range 8 to 13.
        EXPECT_EQ(geq->currentBank(), 2u);
        ASSERT_NE(geq->focusedFader(), nullptr);
        EXPECT_EQ(geq->focusedFader()->tag(), 10);

        // The buffer holds no graphic EQ: Paste and Compare are off and do nothing.
        ASSERT_NE(page->contextMenu().item(ZEPHRA::CopyCompareMenu::Paste), nullptr);
        EXPECT_EQ(page->contextMenu().item(ZEPHRA::CopyCompareMenu::Paste)->enabled, 0);
        EXPECT_EQ(page->contextMenu().item(ZEPHRA::CopyCompareMenu::Compare)->enabled, 0);
        page->menuPaste();
        page->menuCompare();
        // The copy fills the buffer, which turns on both entries at once; the compare after it has
        // something to work with.
        page->menuCopy();
        EXPECT_EQ(page->contextMenu().item(ZEPHRA::CopyCompareMenu::Paste)->enabled, 1);
        EXPECT_EQ(page->contextMenu().item(ZEPHRA::CopyCompareMenu::Compare)->enabled, 1);
        page->menuCompare();
        TestConsoleGUI::spin(40);
        // Of the four menu calls only two leave a message. The paste and the compare made before
        // the copy add nothing, not even a failure.
        EXPECT_EQ(m_warnings.keys(), (std::vector<std::string> { "WMID_MENU_COPY", "WMID_MENU_COMPARE" }));

        // A library over the page makes the editor inactive until the last overlay closes.
        const auto pageChanged = [&](const char* layer, const char* viewName, const char* openClose) {
            (void)page->eventNotify({ { "_NotificationType", "_PageChanged" }, { "_LayerName", layer },
                { "_ViewName", viewName }, { "_OpenClose", openClose } });
        };
        ASSERT_TRUE(geq->isActive());
        // Two overlays on different layers open and then close one by one. The page keeps them in
        // a list in opening order; the editor stays inactive at two and at one entry and becomes
        // active again when the list is empty.
        pageChanged("LayerLibrary", "View_ServiceLibrary", "_Opened");
        pageChanged("LayerConfirmation", "View_ConfirmWarning", "_Opened");
        EXPECT_FALSE(geq->isActive());
        EXPECT_EQ(page->overlayViews(), (QStringList { "View_ServiceLibrary", "View_ConfirmWarning" }));
        pageChanged("LayerLibrary", "View_ServiceLibrary", "_Closed");
        EXPECT_FALSE(geq->isActive());
        pageChanged("LayerConfirmation", "View_ConfirmWarning", "_Closed");
        EXPECT_TRUE(geq->isActive());
        // Other layers are no overlay.
        pageChanged("LayerNavigation", "View_SelChNavigation", "_Opened");
        EXPECT_TRUE(geq->isActive());

        // An input has no graphic EQ: the editor hides.
        select(ZephraChInfo::kInput, 0);
        EXPECT_FALSE(geq->isVisibleTo(page));
    }

} // namespace
} // namespace ConsoleGUITest
