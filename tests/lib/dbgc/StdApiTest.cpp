/*
 * Checks the debug output functions, which format a text once and hand it to standard output, to
 * the fixture's console and to at most two registered channels. Output has to be initialized
 * first, which SetUp does, and after finalizing it cannot be initialized again. The in-memory
 * channels record what they were given and can be told to take a few bytes at a time or to fail.
 */
#include "dbgc/dbgc_stdapi.h"

#include "TmsTestSupport.h"
#include "support/MemoryLowIO.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using DbgcTest::MemoryLowIO;

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);

class StdApiTest : public TmsTest::TmsFixture {
protected:
    void SetUp() override
    {
        TmsFixture::SetUp();
        ASSERT_TRUE(dbgc_initialize());
    }
};

TEST_F(StdApiTest, WithoutChannelsTextStillReachesStandardOutput)
{
    testing::internal::CaptureStdout();
    // The result is the number of characters put out: "abc 5\n" has 6 and "def\n" has 4.
    EXPECT_EQ(dbgc_printf("abc %d\n", 5), 6);
    EXPECT_EQ(dbgc_puts("def\n"), 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "abc 5\ndef\n");
}

TEST_F(StdApiTest, TwoChannelsAtMostAndTextIsCutAt399)
{
    MemoryLowIO first;
    MemoryLowIO second;
    MemoryLowIO third;
    ASSERT_EQ(dbgc_addLowIO(&first), 0);
    ASSERT_EQ(dbgc_addLowIO(&second), 0);
    EXPECT_EQ(dbgc_addLowIO(&third), kFailure);

    testing::internal::CaptureStdout();
    // The result is the length after the cut, 399, and not the full 500 that snprintf would
    // report.
    EXPECT_EQ(dbgc_printf("%s", std::string(500, 'y').c_str()), 399);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(399, 'y'));
    EXPECT_EQ(first.output(), std::string(399, 'y'));
    EXPECT_EQ(second.output(), std::string(399, 'y'));
    EXPECT_EQ(third.output(), "");
}

// A channel that takes part of a text is asked for the rest; one that fails loses the text while
// the others still get it.
TEST_F(StdApiTest, PartialWritesContinueAndFailuresEndTheTextForThatChannelOnly)
{
    MemoryLowIO partial;
    // Three bytes per write split the 11 characters into 3, 3, 3 and 2, hence the four calls
    // expected below.
    partial.bytesPerWrite = 3;
    MemoryLowIO failing;
    failing.writeResult = static_cast<int32_t>(0x80000042);
    ASSERT_EQ(dbgc_addLowIO(&partial), 0);
    ASSERT_EQ(dbgc_addLowIO(&failing), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(dbgc_printf("hello world"), 11);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "hello world");
    EXPECT_EQ(partial.output(), "hello world");
    EXPECT_EQ(partial.writeCalls, 4);
    EXPECT_EQ(failing.output(), "");
    EXPECT_EQ(failing.writeCalls, 1);
    EXPECT_EQ(m_Console.text(), "hello world");

    partial.clearOutput();
    // With an error status set on the channel, the text is not continued after the first partial
    // write, so just the first three bytes arrive.
    partial.m_status = static_cast<int32_t>(0x80000001);
    dbgc_puts("abcdef");
    EXPECT_EQ(partial.output(), "abc");
}

TEST_F(StdApiTest, FinalizeClosesTheOutputForTheRestOfTheProcess)
{
    MemoryLowIO channel;
    ASSERT_EQ(dbgc_addLowIO(&channel), 0);
    ASSERT_EQ(dbgc_finalize(), 0);
    EXPECT_EQ(dbgc_finalize(), kFailure);
    EXPECT_FALSE(dbgc_initialize());

    MemoryLowIO late;
    // A channel can still be added after finalizing, but no text reaches it, and printing returns
    // 0.
    EXPECT_EQ(dbgc_addLowIO(&late), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(dbgc_printf("gone %d\n", 1), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(channel.output(), "");
    EXPECT_EQ(late.output(), "");
    EXPECT_EQ(m_Console.text(), "");
}

} // namespace
