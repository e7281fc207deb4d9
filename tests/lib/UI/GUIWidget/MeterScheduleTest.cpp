#include "UI/GUIWidget/gui_MeterSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using UIWidgets::MeterSchedule;

namespace {

constexpr int kFrameMs = 30;

// The frames (by time) on which each timer fired, over frames every kFrameMs from fromMs to toMs.
std::map<int, std::vector<int64_t>> run(MeterSchedule& schedule, int64_t fromMs, int64_t toMs)
{
    std::map<int, std::vector<int64_t>> fired;
    for (int64_t now = fromMs; now <= toMs; now += kFrameMs) {
        const std::vector<int> due = schedule.takeDue(now);
        EXPECT_EQ(std::set<int>(due.begin(), due.end()).size(), due.size()) << "a timer fired twice on one frame";
        for (int id : due)
            fired[id].push_back(now);
    }
    return fired;
}

} // namespace

TEST(MeterScheduleTest, EachTimerKeepsItsIntervalAndFiresWithinHalfAFrameOfItsTime)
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
            EXPECT_LE(std::abs(time - nearest), kFrameMs / 2) << row.intervalMs << " at " << time;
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
