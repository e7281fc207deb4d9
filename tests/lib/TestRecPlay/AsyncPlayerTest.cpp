/*
 * Checks the player on its own thread while the test's thread answers it. A run is queued to the
 * player, which asks for events and model data by signals; the fixture answers from m_events and
 * m_modelData and collects errors, selected rows and end reasons. Answers are given only while the
 * test's thread handles events, so tests start a run and then spin until a reason arrives.
 */
#include "FakeModelData.h"
#include "RecPlayTestSupport.h"
#include "lib/MMSExplorer/ExplorerTestSupport.h"
#include "TestRecPlay/MMSEventAsyncPlayer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <memory>
#include <vector>

namespace {

using Player = UI::MMSEventAsyncPlayer;
using RecPlayTest::eventOf;
using ExplorerTest::spinUntil;

// The player on its own thread, answered on the test's thread as the event list answers it:
// events from a list, model data from one fake address ("/missing" resolves to nothing).
class AsyncPlayer : public ::testing::Test {
protected:
    // m_gui lives on the test's thread, so signals emitted on the player's thread are queued and
    // the lambdas run here. The recording vectors therefore need no lock.
    void SetUp() override
    {
        ExplorerTest::ensureApplication();
        m_player = new Player();
        m_player->moveToThread(&m_thread);
        QObject::connect(m_player, &Player::requestMMSEvent, &m_gui, [this](int position) {
            if (m_answerEvents)
                m_player->setMMSEvent(m_events.at(static_cast<size_t>(position)));
        });
        QObject::connect(m_player, &Player::requestExplorerModel, &m_gui, [this](const QString& address) {
            m_player->setExplorerModel(address == QLatin1String("/missing") ? nullptr : m_modelData.take());
        });
        QObject::connect(m_player, &Player::setMMSEventError, &m_gui, [this](int position) { m_errors.push_back(position); });
        QObject::connect(m_player, &Player::selectRow, &m_gui, [this](int row) { m_selected.push_back(row); });
        QObject::connect(m_player, &Player::playAsyncStopped, &m_gui, [this](int reason) { m_reasons.push_back(reason); });
        m_thread.start();
    }

    void TearDown() override
    {
        // Stop comes first, because a run in progress would keep the thread from returning to its
        // event loop to quit. The references are checked after the delete, so one dropped by the
        // destructor counts as released.
        m_player->stop();
        m_thread.quit();
        m_thread.wait();
        delete m_player;
        EXPECT_EQ(m_modelData.references.load(), 0) << "every model data handed over is released";
        EXPECT_FALSE(m_modelData.releasedElsewhere.load()) << "released on the GUI thread only";
    }

    // Plays [start, last] and waits for the end of the run; the reason.
    int play(int start, int mode, bool stopAtMark = false)
    {
        // m_reasons grows over the runs of a test, so the end of this run shows as growth, not as
        // a non-empty list.
        const size_t before = m_reasons.size();
        m_player->setPlayMode(mode);
        m_player->setStopAtMark(stopAtMark);
        startRun(start);
        EXPECT_TRUE(spinUntil([&] { return m_reasons.size() > before; }));
        return m_reasons.size() > before ? m_reasons.back() : 99;
    }

    void startRun(int start)
    {
        const int last = static_cast<int>(m_events.size()) - 1;
        // Cleared before the run is queued, not inside it, so a stop that comes before the run
        // begins still counts.
        m_player->clearStopRequest();
        QMetaObject::invokeMethod(m_player, [this, start, last] { m_player->playAsync(start, last); }, Qt::QueuedConnection);
    }

    // Each value is the event's index, so writtenValues tells which events were written.
    void setEvents(const std::vector<std::pair<int64_t, const char*>>& events)
    {
        m_events.clear();
        int32_t value = 0;
        for (const auto& e : events)
            m_events.push_back(eventOf(e.first, e.second, KVariant(value++)));
    }

    std::vector<int32_t> writtenValues() const
    {
        std::vector<int32_t> values;
        for (const auto& w : m_modelData.writes())
            values.push_back(w.value);
        return values;
    }

    QThread m_thread;
    QObject m_gui;
    Player* m_player = nullptr;
    RecPlayTest::FakeModelData m_modelData;
    std::vector<UI::MMSEvent> m_events;
    bool m_answerEvents = true;
    std::vector<int> m_errors;
    std::vector<int> m_selected;
    std::vector<int> m_reasons;
};

constexpr int64_t t0 = 1765776000000;

// Playing event i selects row i + 1 if there is one, so three events give 1 and 2. The first gap
// has 10 ms of tolerance below the recorded 3000.
TEST_F(AsyncPlayer, TimeModeKeepsTheRecordedGapsFromTheLastWrite)
{
    // The gap of 0 is told from the recorded one by a margin no busy machine's delay reaches.
    setEvents({ { t0, "/A/B:0" }, { t0 + 3000, "/A/B:0" }, { t0 + 3000, "/A/B:0" } });
    EXPECT_EQ(play(0, Player::Time), Player::Finished);
    const auto writes = m_modelData.writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_GE(writes[1].atMs - writes[0].atMs, 2990);
    EXPECT_LT(writes[2].atMs - writes[1].atMs, 2000);
    EXPECT_EQ(m_selected, (std::vector<int> { 1, 2 })) << "nothing selected past the end";
}

// The third event is 5 ms older than the first; a time that goes back neither reorders nor ends
// the run.
TEST_F(AsyncPlayer, SequenceModeDoesNotWait)
{
    setEvents({ { t0, "/A/B:0" }, { t0 + 60000, "/A/B:0" }, { t0 - 5, "/A/B:0" } });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(play(0, Player::Sequence), Player::Finished);
    EXPECT_LT(clock.elapsed(), 30000) << "well before the 60 s gap";
    EXPECT_EQ(writtenValues(), (std::vector<int32_t> { 0, 1, 2 }));
}

// Event 4 is the last, so a step that plays it ends with Finished, not Stepped.
TEST_F(AsyncPlayer, StepModePlaysOneEvent)
{
    setEvents({ { t0, "/A/B:0" }, { t0, "/A/B:0" }, { t0, "/A/B:0" }, { t0, "/A/B:0" }, { t0, "/A/B:0" } });
    EXPECT_EQ(play(3, Player::Step), Player::Stepped);
    EXPECT_EQ(writtenValues(), (std::vector<int32_t> { 3 }));
    EXPECT_EQ(m_selected, (std::vector<int> { 4 }));
    EXPECT_EQ(play(4, Player::Step), Player::Finished);
}

// Events 0 and 3 are marks, whose values are not written. The first run passes mark 0, writes 1
// and 2 and stops at 3; the second starts there and adds only 4.
TEST_F(AsyncPlayer, RunStartingOnAMarkPassesItAndStopsAtTheNext)
{
    setEvents({ { t0, "/ConsoleSetup/TestRecPlay:0" }, { t0, "/A/B:0" }, { t0, "/A/B:0" },
        { t0, "/ConsoleSetup/TestRecPlay:0" }, { t0, "/A/B:0" } });
    EXPECT_EQ(play(0, Player::Sequence, true), Player::AtMark);
    EXPECT_EQ(writtenValues(), (std::vector<int32_t> { 1, 2 }));
    EXPECT_EQ(m_selected.back(), 3) << "the position stays on the mark";

    EXPECT_EQ(play(3, Player::Sequence, true), Player::Finished);
    EXPECT_EQ(writtenValues(), (std::vector<int32_t> { 1, 2, 4 }));
    EXPECT_EQ(play(0, Player::Sequence, false), Player::Finished) << "marks are passed with stop at mark off";
}

// Event 0 fails because its address gets a null model, events 1 and 2 because the write returns a
// negative result.
TEST_F(AsyncPlayer, FailedWritesAreReportedAndTheRunGoesOn)
{
    setEvents({ { t0, "/missing" }, { t0, "/A/B:0" }, { t0, "/A/B:0" } });
    m_modelData.setValueResult = static_cast<int32_t>(0x80000000);
    EXPECT_EQ(play(0, Player::Sequence), Player::Finished);
    EXPECT_EQ(m_errors, (std::vector<int> { 0, 1, 2 }));
}

TEST_F(AsyncPlayer, StopDuringATimeWaitEndsTheRunWithoutWriting)
{
    setEvents({ { t0, "/A/B:0" }, { t0 + 60000, "/A/B:0" } });
    m_player->setPlayMode(Player::Time);
    startRun(0);
    // One write and a selected row show that the first event is done; the short sleep then gives
    // the player time to enter its wait.
    ASSERT_TRUE(spinUntil([&] { return m_modelData.writes().size() == 1 && !m_selected.empty(); }));
    QThread::msleep(30);
    QElapsedTimer clock;
    clock.start();
    m_player->stop();
    ASSERT_TRUE(spinUntil([&] { return !m_reasons.empty(); }));
    EXPECT_LT(clock.elapsed(), 30000) << "ended well before the next event is due, at 60 s";
    EXPECT_EQ(m_reasons, (std::vector<int> { Player::Stopped }));
    EXPECT_EQ(m_modelData.writes().size(), 1u);
}

// The mode changes from the test's thread while playAsync is still waiting, so the wait itself has
// to notice it. The second event is then written without its 60 s gap.
TEST_F(AsyncPlayer, SwitchingToSequenceEndsATimeWait)
{
    setEvents({ { t0, "/A/B:0" }, { t0 + 60000, "/A/B:0" } });
    m_player->setPlayMode(Player::Time);
    startRun(0);
    ASSERT_TRUE(spinUntil([&] { return m_modelData.writes().size() == 1 && !m_selected.empty(); }));
    QThread::msleep(30);
    m_player->setPlayMode(Player::Sequence);
    ASSERT_TRUE(spinUntil([&] { return !m_reasons.empty(); }));
    EXPECT_EQ(m_reasons, (std::vector<int> { Player::Finished }));
    EXPECT_EQ(m_modelData.writes().size(), 2u);
}

// The request for event 0 is left unanswered, so the run cannot get further and only the stop ends
// it.
TEST_F(AsyncPlayer, StopReleasesARunWaitingForAnAnswer)
{
    setEvents({ { t0, "/A/B:0" } });
    m_answerEvents = false;
    startRun(0);
    QThread::msleep(20);
    m_player->stop();
    ASSERT_TRUE(spinUntil([&] { return !m_reasons.empty(); }));
    EXPECT_EQ(m_reasons, (std::vector<int> { Player::Stopped }));
    EXPECT_TRUE(m_modelData.writes().empty());
}

// The same steps as startRun with a stop put before the queued call: playAsync must not clear the
// request itself.
TEST_F(AsyncPlayer, StopBeforeTheQueuedRunBeginsEndsIt)
{
    setEvents({ { t0, "/A/B:0" } });
    m_player->clearStopRequest();
    m_player->stop();
    QMetaObject::invokeMethod(m_player, [this] { m_player->playAsync(0, 0); }, Qt::QueuedConnection);
    ASSERT_TRUE(spinUntil([&] { return !m_reasons.empty(); }));
    EXPECT_EQ(m_reasons, (std::vector<int> { Player::Stopped }));
    EXPECT_TRUE(m_modelData.writes().empty());
}

// With two events, Stepped shows that Step was kept after 3 and -1; Sequence would have played
// both and finished.
TEST_F(AsyncPlayer, ModesAboveTimeAreIgnored)
{
    setEvents({ { t0, "/A/B:0" }, { t0, "/A/B:0" } });
    m_player->setPlayMode(Player::Step);
    EXPECT_EQ(m_player->setPlayMode(3), 0);
    EXPECT_EQ(m_player->setPlayMode(-1), 0);
    startRun(0);
    ASSERT_TRUE(spinUntil([&] { return !m_reasons.empty(); }));
    EXPECT_EQ(m_reasons.back(), Player::Stepped);
}

} // namespace
