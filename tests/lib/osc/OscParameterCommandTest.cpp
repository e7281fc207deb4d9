/*
 * Runs the parameter and meter commands by keyword through a CommandRunner and compares the result
 * code, the reply and, in many cases, the calls its fake services recorded. The table-driven tests
 * build a new runner for each row, so neither the session nor the call log carries over, and they
 * set the scripted results before calling run. Call lists are compared in order, which pins the
 * sequence a command must keep: resolve the address, call the setter, then read the new state back
 * for the reply.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OscTestSupport.h"

namespace {

using namespace OscTest;
using Calls = std::vector<std::string>;

// The literal has its top bit set, so as int32_t it is negative and lies on the failure side of a
// sign test.
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000004);
constexpr int32_t kUnknownAddress = static_cast<int32_t>(0x80000005);

// In the expected calls, "7 4 0 0" stands for client 7, parameter 4 (the index the fake gives for
// kFader), x and y. Each command resolves the address first, then calls its own getter, whose
// appended value becomes the reply.
TEST(OscParameterCommandTest, ReadingCommands)
{
    struct Row
    {
        const char* keyword;
        KOSC::OscAddress address;
        bool withReply;
        int32_t result;
        Calls calls;
        std::string reply;
    };
    // The fake records the address before it compares it, so even a failing command leaves this
    // entry.
    const std::string resolve = std::string("resolveAddress ") + kFader;
    // Empty index texts read as 0. The largest accepted index is 4294967295, and 4294967296 is
    // refused because it needs a 33rd bit. A bad index is reported after the address was resolved
    // but before any getter runs, and also when there is no reply list, as the last row shows. The
    // 100 in the "getn" call is the session's resolution.
    const std::vector<Row> rows = {
        {"get", {kFader, "", ""}, true, 0, {resolve, "getValue 7 4 0 0"}, "i:-1000"},
        {"getn", {kFader, "3", "1"}, true, 0, {resolve, "getNormalizedValue 100 7 4 3 1"}, "u:42"},
        {"gett", {kFader, "0", "2"}, true, 0, {resolve, "getTextValue 7 4 0 2"}, "s:-10.0dB"},
        // without a reply list the address is all that is asked, and its own result answers
        {"get", {kFader, "1", "1"}, false, 2, {resolve}, ""},
        {"getn", {kFader, "", ""}, false, 2, {resolve}, ""},
        {"gett", {kFader, "", ""}, false, 2, {resolve}, ""},
        {"get", {"MIXER:Current/Nothing", "", ""}, true, kUnknownAddress, {"resolveAddress MIXER:Current/Nothing"}, ""},
        {"get", {kFader, "4294967295", "0"}, true, 0, {resolve, "getValue 7 4 4294967295 0"}, "i:-1000"},
        // index texts that are not wholly decimal, or do not fit 32 bits, address nothing
        {"get", {kFader, "12abc", ""}, true, kBadArgument, {resolve}, ""},
        {"get", {kFader, "", "4294967296"}, true, kBadArgument, {resolve}, ""},
        {"get", {kFader, "+1", ""}, true, kBadArgument, {resolve}, ""},
        {"get", {kFader, " 1", ""}, true, kBadArgument, {resolve}, ""},
        {"gett", {kFader, "-1", ""}, false, kBadArgument, {resolve}, ""},
    };
    for (const Row& row : rows) {
        CommandRunner runner;
        // A 2 is no failure yet differs from 0, so the rows without a reply list can only pass if
        // the command hands on the result of resolveAddress rather than a fixed success.
        runner.parameters.resolveResult = row.withReply ? 0 : 2;
        const CommandRunner::Outcome outcome = runner.run(row.keyword, {}, row.address, row.withReply);
        const std::string label = std::string(row.keyword) + " " + row.address.address + " x=" + row.address.x +
                                  " y=" + row.address.y;
        EXPECT_EQ(outcome.result, row.result) << label;
        EXPECT_EQ(runner.parameters.calls, row.calls) << label;
        EXPECT_EQ(outcome.reply, row.reply) << label;
    }
}

// A write with a reply list answers with the state the service reports afterwards, not with the
// arguments it was given: "set" with -1000 and "x" replies with the fake's -1000 and "-10.0dB".
TEST(OscParameterCommandTest, WritingCommandsReadBackAfterASuccess)
{
    struct Row
    {
        const char* keyword;
        const char* address;
        std::vector<KVariant> arguments;
        int32_t setResult;
        bool withReply;
        int32_t result;
        Calls calls;  // after resolveAddress
        std::string reply;
    };
    // "set" and "setr" read back the value and then the text, while "sett" reads back the text
    // alone. A setter result of 1 still counts as a success: the read-back happens and the 1 is
    // returned. The "0 0" ending the "setr" call is the step mode and the acceleration.
    const std::vector<Row> rows = {
        {"set", kFader, {s32(-1000), text("x")}, 0, true, 0,
         {"setValue 7 4 0 0 [i:-1000 s:x]", "getValue 7 4 0 0", "getTextValue 7 4 0 0"}, "i:-1000 s:-10.0dB"},
        {"setr", kFader, {s32(-3)}, 1, true, 1,
         {"setRelativeValue 7 4 0 0 [i:-3] 0 0", "getValue 7 4 0 0", "getTextValue 7 4 0 0"}, "i:-1000 s:-10.0dB"},
        {"sett", kFader, {text("-10dB")}, 0, true, 0, {"setTextValue 7 4 0 0 [s:-10dB]", "getTextValue 7 4 0 0"},
         "s:-10.0dB"},
        {"set", kFader, {s32(5)}, 0, false, 0, {"setValue 7 4 0 0 [i:5]"}, ""},
        // a failing setter ends the command without reply
        {"set", kFader, {s32(5)}, static_cast<int32_t>(0x80000009), true, static_cast<int32_t>(0x80000009),
         {"setValue 7 4 0 0 [i:5]"}, ""},
        {"sett", kFader, {text("x")}, -7, true, -7, {"setTextValue 7 4 0 0 [s:x]"}, ""},
        // the address is tested before the arguments
        {"set", "MIXER:Unknown", {}, 0, true, kUnknownAddress, {}, ""},
        {"sett", "MIXER:Unknown", {text("x")}, 0, true, kUnknownAddress, {}, ""},
    };
    for (const Row& row : rows) {
        CommandRunner runner;
        runner.parameters.setResult = row.setResult;
        const CommandRunner::Outcome outcome = runner.run(row.keyword, row.arguments, {row.address, "", ""}, row.withReply);
        Calls calls = row.calls;
        // Each row, failing ones included, begins with the address query, so it is added here
        // instead of being repeated in the table.
        calls.insert(calls.begin(), std::string("resolveAddress ") + row.address);
        EXPECT_EQ(outcome.result, row.result) << row.keyword;
        EXPECT_EQ(runner.parameters.calls, calls) << row.keyword;
        EXPECT_EQ(outcome.reply, row.reply) << row.keyword;
    }
}

// With resolution r a step must lie in 0 to r - 1. Anything outside is moved to the nearer end and
// still sent, and the command then returns 1 instead of 0.
TEST(OscParameterCommandTest, NormalizedStepsAreHeldToTheSessionsResolution)
{
    struct Row
    {
        uint32_t resolution;
        std::vector<KVariant> steps;
        int32_t setResult;
        int32_t result;
        std::string sent;
    };
    // With resolution 256, -3 becomes 0, 100 stays and 300 becomes 255. Steps are read signed, so
    // 0x80000000 is negative and ends at 0, not at 99. The text and the float also become 0, but
    // leave the result at 0 because nothing was clamped.
    const std::vector<Row> rows = {
        {256, {s32(-3), s32(100), u32(300)}, 0, 1, "[u:0 u:100 u:255] 256"},
        {256, {s32(0), u32(255)}, 0, 0, "[u:0 u:255] 256"},
        {256, {s32(10)}, 1, 1, "[u:10] 256"},
        // no type test: a text counts as step 0
        {100, {text("77"), KVariant(5.0f)}, 0, 0, "[u:0 u:0] 100"},
        {100, {u32(0x80000000)}, 0, 1, "[u:0] 100"},
        // a clamped step does not hide a failure
        {256, {s32(-3)}, -9, -9, "[u:0] 256"},
    };
    for (const Row& row : rows) {
        CommandRunner runner;
        ASSERT_EQ(runner.session.setResolution(row.resolution), 0);
        runner.parameters.setResult = row.setResult;
        const CommandRunner::Outcome outcome = runner.run("setn", row.steps);
        EXPECT_EQ(outcome.result, row.result) << row.sent;
        // The first call is the address query and the second the setter. The assertion stops the
        // test before calls[1] is read from a shorter list.
        ASSERT_GE(runner.parameters.calls.size(), 2u);
        EXPECT_EQ(runner.parameters.calls[1], "setNormalizedValue 7 4 0 0 " + row.sent);
        // Only a setter result of 0 or more leads to the read-back, here as a step and a text.
        // After a failure the log must end with the setter.
        if (row.setResult >= 0) {
            EXPECT_EQ(runner.parameters.calls.at(2), "getNormalizedValue " + std::to_string(row.resolution) + " 7 4 0 0");
            EXPECT_EQ(outcome.reply, "u:42 s:-10.0dB");
        } else {
            EXPECT_EQ(runner.parameters.calls.size(), 2u);
            EXPECT_EQ(outcome.reply, "");
        }
    }
}

// Each record starts with the requested index, so two records for index 9 give 24 values, both
// groups beginning with "i:9". Type 0 and ui 1 come out as words, and attribute 3 as "?".
TEST(OscParameterCommandTest, ParameterInfoGivesTwelveValuesPerRecord)
{
    CommandRunner runner;
    KOSC::OscParameterInfo info;
    info.address = kFader;
    info.xnum = 72;
    info.ynum = 1;
    info.min = -32768;
    info.max = 1000;
    info.defaultValue = KVariant(int32_t{-32768});
    info.unit = "dB";
    info.type = 0;
    info.ui = 1;
    info.attrib = 3;
    info.scaling = 100;
    runner.parameters.infos = {info, info};
    // Only the first 32 characters reach the reply, which therefore ends in "than thi".
    runner.parameters.infos[1].unit = "a unit text of far more than thirty-two characters";
    runner.parameters.infoResult = -4;
    const CommandRunner::Outcome outcome = runner.run("prminfo", {u32(9)});
    EXPECT_EQ(outcome.result, -4);  // the records returned still make the reply
    const std::string record = std::string("i:9 s:") + kFader + " i:72 i:1 i:-32768 i:1000 i:-32768 ";
    EXPECT_EQ(outcome.reply, record + "s:dB s:integer s:fader s:? i:100 " + record +
                                 "s:a unit text of far more than thi s:integer s:fader s:? i:100");
    EXPECT_EQ(runner.parameters.calls, Calls{"getParameterInfo 9"});

    // A text argument is not parsed as a number: "5" reads as 0, so record 0 is asked for.
    CommandRunner textIndex;
    EXPECT_EQ(textIndex.run("prminfo", {text("5")}).result, 0);
    EXPECT_EQ(textIndex.parameters.calls, Calls{"getParameterInfo 0"});
}

// The counts are the fakes' fixed 213 and 2. The third run has no reply list and must still return
// 0.
TEST(OscParameterCommandTest, CountsAlwaysSucceed)
{
    CommandRunner runner;
    EXPECT_EQ(runner.run("prmnum", {}).reply, "i:213");
    EXPECT_EQ(runner.run("mtrnum", {}).reply, "i:2");
    EXPECT_EQ(runner.run("prmnum", {}, {}, false).result, 0);
}

// The index comes back unsigned here, unlike in "prminfo". An address of 250 characters is cut to
// 200, and meter type 4 is answered with "?".
TEST(OscParameterCommandTest, MeterInfoIsRepliedAlsoAfterAFailure)
{
    CommandRunner runner;
    runner.meters.info.address = std::string(250, 'm');
    runner.meters.info.num = 72;
    runner.meters.info.type = 4;
    runner.meters.infoResult = static_cast<int32_t>(0x80000005);
    const CommandRunner::Outcome outcome = runner.run("mtrinfo", {u32(2)});
    EXPECT_EQ(outcome.result, static_cast<int32_t>(0x80000005));
    EXPECT_EQ(outcome.reply, "u:2 s:" + std::string(200, 'm') + " i:72 s:?");
    EXPECT_EQ(runner.meters.calls, Calls{"getMeterInfo 2"});
}

TEST(OscParameterCommandTest, MeterSubscriptionsLandInTheSession)
{
    CommandRunner runner;
    EXPECT_EQ(runner.run("mtrstart", {s32(50)}, {"Meter/InCh", "", ""}).result, 0);
    // An assertion, because subscriptionAt(0) is dereferenced next.
    ASSERT_EQ(runner.session.subscriptionCount(), 1u);
    EXPECT_EQ(runner.session.subscriptionAt(0)->meterId, 3u);
    EXPECT_EQ(runner.session.subscriptionAt(0)->interval, 50u);
    // meter 8 is not below the session's capacity of 8
    EXPECT_EQ(runner.run("mtrstart", {u32(50)}, {"Meter/Out", "", ""}).result, kUnknownAddress);
    EXPECT_EQ(runner.run("mtrstart", {s32(50)}, {"Meter/None", "", ""}).result, kUnknownAddress);
    // Stopping reports an unknown name and a meter id beyond the capacity with the same code as
    // starting does.
    EXPECT_EQ(runner.run("mtrstop", {}, {"Meter/None", "", ""}).result, kUnknownAddress);
    EXPECT_EQ(runner.run("mtrstop", {}, {"Meter/Out", "", ""}).result, kUnknownAddress);
    const CommandRunner::Outcome stop = runner.run("mtrstop", {}, {"Meter/InCh", "", ""});
    EXPECT_EQ(stop.result, 0);
    EXPECT_EQ(stop.reply, "");
    // Zero also shows that the refused starts above left no subscription behind.
    EXPECT_EQ(runner.session.subscriptionCount(), 0u);
}

} // namespace
