#include "UI/GUIWidget/gui_MeterSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <vector>

using UIWidgets::MeterSchedule;

namespace {

constexpr int kFrameMs = 30;

// The frames (by time) on which each timer fired, over frames every kFrameMs from fromMs to toMs.
// A frame on which nothing fired is not drawn. With a lateness, frames come up to that many ms
// late, each by another amount (a busy machine).
std::map<int, std::vector<int64_t>> run(MeterSchedule& schedule, int64_t fromMs, int64_t toMs, int64_t lateMs = 0)
{
    std::map<int, std::vector<int64_t>> fired;
    for (int64_t now = fromMs; now <= toMs; now += kFrameMs) {
        const std::vector<int> due = schedule.takeDue(now + (lateMs > 0 ? now * 7919 % (lateMs + 1) : 0));
        EXPECT_EQ(std::set<int>(due.begin(), due.end()).size(), due.size()) << "a timer fired twice on one frame";
        for (int id : due)
            fired[id].push_back(now);
    }
    return fired;
}

} // namespace

TEST(MeterScheduleTest, EachTimerKeepsItsIntervalAndFiresWithinAFrameOfItsTime)
{
    const struct {
        int intervalMs;
        int64_t addedAtMs;
    } rows[] = { { 30, 0 }, { 50, 13 }, { 60, 29 }, { 100, 47 }, { 45, 5 } };
    for (const auto& row : rows) {
        MeterSchedule schedule(kFrameMs);
        schedule.add(1, row.intervalMs, row.addedAtMs);
        const std::vector<int64_t> frames = run(schedule, kFrameMs, 6000)[1];
        const int64_t expected = 6000 / row.intervalMs;
        EXPECT_NEAR(double(frames.size()), double(expected), 1.0) << row.intervalMs;
        for (size_t i = 0; i < frames.size(); ++i) {
            const int64_t time = frames[i];
            const int64_t nearest = (time + row.intervalMs / 2) / row.intervalMs * row.intervalMs;
            EXPECT_LT(std::abs(time - nearest), kFrameMs) << row.intervalMs << " at " << time;
            if (i > 0)
                EXPECT_GT(time, frames[i - 1]);
        }
    }
}

TEST(MeterScheduleTest, TimersOfOneIntervalShareTheirFramesWhereverTheyStarted)
{
    MeterSchedule schedule(kFrameMs);
    schedule.add(1, 60, 0);
    schedule.add(2, 60, 41);
    schedule.add(3, 30, 77);
    auto fired = run(schedule, kFrameMs, 3000);
    // Both 60 ms timers are late at most one round to the first of their common frames.
    std::vector<int64_t>& first = fired[1];
    first.erase(first.begin(), std::find(first.begin(), first.end(), fired[2].front()));
    EXPECT_EQ(first, fired[2]);
    // Once a 30 ms timer runs, the 60 ms timers take no frame of their own.
    for (int64_t frame : fired[1]) {
        if (frame >= fired[3].front())
            EXPECT_NE(std::find(fired[3].begin(), fired[3].end(), frame), fired[3].end()) << frame;
    }
}

// The strips' 50 ms meters and the 60 ms meters of the tool bar and the screens: drawn on frames
// of their own they would take 8 frames of every 10. Each row's timers need no more frames than
// its fastest one fires, also when the frames come late.
TEST(MeterScheduleTest, TimersOfDifferentIntervalsShareTheirFrames)
{
    const std::vector<std::vector<int>> rows = { { 50, 60 }, { 60, 100 }, { 50, 60, 100 }, { 45, 90 } };
    for (const int64_t lateMs : { 0, 4, 14 })
    for (const std::vector<int>& intervals : rows) {
        MeterSchedule schedule(kFrameMs);
        for (size_t id = 0; id < intervals.size(); ++id)
            schedule.add(int(id), intervals[id], 0);
        const auto fired = run(schedule, kFrameMs, 6000, lateMs);
        std::set<int64_t> frames;
        for (const auto& timer : fired)
            frames.insert(timer.second.begin(), timer.second.end());
        const int fastest = *std::min_element(intervals.begin(), intervals.end());
        EXPECT_LE(frames.size(), size_t(6000 / fastest))
            << intervals.size() << " timers, fastest " << fastest << ", frames " << lateMs << " ms late";
    }
}

// A frame drawn for another repaint takes the timers due before the next frame; a frame with
// nothing due and nothing else to draw takes none.
TEST(MeterScheduleTest, AFrameDrawnAnywayTakesTheTimersDueBeforeTheNext)
{
    MeterSchedule schedule(kFrameMs);
    schedule.add(1, 50, 0);
    schedule.add(2, 100, 0);
    EXPECT_TRUE(schedule.takeDue(30).empty());
    EXPECT_EQ(schedule.takeDue(30, true), (std::vector<int> { 1 }));
    EXPECT_TRUE(schedule.takeDue(60).empty()) << "fired a frame early";
    EXPECT_TRUE(schedule.takeDue(90).empty());
    EXPECT_EQ(schedule.takeDue(120), (std::vector<int> { 1, 2 })) << "both due at 100 wait for the frame after";
}

TEST(MeterScheduleTest, AStalledClockFiresOnceAndResumesThePaceAndAStoppedTimerNeverFires)
{
    MeterSchedule schedule(kFrameMs);
    schedule.add(1, 30, 0);
    schedule.add(2, 60, 0);
    run(schedule, kFrameMs, 300);
    EXPECT_EQ(schedule.takeDue(900), (std::vector<int> { 1, 2 })) << "after a stall of 600 ms";
    const auto fired = run(schedule, 930, 1530);
    EXPECT_EQ(fired.at(1).size(), 21u);
    EXPECT_EQ(fired.at(2).size(), 10u);

    schedule.remove(1);
    EXPECT_FALSE(schedule.contains(1));
    EXPECT_TRUE(schedule.contains(2));
    EXPECT_EQ(run(schedule, 1560, 3000).count(1), 0u);
    schedule.remove(2);
    EXPECT_TRUE(schedule.empty());
}

// A clock that sleeps until the next due time fires something on every wake, keeps every timer's
// pace and wakes no more often than a clock ticking every frame would draw.
TEST(MeterScheduleTest, WakingAtTheNextDueTimeFiresOnEveryWake)
{
    const std::vector<std::vector<int>> rows = { { 60 }, { 50, 60 }, { 60, 100 }, { 50, 60, 100 }, { 30, 45 } };
    for (const std::vector<int>& intervals : rows) {
        SCOPED_TRACE(intervals.size());
        MeterSchedule schedule(kFrameMs);
        EXPECT_EQ(schedule.nextDueMs(), std::numeric_limits<int64_t>::max());
        for (size_t id = 0; id < intervals.size(); ++id)
            schedule.add(int(id), intervals[id], 7);
        std::map<int, int> fires;
        int wakes = 0;
        for (int64_t now = schedule.nextDueMs(); now <= 6000; now = schedule.nextDueMs()) {
            const std::vector<int> due = schedule.takeDue(now);
            EXPECT_FALSE(due.empty()) << "woke for nothing at " << now;
            for (int id : due)
                ++fires[id];
            ++wakes;
        }
        for (size_t id = 0; id < intervals.size(); ++id)
            EXPECT_NEAR(fires[int(id)], 6000 / intervals[id], 1.0) << intervals[id];
        const int fastest = *std::min_element(intervals.begin(), intervals.end());
        EXPECT_LE(wakes, 6000 / fastest + 1);
    }
}
