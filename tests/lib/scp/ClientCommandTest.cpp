/*
 * Feeds server lines to an SCP client built over recording fakes and checks the result code, the
 * service calls and the session state left behind. ClientOverFakes::receive takes raw text through
 * decoder and dispatcher to the command's handler, while processTokens skips the decoding and
 * gives a ready token line to one command. Expected calls are written as the strings the fakes
 * record. Table rows get a fresh client each, so calls and settings do not carry over from one row
 * to the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ScpServiceFakes.h"
#include "ScpTestSupport.h"
#include "klib/Report.h"
#include "scp/ScpAbstractDecoder.h"
#include "scp/ScpClientCommandTable.h"
#include "scp/ScpClientDeviceCommands.h"
#include "scp/ScpUnicodeStringTable.h"

namespace {

using namespace ScpTest;

// The codes have the top bit set, so as int32_t they are negative; 0 is success. The casts are
// needed because the literals do not fit a positive int32_t.
constexpr int32_t kRefused = static_cast<int32_t>(0x80000000);
constexpr int32_t kUndecodable = static_cast<int32_t>(0x80000003);
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000004);
constexpr int32_t kUnknown = static_cast<int32_t>(0x80000005);
constexpr int32_t kWriteRefused = static_cast<int32_t>(0x80000009);

const std::string kLevel = "MIXER:Current/InCh/Fader/Level";

// Global because the log sink is a plain function pointer. A test has to clear it before it starts
// to record.
std::vector<std::string> g_logLines;
void recordLogLine(const char* line)
{
    g_logLines.push_back(line);
}

// The recorded calls that begin with the prefix.
std::vector<std::string> callsStartingWith(const ClientOverFakes& client, const std::string& prefix)
{
    std::vector<std::string> found;
    // Keeps the recorded order. Filtering by prefix lets a test look at writes alone while the
    // handler also makes lookups such as getValue.
    for (const std::string& call : client.calls()) {
        if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
    }
    return found;
}

// The result of one command's process over a token line, as the framework sees it.
int32_t processTokens(const char* word, const std::vector<std::string>& tokens, ClientOverFakes& client,
                      SCP::ScpClientCommand** keep = nullptr)
{
    // The word has to be in the command table, since the lookup gives null for an unknown one.
    SCP::IScpClientCommandFactory* factory = SCP::findClientCommandFactory(word);
    SCP::ScpClientCommand* command = factory->create();
    TokenLine line(tokens);
    SCP::ScpUnicodeStringTable noKeys;
    SCP::ScpClientContext context;
    // Points the command at the client's own fakes and session, so its effects can be checked
    // through the same client.
    context.m_pDevice = &client.device;
    context.m_pParameter = &client.parameters;
    context.m_pMeter = &client.meters;
    context.m_pSession = &client.session();
    const int32_t result = command->process(2, noKeys, line.store(), context);
    // A caller that passes keep receives the command after processing and must hand it back to the
    // factory's destroy; otherwise it is destroyed here.
    if (keep != nullptr)
        *keep = command;
    else
        factory->destroy(command);
    return result;
}

TEST(ScpClientTable, EveryFactoryMakesItsOwnWordInTheProtocolOrder)
{
    const std::vector<std::string> expected = {
        "mtr",      "set",         "get",         "event",       "mtrstart", "mtrstop",      "scpmode",
        "devinfo",  "devmode",     "devstatus",   "setn",        "setr",     "sett",         "getn",
        "gett",     "prminfo",     "prmnum",      "mtrinfo",     "mtrnum",   "sscurrent_ex", "ssinfo_ex",
        "ssnum_ex", "ssrecall_ex", "ssupdate_ex", "LISTITEMNUM", "LISTITEM", "sscurrent"};
    std::vector<std::string> words;
    // The table ends with a null entry. Collecting the names in sequence makes the final
    // comparison check the order as well as the set of words.
    for (SCP::IScpClientCommandFactory* const* entry = SCP::kScpClientCommandTable; *entry != nullptr; ++entry) {
        SCP::ScpClientCommand* command = (*entry)->create();
        ASSERT_NE(command, nullptr) << (*entry)->name();
        EXPECT_STREQ(command->getCommandWord(), (*entry)->name());
        // "result" and "command" come first, the command word already in place.
        EXPECT_STREQ(command->getElementList().get(0)->getName(), "result");
        EXPECT_STREQ(command->getElementList().get(1)->getName(), "command");
        EXPECT_TRUE(command->getElementList().get(1)->isSet());
        EXPECT_EQ((*entry)->destroy(command), 0);
        words.push_back((*entry)->name());
    }
    EXPECT_EQ(words, expected);
    // The lookup ignores case, so both spellings lead to the same factory.
    EXPECT_EQ(SCP::findClientCommandFactory("listitemnum"), SCP::findClientCommandFactory("LISTITEMNUM"));
    EXPECT_EQ(SCP::findClientCommandFactory("fopenr"), nullptr);
    EXPECT_EQ(SCP::kScpClientCommandTable[0]->destroy(nullptr), kRefused);
}

TEST(ScpClientFramework, ResultWordDecidesTheHandlerAndItsFlags)
{
    struct Case
    {
        std::string line;
        int32_t result;
        std::string write;  // the expected setValue call, "" for none
    };
    // The rows share this tail, so the result word alone decides what changes.
    const std::string rest = " set " + kLevel + " 4 0 -1000 \"-10.00\"\n";
    const std::string none;
    // The first argument of setValue shows the kind of line: 2 for OK, 66 (2 + 64) for OKm, 130 (2
    // + 128) for NOTIFY. Case does not matter, but the word must match as a whole and stand
    // without quotes: OKmm and "OK" in quotes reach no handler and still return 0. An index given
    // as "all" is written as 0 here, and a negative one is refused.
    const Case cases[] = {
        {"OK" + rest, 0, "setValue(2,0,4,0,-1000)"},
        {"ok" + rest, 0, "setValue(2,0,4,0,-1000)"},
        {"Ok" + rest, 0, "setValue(2,0,4,0,-1000)"},
        {"OKm" + rest, 0, "setValue(66,0,4,0,-1000)"},
        {"okm" + rest, 0, "setValue(66,0,4,0,-1000)"},
        {"NOTIFY" + rest, 0, "setValue(130,0,4,0,-1000)"},
        {"ERROR" + rest, 0, none},
        {"DONE" + rest, 0, none},
        {"OKmm" + rest, 0, none},
        {"\"OK\"" + rest, 0, none},
        {"{\"result\":\"OK\",\"command\":\"set\",\"address\":\"" + kLevel + "\",\"x\":4,\"y\":0,\"param\":-1000}\n", 0,
         "setValue(2,0,4,0,-1000)"},
        {"OK set " + kLevel + " 4 0 -1000\n", 0, "setValue(2,0,4,0,-1000)"},  // "text" may be absent
        {"OK set MIXER:Nowhere 4 0 -1000\n", kUnknown, none},
        {"NOTIFY set " + kLevel + " all 0 7\n", 0, "setValue(130,0,0,0,7)"},
        {"OK set " + kLevel + " -1 0 7\n", kBadArgument, none},
    };
    for (const Case& c : cases) {
        ClientOverFakes client;
        // The format has to be set before the line arrives, because it decides which decoder reads
        // the text.
        if (c.line.front() == '{')
            client.session().setFormat(SCP::ScpSessionData::kFormatJson);
        EXPECT_EQ(client.receive(c.line), c.result) << c.line;
        const std::vector<std::string> writes = callsStartingWith(client, "setValue(");
        if (c.write.empty()) {
            EXPECT_TRUE(writes.empty()) << c.line;
        } else {
            EXPECT_EQ(writes, std::vector<std::string>{c.write}) << c.line;
            // The value read back feeds the trace.
            EXPECT_EQ(client.parameters.count("getValue(0,"), 1) << c.line;
        }
    }
}

TEST(ScpClientFramework, ClassifyLineByItsResultWord)
{
    struct Case
    {
        std::vector<std::string> tokens;
        int32_t line;
        SCP::ScpResultKind kind;
    };
    // 0x20 marks a reply and 0x40 a notification; 0 is neither. OKAY shows that a mere beginning
    // with OK is not enough, and the quoted word keeps its quotes in the token, so it does not
    // match either. A line with no token counts as an error reply.
    const Case cases[] = {
        {{"OK", "set"}, 0x20, SCP::ScpResultKind::Ok},
        {{"okM", "set"}, 0x20, SCP::ScpResultKind::OkModified},
        {{"Error", "set"}, 0x20, SCP::ScpResultKind::Error},
        {{"notify", "set"}, 0x40, SCP::ScpResultKind::Notify},
        {{"OKAY", "set"}, 0, SCP::ScpResultKind::Other},
        {{"\"OK\"", "set"}, 0, SCP::ScpResultKind::Other},
        {{}, 0x20, SCP::ScpResultKind::Error},  // no token at all
    };
    SCP::ScpUnicodeStringTable noKeys;
    for (const Case& c : cases) {
        TokenLine line(c.tokens);
        EXPECT_EQ(SCP::classifyLine(noKeys, line.store()), c.line) << c.tokens.size();
        EXPECT_EQ(SCP::getResultKind(noKeys, line.store()), c.kind) << c.tokens.size();
    }
}

TEST(ScpClientFramework, IncompleteLinesReachNoHandler)
{
    ClientOverFakes client;
    // Each of these lines stops short of an element its command requires: the command word, the
    // value of get, the value of devinfo. Decoding fails before a handler runs, so the call list
    // is still empty afterwards.
    EXPECT_EQ(processTokens("set", {"OK"}, client), kUndecodable);  // no "command"
    EXPECT_EQ(processTokens("get", {"OK", "get", kLevel, "0", "0"}, client), kUndecodable);
    EXPECT_EQ(processTokens("devinfo", {"OK", "devinfo", "version"}, client), kUndecodable);
    EXPECT_TRUE(client.calls().empty());
    // Extra tokens are not read.
    EXPECT_EQ(processTokens("prmnum", {"OK", "prmnum", "154", "junk", "more"}, client), 0);
    EXPECT_EQ(client.calls(), std::vector<std::string>{"setParameterCount(154)"});
}

TEST(ScpClientFramework, ErrorLinesCallNoService)
{
    const std::string lines[] = {
        "ERROR set " + kLevel + " 0 0 5 \"0dB\"\n",
        "ERROR devinfo version \"V1.00\"\n",
        "ERROR get " + kLevel + " 0 0 5\n",
        "ERROR prmnum 12\n",
        "ERROR mtr Meter:InCh level 01 02\n",
        "ERROR scpmode keepalive 4000\n",
        "ERROR get UnknownAddress\n",
    };
    for (const std::string& line : lines) {
        ClientOverFakes client;
        // The scpmode line acts on the session and not on a service, so the call list alone would
        // not show its effect.
        const uint32_t timeout = client.session().getTimeout();
        // An ERROR line is still decoded first. The last line lacks the indexes and the value that
        // get requires, so it gives kUndecodable, while the complete ones are accepted and
        // ignored.
        EXPECT_EQ(client.receive(line), line.find("UnknownAddress") != std::string::npos ? kUndecodable : 0) << line;
        EXPECT_TRUE(client.calls().empty()) << line;
        EXPECT_EQ(client.session().getTimeout(), timeout) << line;
    }
}

TEST(ScpClientValues, RepliesAndNotificationsWriteTheClientsCopy)
{
    struct Case
    {
        std::string line;
        int32_t result;
        std::vector<std::string> writes;  // calls beginning with "set"
    };
    const std::string forty(40, 'a');
    // get, getn and gett accept only the reply; their NOTIFY form does not decode. For setr and
    // sett it is the notification that writes, and the OK reply changes nothing. Flags differ too:
    // get writes with 34 (2 + 32), the others with 2. The text of gett is cut from 40 to 33
    // characters, but sett passes all 40. A notified setn value of -5 is raised to 0, whereas getn
    // hands on -4 as it is.
    const Case cases[] = {
        {"OK get " + kLevel + " 3 0 -1000\n", 0, {"setValue(34,0,3,0,-1000)"}},
        {"OK get " + kLevel + " 3 0 \"Bell\"\n", 0, {"setValue(34,0,3,0,\"Bell\")"}},
        {"OK get " + kLevel + " all 0 1 2 3\n", kUndecodable, {}},
        {"NOTIFY get " + kLevel + " 3 0 -1000\n", kUndecodable, {}},
        {"OK getn " + kLevel + " 3 0 -4\n", 0, {"setNormalizedValue(2,0,3,0,-4,100)"}},
        {"NOTIFY getn " + kLevel + " 3 0 4\n", kUndecodable, {}},
        {"OK gett " + kLevel + " 3 0 \"" + forty + "\"\n", 0, {"setTextValue(2,0,3,0," + forty.substr(0, 33) + ")"}},
        {"NOTIFY gett " + kLevel + " 3 0 \"x\"\n", kUndecodable, {}},
        {"OK setn " + kLevel + " 3 0 5\n", kUndecodable, {}},  // "text" is required here
        {"NOTIFY setn " + kLevel + " 3 0 -5 \"x\"\n", 0, {"setNormalizedValue(2,0,3,0,0,100)"}},
        {"OK setn " + kLevel + " all all 5 \"x\"\n", kBadArgument, {}},
        {"OK setr " + kLevel + " 3 0 -1000\n", 0, {}},
        {"NOTIFY setr " + kLevel + " 3 0 -1000\n", 0, {"setValue(2,0,3,0,-1000)"}},
        {"OK sett " + kLevel + " 3 0 \"-10.00\"\n", 0, {}},
        {"NOTIFY sett " + kLevel + " 3 0 \"" + forty + "\"\n", 0, {"setTextValue(2,0,3,0," + forty + ")"}},
        {"OK gett MIXER:Nowhere 0 0 \"x\"\n", kUnknown, {}},
    };
    for (const Case& c : cases) {
        ClientOverFakes client;
        EXPECT_EQ(client.receive(c.line), c.result) << c.line;
        EXPECT_EQ(callsStartingWith(client, "set"), c.writes) << c.line;
    }
}

TEST(ScpClientValues, SetnReplyWritesEveryIndexOfAnAllAndReportsAFailedWrite)
{
    ClientOverFakes client;
    // "all" in the first index becomes one write per index, 0 to 71, with the second index fixed
    // at 3. The parameter's description is fetched once, not for each write.
    EXPECT_EQ(client.receive("OK setn " + kLevel + " all 3 7 \"x\"\n"), 0);
    const std::vector<std::string> writes = callsStartingWith(client, "setNormalizedValue(");
    ASSERT_EQ(writes.size(), 72u);
    EXPECT_EQ(writes.front(), "setNormalizedValue(2,0,0,3,7,100)");
    EXPECT_EQ(writes.back(), "setNormalizedValue(2,0,71,3,7,100)");
    EXPECT_EQ(client.parameters.count("getParameterInfo(0)"), 1);

    ClientOverFakes column;
    // Here the second index is the open one: 5 stays fixed and 0, 1 and 2 are written.
    EXPECT_EQ(column.receive("OK setn MIXER:Current/Matrix/Level 5 all 7 \"x\"\n"), 0);
    EXPECT_EQ(callsStartingWith(column, "setNormalizedValue("),
              (std::vector<std::string>{"setNormalizedValue(2,2,5,0,7,100)", "setNormalizedValue(2,2,5,1,7,100)",
                                         "setNormalizedValue(2,2,5,2,7,100)"}));

    // The write error must come back from both kinds of line, since both write the value.
    for (const char* kind : {"OK", "NOTIFY"}) {
        ClientOverFakes failing;
        failing.parameters.writeResult = kWriteRefused;
        EXPECT_EQ(failing.receive(std::string(kind) + " setn " + kLevel + " 3 0 -5 \"x\"\n"), kWriteRefused) << kind;
    }
}

TEST(ScpClientInformation, PrminfoRegistersTheDescriptionWithWordIndexes)
{
    struct Case
    {
        std::string fields;
        int32_t result;
        std::string call;
    };
    // The words near the end of the line arrive as numbers: "integer fader rw" gives 0, 1, 0 and
    // "string list w" gives 3, 4, 2. A text default such as "Bell" keeps its quotes in the
    // recorded call, while the unit is passed bare. A negative parameter number decodes but is
    // refused; a missing last field fails in decoding.
    const Case cases[] = {
        {"0 \"" + kLevel + "\" 72 1 -32768 1000 -32768 \"dB\" integer fader rw 100", 0,
         "setParameterInfo(0," + kLevel + ",72,1,-32768,1000,-32768,dB,0,1,0,100)"},
        {"7 \"MIXER:Current/InCh/EQ/Type\" 72 4 0 2 \"Bell\" \"\" string list w 1", 0,
         "setParameterInfo(7,MIXER:Current/InCh/EQ/Type,72,4,0,2,\"Bell\",,3,4,2,1)"},
        {"1 \"a\" 1 1 0 1 0 \"\" Integer Knob RW 1", 0, "setParameterInfo(1,a,1,1,0,1,0,,0,0,0,1)"},
        {"-1 \"a\" 1 1 0 1 0 \"\" integer any rw 1", kBadArgument, ""},
        {"1 \"a\" 1 1 0 1 0 \"\" integer any rw", kUndecodable, ""},
    };
    for (const Case& c : cases) {
        ClientOverFakes client;
        EXPECT_EQ(client.receive("OK prminfo " + c.fields + "\n"), c.result) << c.fields;
        EXPECT_EQ(callsStartingWith(client, "setParameterInfo("),
                  c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << c.fields;
    }
}

TEST(ScpClientScenes, SceneLinesReachTheParameterService)
{
    struct Case
    {
        std::string line;
        int32_t result;
        std::vector<std::string> calls;
    };
    // Scene list names are turned to lower case: SCENE_A arrives as scene_a. An OK sscurrent needs
    // exactly "modified" or "unmodified", while its NOTIFY form reports unmodified whatever
    // follows. For sscurrent_ex a notification does honour "modified" and takes other words as
    // unmodified. In ssinfo_ex the recorded 64 is the length of the comment, cut from 120
    // characters, and the last number is 1 only for the exact word "user".
    const Case cases[] = {
        {"OK sscurrent 7 modified\n", 0, {"setCurrentScene(7,modified,2,)"}},
        {"OK sscurrent 7 unmodified\n", 0, {"setCurrentScene(7,unmodified,2,)"}},
        {"OK sscurrent 7 Modified\n", kUndecodable, {}},
        {"OK sscurrent 7\n", kUndecodable, {}},
        {"NOTIFY sscurrent 7 modified\n", 0, {"setCurrentScene(7,unmodified,2,)"}},
        {"NOTIFY sscurrent 7\n", 0, {"setCurrentScene(7,unmodified,2,)"}},
        {"OK sscurrent_ex SCENE_A 3 modified\n", 0, {"setCurrentScene(3,modified,2,scene_a)"}},
        {"NOTIFY sscurrent_ex scene_a 3 modified\n", 0, {"setCurrentScene(3,modified,2,scene_a)"}},
        {"NOTIFY sscurrent_ex scene_a 3 unmodified\n", 0, {"setCurrentScene(3,unmodified,2,scene_a)"}},
        {"NOTIFY sscurrent_ex scene_a 3 other\n", 0, {"setCurrentScene(3,unmodified,2,scene_a)"}},
        {"OK ssinfo_ex Scene_A 12 \"012\" \"Opening\" \"" + std::string(120, 'c') + "\" user\n",
         0,
         {"setSceneInfo(scene_a,12,2,012,Opening,64,1)"}},
        {"OK ssinfo_ex scene_a -1 \"0\" \"t\" \"c\" user\n", kBadArgument, {}},
        {"OK ssinfo_ex scene_a 1 \"0\" \"t\" \"c\" User\n", 0, {"setSceneInfo(scene_a,1,2,0,t,1,0)"}},
        {"OK ssnum_ex SCENE_A 300\n", 0, {"setSceneCount(scene_a,300)"}},
        {"NOTIFY ssrecall_ex scene_a 4\n", 0, {"recallScene(2,scene_a,4)"}},
        {"OK ssrecall_ex scene_a -4\n", kBadArgument, {}},
        {"NOTIFY ssupdate_ex scene_a 4\n", 0, {"storeScene(2,scene_a,4)"}},
    };
    for (const Case& c : cases) {
        ClientOverFakes client;
        // Compares the whole call list, so an extra call would fail a row as well.
        EXPECT_EQ(client.receive(c.line), c.result) << c.line;
        EXPECT_EQ(client.calls(), c.calls) << c.line;
    }
    // A failed store is reported.
    ClientOverFakes failing;
    failing.parameters.sceneResult = kWriteRefused;
    EXPECT_EQ(failing.receive("OK ssupdate_ex scene_a 4\n"), kWriteRefused);
}

TEST(ScpClientMeters, MeterValuesAreHexadecimalBytes)
{
    std::string many;
    // Gives 70 values from 10 to 79, all of them valid two-digit hexadecimal, so that only their
    // number can cause the refusal.
    for (int i = 0; i < 70; ++i)
        many += " " + std::to_string(10 + i % 80);
    struct Case
    {
        std::string line;
        int32_t result;
        std::string call;  // the setMeterValues call, "" for none
    };
    // Values are read as hexadecimal and reduced to their low byte: 1ff arrives as ff. One bad
    // digit, as in 0g, makes the whole line undecodable. An empty list is still delivered with
    // count 0, and an unknown meter is dropped without an error.
    const Case cases[] = {
        {"NOTIFY mtr Meter:Mix level\n", 0, "setMeterValues(2,0,1,)"},
        {"NOTIFY mtr Meter:Mix level 00 7f ff 1ff\n", 0, "setMeterValues(2,4,1,007fffff)"},
        {"NOTIFY mtr Meter:Mix level 0g\n", kUndecodable, ""},
        {"NOTIFY mtr Meter:Nowhere level 01\n", 0, ""},
        {"{\"result\":\"NOTIFY\",\"command\":\"mtr\",\"address\":\"Meter:Mix\",\"type\":\"level\",\"data\":[1,2]}\n", 0,
         "setMeterValues(2,0,1,)"},
    };
    for (const Case& c : cases) {
        ClientOverFakes client;
        if (c.line.front() == '{')
            client.session().setFormat(SCP::ScpSessionData::kFormatJson);
        EXPECT_EQ(client.receive(c.line), c.result) << c.line;
        EXPECT_EQ(callsStartingWith(client, "setMeterValues("),
                  c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << c.line;
    }
    // 63 tokens at most: 59 values; a longer line was cut by the decoder and is dropped.
    ClientOverFakes client;
    EXPECT_EQ(client.receive("NOTIFY mtr Meter:InCh level" + many + "\n"), kUndecodable);
    EXPECT_TRUE(callsStartingWith(client, "setMeterValues(").empty());
    std::string fiftyNine;
    // Four tokens come before the values (NOTIFY, mtr, the address and level), so 59 values make
    // exactly 63 tokens. The same client accepts this line after the refused one.
    for (int i = 0; i < 59; ++i)
        fiftyNine += " a5";
    EXPECT_EQ(client.receive("NOTIFY mtr Meter:InCh level" + fiftyNine + "\n"), 0);
    const std::vector<std::string> delivered = callsStartingWith(client, "setMeterValues(");
    ASSERT_EQ(delivered.size(), 1u);
    // Only the head of the call is compared: it carries the count 59 and meter 0, and the value
    // bytes follow it.
    EXPECT_EQ(delivered[0].substr(0, 22), "setMeterValues(2,59,0,");
}

TEST(ScpClientMeters, OnlyAnUnknownMeterDropsItsValues)
{
    // Any refusal of the address drops the values; nothing reaches meter 0 instead.
    for (int32_t refusal : {kUnknown, kRefused, kBadArgument}) {
        ClientOverFakes client;
        client.meters.unknownResult = refusal;
        // Even with three different refusal codes from the service the line itself returns 0.
        EXPECT_EQ(client.receive("NOTIFY mtr Meter:Nowhere level 01\n"), 0);
        EXPECT_TRUE(callsStartingWith(client, "setMeterValues(").empty()) << refusal;
    }
}

TEST(ScpClientMeters, SubscriptionsFollowTheServersConfirmation)
{
    ClientOverFakes client;
    EXPECT_EQ(client.receive("OK mtrstart Meter:Mix 100\n"), 0);
    ASSERT_NE(client.session().findMeter(1), nullptr);
    // The 100 in the line is not taken over; a confirmed subscription is stored with interval 0.
    EXPECT_EQ(client.session().findMeter(1)->interval, 0u);
    EXPECT_EQ(client.meters.calls.back(), "startMeter(2,1)");
    // Only the OK reply of mtrstop decodes, so the notification must leave the subscription in
    // place.
    EXPECT_EQ(client.receive("NOTIFY mtrstop Meter:Mix\n"), kUndecodable);
    EXPECT_NE(client.session().findMeter(1), nullptr);
    EXPECT_EQ(client.receive("OK mtrstop Meter:Mix\n"), 0);
    EXPECT_EQ(client.session().findMeter(1), nullptr);
    EXPECT_EQ(client.meters.calls.back(), "stopMeter(2,1)");
    // The address is resolved before anything is stored, so a failed lookup leaves no subscription
    // behind.
    EXPECT_EQ(client.receive("OK mtrstart Meter:Nowhere\n"), kUnknown);
    EXPECT_EQ(client.session().subscriptionCount(), 0u);

    // The type word is compared exactly: "GR" gives 0 and "gr" gives 2. In the next line the name
    // is cut from 40 to 32 characters.
    EXPECT_EQ(client.receive("OK mtrinfo 1 \"Meter:Mix\" 24 GR\n"), 0);
    EXPECT_EQ(client.meters.calls.back(), "setMeterInfo(2,1,Meter:Mix,24,0)");
    EXPECT_EQ(client.receive("NOTIFY mtrinfo 1 \"" + std::string(40, 'm') + "\" 24 gr\n"), 0);
    EXPECT_EQ(client.meters.calls.back(), "setMeterInfo(2,1," + std::string(32, 'm') + ",24,2)");
    EXPECT_EQ(client.receive("OK mtrinfo -1 \"\" 0 gr\n"), kBadArgument);
    EXPECT_EQ(client.receive("OK mtrnum 2\n"), 0);
    EXPECT_EQ(client.meters.calls.back(), "setMeterCount(2,2)");
}

TEST(ScpClientSession, ScpmodeMirrorsTheServersSettings)
{
    struct Case
    {
        std::string setting;
        int32_t result;
        uint32_t timeout;
        uint32_t resolution;
        int32_t encoding;
        int32_t valueType;
    };
    // A keep-alive value sets the timeout to half of it, so 10000 gives 5000, yet 2000 leaves 2000
    // and not 1000. Setting names are matched without regard to case, and a quoted number such as
    // "512" is accepted. Refused settings leave all four columns at their starting values.
    const Case cases[] = {
        {"KeepAlive 4000", 0, 2000, 100, 0, 0},
        {"keepalive 10000", 0, 5000, 100, 0, 0},
        {"keepalive 2000", 0, 2000, 100, 0, 0},
        {"keepalive 999", kBadArgument, 2000, 100, 0, 0},
        {"resolution 100", 0, 2000, 100, 0, 0},
        {"resolution 1024", 0, 2000, 1024, 0, 0},
        {"resolution 99", kBadArgument, 2000, 100, 0, 0},
        {"resolution \"512\"", 0, 2000, 512, 0, 0},
        {"encoding UTF8", 0, 2000, 100, 1, 0},
        {"encoding latin1", kBadArgument, 2000, 100, 0, 0},
        {"valuetype normalized", 0, 2000, 100, 0, 1},
        {"format xml", kBadArgument, 2000, 100, 0, 0},
        {"colour red", kBadArgument, 2000, 100, 0, 0},
    };
    for (const Case& c : cases) {
        ClientOverFakes client;
        // Gives the timeout a known start, so that rows which must not change it can be checked.
        client.session().setTimeout(2000);
        EXPECT_EQ(client.receive("OK scpmode " + c.setting + "\n"), c.result) << c.setting;
        EXPECT_EQ(client.session().getTimeout(), c.timeout) << c.setting;
        EXPECT_EQ(client.session().getResolution(), c.resolution) << c.setting;
        EXPECT_EQ(client.session().getEncoding(), c.encoding) << c.setting;
        EXPECT_EQ(client.session().getValueType(), c.valueType) << c.setting;
    }
    // The line's data is rewritten as the keep-alive value itself.
    ClientOverFakes client;
    SCP::ScpClientCommand* command = nullptr;
    // The leading zero shows that the handler stores the parsed number as text again: "04000"
    // becomes "4000". The command is kept to read that data, so it has to be destroyed by hand
    // below.
    EXPECT_EQ(processTokens("scpmode", {"OK", "scpmode", "keepalive", "04000"}, client, &command), 0);
    EXPECT_EQ(utf8Of(static_cast<SCP::ScpClientCommandSCPMODE*>(command)->getData().getText()), "4000");
    SCP::findClientCommandFactory("scpmode")->destroy(command);
}

TEST(ScpClientSession, FormatSwitchTakesTheNextLineInTheNewFormat)
{
    ClientOverFakes client;
    // Both lines arrive in one read: the second is read by the JSON decoder the first built.
    EXPECT_EQ(client.receive("NOTIFY scpmode FORMAT JSON\n{\"result\":\"OK\",\"command\":\"prmnum\",\"number\":9}\n"),
              0);
    EXPECT_EQ(client.session().getFormat(), SCP::ScpSessionData::kFormatJson);
    EXPECT_EQ(client.parameters.calls, std::vector<std::string>{"setParameterCount(9)"});
    // This object has no newline after it: the closing brace ends a JSON message. It switches the
    // session back, and the next line is read as raw text again.
    EXPECT_EQ(client.receive("{\"result\":\"OK\",\"command\":\"scpmode\",\"tag\":\"format\",\"data\":\"raw\"}"), 0);
    EXPECT_EQ(client.session().getFormat(), SCP::ScpSessionData::kFormatRaw);
    EXPECT_EQ(client.receive("OK prmnum 10\n"), 0);
    EXPECT_EQ(client.parameters.calls.back(), "setParameterCount(10)");
}

TEST(ScpClientDevice, DeviceLinesReachTheClientDeviceService)
{
    struct Case
    {
        std::string line;
        int32_t result;
        std::vector<std::string> calls;
    };
    // Names of settings are turned to lower case, as Version to version, while the values of
    // devinfo and devstatus keep their case. An event has both its name and its value lowered, and
    // its second text is not passed on. List names keep their case; a text item is recorded with
    // quotes and a number without. devmode is accepted only as a reply.
    const Case cases[] = {
        {"OK devinfo Version \"V1.00 Beta\"\n", 0, {"onDeviceInfo(2,V1.00 Beta,version)"}},
        {"NOTIFY devstatus Clock \"Internal 48kHz\"\n", 0, {"onDeviceStatus(2,Internal 48kHz,clock)"}},
        {"OK devmode Standby\n", 0, {"onDeviceMode(2,standby)"}},
        {"NOTIFY devmode standby\n", kUndecodable, {}},
        {"NOTIFY event SceneRecalled \"Scene A\"\n", 0, {"onEvent(2,scenerecalled,scene a)"}},
        {"OK event id \"one\" \"two\"\n", 0, {"onEvent(2,id,one)"}},
        {"OK listitemnum Scene 12 1 12\n", 0, {"onListItemCount(Scene,12,1,12)"}},
        {"OK listitem Scene 3 \"Opening\"\n", 0, {"onListItem(Scene,3,\"Opening\")"}},
        {"OK LISTITEM Scene 3 17\n", 0, {"onListItem(Scene,3,17)"}},
    };
    for (const Case& c : cases) {
        ClientOverFakes client;
        EXPECT_EQ(client.receive(c.line), c.result) << c.line;
        EXPECT_EQ(client.calls(), c.calls) << c.line;
    }
    // devinfo answers a refusal by the service with kBadArgument, while devmode and event return
    // the service's own code.
    ClientOverFakes failing;
    failing.device.result = kRefused;
    EXPECT_EQ(failing.receive("OK devinfo version \"V1\"\n"), kBadArgument);
    EXPECT_EQ(failing.receive("OK devmode standby\n"), kRefused);
    EXPECT_EQ(failing.receive("OK event id \"x\"\n"), kRefused);
}

TEST(ScpClientDispatcher, DropsLinesItCannotReadAndLogsTenOfThem)
{
    ClientOverFakes client;
    // This line and the next two are each dropped and logged, for an unknown command, invalid
    // UTF-8 and excessive length. They count toward the limit checked at the end of the test.
    EXPECT_EQ(client.receive("OK bogus 1\n"), kUnknown);
    EXPECT_EQ(client.receive("OK prmnum \xC0\xAF 1\n"), kUndecodable);  // overlong UTF-8
    EXPECT_EQ(client.receive("OK prmnum " + std::string(2000, '7') + "\n"), kUndecodable);
    EXPECT_EQ(client.receive("\n\n"), kUndecodable);  // empty lines change nothing
    EXPECT_TRUE(client.calls().empty());
    EXPECT_EQ(client.receive("OK prmnum 5\n"), 0);  // the connection reads on
    EXPECT_EQ(client.calls(), std::vector<std::string>{"setParameterCount(5)"});

    // Uses its own client, so its dropped line does not add to the other client's count. The stray
    // brace must not spoil the object that follows.
    ClientOverFakes json;
    json.session().setFormat(SCP::ScpSessionData::kFormatJson);
    EXPECT_EQ(json.receive("}"), kUndecodable);  // a brace before any object
    EXPECT_EQ(json.receive("{\"result\":\"OK\",\"command\":\"prmnum\",\"number\":6}"), 0);
    EXPECT_EQ(json.calls(), std::vector<std::string>{"setParameterCount(6)"});

    // The sink is set only now, so the three earlier messages are not in g_logLines.
    setThreadLogSink(recordLogLine);
    g_logLines.clear();
    for (int i = 0; i < 13; ++i)
        client.receive("OK bogus" + std::to_string(i) + "\n");
    setThreadLogSink(nullptr);
    // Joining the pieces finds a message even if the logger hands it over in several parts.
    std::string log;
    for (const std::string& line : g_logLines)
        log += line;
    size_t drops = 0;
    for (size_t at = log.find("[W] SCP server 3: dropped line"); at != std::string::npos;
         at = log.find("[W] SCP server 3: dropped line", at + 1))
        ++drops;
    // Ten messages are allowed per client: three were used above, so 7 of these 13 lines are
    // logged and the other 6 are covered by the closing notice.
    EXPECT_EQ(drops, 7u);  // three were logged before
    EXPECT_NE(log.find("further dropped lines are not logged"), std::string::npos);
}

} // namespace
