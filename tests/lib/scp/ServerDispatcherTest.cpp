/*
 * Sends complete request lines to a server built over fake services and compares the reply text
 * and the calls that reached the fakes. A line passes through the UTF-8 reader, a decoder and a
 * command, and comes back through the reply writer and the output ring. Two tests leave the server
 * out and drive a command and the writer by hand, because the server turns a failed command into
 * an error line and hides what its reply elements hold. Most tables build a fresh server for each
 * row, so no session or fake state carries over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ScpServiceFakes.h"
#include "ScpTestSupport.h"
#include "klib/HeapTable.h"
#include "klib/Report.h"
#include "scp/ScpInfoCommands.h"
#include "scp/ScpReplyWriter.h"
#include "scp/ScpServerCommandTable.h"
#include "scp/ScpServerDispatcher.h"
#include "scp/ScpUtf8Reader.h"

namespace {

using namespace ScpTest;

// The top bit makes this negative as an int32_t. That matters because a positive result such as 1
// still counts as success in the write tests.
constexpr int32_t kNoData = static_cast<int32_t>(0x80000008);

// The log sink is a plain function and carries no state of its own, so the lines gather in a
// global that the test has to clear first.
std::vector<std::string> g_logLines;
void recordLogLine(const char* line)
{
    g_logLines.push_back(line);
}

// The upper end is left out: numbers(0, 3) gives "0 1 2", and an empty range gives an empty text.
std::string numbers(int32_t from, int32_t to)
{
    std::string text;
    for (int32_t i = from; i < to; ++i)
        text += (i > from ? " " : "") + std::to_string(i);
    return text;
}

TEST(ScpServerTable, EveryFactoryMakesItsOwnWordOnce)
{
    std::vector<std::string> words;
    // The table has no stored length; a null entry ends it.
    for (SCP::IScpServerCommandFactory* const* entry = SCP::kScpServerCommandTable; *entry != nullptr; ++entry) {
        SCP::ScpServerCommand* command = (*entry)->create();
        ASSERT_NE(command, nullptr) << (*entry)->name();
        EXPECT_STREQ(command->getCommandWord(), (*entry)->name());
        EXPECT_EQ((*entry)->destroy(command), 0);
        // Each name is compared with those before it, so a word entered twice fails. A second
        // factory for a word could not be told apart by the lookup.
        for (const std::string& word : words)
            EXPECT_NE(word, (*entry)->name());
        words.push_back((*entry)->name());
    }
    EXPECT_EQ(words.front(), "set");
    // The lookup ignores case but wants the whole word: "prminf" is only the start of a known word
    // and finds nothing.
    EXPECT_EQ(SCP::findServerCommandFactory("PrmInfo"), SCP::findServerCommandFactory("prminfo"));
    EXPECT_EQ(SCP::findServerCommandFactory("prminf"), nullptr);
}

// "all" stands for x here, so the read runs over the 300 columns of row 2, up to x 299. The reply
// stops after 200 values, 0 to 199, while the reads still go on to the end of the row.
TEST(ScpServerParameters, GetReadsAWholeRowButAnswersTwoHundred)
{
    ServerOverFakes server;
    const std::string reply = server.send("get MIXER:Current/Matrix/Level all 2\n");
    EXPECT_EQ(reply, "OK get MIXER:Current/Matrix/Level all 2 " + numbers(0, 200) + "\n");
    EXPECT_EQ(server.parameters.count("getValue(2,"), 300);
    EXPECT_EQ(server.parameters.count("getValue(2,299,2)"), 1);
}

TEST(ScpServerParameters, ReadsAnswerTheCanonicalAddressAndTheirKind)
{
    struct Case
    {
        const char* request;
        const char* reply;
    };
    // The reply repeats the address as the service spells it, not as the client typed it, and the
    // command word in lower case. Only one index may be "all", and a negative index is refused. A
    // large one is passed on to the service, as 2147483647 shows. Each word answers its own kind:
    // get the value, getn the stored step, gett a quoted text.
    const Case cases[] = {
        {"get mixer:current/inch/fader/level 3 0\n", "OK get MIXER:Current/InCh/Fader/Level 3 0 3\n"},
        {"getn MIXER:Current/InCh/Fader/Level 3 0\n", "OK getn MIXER:Current/InCh/Fader/Level 3 0 42\n"},
        {"gett MIXER:Current/InCh/Fader/Level 3 0\n", "OK gett MIXER:Current/InCh/Fader/Level 3 0 \"0dB\"\n"},
        {"get MIXER:Current/InCh/Fader/Level all all\n", "ERROR get InvalidArgument\n"},
        {"get MIXER:Current/InCh/Fader/Level -1 0\n", "ERROR get InvalidArgument\n"},
        {"get MIXER:Current/InCh/Fader/On 2147483647 0\n", "OK get MIXER:Current/InCh/Fader/On 2147483647 0 2147483647\n"},
        {"get MIXER:Nowhere 0 0\n", "ERROR get UnknownAddress\n"},
        {"GET MIXER:Current/InCh/Fader/On 1 all\n", "OK get MIXER:Current/InCh/Fader/On 1 all 1\n"},
    };
    for (const Case& c : cases) {
        ServerOverFakes server;
        server.parameters.storedStep = 42;
        EXPECT_EQ(server.send(c.request), c.reply) << c.request;
    }
}

// A client's command objects serve every line of their word: nothing of one line is left in the next.
TEST(ScpServerParameters, AKeptCommandCarriesNothingIntoItsNextLine)
{
    // One server serves all the lines below, since the point is what its kept command objects
    // remember.
    ServerOverFakes server;
    server.parameters.parameters[2].xnum = 3;
    // The value spells out its own indexes, x in the ones and y in the tens, so x 2 in row 1 reads
    // 12 and a leftover from another cell would show.
    server.parameters.value = [](int32_t, int32_t x, int32_t y) { return 10 * y + x; };
    EXPECT_EQ(server.send("get MIXER:Current/Matrix/Level all 1\n"), "OK get MIXER:Current/Matrix/Level all 1 10 11 12\n");
    // This line yields a single value after one that yielded three, so an array that was not
    // emptied would show at once.
    EXPECT_EQ(server.send("get MIXER:Current/Matrix/Level 2 1\n"), "OK get MIXER:Current/Matrix/Level 2 1 12\n");
    EXPECT_EQ(server.send("get MIXER:Nowhere 0 0\n"), "ERROR get UnknownAddress\n");
    EXPECT_EQ(server.send("get MIXER:Current/Matrix/Level 0\n"), "ERROR get WrongFormat\n");
    EXPECT_EQ(server.send("GET MIXER:Current/Matrix/Level 1 1\n"), "OK get MIXER:Current/Matrix/Level 1 1 11\n");
}

TEST(ScpServerParameters, AFailedReadAbandonsOnlyItsRow)
{
    ServerOverFakes server;
    server.parameters.readResult = [](int32_t, int32_t x, int32_t y) { return x == 1 && y == 1 ? kNoData : 0; };
    server.parameters.parameters[2].xnum = 3;
    EXPECT_EQ(server.send("getn MIXER:Current/Matrix/Level 1 all\n"), "ERROR getn Failed\n");
    // With x fixed and y running, each y is a row of its own. The failure at y 1 therefore does
    // not stop the read at y 2, and three calls are seen although the command as a whole fails.
    EXPECT_EQ(server.parameters.count("getNormalizedValue(100,2,1,"), 3);

    // Through the command itself: rows 0 and 2 are in the reply array.
    FakeParameterService parameters;
    parameters.parameters = server.parameters.parameters;
    parameters.readResult = server.parameters.readResult;
    parameters.value = [](int32_t, int32_t x, int32_t y) { return 10 * y + x; };
    SCP::ScpSessionData session(4);
    SCP::ScpServerContext context;
    context.m_pParameter = &parameters;
    context.m_pSession = &session;
    SCP::IScpServerCommandFactory* factory = SCP::findServerCommandFactory("get");
    SCP::ScpServerCommand* command = factory->create();
    TokenLine line({"get", "MIXER:Current/Matrix/Level", "all", "1"});
    // An empty key table makes decode take the tokens by position, as for a raw line.
    SCP::ScpUnicodeStringTable noKeys;
    ASSERT_EQ(command->decode(noKeys, line.store()), 0);
    // The failure is returned although row 1 has already put the value of x 0 into the reply
    // array.
    EXPECT_EQ(command->execute(0, context), kNoData);
    SCP::ScpOutputRing ring;
    ring.allocate(KLIB::kProcessHeapId, 256);
    SCP::ScpReplyWriter writer(ring);
    // The writer is not told that execute failed, so it prints whatever the elements hold: 10 * 1
    // + 0 = 10 for x 0 and nothing after it.
    ASSERT_EQ(writer.writeReply(*command, 0, 0, 0), 0);
    EXPECT_EQ(ringText(ring), "OK get MIXER:Current/Matrix/Level all 1 10\n");  // x 1 failed, x 2 abandoned
    factory->destroy(command);
}

TEST(ScpServerParameters, WritesAnswerWhatTheConsoleHolds)
{
    struct Case
    {
        const char* request;
        int32_t writeResult;
        const char* reply;
        const char* call;
    };
    // The value in the reply is read back, not repeated from the request: -1000 is sent at x 4 and
    // the fake answers 4. A result of 1 from the service turns OK into OKm, and a negative one
    // gives an error line. setn works differently: it limits the step to 0 to 99 of 100, so -5
    // becomes 0 and 100 becomes 99. Its OKm tells of that limiting, so step 50 answers a plain OK
    // even when the service returns 1.
    const Case cases[] = {
        {"set MIXER:Current/InCh/Fader/Level 4 0 -1000\n", 0, "OK set MIXER:Current/InCh/Fader/Level 4 0 4 \"0dB\"\n",
         "setValue(2,0,4,0,-1000)"},
        {"set MIXER:Current/InCh/Fader/Level 4 0 -1000\n", 1, "OKm set MIXER:Current/InCh/Fader/Level 4 0 4 \"0dB\"\n",
         "setValue(2,0,4,0,-1000)"},
        {"set MIXER:Current/InCh/Fader/Level 4 0 -1000\n", static_cast<int32_t>(0x80000009), "ERROR set AccessDenied\n",
         "setValue(2,0,4,0,-1000)"},
        {"setr MIXER:Current/InCh/Fader/Level 5 0 -3\n", 0, "OK setr MIXER:Current/InCh/Fader/Level 5 0 5 \"0dB\"\n",
         "setRelativeValue(2,0,5,0,-3,0,0)"},
        {"sett MIXER:Current/InCh/Fader/Level 6 0 \"-10dB\"\n", 0,
         "OK sett MIXER:Current/InCh/Fader/Level 6 0 \"0dB\" 6\n", "setTextValue(2,0,6,0,-10dB)"},
        {"setn MIXER:Current/InCh/Fader/Level 0 0 -5\n", 0, "OKm setn MIXER:Current/InCh/Fader/Level 0 0 0 \"0dB\"\n",
         "setNormalizedValue(2,0,0,0,0,100)"},
        {"setn MIXER:Current/InCh/Fader/Level 0 0 100\n", 0, "OKm setn MIXER:Current/InCh/Fader/Level 0 0 99 \"0dB\"\n",
         "setNormalizedValue(2,0,0,0,99,100)"},
        {"setn MIXER:Current/InCh/Fader/Level 0 0 50\n", 1, "OK setn MIXER:Current/InCh/Fader/Level 0 0 50 \"0dB\"\n",
         "setNormalizedValue(2,0,0,0,50,100)"},
    };
    for (const Case& c : cases) {
        ServerOverFakes server;
        server.parameters.writeResult = c.writeResult;
        EXPECT_EQ(server.send(c.request), c.reply) << c.request;
        EXPECT_EQ(server.parameters.count(c.call), 1) << c.request;
    }
}

// Both lines have an x of -1. The first also has an unknown address, and its answer shows that the
// address is looked up before the indexes are checked. Neither line gets as far as a write.
TEST(ScpServerParameters, AnUnknownAddressIsRefusedBeforeTheIndexes)
{
    ServerOverFakes server;
    EXPECT_EQ(server.send("set MIXER:Nowhere -1 0 5\n"), "ERROR set UnknownAddress\n");
    EXPECT_EQ(server.send("set MIXER:Current/InCh/Fader/Level -1 0 5\n"), "ERROR set InvalidArgument\n");
    EXPECT_EQ(server.parameters.count("setValue"), 0);
}

// Codes are answered as words, for example ui 1 as "fader". A code that has no word, such as
// access 7 or meter type 7, is answered as "?" and the rest of the line stays in place.
TEST(ScpServerInformation, ParameterAndMeterDescriptions)
{
    ServerOverFakes server;
    server.parameters.info.address.copyFromAscii("MIXER:Current/InCh/Fader/Level");
    server.parameters.info.minimum = -32768;
    server.parameters.info.maximum = 1000;
    server.parameters.info.defaultValue = static_cast<int32_t>(-32768);
    server.parameters.info.unit = "dB";
    server.parameters.info.ui = 1;
    server.parameters.info.access = 7;
    server.parameters.info.scaling = 100;
    EXPECT_EQ(server.send("prmnum\n"), "OK prmnum 3\n");
    EXPECT_EQ(server.send("prminfo 0\n"),
              "OK prminfo 0 \"MIXER:Current/InCh/Fader/Level\" 72 1 -32768 1000 -32768 \"dB\" integer fader ? 100\n");
    EXPECT_EQ(server.send("prminfo -1\n"), "ERROR prminfo InvalidArgument\n");
    EXPECT_EQ(server.send("mtrnum\n"), "OK mtrnum 2\n");
    server.meters.infoNum = 72;
    server.meters.infoType = 7;
    EXPECT_EQ(server.send("mtrinfo 1\n"), "OK mtrinfo 1 \"Meter/InCh\" 72 ?\n");
    EXPECT_EQ(server.send("mtrinfo -1\n"), "ERROR mtrinfo InvalidArgument\n");
}

// The command fails but still fills its reply from a blank record, so no number of an earlier
// description can appear. The words in the text below are those for code 0: "integer", "any" and
// "rw".
TEST(ScpServerInformation, ARefusedDescriptionStillFillsTheReplyFromAFreshRecord)
{
    FakeParameterService parameters;
    parameters.infoResult = kNoData;
    SCP::ScpServerContext context;
    context.m_pParameter = &parameters;
    SCP::ScpServerCommandPRMINFO command;
    TokenLine line({"prminfo", "5"});
    SCP::ScpUnicodeStringTable noKeys;
    ASSERT_EQ(command.decode(noKeys, line.store()), 0);
    EXPECT_EQ(command.execute(0, context), kNoData);
    SCP::ScpOutputRing ring;
    ring.allocate(KLIB::kProcessHeapId, 256);
    SCP::ScpReplyWriter writer(ring);
    // The third argument chooses the JSON form; the raw form above passes 0 there.
    ASSERT_EQ(writer.writeReply(command, 0, 1, 0), 0);
    EXPECT_EQ(ringText(ring), "{\"result\":\"OK\",\"command\":\"prminfo\",\"index\":5,\"address\":\"\",\"xnum\":0,"
                              "\"ynum\":0,\"min\":0,\"max\":0,\"default\":0,\"unit\":\"\",\"type\":\"integer\","
                              "\"ui\":\"any\",\"attrib\":\"rw\",\"scaling\":0}\n");
    // Entry 8 counts from the command word at 0, with index, address, xnum, ynum, min, max and
    // default in between.
    const SCP::ScpElement* unit = command.getElementList().get(8);
    ASSERT_NE(unit, nullptr);
    EXPECT_STREQ(unit->getName(), "unit");
    // The reply shows a pair of quotes for the unit either way, so only this check tells an unset
    // unit from an empty one.
    EXPECT_FALSE(unit->isSet());
}

TEST(ScpServerInformation, MeterSubscriptionsGoToTheClientsSession)
{
    ServerOverFakes server;
    EXPECT_EQ(server.send("mtrstart meter:mix 0\n"), "OK mtrstart Meter:Mix\n");
    ASSERT_NE(server.session().findMeter(1), nullptr);
    // An interval of 0 is accepted and kept as it is.
    EXPECT_EQ(server.session().findMeter(1)->interval, 0u);
    EXPECT_EQ(server.send("mtrstart Meter:InCh -1\n"), "ERROR mtrstart InvalidArgument\n");
    // The address is resolved before the interval is checked, so the refused line has still made
    // this call.
    EXPECT_EQ(server.meters.calls.back(), "resolveAddress(Meter:InCh)");
    EXPECT_EQ(server.send("mtrstart Meter:Nowhere 50\n"), "ERROR mtrstart UnknownAddress\n");
    // Neither of the two refused starts has left a subscription behind.
    EXPECT_EQ(server.session().subscriptionCount(), 1u);
    // The stop names the meter in lower case and still finds it, as both commands go by the
    // resolved meter and not by the spelling.
    EXPECT_EQ(server.send("mtrstop meter:mix\n"), "OK mtrstop Meter:Mix\n");
    EXPECT_EQ(server.session().findMeter(1), nullptr);
}

TEST(ScpServerDispatcher, RefusesWhatItCannotReadWholeAndIgnoresEmptyLines)
{
    struct Case
    {
        std::string request;
        std::string reply;
    };
    std::string longLine = "get " + std::string(2000, 'a') + " 0 0\n";
    std::string manyTokens = "set MIXER:Current/InCh/Fader/Level 0 0 1";
    // The line begins with five tokens, so the loop brings it to 64, which is already too many.
    for (int i = 5; i < 64; ++i)
        manyTokens += " 1";
    // A line that is too long, has too many tokens or holds malformed UTF-8 is refused whole, and
    // the error still names its command word. In an unknown word a character outside ASCII is
    // answered as one "?", however many bytes it had, and the word is cut after 64 characters.
    // Lines of spaces and line ends get no answer at all.
    const Case cases[] = {
        {"frobnicate 1 2\n", "ERROR frobnicate UnknownCommand\n"},
        {"\n\r\n  \n", ""},
        {longLine, "ERROR get WrongFormat\n"},
        {manyTokens + "\n", "ERROR set WrongFormat\n"},
        {"set MIXER:Current/InCh/Fader/Level 0 0 \"\xC3\x28\"\n", "ERROR set WrongFormat\n"},
        {"set MIXER:Current/InCh/Fader/Level 0 0 \"\xED\xA0\x80\"\n", "ERROR set WrongFormat\n"},
        {"set MIXER:Current/InCh/Fader/Level 0\n", "ERROR set WrongFormat\n"},
        {"s\xC3\xA9t\tx\n", "ERROR s?t UnknownCommand\n"},
        {std::string(70, 'z') + "\n", "ERROR " + std::string(64, 'z') + " UnknownCommand\n"},
    };
    for (const Case& c : cases) {
        ServerOverFakes server;
        EXPECT_EQ(server.send(c.request), c.reply) << c.request;
        // A refused set must not reach the service, not even with the part that was read before
        // the fault.
        EXPECT_EQ(server.parameters.count("set"), 0) << c.request;
        // The next command is read afresh.
        EXPECT_EQ(server.send("prmnum\n"), "OK prmnum 3\n") << c.request;
    }
}

// The members may come in any order, while the reply keeps the order of the command's elements.
// The newline after the first object gets no answer of its own. An object without a command is
// answered with "?", and after the stray brace the next object is read normally.
TEST(ScpServerDispatcher, JsonCommandsAreAnsweredAsOneObject)
{
    ServerOverFakes server;
    ASSERT_EQ(server.session().setFormat(SCP::ScpSessionData::kFormatJson), 0);
    EXPECT_EQ(server.send("{\"x\":1,\"command\":\"GET\",\"y\":0,\"address\":\"MIXER:Current/InCh/Fader/On\"}\n"),
              "{\"result\":\"OK\",\"command\":\"get\",\"address\":\"MIXER:Current/InCh/Fader/On\",\"x\":1,\"y\":0,"
              "\"param\":[1]}\n");
    EXPECT_EQ(server.send("{\"command\":\"nope\"}"), "{\"result\":\"ERROR\",\"command\":\"nope\",\"reason\":\"UnknownCommand\"}\n");
    EXPECT_EQ(server.send("{\"address\":\"x\"}"), "{\"result\":\"ERROR\",\"command\":\"?\",\"reason\":\"UnknownCommand\"}\n");
    EXPECT_EQ(server.send("}"), "{\"result\":\"ERROR\",\"command\":\"?\",\"reason\":\"WrongFormat\"}\n");
    EXPECT_EQ(server.send("{\"command\":\"prmnum\"}"), "{\"result\":\"OK\",\"command\":\"prmnum\",\"number\":3}\n");
}

TEST(ScpServerDispatcher, AReplyGoesOutWholeOrAsItsFailureLine)
{
    // Room for the error line only.
    ServerOverFakes server(32);
    // The full reply does not fit into 32 bytes, so nothing of it is sent. The failure line takes
    // 17 bytes and fits, which is why the result below is still 0.
    EXPECT_EQ(server.send("get MIXER:Current/Matrix/Level all 0\n"), "ERROR get Failed\n");
    EXPECT_EQ(server.result, 0);
    // A ring that already holds most of its room takes nothing.
    const std::string filler(25, 'f');
    for (char c : filler)
        server.output.append(static_cast<uint8_t>(c));
    // After 25 filler bytes at most 7 are free. Neither "OK prmnum 3" with its line end, 12 bytes,
    // nor the failure line of 20 bytes fits, so the ring keeps the filler untouched and the server
    // reports an error.
    EXPECT_EQ(server.send("prmnum\n"), filler);
    EXPECT_EQ(server.result, static_cast<int32_t>(0x80000006));
}

TEST(ScpServerDispatcher, LogsTenRefusalsThenSaysNoMore)
{
    ServerOverFakes server;
    setThreadLogSink(recordLogLine);
    g_logLines.clear();
    // Thirteen refusals are three more than the limit, so the notice is due and the lines after it
    // must stay out of the log.
    for (int i = 0; i < 13; ++i)
        server.send("bogus" + std::string(100, 'q') + "\n");
    // The sink is taken off before the checks; otherwise later log lines of this thread would
    // still go into the global list.
    setThreadLogSink(nullptr);
    // The pieces are joined so that the searches do not depend on how the text was split over the
    // calls.
    std::string log;
    for (const std::string& line : g_logLines)
        log += line;
    size_t refusals = 0;
    for (size_t at = log.find("[W] SCP client 3: refused command"); at != std::string::npos;
         at = log.find("[W] SCP client 3: refused command", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 10u);
    EXPECT_NE(log.find("further refused commands are not logged"), std::string::npos);
    EXPECT_EQ(log.find(std::string(65, 'q')), std::string::npos);  // the word is cut at 64
}

TEST(ScpUtf8Reader, StrictAcrossSplitReads)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        std::vector<int32_t> results;
    };
    // One result is expected for each byte: a code point when a sequence is complete, kNeedMore
    // while it is open, or kInvalid.
    constexpr int32_t more = SCP::ScpUtf8Reader::kNeedMore;
    constexpr int32_t bad = SCP::ScpUtf8Reader::kInvalid;
    // A lead byte of 0xC0 is refused at once, but other bad sequences only with their last byte,
    // when the value is known. 0xF4 0x90 0x80 0x80 would be 0x110000, just above the last code
    // point 0x10FFFF. For a good one, 0xC3 0xA9 gives (3 << 6) + 0x29 = 0xE9.
    const Case cases[] = {
        {{'a'}, {'a'}},
        {{0xC3, 0xA9}, {more, 0xE9}},
        {{0xF0, 0x9F, 0x8E, 0xB5}, {more, more, more, 0x1F3B5}},
        {{0xC0, 0xAF}, {bad, bad}},              // overlong, then a stray continuation
        {{0xE0, 0x80, 0xAF}, {more, more, bad}},  // overlong three-byte form
        {{0xED, 0xA0, 0x80}, {more, more, bad}},  // a surrogate
        {{0xF4, 0x90, 0x80, 0x80}, {more, more, more, bad}},
        {{0xC3, '\n'}, {more, '\n'}},  // the cut sequence is refused and the line end kept
    };
    for (const Case& c : cases) {
        SCP::ScpUtf8Reader reader;
        std::vector<int32_t> results;
        for (uint8_t byte : c.bytes) {
            bool retry = false;
            int32_t result = reader.take(byte, &retry);
            // A byte that cuts a sequence short ends the old one and may begin something new, so
            // the reader asks for it a second time. The second result replaces the first in the
            // list, which is why the last row shows the newline and not the refusal. Without the
            // retry the line end would be lost.
            if (retry)
                result = reader.take(byte, &retry);
            results.push_back(result);
        }
        EXPECT_EQ(results, c.results) << c.bytes.size();
    }
}

} // namespace
