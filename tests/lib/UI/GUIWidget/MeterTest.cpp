/*
 * Checks how level meters turn level and peak bytes into pixels, and when they read and repaint.
 * The drawing tests set bytes in a fake accessor, grab the widget and look at single pixels. The
 * timing tests run the real event loop and count events with filters, because shown meters are
 * driven by the one shared MeterClock and have no timer of their own. A test that leaves a filter
 * on that clock would go on counting there, so the tests take theirs off at the end.
 */
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PAMeter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QImage>

#include <functional>

using namespace UIWidgets;

namespace {

const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGreen = qRgb(0, 255, 0);
const QRgb kBlack = qRgb(0, 0, 0);

// Counts the meter's reads of the level (a tick's and a paint's).
class FixedLevels : public PAMeter::IPAMeterAccessor {
public:
    uint8_t read() override { return 0; }
    uint8_t level() override
    {
        // Both a tick and a paint pass here, so a test can rely on the count growing but not on an
        // exact number.
        ++reads;
        return levelByte;
    }
    uint8_t peak() override { return peakByte; }

    uint8_t levelByte = 0;
    uint8_t peakByte = 0;
    int reads = 0;
};

// The meters' timer ticks and the meter's paint events.
class TickAndPaintCounter : public QObject {
public:
    // One counter may sit on several objects, and its counts are then the sum over them. A test
    // that needs ticks of the clock and of the meters apart uses two counters.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            ++ticks;
        else if (event->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to its target; true would swallow the very ticks and paints
        // being counted.
        return false;
    }
    int ticks = 0;
    int paints = 0;
};

// Runs the event loop until the condition holds and answers false after about 30 seconds. The time
// is checked only between waits, so something must keep sending events: with no running timer the
// wait itself could block past the limit.
bool spinUntil(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 30000)
            return false;
        // The meter's own timer keeps events coming.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

class MeterTest : public GuiFixture {
protected:
    MeterTest()
    {
        m_meter.setDebuggable(false);
        // The height equals the highest drawn level, 126, so without segments one level step is
        // one pixel row.
        m_meter.resize(10, 126);
        m_meter.setBackgroundImage(BackgroundColour, "#000000");
        m_meter.setLevelImage(BackgroundColour, "#00FF00");
        m_meter.setAccessor(&m_levels);
    }

    // Rows from the bottom that show the level colour in the middle column.
    int litRows()
    {
        const QImage image = m_meter.grab().toImage();
        int rows = 0;
        // The outermost rows are left out: at height 126 the count runs from row 124 up to row 1
        // at most. A bar that starts at the bottom edge therefore counts one row less than its
        // length.
        for (int y = image.height() - 2; y >= 1 && image.pixel(5, y) == kGreen; --y)
            ++rows;
        return rows;
    }

    FixedLevels m_levels;
    PAMeter m_meter;
};

TEST_F(MeterTest, LevelToPositionWithAndWithoutSegments)
{
    struct Row {
        uint32_t segments;
        bool inverted;
        uint32_t level;
        int length;
    };
    // Eight segments over 126 pixels are 15.75 each, so level 60 falls in the fourth, which ends
    // at 63. Level 127 is cut to the full length of 126. Inverted, the length is what the level
    // leaves over: 126 - 100 = 26.
    const std::vector<Row> rows = {
        { 0, false, 0, 0 },
        { 0, false, 63, 63 },
        { 0, false, 126, 126 },
        { 0, false, 127, 126 },
        { 8, false, 60, 63 },
        { 8, false, 126, 126 },
        { 0, true, 126, 0 },
        { 0, true, 0, 126 },
        { 0, true, 100, 26 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "segments " << row.segments << " level " << row.level);
        m_meter.setSegments(row.segments);
        m_meter.setInverted(row.inverted);
        EXPECT_EQ(m_meter.levelToPosition(row.level, 126), row.length);
    }
}

TEST_F(MeterTest, PositionTableAnswersItsLastEntryBeyondItsEndAndIsClamped)
{
    static const uint16_t table[] = { 0, 10, 40 };
    m_meter.setPositionTable(table, 3);
    EXPECT_EQ(m_meter.levelToPosition(1, 126), 10);
    // The table has entries for levels 0 to 2, so level 90 gets the entry of level 2, which is 40.
    // With only 30 pixels available that 40 is cut to 30.
    EXPECT_EQ(m_meter.levelToPosition(2, 126), 40);
    EXPECT_EQ(m_meter.levelToPosition(90, 126), 40);
    EXPECT_EQ(m_meter.levelToPosition(90, 30), 30);
    EXPECT_NE(m_console.text().find("*** PAMeter : attached table is wrong!!"), std::string::npos);
}

TEST_F(MeterTest, WithoutAccessorBothOrientationsAreEmpty)
{
    m_meter.setAccessor(nullptr);
    m_meter.setPeakHold(false);
    EXPECT_EQ(litRows(), 0);
    // An inverted meter maps level 0 to the full length, so this case differs from a reading of 0:
    // with no accessor the top of the bar has to stay black.
    m_meter.setInverted(true);
    EXPECT_EQ(m_meter.grab().toImage().pixel(5, 1), kBlack);
}

TEST_F(MeterTest, EightSegmentsDrawLevelSixtyAsSixtyThree)
{
    m_meter.setPeakHold(false);
    m_meter.setSegments(8);
    m_levels.levelByte = 60;
    // The bar is 63 long, and litRows() does not count its bottom row.
    EXPECT_EQ(litRows(), 63 - 1);
}

TEST_F(MeterTest, OverLevelFillsTheBarWithARedFrameAndOverPeakDrawsNoLine)
{
    m_meter.setOverFrame(true);
    m_levels.levelByte = 127;
    m_levels.peakByte = 0;
    QImage image = m_meter.grab().toImage();
    // The bar keeps its own colour inside; the over frame is checked on the outermost columns 0
    // and 9 and rows 0 and 125.
    EXPECT_EQ(image.pixel(5, 60), kGreen);
    EXPECT_EQ(image.pixel(0, 60), kRed);
    EXPECT_EQ(image.pixel(9, 60), kRed);
    EXPECT_EQ(image.pixel(5, 0), kRed);
    EXPECT_EQ(image.pixel(5, 125), kRed);

    // Now only the peak is over. That is enough for the frame, while a level of 20 reaches just
    // the lowest rows and leaves row 60 black.
    m_levels.levelByte = 20;
    m_levels.peakByte = 127;
    image = m_meter.grab().toImage();
    EXPECT_EQ(image.pixel(0, 60), kRed);
    EXPECT_EQ(image.pixel(5, 60), kBlack);

    m_levels.peakByte = 100;
    m_meter.setOverFrame(false);
    image = m_meter.grab().toImage();
    // A peak of 100 lies at row 126 - 100 = 26, and its line is two rows thick: 26 and 27 are lit,
    // 28 is background again.
    EXPECT_EQ(image.pixel(5, 126 - 100), kGreen);
    EXPECT_EQ(image.pixel(5, 126 - 100 + 1), kGreen);
    EXPECT_EQ(image.pixel(5, 126 - 100 + 2), kBlack);
}

TEST_F(MeterTest, TimerRunsOnlyWhileShownAndMetering)
{
    EXPECT_FALSE(m_meter.isTimerRunning());
    m_meter.show();
    EXPECT_TRUE(m_meter.isTimerRunning());
    m_meter.hide();
    EXPECT_FALSE(m_meter.isTimerRunning());
    // An interval of 0 answers the failure code but still has an effect: showing the meter starts
    // no timer until a real interval is set.
    EXPECT_EQ(m_meter.setUpdateInterval(0), static_cast<int32_t>(0x80000000));
    m_meter.show();
    EXPECT_FALSE(m_meter.isTimerRunning());
    EXPECT_EQ(m_meter.setUpdateInterval(50), 0);
    EXPECT_TRUE(m_meter.isTimerRunning());
    // A stop outlasts hiding and showing. Only startMetering() lifts it, as the steps further down
    // show.
    EXPECT_EQ(m_meter.stopMetering(), 0);
    EXPECT_FALSE(m_meter.isTimerRunning());
    m_meter.hide();
    m_meter.show();
    EXPECT_FALSE(m_meter.isTimerRunning());

    // Set up while out of sight (a page not shown yet, a hidden screen): no timer until shown.
    m_meter.hide();
    EXPECT_EQ(m_meter.startMetering(), 0);
    EXPECT_EQ(m_meter.setUpdateInterval(30), 0);
    EXPECT_FALSE(m_meter.isTimerRunning());
    PAWidget page;
    page.setDebuggable(false);
    m_meter.setParent(&page);
    // Showing a child of a hidden page does not make it visible yet, so the timer has to wait for
    // the page.
    m_meter.show();
    EXPECT_FALSE(m_meter.isTimerRunning()) << "its page is hidden";
    page.show();
    EXPECT_TRUE(m_meter.isTimerRunning());
    page.hide();
    EXPECT_FALSE(m_meter.isTimerRunning());
    // The page is a local and would delete its children when it goes out of scope. The meter is a
    // member of the fixture, so it must leave the page first or it would be destroyed twice.
    m_meter.setParent(nullptr);
}

// Offline and in silence the bytes stand still: the timer keeps reading them and paints only when
// a reading or the meter's look changed.
TEST_F(MeterTest, TheTimerRepaintsOnlyWhenWhatItShowsChanged)
{
    TickAndPaintCounter counter;
    m_meter.installEventFilter(&counter);
    MeterClock::instance().installEventFilter(&counter);
    m_meter.show();
    // The first paint after show() must be over before counting starts, or it would pass for a
    // repaint caused by the timer.
    ASSERT_TRUE(spinUntil([&counter] { return counter.paints > 0 && counter.ticks > 0; }));
    QCoreApplication::processEvents();

    // Clears both counts, lets the given number of ticks pass, then handles pending events so that
    // a repaint asked for by the last tick is counted too.
    const auto paintsOver = [&counter](int ticks) {
        counter.paints = 0;
        counter.ticks = 0;
        EXPECT_TRUE(spinUntil([&counter, ticks] { return counter.ticks >= ticks; }));
        QCoreApplication::processEvents();
        return counter.paints;
    };
    EXPECT_EQ(paintsOver(20), 0);

    // The changes add up, as none is undone. Each must cause a paint within two ticks, and the
    // next twenty ticks must be quiet again.
    const std::vector<std::function<void()>> changes = {
        [this] { m_levels.levelByte = 60; },
        [this] { m_levels.peakByte = 90; },
        [this] { m_meter.setLevelImage(BackgroundColour, "#FF0000"); },
        [this] { m_meter.setInverted(true); },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_GT(paintsOver(2), 0);
        EXPECT_EQ(paintsOver(20), 0);
    }
    m_meter.removeEventFilter(&counter);
    MeterClock::instance().removeEventFilter(&counter);
}

// Level steps that light the same pixels, a peak without its line and an over level without its
// frame change nothing on the screen: such a reading asks for no repaint.
TEST_F(MeterTest, AReadingThatPaintsTheSamePictureAsksForNoRepaint)
{
    struct Row {
        uint32_t segments;
        bool peakHold;
        bool overFrame;
        uint8_t drawnLevel, drawnPeak, nextLevel, nextPeak;
        bool changed;
    };
    // With 8 segments, levels 60 and 61 both end at 63, so nothing changes; without segments they
    // differ by a pixel. Peaks 127 and 200 are both over and draw no line, while going from 127 to
    // 126 brings the line back. Levels 126 and 127 fill the same length and differ only by the
    // frame.
    const std::vector<Row> rows = {
        { 8, false, false, 60, 0, 61, 0, false },
        { 0, false, false, 60, 0, 61, 0, true },
        { 0, false, false, 60, 90, 60, 100, false },
        { 0, true, false, 60, 90, 60, 100, true },
        { 0, true, false, 60, 127, 60, 200, false },
        { 0, true, false, 60, 127, 60, 126, true },
        { 0, false, false, 126, 0, 127, 0, false },
        { 0, false, true, 126, 0, 127, 0, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "segments " << row.segments << " hold " << row.peakHold << " frame "
                                        << row.overFrame << ": " << int(row.drawnLevel) << "/" << int(row.drawnPeak)
                                        << " -> " << int(row.nextLevel) << "/" << int(row.nextPeak));
        m_meter.setSegments(row.segments);
        m_meter.setPeakHold(row.peakHold);
        m_meter.setOverFrame(row.overFrame);
        // The first pair is painted and taken as read, so that the checked takeReading() compares
        // the second pair with what is on the screen.
        m_levels.levelByte = row.drawnLevel;
        m_levels.peakByte = row.drawnPeak;
        (void)m_meter.grab();
        (void)m_meter.takeReading();
        m_levels.levelByte = row.nextLevel;
        m_levels.peakByte = row.nextPeak;
        EXPECT_EQ(m_meter.takeReading(), row.changed);
    }
}

// While meters run, a repaint asked for on the next frame (a focus pulse's) comes after the clock's
// next tick, with the meters' repaints: the window draws one frame, not two. A widget gone by then
// is skipped.
TEST_F(MeterTest, ARepaintForTheNextFrameWaitsForTheMeterClock)
{
    class TickThenPaint : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The filter also sits on the widget, so the sender is compared to count the clock's
            // ticks alone. Only the first paint is noted, with the number of ticks seen before it;
            // -1 means none yet.
            if (event->type() == QEvent::Timer && watched == &MeterClock::instance())
                ++ticks;
            else if (event->type() == QEvent::Paint && paintedAtTick < 0)
                paintedAtTick = ticks;
            return false;
        }
        int ticks = 0;
        int paintedAtTick = -1;
    } order;
    m_meter.show();
    PAWidget pulsing;
    pulsing.setDebuggable(false);
    pulsing.resize(20, 20);
    pulsing.show();
    auto* gone = new PAWidget;
    gone->setDebuggable(false);
    gone->show();
    // Handles the paints caused by show() before the filters go on; otherwise one of them could be
    // noted as painted at tick 0.
    QCoreApplication::processEvents();
    MeterClock::instance().installEventFilter(&order);
    pulsing.installEventFilter(&order);

    MeterClock::instance().updateOnNextFrame(&pulsing);
    MeterClock::instance().updateOnNextFrame(gone);
    delete gone;
    EXPECT_TRUE(spinUntil([&order] { return order.paintedAtTick >= 0; }));
    EXPECT_GE(order.paintedAtTick, 1) << "painted after the clock's next tick, not before";
    MeterClock::instance().removeEventFilter(&order);
}

// Shown meters of one interval are read in one pass of one timer: an idle window wakes once per
// interval, not once per meter nor once per frame; every shown meter is read on every tick.
TEST_F(MeterTest, ShownMetersOfOneIntervalAreReadInOnePass)
{
    constexpr int32_t kConsoleMeterMs = 60;
    FixedLevels second;
    PAMeter other;
    other.setDebuggable(false);
    other.resize(10, 126);
    other.setAccessor(&second);
    ASSERT_EQ(m_meter.setUpdateInterval(kConsoleMeterMs), 0);
    ASSERT_EQ(other.setUpdateInterval(kConsoleMeterMs), 0);
    FixedLevels unseen;
    PAMeter hidden;
    // This meter could be read but is never shown, so a single read would prove that the clock
    // visits hidden meters.
    hidden.setAccessor(&unseen);
    m_meter.show();
    other.show();

    TickAndPaintCounter clock;
    MeterClock::instance().installEventFilter(&clock);
    TickAndPaintCounter meterTimers;
    m_meter.installEventFilter(&meterTimers);
    other.installEventFilter(&meterTimers);
    for (int tick = 0; tick < 5; ++tick) {
        const int reads = m_levels.reads;
        const int otherReads = second.reads;
        const int ticks = clock.ticks;
        // The filter counts a tick before the clock handles it, but both happen within one
        // processEvents() call, so the reads are done when the wait returns.
        ASSERT_TRUE(spinUntil([&clock, ticks] { return clock.ticks > ticks; }));
        EXPECT_GT(m_levels.reads, reads);
        EXPECT_GT(second.reads, otherReads);
    }
    EXPECT_EQ(meterTimers.ticks, 0) << "no timer of a meter's own";
    EXPECT_EQ(unseen.reads, 0) << "a hidden meter is not read";
    // Hiding one meter takes only that one off the clock; the other keeps running.
    other.hide();
    EXPECT_FALSE(other.isTimerRunning());
    EXPECT_TRUE(m_meter.isTimerRunning());
    MeterClock::instance().removeEventFilter(&clock);
}

} // namespace
