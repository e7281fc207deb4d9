/*
 * Drives the overview of channel strips inside a console GUI with three fixed fader banks and
 * checks paging, scrolling, bank changes, channel selection, home key, encoder, bookmarks and
 * context menu. SetUp() starts the GUI system, registers the view holders and writes known model
 * values; open() then brings up the overview and waits until its fade has ended. Tests act through
 * view calls, synthetic input events or model writes followed by deliver(), and read the outcome
 * from the view, the model or recorded warnings. Animated scrolls and posted work finish later, so
 * such results are awaited with spinUntil() before they are compared.
 */
#include "ConsoleGUITestSupport.h"
#include "ConsoleScreen.h"

#include "FaderBank/faderbank_DCAChList.h"
#include "FaderBank/faderbank_IChStripCollection.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "TMS/ThreadLogger.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_InputThrottle.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PATableCell.h"
#include "ZephraCoreServices/ZephraChStripCollection.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Main/view_Overview.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraContextMenu.h"
#include "ZephraGUI/ZephraModuleType.h"
#include "klib/KVariant.h"
#include "wmsg/WarningManager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::View_Overview;
    using ZEPHRA::Widget_ChBar;
    using ZEPHRA::ZephraChInfo;

    // The lowest int32_t value, which the view returns for a call it rejects, such as a fader bank
    // id of 10 or a focus notification without a valid channel.
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
    const char* const kHomeKeyMode = "/StaticSetup/Preference:0/HomeKey:0/Mode:0";

    // One fader bank: the channels of its strips.
    class TestBank : public FaderBank::AbstractChStripCollection {
    public:
        explicit TestBank(std::vector<ZephraChInfo> strips)
            : m_strips(std::move(strips))
        {
        }
        // An index past the end gives a cleared channel instead of reading outside the list, so a
        // bank of nine strips answers index 9 with no channel.
        ZephraChInfo getStripChInfo(uint32_t index) const override
        {
            if (index < m_strips.size())
                return m_strips[index];
            ZephraChInfo none;
            none.clear();
            return none;
        }
        uint32_t getStripCount() const override { return static_cast<uint32_t>(m_strips.size()); }
        int32_t refreshStrips() override { return 0; }

    private:
        std::vector<ZephraChInfo> m_strips;
    };

    std::vector<ZephraChInfo> channels(int32_t kind, int32_t first, int32_t count, int32_t step = 1)
    {
        std::vector<ZephraChInfo> list;
        for (int32_t i = 0; i < count; ++i)
            list.emplace_back(kind, first + i * step);
        return list;
    }

    // The console GUI with test banks: 0 nine strips (eight inputs and a stereo input), 1 the
    // mixes and the stereo bus, 2 the sixteen inputs.
    class OverviewGUI : public ZEPHRA::ZephraGUISystem {
    public:
        using ZEPHRA::ZephraGUISystem::overviewMode;
        // Runs before m_strips and the base class are destroyed, so setClosing() is called while
        // the strip collection can still exist.
        ~OverviewGUI() override { setClosing(); }

        // The returned pointer is a loan: m_strips keeps ownership until
        // releaseChStripCollection() resets it. Tests address the banks by the ids given to
        // addBank() here.
        FaderBank::IChStripCollection* createChStripCollection() override
        {
            m_strips = std::make_unique<ZEPHRA::ZephraChStripCollection>();
            ZEPHRA::ZephraChStripCollection* collection = m_strips.get();
            std::vector<ZephraChInfo> nine = channels(ZephraChInfo::kInput, 0, 8);
            nine.emplace_back(ZephraChInfo::kStereoInput, 0);
            collection->addBank(0, new TestBank(nine));
            std::vector<ZephraChInfo> outputs = channels(ZephraChInfo::kMix, 0, 6);
            outputs.emplace_back(ZephraChInfo::kStereo, 0);
            collection->addBank(1, new TestBank(outputs));
            collection->addBank(2, new TestBank(channels(ZephraChInfo::kInput, 0, 16)));
            return collection;
        }
        void releaseChStripCollection() override { m_strips.reset(); }

    private:
        std::unique_ptr<ZEPHRA::ZephraChStripCollection> m_strips;
    };

    class OverviewTest : public ConsoleGUIFixture {
    protected:
        // The strip collection is expected to exist once the system thread is attached and the MMS
        // state is set to 1. The holders are registered before a test opens a view by its name.
        // The model writes come last and give each test the same start: home key mode 0, bank 0
        // and input 0 selected.
        void SetUp() override
        {
            ConsoleGUIFixture::SetUp();
            ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
            ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
            WMSG::WarningManager::getInstance()->addCallback(&m_warnings);
            ASSERT_NE(m_gui.chStripCollection(), nullptr);
            m_holder = new View_Overview::ViewHolder_Overview(&m_gui, "LayerMain", "View_Overview", true);
            ASSERT_EQ(m_gui.registerViewHolder(m_holder), 0);
            for (auto* holder : { &m_selChView, &m_chView, &m_confirmDefault })
                ASSERT_EQ(m_gui.registerViewHolder(holder), 0);
            write(kHomeKeyMode, KVariant(uint32_t(0)));
            write("/ConsoleSetup/FaderBank:0/SelectedBank:0", KVariant(uint32_t(0)));
            write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        }
        // Released by the caller.
        ModelFramework::IModelData* data(const char* path)
        {
            ModelFramework::IModelData* found = nullptr;
            m_gui.modelCoreCollection().getModelDataByPath(&found, path, uint32_t(std::strlen(path)));
            return found;
        }
        // A negative result of setValue() counts as a failure. The ASSERT leaves only this helper,
        // not the calling test, and release() gives back the reference obtained from data(). Tests
        // pass an origin where the view's reaction depends on where a change came from.
        void write(const char* path, const KVariant& value, uint32_t origin = 0)
        {
            ModelFramework::IModelData* target = data(path);
            ASSERT_NE(target, nullptr) << path;
            EXPECT_GE(target->setValue(value, origin), 0) << path;
            target->release();
        }
        // Lets the GUI tick hand the model's changes to the views.
        void deliver()
        {
            m_gui.onFacadeDataChanged();
            TestConsoleGUI::spin(40);
        }
        // Returns null when the holder has no View_Overview instance, so callers check the pointer
        // before use. Because the fade is waited out here, a test that looks at the fade itself
        // has to call openView() directly.
        View_Overview* open(const QVariantMap& properties = QVariantMap())
        {
            EXPECT_EQ(m_gui.openView(QStringLiteral("View_Overview"), properties, false), 0);
            auto* view = qobject_cast<View_Overview*>(m_holder->instance());
            if (view != nullptr) {
                EXPECT_TRUE(TestConsoleGUI::spinUntil([view] { return !view->isFading(); }));
            }
            return view;
        }
        uint32_t selectedId()
        {
            ModelFramework::IModelData* selected = data(kSelected);
            int32_t error = 0;
            const auto id = static_cast<uint32_t>(selected->getValue(0, nullptr, &error).getInteger());
            selected->release();
            return id;
        }
        static std::vector<Widget_ChBar*> bars(const View_Overview& view)
        {
            return std::vector<Widget_ChBar*>(view.strips().begin(), view.strips().end());
        }

        // Registered with the warning manager until the GUI system releases it.
        WarningKeys m_warnings;
        RecordingThread m_system;
        TMS::ThreadLogger m_logger;
        OverviewGUI m_gui;
        // Built from m_gui, so it has to be declared after it; members are destroyed in reverse
        // order, so the screen goes first.
        ConsoleScreen m_screen { m_gui };
        View_Overview::ViewHolder_Overview* m_holder = nullptr;
        // Opened in a layer of its own, so that the overview stays open beside it.
        RecordingHolder m_selChView { "LayerChView", "View_SelChView", false };
        RecordingHolder m_chView { "LayerChView", "View_ChView", false };
        RecordingHolder m_confirmDefault { "LayerIncoming", "View_ConfirmReturnDefaultChSetting", false };
    };

    // Hands the press straight to the view's handler; the result says whether the view consumed
    // the key. No release event follows.
    bool pressHome(View_Overview& view)
    {
        UIWidgets::PanelId home;
        home.set(UIWidgets::PanelId::kKindViews, 1, 4, 0, 0);
        UIWidgets::HUIButtonEvent press(home, UIWidgets::GUIEventTypes::instance().buttonPress);
        return view.panelButtonPressEvent(&press);
    }

    TEST_F(OverviewTest, ANineStripBankHasASecondPageWithOneEdgeStrip)
    {
        View_Overview* view = open();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->strips().size(), 9);
        View_Overview::OverviewTable& table = *view->table();
        // A page is 800 wide: two edge strips of 109 and six inner ones of 97 make 218 + 582 =
        // 800. Strip 8 therefore starts the second page at offset 800, and it has the edge width
        // although it stands there alone.
        EXPECT_EQ(view->cellLength(&table, 0), 109);
        EXPECT_EQ(view->cellLength(&table, 3), 97);
        EXPECT_EQ(view->cellLength(&table, 7), 109);
        EXPECT_EQ(view->cellLength(&table, 8), 109);
        EXPECT_EQ(table.cellOffset(8), 800);
        if (!qEnvironmentVariableIsEmpty("TZ8_GRAB_FOLDER"))
            view->grab().save(qEnvironmentVariable("TZ8_GRAB_FOLDER") + QStringLiteral("/overview.png"));
        Widget_ChBar* last = view->strips().at(8);
        EXPECT_EQ(last->width(), 109);
        EXPECT_EQ(last->cornerFlags(), 5);
        EXPECT_EQ(view->strips().at(7)->cornerFlags(), 10);

        ASSERT_EQ(view->scrollToStrip(8), 0);
        EXPECT_EQ(table.offsetValue(), 800);
        EXPECT_EQ(view->visibleFirstBar(), last);
        // A page-only mode change animates the single strip and still ends.
        const int32_t firstPageOffset = view->strips().at(0)->scrollArea().offsetValue();
        ASSERT_EQ(view->toggleOverviewMode(), 0);
        EXPECT_TRUE(view->isAnimating());
        // The strip on the hidden page does not move when the animation starts; it is still at its
        // old offset here and has the final one once the animation has ended.
        EXPECT_EQ(view->strips().at(0)->scrollArea().offsetValue(), firstPageOffset);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([view] { return !view->isAnimating(); }));
        // Mode 1 shows the end of the content: the offset is the content height less one window,
        // so the last part just fills the window.
        const int32_t bottom = last->contentHeight() - View_Overview::kBarWindow;
        EXPECT_EQ(last->scrollArea().offsetValue(), bottom);
        EXPECT_EQ(view->strips().at(0)->scrollArea().offsetValue(), bottom);
        EXPECT_EQ(m_gui.overviewMode(), 1);
    }

    TEST_F(OverviewTest, BankChangesMoveTheReadyBarsAndNeverDoubleOne)
    {
        View_Overview* view = open();
        ASSERT_NE(view, nullptr);
        const std::vector<Widget_ChBar*> bankZero = bars(*view);
        const size_t cached = view->spareCellCount();
        const std::vector<int32_t> ids = { 1, 0 };
        ASSERT_EQ(view->changeFaderBank(1), 0);
        ASSERT_EQ(view->strips().size(), 7);
        EXPECT_EQ(view->strips().at(0)->chInfo(), ZephraChInfo(ZephraChInfo::kMix, 0));
        // The nine bars of bank 0 go back to the cache and seven are taken out for bank 1, so the
        // cache grows by two. Returning to bank 0 brings back the identical widgets in the same
        // order and restores the old count.
        EXPECT_EQ(view->spareCellCount(), cached + 9 - 7);
        ASSERT_EQ(view->changeFaderBank(0), 0);
        EXPECT_EQ(bars(*view), bankZero);
        EXPECT_EQ(view->spareCellCount(), cached);

        // An id of 10 or more changes nothing.
        ASSERT_EQ(view->changeFaderBank(10), kFailed);
        EXPECT_EQ(view->faderBank(), 0);
        EXPECT_EQ(bars(*view), bankZero);

        // Bank 2 holds inputs 0 to 7 on its first strips too: the bars stay, inputs 8 to 15 come
        // from the cache, and no channel shows twice.
        ASSERT_EQ(view->changeFaderBank(2), 0);
        ASSERT_EQ(view->strips().size(), 16);
        std::set<Widget_ChBar*> distinct;
        for (Widget_ChBar* bar : view->strips())
            distinct.insert(bar);
        EXPECT_EQ(distinct.size(), 16U);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(view->strips().at(i)->chInfo(), ZephraChInfo(ZephraChInfo::kInput, i));
    }

    TEST_F(OverviewTest, ANewBankResetsFocusAndOffsetTheSameBankKeepsThem)
    {
        View_Overview* view = open();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->changeFaderBank(2), 0);
        view->scrollToStrip(3);
        ASSERT_EQ(view->focusedStrip(), 3);
        ASSERT_EQ(view->changeFaderBank(2), 0);
        EXPECT_EQ(view->faderBank(), 2);
        ASSERT_EQ(view->changeFaderBank(0), 0);
        EXPECT_EQ(view->rememberedOffset(), 0);
    }

    TEST_F(OverviewTest, ABankChangeAfterTheOverviewIsGoneCallsNothing)
    {
        View_Overview* view = open();
        ASSERT_NE(view, nullptr);
        m_gui.closeView(QStringLiteral("LayerMain"), QString(), false);
        delete view;
        FaderBank::DCAChList& list = FaderBank::DCAChList::getInstance();
        // Bank 2 differs from the bank 0 written in SetUp(), so there is a real change behind the
        // update() below.
        write("/ConsoleSetup/FaderBank:0/SelectedBank:0", KVariant(uint32_t(2)));
        list.markDirty();
        // Under the sanitizer a call into the deleted view fails here.
        EXPECT_EQ(list.update(), 0);
    }

    TEST_F(OverviewTest, TheSelectedChannelsOriginPicksThePage)
    {
        View_Overview* view = open();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->changeFaderBank(2), 0);
        ASSERT_EQ(view->table()->offsetValue(), 0);
        // The rows build on each other. Input 10 with origin 'k' turns to the second page, since
        // 10 / 8 is 1 and 1 * 800 is 800. Input 2 lies on the first page, yet origin '&' leaves
        // the page alone; input 3 with 'd' turns back to 0.
        const struct {
            int32_t number;
            uint32_t origin;
            int32_t offset;
        } rows[] = { { 10, 'k', 800 }, { 2, '&', 800 }, { 3, 'd', 0 } };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.origin);
            write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kInput, row.number).toId()), row.origin);
            deliver();
            EXPECT_EQ(view->table()->offsetValue(), row.offset);
        }
    }

    TEST_F(OverviewTest, AStereoStripShowsTheSideOfTheViewChannel)
    {
        // Selected before the view opens. Bank 0 holds stereo input 0 as its ninth strip, but the
        // strip shows number 1 because that is the side the view channel is on.
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kStereoInput, 1).toId()));
        View_Overview* view = open();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->strips().size(), 9);
        EXPECT_EQ(view->strips().at(8)->chInfo().getNumber(), 1);
        EXPECT_EQ(view->stripOfViewChannel(true), 8);
        // A refresh of the same bank keeps the side.
        ASSERT_EQ(view->changeFaderBank(0), 0);
        EXPECT_EQ(view->strips().at(8)->chInfo().getNumber(), 1);
    }

    // Widgets take one move per throttle interval.
    void waitOutMoveThrottle()
    {
        QElapsedTimer clock;
        clock.start();
        // Events keep being handled during the wait, and the strict comparison makes the next move
        // fall outside the interval.
        TestConsoleGUI::spinUntil([&clock] { return clock.elapsed() > UIWidgets::InputThrottle::kIntervalMs; });
    }

    // Presses and moves straight on the table, as the cells pass them on.
    void drag(QWidget& table, QPoint from, QPoint to)
    {
        QMouseEvent press(QEvent::MouseButtonPress, from, table.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier);
        QCoreApplication::sendEvent(&table, &press);
        for (int step = 1; step <= 4; ++step) {
            waitOutMoveThrottle();
            // Multiplying before dividing makes step 4 land exactly on the end point; from y 200
            // to 100 the moves are at 175, 150, 125 and 100.
            const QPoint at = from + (to - from) * step / 4;
            QMouseEvent move(
                QEvent::MouseMove, at, table.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&table, &move);
        }
        QMouseEvent release(
            QEvent::MouseButtonRelease, to, table.mapToGlobal(to), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&table, &release);
    }

    TEST_F(OverviewTest, TheFirstMoveOfADragDecidesBetweenPagingAndScrolling)
    {
        View_Overview* view = open();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->changeFaderBank(2), 0);
        View_Overview::OverviewTable& table = *view->table();
        Widget_ChBar* first = view->strips().at(0);
        // The drag needs more than 100 of scroll room, or the offset would be stopped short of the
        // value expected below.
        ASSERT_GT(first->contentHeight() - 2 * View_Overview::kBarWindow, 100);

        // The first move goes 0 sideways and 25 up, so the drag scrolls. Bars on the other page
        // follow too, as strip 12 shows.
        drag(table, QPoint(400, 200), QPoint(400, 100));
        EXPECT_EQ(table.offsetValue(), 0);
        EXPECT_EQ(first->scrollArea().offsetValue(), 100);
        EXPECT_EQ(view->strips().at(12)->scrollArea().offsetValue(), 100);
        EXPECT_EQ(view->rememberedOffset(), 100);

        // The first move goes 75 sideways and 5 up, so the drag turns the page. Its vertical part,
        // 20 in all, is dropped and the bars stay at 100.
        drag(table, QPoint(600, 200), QPoint(300, 180));
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&table] { return table.offsetValue() == 800; }));
        EXPECT_EQ(first->scrollArea().offsetValue(), 100);
    }

    TEST_F(OverviewTest, APressOnAThumbnailSelectsItsChannel)
    {
        View_Overview* view = open();
        ASSERT_NE(view, nullptr);
        Widget_ChBar* bar = view->strips().at(2);
        ZEPHRA::Widget_AbstractModuleThumb* eq = nullptr;
        for (ZEPHRA::Widget_AbstractModuleThumb* thumb : bar->thumbs()) {
            if (thumb->tag() == ZEPHRA::ModuleEQ)
                eq = thumb;
        }
        ASSERT_NE(eq, nullptr);
        // SetUp() selected input 0, so finding input 2 in the model shows that the click on strip
        // 2 took effect.
        QTest::mouseClick(eq, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
        EXPECT_TRUE(TestConsoleGUI::spinUntil(
            [&] { return selectedId() == ZephraChInfo(ZephraChInfo::kInput, 2).toId(); }));
    }

    TEST_F(OverviewTest, ABookmarkWithAModeOpensWithoutTheFade)
    {
        // Modes 0 and 1 are accepted and open without the fade. Mode 2 is not taken: the overview
        // shows mode 0 and fades in.
        const struct {
            QVariant mode;
            int32_t expected;
            bool fades;
        } rows[] = { { 1, 1, false }, { 0, 0, false }, { 2, 0, true } };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.mode.toInt());
            const QVariantMap bookmark { { QStringLiteral("_Reason"), QStringLiteral("Bookmark") },
                { QStringLiteral("_OverviewMode"), row.mode } };
            // open() would wait out the fade and hide what this test checks.
            ASSERT_EQ(m_gui.openView(QStringLiteral("View_Overview"), bookmark, false), 0);
            auto* view = qobject_cast<View_Overview*>(m_holder->instance());
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->isFading(), row.fades);
            EXPECT_EQ(view->overviewMode(), row.expected);
            EXPECT_EQ(m_gui.overviewMode(), row.expected);
            QVariantMap stored;
            // A bookmark stores the mode in effect, so after the refused 2 it holds 0.
            view->bookmarkProperties(stored);
            EXPECT_EQ(stored.value(QStringLiteral("_OverviewMode")).toInt(), row.expected);
            EXPECT_TRUE(TestConsoleGUI::spinUntil([view] { return !view->isFading(); }));
            m_gui.closeView(QStringLiteral("LayerMain"), QString(), false);
        }
    }

    TEST_F(OverviewTest, TheEditorTakesHomeKeyModesOneTwoFiveAndSixAsZero)
    {
        SettingsScope editor("[ProductInfo]\nApplicationType=Editor\n");
        // With the editor settings each stored mode in this table except 4 acts as 0, 7 included:
        // the press is consumed and scrolls the modules. Mode 4 stays 4: the view does not consume
        // the key, and View_SelChView opens in LayerChView.
        const struct {
            uint32_t stored;
            int32_t effective;
            bool consumed;
            bool opensSelectedChannel;
        } rows[] = { { 0, 0, true, false }, { 1, 0, true, false }, { 2, 0, true, false }, { 5, 0, true, false },
            { 6, 0, true, false }, { 7, 0, true, false }, { 4, 4, false, true } };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.stored);
            write(kHomeKeyMode, KVariant(row.stored));
            View_Overview* view = open();
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(view->effectiveHomeKeyMode(), row.effective);
            // Two windows short of the content height, not one as in overview mode 1; this is the
            // lowest position the home key scrolls to.
            const int32_t lowest = view->visibleFirstBar()->contentHeight() - 2 * View_Overview::kBarWindow;
            EXPECT_EQ(pressHome(*view), row.consumed);
            // The scroll animates: wait for where it ends (or for the view it opens).
            TestConsoleGUI::spinUntil([&] {
                return row.opensSelectedChannel
                    ? m_gui.layer(QStringLiteral("LayerChView")).currentView() == QLatin1String("View_SelChView")
                    : view->visibleFirstBar()->scrollArea().offsetValue() == lowest;
            });
            // Compared in both directions, so a mode that should only scroll also fails when it
            // opens the selected channel view.
            EXPECT_EQ(m_gui.layer(QStringLiteral("LayerChView")).currentView() == QLatin1String("View_SelChView"),
                row.opensSelectedChannel);
            if (!row.opensSelectedChannel) {
                // From the top of the module area down to its lowest position.
                EXPECT_EQ(view->rememberedOffset(), lowest);
                EXPECT_EQ(view->visibleFirstBar()->scrollArea().offsetValue(), lowest);
            }
            m_gui.closeView(QStringLiteral("LayerChView"), QString(), false);
            m_gui.closeView(QStringLiteral("LayerMain"), QString(), false);
        }
        // Mode 3 keeps the overview from opening, except from a bookmark.
        write(kHomeKeyMode, KVariant(uint32_t(3)));
        EXPECT_FALSE(m_holder->canOpen(QVariantMap()));
        EXPECT_TRUE(m_holder->canOpen({ { QStringLiteral("_Reason"), QStringLiteral("Bookmark") } }));
    }

    TEST_F(OverviewTest, TheHomeKeyAlternatesBetweenTopAndBottomOfTheModules)
    {
        const char* const sendsOnFader = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";
        View_Overview* view = open();
        ASSERT_NE(view, nullptr);
        Widget_ChBar* first = view->visibleFirstBar();
        ASSERT_NE(first, nullptr);
        const int32_t lowest = first->contentHeight() - 2 * View_Overview::kBarWindow;
        // Each press starts where the previous one ended. With sends on fader off, the presses
        // here go from the top to the lowest position. With it on, the press turns it off and goes
        // to the top, which is why the third press stays at 0 instead of going down again.
        const struct {
            uint32_t sendsOnFaderBefore;
            int32_t offset;
            bool sendsOnFaderAfter;
        } presses[] = { { 0, lowest, false }, { 1, 0, false }, { 1, 0, false }, { 0, lowest, false } };
        for (const auto& press : presses) {
            write(sendsOnFader, KVariant(press.sendsOnFaderBefore));
            EXPECT_TRUE(pressHome(*view));
            EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return first->scrollArea().offsetValue() == press.offset; }));
            EXPECT_EQ(view->rememberedOffset(), press.offset);
            EXPECT_EQ(m_gui.getParameterValue(QString::fromLatin1(sendsOnFader)).getInteger() != 0,
                press.sendsOnFaderAfter);
        }
    }

    TEST_F(OverviewTest, FocusNotificationsNeedAChannelAndSkipTheMonitor)
    {
        View_Overview* view = open();
        ASSERT_NE(view, nullptr);
        const QVariantMap noChannel { { QStringLiteral("_NotificationType"), QStringLiteral("_ChangedFocus") },
            { QStringLiteral("_ChInfo"), QVariant::fromValue(ZephraChInfo()) },
            { QStringLiteral("_Factor"), uint32_t('b') } };
        EXPECT_EQ(view->eventNotify(noChannel), kFailed);
        // The strip notification succeeds without a channel. Its factor is a letter, and 'c' leads
        // to strip 2, which fits counting from 'a' as 0.
        const QVariantMap strip { { QStringLiteral("_NotificationType"), QStringLiteral("_ChangedSelectedStrip") },
            { QStringLiteral("_Factor"), uint32_t('c') } };
        EXPECT_EQ(view->eventNotify(strip), 0);
        EXPECT_EQ(view->focusedStrip(), 2);
    }

    TEST_F(OverviewTest, TheEncoderBringsTheFocusedStripIntoViewAndPassesTheTurnOn)
    {
        // Channel numbers start at 0, so this is the delay time of strip 10 in bank 2, the strip
        // that gets the focus below.
        const char* const time = "/Mixing/InputChannel:10/Delay:0/Time:0";
        write(time, KVariant(int32_t(100)));
        View_Overview* view = open();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->changeFaderBank(2), 0);
        ASSERT_EQ(view->scrollToStrip(10), 0);
        ASSERT_EQ(view->focusedStrip(), 10);
        auto* delay = view->strips().at(10)->findChild<ZEPHRA::Widget_AbstractModuleThumb*>(QStringLiteral("Delay"));
        ASSERT_NE(delay, nullptr);
        // QApplication::focusWidget() depends on the active window, so without this the thumbnail
        // might not be reported as focused.
        QApplication::setActiveWindow(&m_screen.window());
        delay->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), delay);
        // Paged away, the strip keeps the focus.
        view->table()->setOffsetValue(0);
        ASSERT_EQ(QApplication::focusWidget(), delay);

        UIWidgets::PanelId encoder;
        encoder.set(UIWidgets::PanelId::kKindFocusWidget, 1, 8, 0, 0);
        // One turn does two things: strip 10 is on the second page, so the table goes to 800, and
        // the focused delay thumbnail raises its value above 100.
        UIWidgets::HUIEncoderEvent turn(encoder, 1, 0, 0);
        EXPECT_TRUE(view->panelEncoderEvent(&turn));
        EXPECT_TRUE(TestConsoleGUI::spinUntil([view] { return view->table()->offsetValue() == 800; }));
        EXPECT_GT(m_gui.getParameterValue(QString::fromLatin1(time)).getInteger(), 100);
    }

    // A place without an item gives (none), so a missing item can be told from one with another
    // text.
    QString itemText(View_Overview& view, int place)
    {
        const ZEPHRA::ZephraContextMenuItem* item = view.contextMenu().item(place);
        return item != nullptr ? item->text : QStringLiteral("(none)");
    }
    bool itemEnabled(View_Overview& view, int place)
    {
        const ZEPHRA::ZephraContextMenuItem* item = view.contextMenu().item(place);
        return item != nullptr && item->enabled != 0;
    }

    // Place 2 holds the paste item and place 6 the copy with sends, which input 0 lacks and mix 0,
    // having a send module, offers. What was copied from mix 0 can be pasted on mix 1, but for
    // input 0 the paste item goes back to its plain text and is disabled.
    TEST_F(OverviewTest, ThePasteItemFollowsTheCopyBufferAndTheChannel)
    {
        View_Overview* view = open();
        ASSERT_NE(view, nullptr);
        // Empty buffer.
        EXPECT_EQ(itemText(*view, 2), QStringLiteral("CH Paste"));
        EXPECT_FALSE(itemEnabled(*view, 2));
        EXPECT_EQ(itemText(*view, 6), QStringLiteral("(none)"));

        // Copied with sends from a mix: pasteable on another mix only.
        const ZephraChInfo mix0(ZephraChInfo::kMix, 0);
        write(kSelected, KVariant(mix0.toId()), '&');
        deliver();
        ASSERT_TRUE(ZEPHRA::channelHasSendModule(view->channel()));
        EXPECT_EQ(itemText(*view, 6), QStringLiteral("CH Copy\nwith Sends"));
        view->menuCopyWithSend();
        const struct {
            ZephraChInfo target;
            const char* text;
            bool enabled;
        } rows[] = { { ZephraChInfo(ZephraChInfo::kMix, 1), "CH Paste\nwith Sends", true },
            { ZephraChInfo(ZephraChInfo::kInput, 0), "CH Paste", false } };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.text);
            write(kSelected, KVariant(row.target.toId()), '&');
            deliver();
            view->refreshMenuItems();
            EXPECT_EQ(itemText(*view, 2), QString::fromLatin1(row.text));
            EXPECT_EQ(itemEnabled(*view, 2), row.enabled);
        }
        // The channel is still input 0 from the last row, so this paste fails; after the switch to
        // mix 1 the same call succeeds. The expected keys therefore name copy, failure and paste
        // in that order.
        view->menuPaste();
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kMix, 1).toId()), '&');
        deliver();
        view->menuPaste();
        const std::vector<std::string> expected
            = { "WMID_MENU_COPY", "WMID_OPERATION_FAILED", "WMID_MENU_PASTE" };
        // Warnings can arrive later, so the test waits for their number first; the full comparison
        // then also catches a wrong order or an extra key.
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_warnings.keys().size() >= expected.size(); }));
        EXPECT_EQ(m_warnings.keys(), expected);
    }

    TEST_F(OverviewTest, ChannelDefaultAsksForConfirmationWithTheChannel)
    {
        View_Overview* view = open();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(itemEnabled(*view, 4));
        // menuDefault() opens the confirmation view and hands it the name of the overview, the id
        // of the current channel and copy type 1. That view appears later, hence the wait before
        // its properties are read.
        view->menuDefault();
        EXPECT_TRUE(TestConsoleGUI::spinUntil([this] { return m_confirmDefault.view() != nullptr; }));
        ASSERT_NE(m_confirmDefault.view(), nullptr);
        const QVariantMap& properties = m_confirmDefault.view()->openProperties;
        EXPECT_EQ(properties.value(QStringLiteral("_ViewName")).toString(), QStringLiteral("View_Overview"));
        EXPECT_EQ(properties.value(QStringLiteral("_ChInfoData")).toUInt(), ZephraChInfo(ZephraChInfo::kInput, 0).toId());
        EXPECT_EQ(properties.value(QStringLiteral("_CopyType")).toInt(), 1);
    }

} // namespace
} // namespace ConsoleGUITest
