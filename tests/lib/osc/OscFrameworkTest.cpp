/*
 * Checks what the OSC server commands have in common: the defaults of their base class, the
 * registry that lists them, the tables that turn numbers into names, and the way they refuse.
 * Commands are run directly through execute or by keyword through CommandRunner, whose parameters,
 * meters and device record the calls that reach them. A test can therefore demand an error code
 * and also that nothing was asked. The codes are written as unsigned hex and cast to int32_t,
 * which makes them negative.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "OscTestSupport.h"
#include "osc/OscCommandRegistry.h"
#include "osc/OscInfoRecords.h"
#include "osc/OscServerCommand.h"

namespace {

using namespace OscTest;

TEST(OscFrameworkTest, BaseCommandKnowsNoCommandAndLeavesTheReply)
{
    const KOSC::OscServerCommand base;
    CommandRunner runner;
    // Starts with an entry so that a cleared reply and an appended one both show up as a
    // difference.
    std::vector<KVariant> reply{text("kept")};
    EXPECT_STREQ(base.name(), "");
    EXPECT_FALSE(base.isReadOnly());
    EXPECT_EQ(base.execute(kClient, {kFader, "", ""}, {s32(1)}, runner.context, &reply),
              static_cast<int32_t>(0x80000000));
    EXPECT_EQ(describe(reply), "s:kept");
}

TEST(OscFrameworkTest, RegistryHoldsEachCommandOnceInItsOrder)
{
    // Position matters: keyword i is compared with registry slot i. A new command needs its
    // keyword at the same place here, an entry in writing unless it is read-only, and new counts
    // at the end of the test.
    const std::vector<std::string> keywords = {
        "get",          "getn",         "gett",         "set",         "setn",         "setr",       "sett",
        "prminfo",      "prmnum",       "mtrinfo",      "mtrnum",      "mtrstart",     "mtrstop",    "sscurrent_ex",
        "sscurrentt_ex", "ssinfo_ex",   "ssinfot_ex",   "ssnum_ex",    "ssrecall_ex",  "ssrecallt_ex",
        "ssupdate_ex",  "ssupdatet_ex", "devinfo",      "devmode",     "devstatus",    "event",      "scpmode",
        "listitem",     "listitemnum",  "identify",     "keepalive"};
    const std::set<std::string> writing = {"set",          "setn",        "setr",         "sett",
                                           "mtrstart",     "mtrstop",     "ssrecall_ex",  "ssrecallt_ex",
                                           "ssupdate_ex",  "ssupdatet_ex", "devmode",     "event",
                                           "scpmode",      "identify",    "keepalive"};
    // Holds addresses, so an object listed in two slots would leave fewer than 31 entries.
    std::set<const KOSC::OscServerCommand*> objects;
    for (size_t i = 0; i < keywords.size(); ++i) {
        const KOSC::OscServerCommand* command = KOSC::oscCommandRegistry[i];
        // An ASSERT, because the lines below call through the pointer.
        ASSERT_NE(command, nullptr) << i;
        EXPECT_EQ(command->name(), keywords[i]);
        EXPECT_EQ(command->isReadOnly(), writing.count(keywords[i]) == 0) << keywords[i];
        objects.insert(command);
    }
    EXPECT_EQ(objects.size(), 31u);
    // The 31 commands fill slots 0 to 30; the null after them is the end mark on which a walk over
    // the registry stops.
    EXPECT_EQ(KOSC::oscCommandRegistry[31], nullptr);
}

TEST(OscFrameworkTest, NameTablesAnswerAQuestionMarkPastTheirEnd)
{
    // Most tables are checked at their last name and one step beyond: 3 still gives "vu", 4 gives
    // "?".
    EXPECT_STREQ(KOSC::meterTypeName(2), "gr");
    EXPECT_STREQ(KOSC::meterTypeName(3), "vu");
    EXPECT_STREQ(KOSC::meterTypeName(4), "?");
    EXPECT_STREQ(KOSC::valueTypeName(3), "string");
    EXPECT_STREQ(KOSC::valueTypeName(4), "?");
    EXPECT_STREQ(KOSC::uiName(5), "knob");
    EXPECT_STREQ(KOSC::uiName(6), "?");
    EXPECT_STREQ(KOSC::attribName(2), "w");
    EXPECT_STREQ(KOSC::attribName(3), "?");
    EXPECT_STREQ(KOSC::sceneAttribName(3), "reserve");
    EXPECT_STREQ(KOSC::sceneAttribName(4), "?");
    // As a signed number this would be -1, which a mere upper bound would let through.
    EXPECT_STREQ(KOSC::sceneAttribName(0xFFFFFFFF), "?");
}

// Argument failures answer 0x80000004 before any service is asked (the set family after the
// address) and append nothing.
TEST(OscFrameworkTest, RefusedArgumentsAppendNothingAndCallNoHandler)
{
    struct Row
    {
        const char* keyword;
        std::vector<KVariant> arguments;
    };
    // The rows hold too few arguments or arguments of the wrong kind. For example, mtrinfo refuses
    // both an empty list and the text "2", and scpmode refuses "resolution" without a value as
    // well as with "100" given as text.
    const std::vector<Row> rows = {
        {"set", {}},
        {"setn", {}},
        {"setr", {}},
        {"sett", {}},
        {"prminfo", {}},
        {"mtrinfo", {}},
        {"mtrinfo", {text("2")}},
        {"mtrstart", {}},
        {"mtrstart", {KVariant(50.0f)}},
        {"sscurrent_ex", {}},
        {"sscurrent_ex", {s32(1)}},
        {"sscurrentt_ex", {s32(1)}},
        {"ssinfo_ex", {text("scene")}},
        {"ssinfo_ex", {text("scene"), text("3")}},
        {"ssinfot_ex", {text("scene"), s32(3)}},
        {"ssnum_ex", {u32(1)}},
        {"ssrecall_ex", {s32(1), s32(3)}},
        {"ssrecallt_ex", {text("scene")}},
        {"ssupdate_ex", {text("scene"), KVariant(3.0f)}},
        {"ssupdatet_ex", {text("scene"), u32(3)}},
        {"devinfo", {}},
        {"devmode", {s32(1)}},
        {"devstatus", {u32(0)}},
        {"event", {}},
        {"event", {s32(4), text("data")}},
        {"scpmode", {text("resolution")}},
        {"scpmode", {s32(1), s32(200)}},
        {"scpmode", {text("resolution"), text("100")}},
        {"scpmode", {text("valuetype"), s32(1)}},
        {"listitem", {text("category")}},
        {"listitem", {s32(0), s32(0)}},
        {"listitemnum", {s32(0)}},
        {"identify", {}},
        {"keepalive", {}},
    };
    for (const Row& row : rows) {
        // A fresh runner for each row, so the recorded calls belong to this row alone.
        CommandRunner runner;
        const CommandRunner::Outcome outcome = runner.run(row.keyword, row.arguments);
        EXPECT_EQ(outcome.result, static_cast<int32_t>(0x80000004)) << row.keyword << " " << describe(row.arguments);
        EXPECT_EQ(outcome.reply, "") << row.keyword;
        // rfind with position 0 tests whether the call starts with the prefix. Looking up the
        // address is thus allowed, while reading or writing a parameter is not.
        for (const std::string& call : runner.parameters.calls)
            EXPECT_EQ(call.rfind("resolveAddress ", 0), 0u) << row.keyword << ": " << call;
        EXPECT_TRUE(runner.meters.calls.empty()) << row.keyword;
        EXPECT_TRUE(runner.device.calls.empty()) << row.keyword;
    }
}

// A host that leaves a service out gets a refusal, never a call through null.
TEST(OscFrameworkTest, CommandsWithoutTheirServicesRefuse)
{
    CommandRunner runner;
    // Replaces the runner's context with an empty one, in which no service is set.
    runner.context = KOSC::OscServerContext{};
    // One list serves all commands, whatever they expect. Some may refuse the arguments and others
    // the missing service, so the check asks for a negative result and not for a particular code.
    const std::vector<KVariant> arguments = {text("scene"), s32(1), s32(2)};
    // Walks up to the closing null, so a newly registered command is covered without a change
    // here.
    for (const KOSC::OscServerCommand* const* entry = KOSC::oscCommandRegistry; *entry != nullptr; ++entry) {
        std::vector<KVariant> reply;
        EXPECT_LT((*entry)->execute(kClient, {kFader, "", ""}, arguments, runner.context, &reply), 0)
            << (*entry)->name();
    }
}

} // namespace
