// SIGTERM, SIGINT and SIGHUP reach the GUI thread through the watcher's pipe.
#include "editor/ZephraTerminationSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

using ZEPHRA::ZephraTerminationSignals;

namespace {

// The tests raise real signals in their own process and watch for terminationRequested, which
// comes only once the event loop runs. They rely on the application object made in main(). The
// number stored here shows whether a handler installed before the watcher is back in force after
// it.
std::atomic<int> g_Caught { 0 };

// Does a single atomic store, as little may be done inside a signal handler.
void recordSignal(int signalNumber)
{
    g_Caught.store(signalNumber);
}

TEST(TerminationSignals, EachSignalArrivesInTheEventLoop)
{
    ZephraTerminationSignals watcher;
    ASSERT_TRUE(watcher.isWatching());
    QSignalSpy requests(&watcher, &ZephraTerminationSignals::terminationRequested);
    for (int number : { SIGTERM, SIGINT, SIGHUP }) {
        requests.clear();
        // raise() returns after the handler has run, so the empty spy below shows that the handler
        // itself emits nothing.
        ASSERT_EQ(std::raise(number), 0);
        EXPECT_TRUE(requests.isEmpty()) << "nothing happens inside the handler";
        ASSERT_TRUE(requests.wait(30000)) << number;
        EXPECT_EQ(requests.at(0).at(0).toInt(), number);
    }
}

TEST(TerminationSignals, SignalsThatArriveTogetherAskOnce)
{
    ZephraTerminationSignals watcher;
    QSignalSpy requests(&watcher, &ZephraTerminationSignals::terminationRequested);
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_EQ(std::raise(SIGHUP), 0);
    ASSERT_TRUE(requests.wait(30000));
    // Gives a second request the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0).at(0).toInt(), SIGHUP);
}

TEST(TerminationSignals, OneWatcherAtATimeAndTheEarlierHandlersComeBack)
{
    struct sigaction own = {};
    own.sa_handler = &recordSignal;
    sigemptyset(&own.sa_mask);
    struct sigaction before = {};
    // Installed before the watcher, so that there is a known handler for it to put back.
    ASSERT_EQ(sigaction(SIGHUP, &own, &before), 0);
    {
        ZephraTerminationSignals watcher;
        ZephraTerminationSignals second;
        EXPECT_TRUE(watcher.isWatching());
        EXPECT_FALSE(second.isWatching());
    }
    g_Caught.store(0);
    ASSERT_EQ(std::raise(SIGHUP), 0);
    EXPECT_EQ(g_Caught.load(), SIGHUP);
    ASSERT_EQ(sigaction(SIGHUP, &before, nullptr), 0);

    ZephraTerminationSignals later;
    EXPECT_TRUE(later.isWatching()) << "the pipe went with the first watcher";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
