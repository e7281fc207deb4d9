/*
 * Runs text lines through the raw and the JSON decoder into small commands defined here, then
 * checks which elements were filled and with what result. decodeLine joins the two halves: it
 * feeds a decoder one code point at a time and hands the resulting key table and tokens to the
 * command's decode. The factory tests at the end create and destroy a command on the heap and look
 * at the eight bytes in front of the object, which decide whether destroy accepts it. They share a
 * static count of destructor runs, so they compare it with a value taken just before.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "ScpTestSupport.h"
#include "klib/Heap.h"
#include "scp/ScpCommandFactory.h"
#include "scp/ScpDecoderJSON.h"
#include "scp/ScpDecoderRAW.h"
#include "scp/ScpElementArray.h"
#include "scp/ScpElementInteger.h"
#include "scp/ScpServerCommand.h"

namespace {

using namespace ScpTest;

// A command with the elements of a meter start: address and interval, both ways.
class MeterStartCommand : public SCP::ScpServerCommand
{
public:
    // Grows for the whole run of the process and is not reset between tests, so a test can only
    // use the difference to an earlier reading.
    static int destroyed;

    MeterStartCommand()
    {
        m_command.setText("mtrstart");
        m_address.setName("address");
        m_interval.setName("interval");
        // The order of the pushes is the order of the raw tokens. The command word is already
        // entry 0, so address takes token 1 and interval takes token 2.
        m_elements.push(&m_address, SCP::ScpElementList::kRequest | SCP::ScpElementList::kReply);
        m_elements.push(&m_interval, SCP::ScpElementList::kRequest | SCP::ScpElementList::kReply);
        // With the reply flag alone it takes no token from a request, and a request is complete
        // without it.
        m_elements.push(&m_status, SCP::ScpElementList::kReply);
        m_status.setName("status");
    }
    ~MeterStartCommand() override { ++destroyed; }

    SCP::ScpElementAlNum m_address;
    SCP::ScpElementInteger m_interval;
    SCP::ScpElementInteger m_status;
};
int MeterStartCommand::destroyed = 0;

// A command whose second element takes every remaining token.
class ValuesCommand : public SCP::ScpServerCommand
{
public:
    ValuesCommand() : m_values(8)
    {
        m_command.setText("set");
        m_values.setName("values");
        // The repeat flag lets one element take all tokens that are left: "set 1 2 3" gives the
        // array three members.
        m_elements.push(&m_values, SCP::ScpElementList::kRequest | SCP::ScpElementList::kRepeat);
    }

    SCP::ScpElementArray<SCP::ScpElementInteger> m_values;
};

struct Decoded
{
    int32_t result;
    bool complete;
};

// The decoder and its tokens end with this call, so a test can check only what the command's
// elements have kept for themselves.
template <typename Decoder, typename Command>
Decoded decodeLine(const std::string& line, Command& command)
{
    Decoder decoder;
    for (uint32_t codePoint : codePointsOf(line))
        decoder.feed(static_cast<int32_t>(codePoint));
    // The results of the single feeds are dropped. The raw lines end in a newline and the JSON
    // lines in the closing brace, so the line is finished before decode reads its tokens.
    const int32_t result = command.decode(decoder.keyTable(), decoder.tokens());
    return {result, command.isComplete(SCP::ScpElementList::kRequest)};
}

// The constructor above pushes address, interval and status only, so the word found at entry 0 has
// been put there by the base class.
TEST(ServerCommandTest, CommandWordIsEntryZeroBothWays)
{
    MeterStartCommand command;
    const SCP::ScpElementList& list = command.getElementList();
    EXPECT_EQ(list.get(0), &command.getCommandElement());
    EXPECT_STREQ(command.getCommandElement().getName(), "command");
    EXPECT_TRUE(list.hasFlags(0, 0x01));
    EXPECT_TRUE(list.hasFlags(0, 0x02));
    EXPECT_FALSE(command.isFileCommand());
    EXPECT_EQ(utf8Of(command.getCommandElement().getText()), "mtrstart");
}

struct LineCase
{
    const char* name;
    bool json;
    std::string line;
    int32_t result;
    bool complete;
    std::string address;  // as decoded; "-" when unset
    int32_t interval;     // -1 when unset
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name on a
// failure instead of the bytes of the struct.
void PrintTo(const LineCase& row, std::ostream* out)
{
    *out << row.name;
}

class ServerDecodeTest : public testing::TestWithParam<LineCase>
{
};

TEST_P(ServerDecodeTest, LineFillsTheRequestElements)
{
    const LineCase& row = GetParam();
    MeterStartCommand command;
    const Decoded decoded = row.json ? decodeLine<SCP::ScpDecoderJSON>(row.line, command)
                                     : decodeLine<SCP::ScpDecoderRAW>(row.line, command);
    EXPECT_EQ(decoded.result, row.result);
    EXPECT_EQ(decoded.complete, row.complete);
    EXPECT_EQ(command.m_address.isSet() ? utf8Of(command.m_address.getText()) : "-", row.address);
    EXPECT_EQ(command.m_interval.isSet() ? command.m_interval.getValue() : -1, row.interval);
    EXPECT_FALSE(command.m_status.isSet());
}

// A failure keeps what was decoded before it: with "addr 1x" the address stays set and only the
// interval is unset. In JsonMissingMember the address is "12" on purpose, since an interval that
// wrongly took the neighbouring token would read as 12 and not fail. The row names become test
// names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, ServerDecodeTest,
    testing::Values(
        LineCase{"RawByPosition", false, "mtrstart addr 100\n", 0, true, "addr", 100},
        LineCase{"RawExtraTokenIgnored", false, "mtrstart addr 100 more\n", 0, true, "addr", 100},
        LineCase{"RawMissingToken", false, "mtrstart addr\n", SCP::kScpUndecodable, false, "addr", -1},
        LineCase{"RawFailedDecode", false, "mtrstart addr 1x\n", SCP::kScpUndecodable, false, "addr", -1},
        LineCase{"JsonByName", true, "{\"command\":\"mtrstart\",\"address\":\"addr\",\"interval\":100}", 0, true,
                 "addr", 100},
        LineCase{"JsonReordered", true, "{\"interval\":100,\"address\":\"addr\",\"command\":\"mtrstart\"}", 0, true,
                 "addr", 100},
        // An absent member leaves its element unset; it never takes a neighbour's token.
        LineCase{"JsonMissingMember", true, "{\"command\":\"mtrstart\",\"address\":\"12\"}", SCP::kScpUndecodable, false,
                 "12", -1},
        LineCase{"JsonMemberAfterArray", true,
                 "{\"command\":\"mtrstart\",\"list\":[1,2],\"address\":\"a\",\"interval\":5}", 0, true, "a", 5}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// A command may be decoded again after it has answered. If decode cleared only the request
// elements, a status from the earlier use would go out with the next reply.
TEST(ServerCommandTest, DecodeClearsReplyElementsToo)
{
    MeterStartCommand command;
    command.m_status.setValue(4);
    decodeLine<SCP::ScpDecoderRAW>("mtrstart a 1\n", command);
    EXPECT_FALSE(command.m_status.isSet());
    EXPECT_FALSE(command.isComplete(SCP::ScpElementList::kReply));
    // Zero counts as a value here: completeness asks whether the element is set, not what it
    // holds.
    command.m_status.setValue(0);
    EXPECT_TRUE(command.isComplete(SCP::ScpElementList::kReply));
}

TEST(ServerCommandTest, RepeatingElementTakesEveryRemainingToken)
{
    ValuesCommand command;
    EXPECT_EQ(decodeLine<SCP::ScpDecoderRAW>("set 1 2 3\n", command).result, 0);
    ASSERT_EQ(command.m_values.getCount(), 3u);
    EXPECT_EQ(command.m_values.getMember(2)->getValue(), 3);
    EXPECT_EQ(decodeLine<SCP::ScpDecoderRAW>("set 1 x\n", command).result, SCP::kScpUndecodable);
    // The member for "x" is added before its token is decoded, so the count is 2 although the
    // second one failed. The three members of the first line are gone.
    EXPECT_EQ(command.m_values.getCount(), 2u);
}

// The raw decoder has no names, so the position decides and "any" is ignored. With JSON the name
// decides: "b" is found at token 1 although position 0 is passed.
TEST(ServerCommandTest, SelectTokenByPositionOrName)
{
    SCP::ScpDecoderRAW raw;
    feedText(raw, "a b c\n");
    EXPECT_EQ(SCP::ScpServerCommand::selectToken(raw.keyTable(), "any", 2, raw.tokens()), 0);
    EXPECT_EQ(raw.tokens().currentIndex(), 2u);
    EXPECT_EQ(SCP::ScpServerCommand::selectToken(raw.keyTable(), "any", 3, raw.tokens()), SCP::kScpBadText);
    EXPECT_EQ(SCP::ScpServerCommand::selectToken(raw.keyTable(), "any", 64, raw.tokens()), SCP::kScpBadText);

    SCP::ScpDecoderJSON json;
    feedText(json, "{\"a\":1,\"b\":2}");
    EXPECT_EQ(SCP::ScpServerCommand::selectToken(json.keyTable(), "b", 0, json.tokens()), 0);
    EXPECT_EQ(json.tokens().currentIndex(), 1u);
    EXPECT_EQ(SCP::ScpServerCommand::selectToken(json.keyTable(), "c", 0, json.tokens()), SCP::kScpBadText);
    // Nothing is selected for an absent member.
    SCP::ScpElementInteger number;
    EXPECT_EQ(number.decode(json.tokens()), SCP::kScpNoSuchItem);
}

TEST(ServerCommandTest, BaseExecuteRefuses)
{
    MeterStartCommand command;
    // The base never looks at the context.
    alignas(8) unsigned char noContext[64] = {};
    // MeterStartCommand has no execute of its own, so this call reaches the base class.
    EXPECT_EQ(command.execute(0, *reinterpret_cast<SCP::ScpServerContext*>(noContext)), SCP::kScpRefused);
}

using MeterStartFactory = SCP::ScpCommandFactory<SCP::IScpServerCommandFactory, MeterStartCommand>;

int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    // The search goes on one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(CommandFactoryTest, CreateAndDestroyThroughHeapZero)
{
    static MeterStartFactory factory("mtrstart", "ScpServerCommandMTRSTART");
    SCP::IScpServerCommandFactory& generic = factory;
    EXPECT_STREQ(generic.name(), "mtrstart");

    std::string created;
    SCP::ScpServerCommand* command = nullptr;
    {
        // The trace lines must be taken while the trace object lives. The block ends before the
        // assertions, so their output is not collected.
        ProcessHeapTrace trace;
        command = generic.create();
        created = trace.take();
    }
    ASSERT_NE(command, nullptr);
    ASSERT_NE(dynamic_cast<MeterStartCommand*>(command), nullptr);
    // The block starts eight bytes before the object. Byte 0 is the heap id and byte 3 the number
    // of objects, so one object on heap 0 reads 0, 0, 0, 1 and then four zeros.
    const auto* header = reinterpret_cast<const uint8_t*>(command) - 8;
    EXPECT_EQ(std::vector<uint8_t>(header, header + 8), (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 0}));
    std::smatch match;
    ASSERT_TRUE(std::regex_search(created, match, std::regex("> (0x[0-9A-F]{8}) \\( *(\\d+)\\) = ScpServerCommandMTRSTART\n")));
    // The traced size covers the object and the eight bytes in front of it.
    EXPECT_EQ(std::stoul(match[2].str()), sizeof(MeterStartCommand) + 8);
    const std::string block = match[1].str();

    const int destroyedBefore = MeterStartCommand::destroyed;
    std::string released;
    {
        ProcessHeapTrace trace;
        EXPECT_EQ(generic.destroy(command), 0);
        released = trace.take();
    }
    EXPECT_EQ(MeterStartCommand::destroyed, destroyedBefore + 1);
    // The heap must get back the same block address that the creation printed, and exactly once.
    EXPECT_EQ(countOf(released, "delete > " + block + "\n"), 1);
    EXPECT_EQ(generic.destroy(nullptr), SCP::kScpRefused);
}

TEST(CommandFactoryTest, BlockNotMadeByAFactoryIsRefused)
{
    MeterStartFactory factory("mtrstart", "ScpServerCommandMTRSTART");
    SCP::ScpServerCommand* command = factory.create();
    ASSERT_NE(command, nullptr);
    auto* header = reinterpret_cast<uint8_t*>(command) - 8;
    const int destroyedBefore = MeterStartCommand::destroyed;
    // One header byte is changed at a time and put back before the next, so each refusal has a
    // single cause. The last destroy needs the header whole again to release the block.
    header[3] = 2;  // a count of two objects
    EXPECT_EQ(factory.destroy(command), SCP::kScpRefused);
    header[3] = 1;
    header[0] = 31;  // a heap id without heap
    EXPECT_EQ(factory.destroy(command), SCP::kScpRefused);
    // Both refusals come before the destructor runs, so the object is still alive and can be
    // destroyed properly below.
    EXPECT_EQ(MeterStartCommand::destroyed, destroyedBefore);
    header[0] = 0;
    EXPECT_EQ(factory.destroy(command), 0);
    EXPECT_EQ(MeterStartCommand::destroyed, destroyedBefore + 1);
}

} // namespace
