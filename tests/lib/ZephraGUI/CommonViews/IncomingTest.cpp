/*
 * Covers the base of the views that slide in over the console: its title and three buttons, the
 * modes that choose among them, the lock after OK, and the slide itself. The view under test is
 * wrapped so that the actions and the ends of opening and closing are counted, while the recorder
 * collects the closings it asks for. Clicks go through real mouse events and slides run in the
 * event loop, so a count that depends on a slide or on the lock running out is awaited with
 * spinUntil().
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "CountingView.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/Common/view_AbstractIncoming.h"

#include <QPropertyAnimation>
#include <QTest>

#include <memory>

using ZEPHRA::View_AbstractIncoming;

namespace {

using CountingIncoming = CountingView<View_AbstractIncoming>;

class IncomingTest : public CommonFixture {
protected:
    // The view points to the info and is a child of the screen, and the screen refers to the
    // recorder, so these are declared in the order in which they depend on each other.
    ClosingRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
    UIWidgets::ViewInfo m_info { "LayerIncoming", "View_Test" };
    CountingIncoming m_view { &m_info, &m_screen.screen() };
    const QRect m_layerRect { 0, 46, 800, 434 };

    UIWidgets::PAButton* button(const char* name)
    {
        return m_view.findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
    }
    void click(const char* name)
    {
        UIWidgets::PAButton* target = button(name);
        ASSERT_NE(target, nullptr);
        // The point is relative to the button and fits even the narrowest, which is 50 wide.
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
};

TEST_F(IncomingTest, BuildsItsChildrenAndFillsItsLayer)
{
    EXPECT_EQ(m_view.size(), QSize(800, 434));
    EXPECT_FALSE(m_view.isBookmarkable());
    const struct {
        // OK and Close end at the same right edge, 709 + 80 = 739 + 50 = 789; no mode shows both.
        const char* name;
        QRect geometry;
    } children[] = { { "CancelButton", { 11, 11, 80, 54 } }, { "OKButton", { 709, 11, 80, 54 } },
        { "CloseButton", { 739, 11, 50, 54 } } };
    for (const auto& row : children) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(button(row.name), nullptr);
        EXPECT_EQ(button(row.name)->geometry(), row.geometry);
    }
    auto* title = m_view.findChild<UIWidgets::PALabel*>(QStringLiteral("TitleLabel"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->geometry(), QRect(0, 12, 800, 38));
    EXPECT_EQ(title->text(), QStringLiteral("Untitled"));
    // An empty title hides the label instead of leaving it blank.
    EXPECT_EQ(m_view.setTitle(QString()), 0);
    EXPECT_TRUE(title->isHidden());
}

TEST_F(IncomingTest, ButtonModesShowTheirButtonsAndCloseAndCancelBothCancel)
{
    const struct {
        int32_t mode;
        bool cancel;
        bool ok;
        bool close;
    } cases[] = { { 0, true, true, false }, { 1, true, false, false }, { 2, false, false, true } };
    // isVisible() is false for children of a hidden widget, so the view has to be shown before the
    // modes are compared.
    m_view.show();
    // A refresh shows the buttons of the mode it has.
    ASSERT_EQ(m_view.refresh(), 0);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mode);
        ASSERT_EQ(m_view.setButtonMode(row.mode), 0);
        EXPECT_EQ(button("CancelButton")->isVisible(), row.cancel);
        EXPECT_EQ(button("OKButton")->isVisible(), row.ok);
        EXPECT_EQ(button("CloseButton")->isVisible(), row.close);
    }
    // An unknown mode changes nothing.
    ASSERT_EQ(m_view.setButtonMode(7), 0);
    // Mode 2 was the last valid one, so its Close button must still be there.
    EXPECT_TRUE(button("CloseButton")->isVisible());

    // Close is clicked while mode 2 is still set, and Cancel needs mode 0 to be visible; both end
    // up in executeCancel().
    click("CloseButton");
    ASSERT_EQ(m_view.setButtonMode(0), 0);
    click("CancelButton");
    EXPECT_EQ(m_view.cancels, 2);
    ASSERT_EQ(m_guiSystem.closings.size(), 2u);
    EXPECT_EQ(m_guiSystem.closings[0].layerName, QStringLiteral("LayerIncoming"));
    // The request names the layer and leaves the view name empty.
    EXPECT_TRUE(m_guiSystem.closings[0].viewName.isEmpty());
    EXPECT_TRUE(m_guiSystem.closings[0].post);
}

TEST_F(IncomingTest, ASecondOkWithinOneSecondIsIgnored)
{
    m_view.show();
    click("OKButton");
    click("OKButton");
    EXPECT_EQ(m_view.oks, 1);
    // The lock after OK covers Cancel as well, so an accepted view cannot be cancelled in the same
    // moment.
    EXPECT_FALSE(button("CancelButton")->isClickable());
    ASSERT_TRUE(spinUntil([&] { return button("OKButton")->isClickable(); }));
    click("OKButton");
    EXPECT_EQ(m_view.oks, 2);
}

TEST_F(IncomingTest, OpeningSlidesInUnlessInPlaceAndClosingSlidesOutUnlessOutOfSight)
{
    // Out of sight: the close ends at once.
    EXPECT_EQ(m_view.eventClose(), 0);

    ASSERT_EQ(m_view.open(m_layerRect, QVariantMap()), 0);
    // open() only starts the slide; the end is reported later from the event loop.
    EXPECT_EQ(m_view.openedCount, 0);
    EXPECT_TRUE(m_view.isVisible());
    ASSERT_TRUE(spinUntil([&] { return m_view.openedCount == 1; }));
    EXPECT_EQ(m_view.pos(), QPoint(0, 46));

    // In place: opening again ends at once.
    ASSERT_EQ(m_view.open(m_layerRect, QVariantMap()), 0);
    // Checked without spinning, so eventOpened() must have run inside open().
    EXPECT_EQ(m_view.openedCount, 2);

    ASSERT_EQ(m_view.close(), 0);
    // The view has to stay visible while it slides out and is hidden at the end.
    EXPECT_TRUE(m_view.isVisible());
    // Reopened half-way: only the opening completes. The slide is set half-way by hand and the
    // open follows without an event in between: a busy machine may run the whole slide in one step.
    QPropertyAnimation& slide = m_view.slideAnimation();
    ASSERT_EQ(slide.state(), QAbstractAnimation::Running);
    // Paused so that the position can be set by hand, then resumed so that open() meets a running
    // slide.
    slide.pause();
    slide.setCurrentTime(100);
    slide.resume();
    ASSERT_EQ(m_view.open(m_layerRect, QVariantMap()), 0);
    ASSERT_TRUE(spinUntil([&] { return m_view.openedCount == 3; }));
    // The interrupted closing must not report its end, or the view would count as closed while it
    // is open.
    EXPECT_EQ(m_view.closedCount, 0);
    EXPECT_EQ(m_view.pos(), QPoint(0, 46));

    ASSERT_EQ(m_view.close(), 0);
    ASSERT_TRUE(spinUntil([&] { return m_view.closedCount == 1; }));
    EXPECT_FALSE(m_view.isVisible());
    // 480 is the height of the screen, so the closed view rests just below its lower edge.
    EXPECT_EQ(m_view.pos(), QPoint(0, 480));
}

} // namespace
