/*
 * Drives a View_SelChNavigation directly, without a holder of its own, over fake model data, and
 * checks the channel bar it builds. A test puts the selected channel's id, the module and the bank
 * into the fake model, then calls eventOpen, eventNotify, eventClose or modelValueChanged itself
 * and reads the result back through chBar(). What the view passes on to the overview is read from
 * a second holder registered as View_Overview. The slide animation is set to its end times by
 * hand, so the tests do not wait for its clock.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Main/SelCh/view_SelChNavigation.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraGUISystem.h"

#include <QPointer>

#include <climits>
#include <memory>

using ZEPHRA::View_SelChNavigation;
using ZEPHRA::Widget_ChBar;
using ZEPHRA::ZephraChInfo;

namespace {

const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
const char* const kOpenModule = "/ConsoleStatus/GUI:0/Module:0";
const char* const kSelectedBank = "/ConsoleSetup/FaderBank:0/SelectedBank:0";
const QRect kNavigationRect(0, 46, 104, 434);

class ConsoleGUI : public ZEPHRA::ZephraGUISystem {
public:
    // Runs before the base class destructor, so the system is already marked as closing while it
    // is torn down.
    ~ConsoleGUI() override { setClosing(); }
};

// The overview's holder, only for the information the bar leaves in it.
class OverviewHolder : public UIWidgets::ViewHolder {
public:
    OverviewHolder(QObject* parent)
        : UIWidgets::ViewHolder(parent, "LayerMain", "View_Overview", true)
    {
    }
    UIWidgets::View* createView(QWidget*) override { return nullptr; }
};

class SelChNavigationTest : public CommonFixture {
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        ensureArtwork();
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        // The model collection is in the central widget before the view is built, and the values
        // below are set before a test opens the view.
        m_view = std::make_unique<View_SelChNavigation>(&m_info, &m_screen.screen());
        select(ZephraChInfo::kInput, 0);
        m_openModule.value = KVariant(static_cast<int32_t>(3));
        m_bank.value = KVariant(static_cast<int32_t>(0));
        m_overview = new OverviewHolder(&m_gui);
        ASSERT_EQ(m_gui.registerViewHolder(m_overview), 0);
    }
    void select(int32_t kind, int32_t number) { m_selected.value = KVariant(ZephraChInfo(kind, number).toId()); }
    // Sets the new id and then calls the view with its data at index 0, which stands for the
    // selected channel. The result is 0 even when the view decides to keep its old bar, so tests
    // have to look at chBar() as well.
    int32_t change(int32_t kind, int32_t number)
    {
        select(kind, number);
        return m_view->modelValueChanged(0, m_view->modelData(0));
    }
    int32_t offset() { return m_view->chBar()->scrollArea().offsetValue(); }
    // The slide runs on its own clock; the test moves it to its end.
    void finishSlide() { const_cast<QPropertyAnimation&>(m_view->slideAnimation()).setCurrentTime(400); }

    // The order matters: the screen needs the GUI system, the references need the collection and
    // the view needs its info. Destruction runs backwards, so the view goes first and the GUI
    // system last.
    ConsoleGUI m_gui;
    ConsoleScreen m_screen { m_gui };
    FakeCollection m_model;
    FakeModelData& m_selected = m_model.addParameter(kSelected);
    FakeModelData& m_openModule = m_model.addParameter(kOpenModule);
    FakeModelData& m_bank = m_model.addParameter(kSelectedBank);
    OverviewHolder* m_overview = nullptr;
    UIWidgets::ViewInfo m_info { "LayerNavigation", "View_SelChNavigation" };
    std::unique_ptr<View_SelChNavigation> m_view;
};

TEST_F(SelChNavigationTest, TheViewTypeChoosesTheBarModeAndItsStartOffset)
{
    EXPECT_EQ(QMetaType::type("ZEPHRA::View_SelChNavigation::VIEWTYPE"), qMetaTypeId<View_SelChNavigation::VIEWTYPE>());
    // A missing ViewType and one that does not convert to the enumeration both fall back to 0, the
    // module page.
    EXPECT_EQ(View_SelChNavigation::viewTypeOf({}), 0);
    EXPECT_EQ(View_SelChNavigation::viewTypeOf({ { "ViewType", QStringLiteral("x") } }), 0);
    EXPECT_EQ(
        View_SelChNavigation::viewTypeOf({ { "ViewType", QVariant::fromValue(View_SelChNavigation::SelChScreen) } }),
        1);

    // eventOpen answers 10 when it starts the slide and 0 when the bar is already in place;
    // eventClose uses the same two values.
    ASSERT_EQ(
        m_view->eventOpen(kNavigationRect,
            { { "ViewType", QVariant::fromValue(View_SelChNavigation::SelChScreen) }, { "_ScrollVertical", 120 } }),
        10);
    ASSERT_NE(m_view->chBar(), nullptr);
    EXPECT_EQ(m_view->chBar()->mode(), Widget_ChBar::Compact);
    EXPECT_EQ(m_view->chBar()->pos(), QPoint(7, 0));
    // The 120 handed over is ignored in the compact mode.
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(m_view->chBar()->chInfo(), ZephraChInfo(ZephraChInfo::kInput, 0));
    // The selected-channel screen leaves the overview's scroll position alone.
    EXPECT_FALSE(m_overview->viewInfo().property("_ChBarScroll").isValid());
    EXPECT_EQ(m_overview->viewInfo().property("_ChInfo").value<ZephraChInfo>(), ZephraChInfo(ZephraChInfo::kInput, 0));

    // A module page: mode 1 at the handed-over offset when the content scrolls.
    ASSERT_EQ(m_view->eventNotify({ { "ViewType", 0 }, { "_ScrollVertical", 120 } }), 0);
    EXPECT_EQ(m_view->chBar()->mode(), Widget_ChBar::Navigation);
    // Computed rather than fixed, because the bar's height depends on its content. A bar that fits
    // must have its scrolling locked, a taller one must not.
    const bool scrolls = m_view->chBar()->contentHeight() > View_SelChNavigation::kFittingContent;
    EXPECT_EQ(m_view->chBar()->scrollArea().isScrollLocked(), !scrolls);
    EXPECT_TRUE(m_overview->viewInfo().property("_ChBarScroll").isValid());
}

TEST_F(SelChNavigationTest, ChannelChangesRebuildTheBarUnlessTheBankOrTheChannelViewHoldsIt)
{
    ASSERT_EQ(m_view->eventOpen(kNavigationRect, { { "ViewType", 0 } }), 10);
    finishSlide();
    // A QPointer turns null if the old bar is deleted, so the comparison after the change holds
    // whether the old bar is already gone or still exists.
    QPointer<Widget_ChBar> first = m_view->chBar();
    ASSERT_FALSE(first.isNull());

    EXPECT_EQ(change(ZephraChInfo::kInput, 5), 0);
    ASSERT_NE(m_view->chBar(), first.data());
    EXPECT_EQ(m_view->chBar()->chInfo(), ZephraChInfo(ZephraChInfo::kInput, 5));
    EXPECT_EQ(m_overview->viewInfo().property("_ChInfo").value<ZephraChInfo>(), ZephraChInfo(ZephraChInfo::kInput, 5));

    // With bank 6 selected the change to mix 1 is accepted, but the bar for input 5 stays.
    m_bank.value = KVariant(static_cast<int32_t>(6));
    Widget_ChBar* held = m_view->chBar();
    EXPECT_EQ(change(ZephraChInfo::kMix, 1), 0);
    EXPECT_EQ(m_view->chBar(), held);

    m_bank.value = KVariant(static_cast<int32_t>(0));
    ASSERT_EQ(m_gui.layer("LayerChView").setCurrentView("View_ChView"), 0);
    EXPECT_EQ(change(ZephraChInfo::kMix, 2), 0);
    EXPECT_EQ(m_view->chBar(), held);
    ASSERT_EQ(m_gui.layer("LayerChView").clearCurrentView(), 0);
    // The same selection is reported a second time. With the bank back at 0 and the channel view
    // gone nothing holds the bar, so it catches up from input 5 to mix 2.
    EXPECT_EQ(change(ZephraChInfo::kMix, 2), 0);
    EXPECT_NE(m_view->chBar(), held);
    EXPECT_EQ(m_view->chBar()->chInfo(), ZephraChInfo(ZephraChInfo::kMix, 2));
}

TEST_F(SelChNavigationTest, TheSameKindKeepsTheScrollPositionAnotherKindDoesNot)
{
    ASSERT_EQ(m_view->eventOpen(kNavigationRect, { { "ViewType", 0 } }), 10);
    // The case needs an input's bar that scrolls, as the shipped model's does.
    ASSERT_GT(m_view->chBar()->contentHeight(), View_SelChNavigation::kFittingContent);
    // The offset of 40 survives the step from input 0 to input 1, although the bar is rebuilt; the
    // step to a mix starts at 0.
    m_view->chBar()->setOffsetValue(40, false);
    ASSERT_EQ(offset(), 40);
    EXPECT_EQ(change(ZephraChInfo::kInput, 1), 0);
    EXPECT_EQ(offset(), 40);
    EXPECT_EQ(change(ZephraChInfo::kMix, 0), 0);
    EXPECT_EQ(offset(), 0);
}

TEST_F(SelChNavigationTest, TheBarSlidesInOnOpeningAndTheViewClosesWhenItHasSlidOut)
{
    // isVisible() is true only when the window and all parents are shown too, so the visibility
    // checks below need the window on screen.
    m_screen.window().show();
    ASSERT_EQ(m_view->eventOpen(kNavigationRect, { { "ViewType", 0 } }), 10);
    const QRect layer = m_gui.layer("LayerNavigation").rect();
    // The slide starts one layer width to the left at the same height: a layer at (0, 46) that is
    // 104 wide would start from (-104, 46).
    EXPECT_EQ(m_view->slideAnimation().startValue().toPoint(), QPoint(-layer.width(), layer.top()));
    EXPECT_EQ(m_view->slideAnimation().endValue().toPoint(), layer.topLeft());
    EXPECT_EQ(m_view->slideAnimation().duration(), 400);
    EXPECT_EQ(m_view->slideAnimation().easingCurve().type(), QEasingCurve::OutBack);
    EXPECT_DOUBLE_EQ(m_view->slideAnimation().easingCurve().overshoot(), 0.8);
    finishSlide();
    EXPECT_EQ(m_view->pos(), layer.topLeft());

    // At its end: shown in place without sliding.
    EXPECT_EQ(m_view->eventOpen(kNavigationRect, { { "ViewType", 0 } }), 0);

    m_view->show();
    // Closing only turns the animation round. The view stays visible until the time is back at 0,
    // and is hidden then.
    EXPECT_EQ(m_view->eventClose(), 10);
    EXPECT_EQ(m_view->slideAnimation().direction(), QAbstractAnimation::Backward);
    EXPECT_TRUE(m_view->isVisible());
    const_cast<QPropertyAnimation&>(m_view->slideAnimation()).setCurrentTime(0);
    EXPECT_FALSE(m_view->isVisible());
    EXPECT_EQ(m_view->pos(), QPoint(-layer.width(), layer.top()));
    EXPECT_EQ(m_view->eventClose(), 0);

    // After a slide-out the next opening slides in again.
    EXPECT_EQ(m_view->eventOpen(kNavigationRect, { { "ViewType", 0 } }), 10);
}

} // namespace
