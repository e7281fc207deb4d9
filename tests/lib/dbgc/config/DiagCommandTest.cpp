/*
 * Checks the table of diagnostic commands, the lookups between names and codes, and the functions
 * that send messages to the thread named "Diag". The messenger fixture starts a test thread under
 * that name and turns what it receives into text lines that can be compared whole. Delivery
 * happens on that thread's own task, so a test sends first, waits for the expected number of lines
 * and then compares.
 */
#include "dbgc/config/dbgc_DiagCommand.h"

#include "TMS/AbstractMessage.h"
#include "lib/TMS/TmsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace TmsTest;

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

TEST(DiagCommandTable, RowsAreInIndexOrderAndTerminated)
{
    const DBGC::DiagCommandRow* table = DBGC::getDiagCommandTable();
    // A row's index must equal its place, since tests and lookups address rows by position. The
    // row after the last one closes the table with index -1 and no name, so the array holds one
    // row more than the count.
    for (int32_t i = 0; i < DBGC::kDiagCommandCount; ++i) {
        EXPECT_EQ(table[i].index, i);
        ASSERT_NE(table[i].name, nullptr) << i;
        EXPECT_GE(table[i].category, 0);
        EXPECT_LE(table[i].category, 19);
        ASSERT_NE(table[i].threads[0], nullptr) << table[i].name;
    }
    EXPECT_EQ(table[DBGC::kDiagCommandCount].index, -1);
    EXPECT_EQ(table[DBGC::kDiagCommandCount].name, nullptr);
    // Spot checks across the categories.
    EXPECT_STREQ(table[32].name, "LCD");
    EXPECT_STREQ(table[51].name, "DANTE_VER_KORVAN");
    EXPECT_STREQ(table[52].threads[2], "FPGA");
    EXPECT_EQ(table[71].category, 19);
    EXPECT_EQ(table[73].category, 16);
    EXPECT_STREQ(table[80].name, "ADDA_DISABLE");
}

TEST(DiagCommandTable, EveryNameMapsBackToItsRow)
{
    const DBGC::DiagCommandRow* table = DBGC::getDiagCommandTable();
    for (int32_t i = 0; i < DBGC::kDiagCommandCount; ++i) {
        // The round trip also shows that names are unique: a name used twice would give one index
        // for two rows, and one of them would fail here.
        EXPECT_EQ(DBGC::diagCommandIndex(table[i].name), i) << table[i].name;
        EXPECT_STREQ(DBGC::diagCommandName(i), table[i].name);
    }
}

TEST(DiagCommandTable, IndexOfNames)
{
    // Names match whole and without regard to case: "lcd" finds row 32, but "LCD " with its
    // trailing space finds nothing. The control words have codes near the top of the int32 range,
    // far from the row indexes. Null and empty names give -1 like unknown ones.
    const struct {
        const char* name;
        int32_t index;
    } cases[] = {
        { "diag_start", 0x7ffffffe },
        { "DIAG_INIT", 0x7fffffff },
        { "Abort", 0x7ffffffd },
        { "diag_end", 0x7ffffffb },
        { "lcd", 32 },
        { "Ver_Platform", 0 },
        { "NO_SUCH_CHECK", -1 },
        { "", -1 },
        { "LCD ", -1 },
        { nullptr, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DBGC::diagCommandIndex(c.name), c.index) << (c.name ? c.name : "(null)");
}

TEST(DiagCommandTable, NameOfCodes)
{
    EXPECT_STREQ(DBGC::diagCommandName(0x7ffffffb), "DIAG_END");
    EXPECT_STREQ(DBGC::diagCommandName(0x7fffffff), "DIAG_INIT");
    EXPECT_STREQ(DBGC::diagCommandName(0), "VER_PLATFORM");
    // Row 80 is the last, so 81 is the first code past the table. 0x7ffffffc lies in a gap between
    // the codes of "Abort" and "diag_end" and has no name either.
    for (int32_t code : { 81, 0x7ffffffc, -5, -1, 200 })
        EXPECT_EQ(DBGC::diagCommandName(code), nullptr) << code;
}

// Records what reaches "Diag" as text lines; the messages arrive on the thread's own task.
class DiagMessengerTest : public TmsFixture {
protected:
    void SetUp() override
    {
        TmsFixture::SetUp();
        // The hook is set before init() so that no message can reach the thread without being
        // recorded.
        m_Diag.onMessageHook = [this](const TMS::AbstractMessage& message) { record(message); };
        ASSERT_EQ(m_Diag.init("Diag"), 0);
        ASSERT_TRUE(eventually([this] { return m_Diag.getStatus() >= TMS::AbstractThread::STOP; }));
    }

    // Builds one line from the message id and its parameters in the container's order. The prefix
    // shows the type, i for signed, u for unsigned and quotes for text, so a value sent with the
    // wrong type fails the comparison even when the number is right.
    void record(const TMS::AbstractMessage& message)
    {
        std::string line = std::to_string(message.getId());
        for (const auto& entry : message.getParameters()) {
            const KVariant& value = entry.second;
            line += " " + entry.first + "=";
            switch (value.getType()) {
            case KVariant::TypeInt32: line += "i" + std::to_string(value.getInteger()); break;
            case KVariant::TypeUInt32:
                // The value is fetched as a signed number, and the cast restores the unsigned one:
                // -1 is written as 4294967295.
                line += "u" + std::to_string(static_cast<uint32_t>(value.getInteger()));
                break;
            case KVariant::TypeString: line += std::string("'") + value.getString() + "'"; break;
            default: line += "?"; break;
            }
        }
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Received.push_back(line);
    }

    std::vector<std::string> received()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Received;
    }

    std::vector<std::string> receivedAfterSends(size_t count)
    {
        // The outcome of the wait is ignored on purpose: after a timeout the caller's comparison
        // fails and shows the lines that did arrive.
        eventually([&] { return received().size() >= count; });
        return received();
    }

    TestThread m_Diag;
    // Guards m_Received, which is filled on the "Diag" task and read by the test.
    std::mutex m_Mutex;
    std::vector<std::string> m_Received;
};

TEST_F(DiagMessengerTest, SendersBuildTheirMessages)
{
    EXPECT_EQ(DBGC::sendDiagCommand("DIAG_START"), 0);
    EXPECT_EQ(DBGC::sendDiagMessage("LCD ok"), 0);
    // The message carries the command's name and not its code, so 32 is sent as "LCD".
    EXPECT_EQ(DBGC::sendDiagResult(32, 7, 1, "fine"), 0);
    // A null text is sent as an empty one, and a result without a sequence goes out with the
    // number 4294967295.
    EXPECT_EQ(DBGC::sendDiagResultWithoutSequence(0x7ffffffe, -2, nullptr), 0);
    // A name given directly is not looked up in the table, so "CUSTOM" passes through unchanged.
    EXPECT_EQ(DBGC::sendDiagResultByName("CUSTOM", 3, 0, "x"), 0);

    const std::vector<std::string> expected {
        "268435456 CommandName='DIAG_START' SequenceNo=i0",
        "268435457 Message='LCD ok'",
        "268435458 CommandName='LCD' Message='fine' Result=i1 SequenceNo=u7",
        "268435458 CommandName='DIAG_START' Message='' Result=i-2 SequenceNo=u4294967295",
        "268435458 CommandName='CUSTOM' Message='x' Result=i0 SequenceNo=u3",
    };
    EXPECT_EQ(receivedAfterSends(expected.size()), expected);
}

TEST_F(DiagMessengerTest, NullArgumentsAndUnknownCodesSendNothing)
{
    EXPECT_EQ(DBGC::sendDiagCommand(nullptr), kFailed);
    EXPECT_EQ(DBGC::sendDiagMessage(nullptr), kFailed);
    EXPECT_EQ(DBGC::sendDiagResultByName(nullptr, 0, 0, "x"), kFailed);
    // These codes have no name to put into the message, so the sends are refused.
    EXPECT_EQ(DBGC::sendDiagResult(200, 0, 0, "x"), kFailed);
    EXPECT_EQ(DBGC::sendDiagResult(-1, 0, 0, "x"), kFailed);
    EXPECT_EQ(DBGC::sendDiagResultWithoutSequence(0x7ffffffc, 0, "x"), kFailed);
    // A marker proves that the refused sends queued nothing before it.
    ASSERT_EQ(DBGC::sendDiagMessage("marker"), 0);
    EXPECT_EQ(receivedAfterSends(1), std::vector<std::string> { "268435457 Message='marker'" });
}

// Runs without the fixture, so no "Diag" thread is started here. A result of 0 therefore means
// that the arguments were accepted, not that a thread received the message.
TEST(DiagMessengerWithoutDiag, EverySendIsTakenByTheNullThread)
{
    EXPECT_EQ(DBGC::sendDiagCommand("DIAG_START"), 0);
    EXPECT_EQ(DBGC::sendDiagMessage("text"), 0);
    EXPECT_EQ(DBGC::sendDiagResult(32, 1, 0, nullptr), 0);
    EXPECT_EQ(DBGC::sendDiagResultWithoutSequence(5, 0, "x"), 0);
}

} // namespace
