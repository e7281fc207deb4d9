/*
 * Checks two ways of remembering received items: a list that matches names by their exact text and
 * reports that it is cleared every tick, and a map that ties a name to the last-write time of its
 * file under a root directory. The map tests work on real files in a temporary directory, made
 * before and removed after each test, and set the file times explicitly instead of waiting.
 */
#include "comctrl/Core/comctrl_ReceivedItemStrategy.h"
#include "fsw/fsw_api.h"

#include <gtest/gtest.h>

#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using ComControl::ReceivedListStrategy;
using ComControl::ReceivedMapStrategy;

TEST(ReceivedListStrategyTest, HoldsExactNamesOnce)
{
    ReceivedListStrategy list;
    EXPECT_TRUE(list.clearsEveryTick());
    EXPECT_EQ(list.addItem("a.tz8s"), 0);
    // A duplicate is answered with 0x4001 instead of 0, and the first entry stays.
    EXPECT_EQ(list.addItem("a.tz8s"), 0x4001);
    EXPECT_TRUE(list.containsItem("a.tz8s"));
    EXPECT_FALSE(list.containsItem("A.tz8s"));
    EXPECT_FALSE(list.containsItem("a.tz8"));
    list.clear();
    EXPECT_FALSE(list.containsItem("a.tz8s"));
}

class ReceivedMapStrategyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the XXXXXX in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/tz8_received_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { fsw_removeDir(root.c_str(), 1); }

    // Writes the file with the given last-write time (seconds since 1970).
    void writeAt(const std::string& name, long seconds) const
    {
        const std::string path = root + "/" + name;
        std::ofstream(path) << "x";
        const timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ASSERT_EQ(utimes(path.c_str(), times), 0);
    }

    std::string root;
};

TEST_F(ReceivedMapStrategyTest, ReceivedFileCountsUntilALaterChange)
{
    ReceivedMapStrategy map(root);
    EXPECT_FALSE(map.clearsEveryTick());
    constexpr long kArrival = 1700000000;
    const struct {
        long touchedAt;
        // Equal or older times still count as received: 1700000000 and 1699999940 match the stamp,
        // 1700000001 does not.
        bool received;
    } cases[] = {{kArrival, true}, {kArrival - 60, true}, {kArrival + 1, false}};
    for (const auto& c : cases) {
        writeAt("s.tz8s", kArrival);
        ASSERT_EQ(map.addItem("s.tz8s"), 0);
        writeAt("s.tz8s", c.touchedAt);
        EXPECT_EQ(map.containsItem("s.tz8s"), c.received) << c.touchedAt;
        // A later change also forgets the entry.
        EXPECT_EQ(map.containsItem("s.tz8s"), c.received) << c.touchedAt;
    }
    EXPECT_FALSE(map.containsItem("never.tz8s"));

    // A file whose time cannot be read: only a stamp that could not be read either matches.
    ASSERT_EQ(map.addItem("missing.tz8s"), 0);
    EXPECT_TRUE(map.containsItem("missing.tz8s"));
    writeAt("s.tz8s", kArrival);
    ASSERT_EQ(map.addItem("s.tz8s"), 0);
    std::remove((root + "/s.tz8s").c_str());
    EXPECT_FALSE(map.containsItem("s.tz8s"));
}

} // namespace
