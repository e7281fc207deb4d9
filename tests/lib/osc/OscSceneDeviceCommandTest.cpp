/*
 * Runs the scene, device, list, identify, mode and keep-alive commands by keyword and checks how
 * each one maps service results to its own result and builds its reply. The commands differ in
 * this mapping: some hand the service's code on, some reduce it to success or bad argument, and
 * some return 1 to mark an adjusted value. Tables with a new runner per row keep the session at
 * its defaults, so a row can also show that a refused command changed nothing. Scripted results
 * must be set before run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OscTestSupport.h"
#include "osc/OscCommandRegistry.h"
#include "osc/OscServerCommand.h"

namespace {

using namespace OscTest;
using Calls = std::vector<std::string>;

constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000004);

// The category goes to the service and comes back as the first reply value. The service's result
// is returned unchanged, and the reply is filled even when that result is negative.
TEST(OscSceneDeviceCommandTest, SceneCommands)
{
    struct Row
    {
        const char* keyword;
        std::vector<KVariant> arguments;
        int32_t sceneResult;
        int32_t result;
        std::string call;
        std::string reply;
    };
    // Recall and store echo the scene argument in its own type, so u32(2) stays "u:2", whereas
    // "ssinfo_ex" answers u32(4) as "i:4". "ssinfot_ex" shows A04 twice: once as the text asked
    // for, once from the record returned. The third argument of "ssrecallt_ex" appears in neither
    // call nor reply. Only recall and store pass on the client, 7.
    const std::vector<Row> rows = {
        {"sscurrent_ex", {text("scene")}, 0, 0, "getCurrentScene scene", "s:scene i:12 s:modified"},
        {"sscurrentt_ex", {text("scene")}, -2, -2, "getCurrentSceneText scene", "s:scene s:A12 s:modified"},
        {"ssinfo_ex", {text("scene"), u32(4)}, 0, 0, "getSceneInfo scene 4", "s:scene i:4 s:A04 s:Intro s:note s:user"},
        {"ssinfot_ex", {text("scene"), text("A04")}, -3, -3, "getSceneInfoByText scene A04",
         "s:scene s:A04 s:A04 s:Intro s:note s:user"},
        {"ssrecall_ex", {text("scene"), s32(-1)}, 0, 0, "recallScene 7 scene -1", "s:scene i:-1"},
        {"ssrecallt_ex", {text("scene"), text("A01"), s32(9)}, 0, 0, "recallSceneByText 7 scene A01",
         "s:scene s:A01"},
        {"ssupdate_ex", {text("scene"), u32(2)}, -5, -5, "storeScene 7 scene 2", "s:scene u:2"},
        {"ssupdatet_ex", {text("scene"), text("B")}, 1, 1, "storeSceneByText 7 scene B", "s:scene s:B"},
    };
    for (const Row& row : rows) {
        CommandRunner runner;
        runner.parameters.sceneResult = row.sceneResult;
        // The last field, 1, is what the info replies show as "user". Rows that do not ask for
        // scene info ignore this record.
        runner.parameters.sceneInfo = {"A04", "Intro", "note", 1};
        const CommandRunner::Outcome outcome = runner.run(row.keyword, row.arguments);
        EXPECT_EQ(outcome.result, row.result) << row.keyword;
        EXPECT_EQ(runner.parameters.calls, Calls{row.call}) << row.keyword;
        EXPECT_EQ(outcome.reply, row.reply) << row.keyword;
    }
}

// The fake leaves its output parameters untouched here, so the reply shows what the command put in
// them beforehand: scene -1, an empty text and unmodified.
TEST(OscSceneDeviceCommandTest, CurrentSceneOfAServiceThatWritesNothingReadsThePresets)
{
    CommandRunner runner;
    runner.parameters.writesCurrent = false;
    EXPECT_EQ(runner.run("sscurrent_ex", {text("scene")}).reply, "s:scene i:-1 s:unmodified");
    EXPECT_EQ(runner.run("sscurrentt_ex", {text("scene")}).reply, "s:scene s: s:unmodified");
}

TEST(OscSceneDeviceCommandTest, SceneCountIsEchoedAndNeverFails)
{
    CommandRunner runner;
    // A negative count travels as an ordinary reply value, while the result stays 0.
    runner.parameters.sceneCount = -6;
    const CommandRunner::Outcome outcome = runner.run("ssnum_ex", {text("library")});
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.reply, "s:library i:-6");
}

TEST(OscSceneDeviceCommandTest, DeviceCommandsAnswerEveryFailureWithBadArgument)
{
    struct Row
    {
        const char* keyword;
        int32_t deviceResult;
        int32_t result;
        std::string call;
        std::string reply;
    };
    // Any negative device result becomes kBadArgument and any other becomes 0, so 3 is not passed
    // on. The text follows the tag even after a failure. "devmode" gets no text from the device
    // and echoes its argument only.
    const std::vector<Row> rows = {
        {"devinfo", 0, 0, "getDeviceInfo version", "s:version s:TZ8-48"},
        {"devinfo", 3, 0, "getDeviceInfo version", "s:version s:TZ8-48"},
        {"devstatus", -1, kBadArgument, "getDeviceStatus version", "s:version s:TZ8-48"},
        {"devmode", static_cast<int32_t>(0x80000009), kBadArgument, "setDeviceMode version", "s:version"},
        {"devmode", 0, 0, "setDeviceMode version", "s:version"},
    };
    for (const Row& row : rows) {
        CommandRunner runner;
        runner.device.result = row.deviceResult;
        const CommandRunner::Outcome outcome = runner.run(row.keyword, {text("version")});
        EXPECT_EQ(outcome.result, row.result) << row.keyword << " " << row.deviceResult;
        EXPECT_EQ(runner.device.calls, Calls{row.call}) << row.keyword;
        EXPECT_EQ(outcome.reply, row.reply) << row.keyword;
    }
}

// Unlike the device commands above, "event" returns the service's 3 as it is. The first argument
// is the event id, and only those after it go to the service as data, which is why a lone "btn" is
// sent with "[]".
TEST(OscSceneDeviceCommandTest, EventReplacesTheReplyWithItsArguments)
{
    CommandRunner runner;
    runner.device.result = 3;
    EXPECT_EQ(runner.run("event", {text("btn")}).reply, "s:btn");
    EXPECT_EQ(runner.device.calls, Calls{"notifyEvent 7 btn []"});

    // The position depends on the order of the registry, so the name is asserted before the entry
    // is executed.
    const KOSC::OscServerCommand* event = KOSC::oscCommandRegistry[25];
    ASSERT_STREQ(event->name(), "event");
    const std::vector<KVariant> arguments = {text("fader"), s32(-5), KVariant(0.5f)};
    // Calling execute directly allows a reply list that already holds values. Both must be gone
    // afterwards.
    std::vector<KVariant> reply = {text("earlier"), text("values")};
    EXPECT_EQ(event->execute(kClient, {}, arguments, runner.context, &reply), 3);
    EXPECT_EQ(describe(reply), "s:fader i:-5 f:0.5");
    EXPECT_EQ(runner.device.calls.back(), "notifyEvent 7 fader [i:-5 f:0.5]");
    // the argument list given as the reply stays as it is
    std::vector<KVariant> same = arguments;
    // Arguments and reply are the same vector here. A command that cleared the reply before
    // copying would wipe out its own arguments.
    EXPECT_EQ(event->execute(kClient, {}, same, runner.context, &same), 3);
    EXPECT_EQ(describe(same), "s:fader i:-5 f:0.5");
}

TEST(OscSceneDeviceCommandTest, ListItems)
{
    struct Row
    {
        bool flag;
        int32_t deviceResult;
        int32_t result;
    };
    // the flag marks a success with 1, and never turns a failure into one
    const std::vector<Row> rows = {{false, 0, 0}, {true, 0, 1}, {true, 2, 1}, {false, 2, 2}, {true, -3, -3}};
    // With the flag set, any success becomes 1, so a device result of 2 is replaced. With it clear
    // the 2 passes through, and -3 stays -3 either way.
    for (const Row& row : rows) {
        CommandRunner runner;
        runner.device.flag = row.flag;
        runner.device.result = row.deviceResult;
        const CommandRunner::Outcome outcome = runner.run("listitem", {text("input"), text("2")});
        EXPECT_EQ(outcome.result, row.result) << row.flag << " " << row.deviceResult;
        // the data preset empty and the flag clear; an index of no integer type reads 0
        EXPECT_EQ(runner.device.calls, Calls{"getListItem input 0 - clear"});
        // The reply carries the index as it was read, 0, not the text "2" that was given.
        EXPECT_EQ(outcome.reply, "s:input i:0 s:Item");
    }
    // The count query still replies with number, head and tail after a failure.
    CommandRunner runner;
    runner.device.result = -4;
    const CommandRunner::Outcome count = runner.run("listitemnum", {text("input")});
    EXPECT_EQ(count.result, -4);
    EXPECT_EQ(count.reply, "s:input i:5 i:1 i:6");
}

// Only the upper end is limited. A duration cut to 60 returns 1, unless the device fails, whose
// code then wins.
TEST(OscSceneDeviceCommandTest, IdentifyIsHeldToSixtySeconds)
{
    struct Row
    {
        KVariant duration;
        int32_t deviceResult;
        int32_t result;
        int32_t used;
    };
    // 61 is sent as 60 and gives 1, while 60 itself gives 0. Negative durations pass unchanged,
    // and 0xFFFFFFFF read signed is -1, so it is not cut. A device result of 4 is reported as 0.
    const std::vector<Row> rows = {
        {s32(61), 0, 1, 60}, {s32(60), 0, 0, 60}, {s32(-5), 0, 0, -5}, {u32(0xFFFFFFFF), 0, 0, -1},
        {u32(1000), -2, -2, 60}, {s32(10), 4, 0, 10}, {text("30"), 0, 0, 0},
    };
    for (const Row& row : rows) {
        CommandRunner runner;
        runner.device.result = row.deviceResult;
        const CommandRunner::Outcome outcome = runner.run("identify", {row.duration});
        EXPECT_EQ(outcome.result, row.result) << describe(row.duration);
        // The same held value must reach the device and the reply.
        EXPECT_EQ(runner.device.calls, Calls{"identify " + std::to_string(row.used)});
        EXPECT_EQ(outcome.reply, "i:" + std::to_string(row.used));
    }
}

TEST(OscSceneDeviceCommandTest, ModeOptionsOfTheSession)
{
    struct Row
    {
        std::vector<KVariant> arguments;
        int32_t result;
        std::string reply;
        int32_t valueType;
        uint32_t resolution;
    };
    // Option names and values are matched with their case, so "Normalized" and "Resolution" are
    // refused. The reply repeats both arguments in their own types even then. Refused rows expect
    // value type 0 and resolution 100, the state of a new session; 99 is one below the smallest
    // resolution accepted.
    const std::vector<Row> rows = {
        {{text("valuetype"), text("normalized")}, 0, "s:valuetype s:normalized", 1, 100},
        {{text("valuetype"), text("raw")}, 0, "s:valuetype s:raw", 0, 100},
        {{text("valuetype"), text("Normalized")}, kBadArgument, "s:valuetype s:Normalized", 0, 100},
        {{text("resolution"), u32(1024)}, 0, "s:resolution u:1024", 0, 1024},
        {{text("resolution"), s32(99)}, kBadArgument, "s:resolution i:99", 0, 100},
        // read signed: an unsigned value with the top bit set is below 100
        {{text("resolution"), u32(0x80000000)}, kBadArgument, "s:resolution u:2147483648", 0, 100},
        {{text("format"), text("json")}, kBadArgument, "s:format s:json", 0, 100},
        {{text("encoding"), text("utf8")}, kBadArgument, "s:encoding s:utf8", 0, 100},
        {{text("Resolution"), s32(200)}, kBadArgument, "s:Resolution i:200", 0, 100},
    };
    for (const Row& row : rows) {
        CommandRunner runner;
        const CommandRunner::Outcome outcome = runner.run("scpmode", row.arguments);
        EXPECT_EQ(outcome.result, row.result) << describe(row.arguments);
        EXPECT_EQ(outcome.reply, row.reply);
        EXPECT_EQ(runner.session.getValueType(), row.valueType) << describe(row.arguments);
        EXPECT_EQ(runner.session.getResolution(), row.resolution) << describe(row.arguments);
    }
}

// The interval is held between 2000 and 100000, and 1 is returned when it had to be moved. The
// reply gives the interval actually used, not the one requested.
TEST(OscSceneDeviceCommandTest, KeepAliveStoresAHeldIntervalAndItsParameter)
{
    struct Row
    {
        std::vector<KVariant> arguments;
        int32_t result;
        std::string reply;
        uint32_t interval;
        uint16_t param;
    };
    // 500, -1 and a text, which reads as 0, all rise to 2000, and 200000 falls to 100000. The
    // optional second argument keeps its low 16 bits: 70000 - 65536 = 4464, and -1 becomes 65535.
    // That narrowing does not change the result. Without a second argument the parameter is 0 and
    // is left out of the reply.
    const std::vector<Row> rows = {
        {{s32(500)}, 1, "i:2000", 2000, 0},
        {{s32(5000)}, 0, "i:5000", 5000, 0},
        {{s32(-1)}, 1, "i:2000", 2000, 0},
        {{u32(200000)}, 1, "i:100000", 100000, 0},
        {{text("5000")}, 1, "i:2000", 2000, 0},
        {{s32(3000), u32(70000)}, 0, "i:3000 u:4464", 3000, 4464},
        {{s32(3000), s32(-1)}, 0, "i:3000 u:65535", 3000, 65535},
    };
    for (const Row& row : rows) {
        CommandRunner runner;
        const CommandRunner::Outcome outcome = runner.run("keepalive", row.arguments);
        EXPECT_EQ(outcome.result, row.result) << describe(row.arguments);
        EXPECT_EQ(outcome.reply, row.reply);
        EXPECT_EQ(runner.session.getKeepAliveInterval(), row.interval);
        EXPECT_EQ(runner.session.getKeepAliveParam(), row.param);
        // An adjusted interval still switches keep-alive on, and the timer must run with the same
        // value the session stores.
        EXPECT_TRUE(runner.session.isKeepAliveEnabled());
        EXPECT_TRUE(runner.session.getKeepAliveTimer().isActive());
        EXPECT_EQ(runner.session.getKeepAliveTimer().getTimeout(), row.interval);
    }
}

} // namespace
