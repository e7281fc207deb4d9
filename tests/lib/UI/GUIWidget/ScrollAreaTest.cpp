/*
 * Drives a scroll area through real Qt events and checks the offset, the content position and the
 * signals that result. The fixture puts content 1000 wide in a window 200 wide, so offsets run
 * from 0 to 1000 - 200 = 800. Gestures are a press, some moves and a release, timed by a manual
 * clock that the tests advance, while animations run in the event loop and are awaited with a time
 * limit. Encoder events are sent straight to the area, and their effect is read back without
 * waiting.
 */
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

using namespace UIWidgets;

namespace {

// Processes events until `done` holds or thirty seconds (a hang) have passed.
bool waitUntil(const std::function<bool()>& done)
{
    // This measures real time, since the fixture's manual clock moves only when a test advances it
    // and could never end the wait.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000)
        QTest::qWait(10);
    // The condition is evaluated once more, so the result is right even if it came true during the
    // last wait.
    return done();
}

// A horizontal area 200 wide over content 1000 wide, cells of 100 when snapping.
class ScrollAreaTest : public GuiFixture {
protected:
    // The content is sized before it is handed over, so the scroll range is known from the start.
    ScrollAreaTest()
    {
        m_area.setDebuggable(false);
        m_area.resize(200, 50);
        m_content->setDebuggable(false);
        m_content->resize(1000, 50);
        m_button->setDebuggable(false);
        m_button->setGeometry(0, 0, 50, 50);
        m_area.setContent(m_content);
        m_area.show();
    }

    void press(QPoint at) { QTest::mousePress(&m_area, Qt::LeftButton, Qt::NoModifier, at); }
    // The event goes directly to the area with the left button reported as held. Each move costs
    // 50 ms on the manual clock, which makes the speed of a gesture exact: 20 pixels per move is
    // 20 pixels per 50 ms.
    void move(QPoint to)
    {
        m_clock.advance(50);
        QMouseEvent event(QEvent::MouseMove, to, m_area.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&m_area, &event);
    }
    void release(QPoint at) { QTest::mouseRelease(&m_area, Qt::LeftButton, Qt::NoModifier, at); }
    void turn(int32_t delta, int32_t acceleration)
    {
        HUIEncoderEvent event(PanelId(), delta, acceleration, 0);
        EXPECT_TRUE(QApplication::sendEvent(&m_area, &event));
    }
    // Returns false if the area still scrolls when the wait gives up, so callers assert on it
    // before reading the final offset.
    bool settled()
    {
        return waitUntil([this] { return !m_area.isScrolling(); });
    }

    // Declared before the area, so the clock is set up first and destroyed last.
    ManualClock m_clock { 1000 };
    PAScrollArea m_area;
    // Made without a parent; the constructor hands it to the area, which becomes its parent. A
    // test that takes it out again has to delete it.
    PAWidget* m_content = new PAWidget;
    // A control of the content that takes no mouse input itself.
    PAWidget* m_button = new PAWidget(m_content);
};

TEST_F(ScrollAreaTest, DragMovesTheContentAndIsHeldToItsRange)
{
    QSignalSpy changed(&m_area, &PAScrollArea::offsetChanged);
    press(QPoint(150, 10));
    move(QPoint(100, 10));
    // The offset is the distance back from the press point: 150 - 100 = 50, with the content
    // shifted to -50.
    EXPECT_EQ(m_area.offsetValue(), 50);
    EXPECT_EQ(m_content->x(), -50);
    // While the drag lasts the content lets mouse events through, so they reach the area and not a
    // control under the pointer. The release restores it.
    EXPECT_TRUE(m_content->testAttribute(Qt::WA_TransparentForMouseEvents));
    move(QPoint(120, 10));
    // Still measured from the press at 150, not from the previous move: 150 - 120 = 30.
    EXPECT_EQ(m_area.offsetValue(), 30);
    m_area.setOffsetValue(5000);
    EXPECT_EQ(m_area.offsetValue(), 800);
    m_area.setOffsetValue(-10);
    EXPECT_EQ(m_area.offsetValue(), 0);
    // One signal for each offset taken: 50, 30, 800 and 0.
    EXPECT_EQ(changed.count(), 4);
    release(QPoint(120, 10));
    EXPECT_FALSE(m_content->testAttribute(Qt::WA_TransparentForMouseEvents));
}

// The range would be 150 - 200 = -50; it is held at zero, so neither a set value nor a drag may
// move the content.
TEST_F(ScrollAreaTest, ContentShorterThanTheViewportStaysAtZero)
{
    m_content->resize(150, 50);
    m_area.setOffsetValue(40);
    EXPECT_EQ(m_area.offsetValue(), 0);
    press(QPoint(150, 10));
    move(QPoint(20, 10));
    EXPECT_EQ(m_area.offsetValue(), 0);
}

// The lock stops set values as well as drags, and nothing is kept for later: after unlocking the
// offset is still 0 until it is set again.
TEST_F(ScrollAreaTest, ALockedAreaIgnoresOffsetChangesUntilUnlocked)
{
    QSignalSpy changed(&m_area, &PAScrollArea::offsetChanged);
    m_area.setScrollLocked(true);
    m_area.setOffsetValue(100);
    press(QPoint(150, 10));
    move(QPoint(100, 10));
    release(QPoint(100, 10));
    EXPECT_EQ(m_area.offsetValue(), 0);
    EXPECT_EQ(m_content->x(), 0);
    EXPECT_EQ(changed.count(), 0);
    m_area.setScrollLocked(false);
    m_area.setOffsetValue(100);
    EXPECT_EQ(m_area.offsetValue(), 100);
}

// The rows bracket the swipe rule from both sides: 90 pixels in 300 ms counts, while 70 pixels in
// 300 ms or 90 pixels in 600 ms does not.
TEST_F(ScrollAreaTest, ReleaseSnapsToTheSwipedOrTheNearestCell)
{
    struct Row {
        int startCell;
        int pointerTravel;
        uint32_t pressDuration;
        int expectedCell;
    };
    // Moves are not delivered, so only the swipe rule can move the offset off the start cell.
    const std::vector<Row> rows {
        { 3, -90, 300, 4 }, // a quick swipe to the left moves one cell on
        { 3, -90, 600, 3 }, // a slow one settles on the nearest
        { 3, 90, 300, 2 }, // to the right: one cell back
        { 3, -70, 300, 3 }, // too short for a swipe
        { 8, -90, 300, 8 }, // held to the range: 1000 long in a 200 window ends at 800
        { 0, 90, 300, 0 },
    };
    m_area.setSnapUnit(100);
    for (const Row& row : rows) {
        // The trace number joins start cell and travel, for example 3 * 1000 - 90 = 2910.
        SCOPED_TRACE(row.startCell * 1000 + row.pointerTravel);
        m_area.setOffsetValue(row.startCell * 100);
        press(QPoint(150, 10));
        // Only the manual clock moves between press and release, so the press duration is exact
        // however slow the machine is.
        m_clock.advance(row.pressDuration);
        release(QPoint(150 + row.pointerTravel, 10));
        ASSERT_TRUE(settled());
        EXPECT_EQ(m_area.offsetValue(), row.expectedCell * 100);
    }
}

TEST_F(ScrollAreaTest, FlickSlowsByTheDecayThenSnaps)
{
    std::vector<int32_t> offsets;
    QObject::connect(&m_area, &PAScrollArea::offsetChanged, [&] { offsets.push_back(m_area.offsetValue()); });
    QSignalSpy started(&m_area, &PAScrollArea::animationStarted);
    m_area.setSnapUnit(100);
    m_area.setFlickEnabled(true);
    // The press lies outside the 200 wide window, which works because the event is delivered
    // straight to the widget.
    press(QPoint(300, 10));
    move(QPoint(280, 10));
    move(QPoint(260, 10));
    // 80 pixels in 100 ms: 40 pixels per 50 ms tick.
    release(QPoint(220, 10));
    EXPECT_EQ(started.count(), 1);
    EXPECT_TRUE(m_area.isScrolling());
    ASSERT_TRUE(settled());
    ASSERT_GE(offsets.size(), 7U);
    // Just the first seven offsets are compared; how many follow during the slowdown and the snap
    // is left open.
    const std::vector<int32_t> flicked(offsets.begin(), offsets.begin() + 7);
    EXPECT_EQ(flicked, (std::vector<int32_t> { 20, 40, 80, 104, 118, 127, 132 }));
    // The steps would add up to 40 + 40 / (1 - 0.6) = 140 at most, which is nearer to cell 100
    // than to 200.
    EXPECT_EQ(m_area.offsetValue(), 100);
}

TEST_F(ScrollAreaTest, PressOnAContentControlScrollsTheArea)
{
    QSignalSpy pressed(&m_area, &PAScrollArea::pressed);
    // The button sits at the content's origin, so (10, 10) in the button is also (10, 10) in the
    // area, and the move to x 0 scrolls by 10.
    QTest::mousePress(m_button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_TRUE(m_area.isPressed());
    move(QPoint(0, 10));
    EXPECT_EQ(m_area.offsetValue(), 10);
}

TEST_F(ScrollAreaTest, PressStopsAFlickAndAnAnimation)
{
    m_area.setAnimationDuration(1000);
    // The target is far off and the duration long, so the animation is certainly still running
    // when the press arrives.
    m_area.setOffsetValueWithAnimated(600, -1);
    EXPECT_TRUE(m_area.isScrolling());
    press(QPoint(100, 10));
    EXPECT_FALSE(m_area.isScrolling());
}

// With no distance to cover there is no start signal, yet the finish signal still comes, so a
// caller waiting for it is not left hanging.
TEST_F(ScrollAreaTest, AnimationToTheCurrentOffsetFinishesAtOnce)
{
    QSignalSpy started(&m_area, &PAScrollArea::animationStarted);
    QSignalSpy finished(&m_area, &PAScrollArea::animationFinished);
    m_area.setOffsetValueWithAnimated(0, 100, false);
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(m_area.isScrolling());
    // A duration of 0 sets the offset within the call and emits no start, which is why the count
    // below is 1 after the next, timed animation.
    m_area.setOffsetValueWithAnimated(300, 0);
    EXPECT_EQ(m_area.offsetValue(), 300);
    m_area.setOffsetValueWithAnimated(500, 50);
    EXPECT_EQ(started.count(), 1);
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(m_area.offsetValue(), 500);
}

TEST_F(ScrollAreaTest, NegativeSnapUnitAndDurationAreRefused)
{
    // The error code as a signed value; it is negative because the top bit is set.
    const int32_t badArgument = static_cast<int32_t>(0x80000001);
    EXPECT_EQ(m_area.setSnapUnit(-100), badArgument);
    // A refused call keeps the earlier setting: 0 means no snapping, and 50 is the duration in
    // force before the call.
    EXPECT_EQ(m_area.snapUnit(), 0);
    EXPECT_EQ(m_area.setAnimationDuration(-1), badArgument);
    EXPECT_EQ(m_area.animationDuration(), 50);
}

TEST_F(ScrollAreaTest, EncoderStepsCellsOrPixels)
{
    struct Row {
        int32_t snapUnit;
        int32_t contentLength;
        int32_t startOffset;
        int32_t delta;
        int32_t acceleration;
        int32_t expectedOffset;
    };
    const std::vector<Row> rows {
        { 100, 1000, 300, 1, 10, 400 }, // ten cells or fewer: always one cell
        { 100, 1000, 300, -1, 1, 200 }, // and one back
        { 100, 1000, 0, 0, 1, 0 }, // a delta below 1 goes back, held at 0
        { 0, 1000, 100, 1, 1, 101 }, // no snapping: one pixel at acceleration 1
        { 0, 1000, 100, 1, 0, 101 }, // acceleration 0 counts as 1
        { 0, 1000, 100, 1, 10, 183 }, // at 10: 999 / round(999 - 989 x 0.998) = 999 / 12 = 83 pixels
        { 0, 1000, 100, -1, 10, 17 }, // the same back
        { 0, 1000, 100, 1, 5, 104 }, // 999 / round(999 - 989 x 0.7825) = 999 / 225 = 4 pixels
    };
    for (const Row& row : rows) {
        // Delta is not part of the trace number, so rows that differ only in direction print the
        // same one.
        SCOPED_TRACE(row.snapUnit * 100000 + row.startOffset * 100 + row.acceleration);
        m_area.setSnapUnit(row.snapUnit);
        m_content->resize(row.contentLength, 50);
        // Set after the snap unit and content length, because the offset is held to the range
        // valid at that moment.
        m_area.setOffsetValue(row.startOffset);
        turn(row.delta, row.acceleration);
        EXPECT_EQ(m_area.offsetValue(), row.expectedOffset);
    }
}

// Without content the encoder event is reported as not handled, and clearing content that was
// never there succeeds and still signals a resize.
TEST_F(ScrollAreaTest, WithoutContentNothingMovesAndTheEncoderIsNotTaken)
{
    PAScrollArea empty;
    empty.setDebuggable(false);
    empty.show();
    QSignalSpy resized(&empty, &PAScrollArea::contentResized);
    empty.setOffsetValue(30);
    EXPECT_EQ(empty.offsetValue(), 0);
    HUIEncoderEvent event(PanelId(), 1, 1, 0);
    EXPECT_FALSE(QApplication::sendEvent(&empty, &event));
    EXPECT_EQ(empty.setContent(nullptr), 0);
    EXPECT_EQ(resized.count(), 1);
}

TEST_F(ScrollAreaTest, NewContentDetachesTheOldAndStartsAtZero)
{
    m_area.setOffsetValue(300);
    // Lives on the stack although the area becomes its parent, so it must be taken out of the area
    // before the test ends.
    PAWidget next;
    next.resize(400, 50);
    m_area.setContent(&next);
    EXPECT_EQ(m_content->parentWidget(), nullptr);
    EXPECT_EQ(next.parentWidget(), &m_area);
    EXPECT_EQ(m_area.offsetValue(), 0);
    m_area.setContent(nullptr);
    // Taken out of the area, the old content has no parent left to delete it; its button goes with
    // it.
    delete m_content;
}

} // namespace
