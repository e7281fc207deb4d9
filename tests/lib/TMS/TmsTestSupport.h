#pragma once

#include "TMS/AbstractMessage.h"
#include "TMS/AbstractThread.h"
#include "TMS/SystemThread.h"
#include "klib/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The thread system runs for the whole test program (one tick timer thread, one set of
// foreign-thread ids); each test starts and releases its own threads.
namespace TmsTest {

using namespace std::chrono_literals;

// How long a test waits for something that should happen at once: a bound only a hang reaches.
constexpr auto kPatience = 30s;
// Longer than a waiting send gives up (100 tries, 100 ms apart).
constexpr auto kGatePatience = 30s;

// Polls the condition every 2 ms until it holds or the time is up.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kPatience);

std::vector<std::string> logLines(TMS::AbstractThread& thread);
bool logContains(TMS::AbstractThread& thread, const std::string& text);
// Index of the first line containing the text, -1 when none.
int logIndexOf(TMS::AbstractThread& thread, const std::string& text);

// A gate a hook waits at until the test opens it (at most kGatePatience).
class Gate {
public:
    void open();
    void wait();
    bool isWaiting() const;

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Open = false;
    bool m_Waiting = false;
};

// What happened in a group of threads, in order, across threads.
class Journal {
public:
    void add(const std::string& entry);
    std::vector<std::string> entries() const;
    int indexOf(const std::string& entry) const;

private:
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Entries;
};

// A thread that records its hooks and can run test code on itself. Code runs on the thread
// when a user message of id kRunId arrives, so it runs in STOP and RUN alike.
class TestThread : public TMS::AbstractThread {
public:
    static constexpr int32_t kRunId = 0x7FFF;

    explicit TestThread(uint32_t ringLength = 1, Journal* journal = nullptr);
    ~TestThread() override;

    // The application's sizes: 20000-byte stack and heap, 100 log lines.
    int32_t init(const char* name, uint8_t startStage = 0, uint32_t tickMs = 0);
    // Runs the code on the thread (once it is in STOP or later) and waits for it.
    bool runOnThread(std::function<void()> code);

    std::vector<uint32_t> userEvents() const;
    std::vector<int32_t> userMessageIds() const;
    std::vector<std::pair<int32_t, uint32_t>> timerCalls() const;
    int systemInfoChanges() const;

    std::function<void()> onInitializeHook;
    // Runs on the thread inside each status change, before the new state holds.
    std::function<void(int32_t newState)> onChangeStatusHook;
    std::function<void(const TMS::AbstractMessage&)> onMessageHook;
    std::function<void(int32_t timerId, uint32_t count)> onTimerHook;

    // Public for the tests.
    using TMS::AbstractThread::setStatus;

protected:
    int32_t onInitialize(const TMS::ParameterMap& parameters) override;
    int32_t onChangeStatus(int32_t newState, const TMS::ParameterMap& parameters) override;
    int32_t onChangeSystemInfo() override;
    int32_t onUserEvent(uint32_t bit) override;
    int32_t onReceiveMessage(const TMS::AbstractMessage& message) override;
    int32_t onTimer(int32_t timerId, uint32_t count) override;

private:
    void runQueued();

    Journal* m_Journal;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Ran;
    std::deque<std::function<void()>> m_Queue;
    uint64_t m_Done = 0;
    std::vector<uint32_t> m_UserEvents;
    std::vector<int32_t> m_MessageIds;
    std::vector<std::pair<int32_t, uint32_t>> m_TimerCalls;
    int m_SystemInfoChanges = 0;
};

// A root thread whose initialisation runs test code (initialising and adding children).
class TestRoot : public TMS::SystemThread {
public:
    explicit TestRoot(uint32_t ringLength = 1, Journal* journal = nullptr);
    ~TestRoot() override;

    int32_t init(const char* name = "System", uint32_t tickMs = 0);

    std::function<void(TestRoot&)> onInitializeHook;
    int systemInfoChanges() const;

protected:
    int32_t onInitialize(const TMS::ParameterMap& parameters) override;
    int32_t onChangeStatus(int32_t newState, const TMS::ParameterMap& parameters) override;
    int32_t onChangeSystemInfo() override;

private:
    Journal* m_Journal;
    mutable std::mutex m_Mutex;
    int m_SystemInfoChanges = 0;
};

// Every test gets a console capture; the OS layer and repository are up already.
class TmsFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Console.isActive()); }

    DBGC::ConsoleCapture m_Console;
};

} // namespace TmsTest
