/*
 * Tests the texts exchanged with a console in both directions. The first part calls the builders
 * that write an event's name and its "KEY:value" parameters, and the second checks the file filter
 * used when folders are synchronised. The rest hands event names and parameters to
 * executeConsoleEvent or a handler and then reads the console's fields to see what changed. Those
 * fields are set up once for the suite, so tests put back what they alter. Built events are fed
 * straight back into the handlers where both sides exist, which ties the two formats together.
 */
#include "ZephraCoreServices/ZephraConsoleEvents.h"
#include "ZephraCoreServices/ZephraDirSyncCounters.h"
#include "ZephraCoreServices/ZephraDirSyncStrategy.h"
#include "ZephraCoreServices/ZephraEventMaker.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/ZephraChInfo.h"
#include "klib/KVariant.h"
#include "support/ConsoleModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ZEPHRA;
using MMSFUNC::FieldCollectionForPZ;
using MMSFUNC::MMSAddress;

constexpr int32_t kFailed = ConsoleTest::kFailed;
// The unit number of session 0: a unit of kUnit + 3 writes to session 3, while 239 and 255 are
// refused.
constexpr uint32_t kUnit = 240;

// ---- builders -------------------------------------------------------------------------------

struct BuilderCase {
    const char* what;
    // Receives the name first and the parameter text second, both to be filled in.
    std::function<int32_t(std::string&, std::string&)> build;
    const char* name;
    const char* arguments;
};

TEST(EventMakerTest, EveryBuilderWritesItsNameAndParametersInOrder)
{
    // Banks 0 and 1 are the scene banks and 2 to 4 the library banks, so banks[4] appears as LIB2.
    // Each pair holds the initial count and then the requested count: { 0, 42 } gives "LIB2INI:0
    // LIB2REQ:42".
    DirSyncCounters counters;
    counters.banks[0] = { 3, 1 };
    counters.banks[4] = { 0, 42 };
    const std::vector<BuilderCase> cases = {
        { "sync status of zeros", [](std::string& n, std::string& a) { return ZephraEventMaker::makeNotifySyncStatus(n, a, DirSyncCounters()); },
            "NotifySyncStatus",
            "SCN0INI:0 SCN0REQ:0 SCN1INI:0 SCN1REQ:0 LIB0INI:0 LIB0REQ:0 LIB1INI:0 LIB1REQ:0 LIB2INI:0 LIB2REQ:0" },
        { "sync status", [&](std::string& n, std::string& a) { return ZephraEventMaker::makeNotifySyncStatus(n, a, counters); },
            "NotifySyncStatus",
            "SCN0INI:3 SCN0REQ:1 SCN1INI:0 SCN1REQ:0 LIB0INI:0 LIB0REQ:0 LIB1INI:0 LIB1REQ:0 LIB2INI:0 LIB2REQ:42" },
        { "change directory", [](std::string& n, std::string& a) { return ZephraEventMaker::makePlayListChangeDirectory(n, a, "Live Set", "3"); },
            "PlayList", "OPERATE:ChangeDirectory DIRNAME:Live\\ Set NUMBER:3" },
        { "change directory, optional left out", [](std::string& n, std::string& a) { return ZephraEventMaker::makePlayListChangeDirectory(n, a, "", nullptr); },
            "PlayList", "OPERATE:ChangeDirectory" },
        { "mark", [](std::string& n, std::string& a) { return ZephraEventMaker::makePlayListMark(n, a, "1", "a:b c", ""); },
            "PlayList", "OPERATE:Mark KIND:1 FILENAME:a\\:b\\ c" },
        { "sort", [](std::string& n, std::string& a) { return ZephraEventMaker::makePlayListSort(n, a, "Name", "Up"); },
            "PlayList", "OPERATE:Sort MODE:Name DIR:Up" },
        { "recall", [](std::string& n, std::string& a) { return ZephraEventMaker::makeRecallScene(n, a, "A01"); },
            "RecallScene", "NUMBER:A01" },
        { "meter", [](std::string& n, std::string& a) { return ZephraEventMaker::makeRequestMeter(n, a, "unicast", "start", "all", "30", "10000"); },
            "RequestMeter", "metertype:unicast operation:start target:all interval:30 duration:10000" },
        { "meter, optional left out", [](std::string& n, std::string& a) { return ZephraEventMaker::makeRequestMeter(n, a, "unicast", "stop", "", "", nullptr); },
            "RequestMeter", "metertype:unicast operation:stop" },
        { "selected channel request", [](std::string& n, std::string& a) { return ZephraEventMaker::makeRequestSelectedCH(n, a); },
            "RequestSelectedCH", "" },
        { "client editor", [](std::string& n, std::string& a) { return ZephraEventMaker::makeSetClientType(n, a, 0, 1); },
            "SetClientType", "TYPE:Editor SYNCDIR:1" },
        { "client other", [](std::string& n, std::string& a) { return ZephraEventMaker::makeSetClientType(n, a, 1, 0); },
            "SetClientType", "TYPE:Tavix SYNCDIR:0" },
        { "transport", [](std::string& n, std::string& a) { return ZephraEventMaker::makeTransport(n, a, "Play", "song.wav", "7"); },
            "Transport", "OPERATE:Play FILENAME:song.wav NUMBER:7" },
        { "selected scene", [](std::string& n, std::string& a) { return ZephraEventMaker::makeUpdateSelectedScene(n, a); },
            "UpdateSelectedScene", "" },
        { "keep alive", [](std::string& n, std::string& a) { return ZephraEventMaker::makeKeepAlive(n, a); },
            "KeepAlive", "" },
    };
    for (const BuilderCase& row : cases) {
        std::string name;
        // Filled beforehand to show that a builder replaces the text; for an event without
        // parameters it must end up empty.
        std::string arguments = "left over";
        EXPECT_EQ(row.build(name, arguments), 0) << row.what;
        EXPECT_EQ(name, row.name) << row.what;
        EXPECT_EQ(arguments, row.arguments) << row.what;
    }
}

TEST(EventMakerTest, AParameterOf255CharactersOrAnUnknownClientTypeFails)
{
    std::string name;
    std::string arguments;
    // "NUMBER:" is 7 characters: 247 more make an item of 254, 248 one of 255.
    EXPECT_EQ(ZephraEventMaker::makeRecallScene(name, arguments, std::string(247, 'x').c_str()), 0);
    EXPECT_EQ(arguments.size(), 254u);
    // 7 characters of key and 248 of value make 255, one more than the longest item accepted.
    EXPECT_EQ(ZephraEventMaker::makeRecallScene(name, arguments, std::string(248, 'x').c_str()), kFailed);
    // Escapes count: 124 blanks take 248 characters.
    EXPECT_EQ(ZephraEventMaker::makeRecallScene(name, arguments, std::string(124, ' ').c_str()), kFailed);
    // Types 0 and 1 are the known ones, so 2 is the first value to be refused.
    EXPECT_EQ(ZephraEventMaker::makeSetClientType(name, arguments, 2, 0), kFailed);
    EXPECT_EQ(name, "SetClientType") << "the name is set whatever happens";
}

// ---- file filter ----------------------------------------------------------------------------

TEST(DirSyncStrategyTest, KeepsOnlyItsBanksExtensionWhateverTheCase)
{
    struct Case {
        const char* extension;
        const char* file;
        bool excluded;
    };
    // What counts is the text after the last dot, so "Song.tz8s.bak" is excluded under "tz8s" and
    // "a.b.TZ8P" kept under "tz8p". A file without an extension or without a name is excluded. A
    // null or empty extension turns the filter off, and then even "README" stays.
    const Case cases[] = {
        { "tz8s", "Song.TZ8S", false },
        { "tz8s", "Song.tz8s", false },
        { "tz8s", "Song.tz8s.bak", true },
        { "tz8s", "README", true },
        { "tz8s", "Song.tz8p", true },
        { "tz8s", "Song.", true },
        { "tz8s", nullptr, true },
        { "tz8p", "a.b.TZ8P", false },
        { nullptr, "README", false },
        { "", "Song.tz8s.bak", false },
    };
    for (const Case& row : cases) {
        ZephraDirSyncStrategy strategy;
        ASSERT_EQ(strategy.setExtension(row.extension), 0);
        // Asked through the interface, as code that knows just IDirSyncStrategy would do it.
        const ComControl::IDirSyncStrategy& filter = strategy;
        EXPECT_EQ(filter.isExcluded(row.file), row.excluded)
            << (row.extension ? row.extension : "(null)") << " " << (row.file ? row.file : "(null)");
    }
}

// ---- handlers on the console's fields ----------------------------------------------------------

class ConsoleEventsTest : public ConsoleThreadsTest::ConsoleModelTest {
protected:
    void TearDown() override
    {
        // Later tests start from counters of zero.
        for (int32_t session = 0; session < DirSyncCounters::kSessions; ++session) {
            // A default DirSyncCounters is all zeros. The two directions are stored in separate
            // fields, so each needs a write of its own.
            DirSyncCounters().writeToModel(m_Fields, session, DirSyncCounters::kFromConsole);
            DirSyncCounters().writeToModel(m_Fields, session, DirSyncCounters::kToConsole);
        }
    }

    // Reads one count straight from its field instead of through DirSyncCounters, so a mistake in
    // that class cannot cancel itself out. The path is put together from the arguments, for
    // example "CommSession/DirSyncFrom/SceneList/InitSyncNum".
    uint32_t counter(DirSyncCounters::Direction direction, const char* list, const char* name, int32_t session,
        int32_t bank) const
    {
        const std::string side = direction == DirSyncCounters::kToConsole ? "DirSyncTo" : "DirSyncFrom";
        MMSAddress address(&m_Fields, FieldCollectionForPZ::kConsoleStatusRow, "ConsoleStatus",
            ("CommSession/" + side + "/" + list + "/" + name).c_str());
        address.setIndex(0, session);
        // The bank is counted within its own list: banks[4] of the counters is bank 2 of
        // "LibraryList".
        address.setIndex(2, bank);
        KVariant value;
        EXPECT_EQ(address.getValue(value), 0);
        return static_cast<uint32_t>(value.getInteger());
    }
    MMSAddress at(int32_t row, const char* root, const char* path) const
    {
        return MMSAddress(&m_Fields, row, root, path);
    }
    uint32_t selectedChannel() const
    {
        KVariant value;
        EXPECT_EQ(at(FieldCollectionForPZ::kConsoleSetupRow, "ConsoleSetup", "Common/SelectedCH").getValue(value), 0);
        return static_cast<uint32_t>(value.getInteger());
    }
    void setSelectedChannel(uint32_t id)
    {
        MMSAddress address = at(FieldCollectionForPZ::kConsoleSetupRow, "ConsoleSetup", "Common/SelectedCH");
        ASSERT_EQ(address.setValue(KVariant(id), 0), 0);
    }
    void followConsole(int8_t on)
    {
        MMSAddress address = at(FieldCollectionForPZ::kStaticSetupRow, "StaticSetup",
            "Editor/Synchronize/SyncSelectedCH/ConsoleToEditor");
        // Accepts any result from 0 up, where the other writes here insist on exactly 0; a
        // negative result such as kFailed stops the test.
        ASSERT_GE(address.setValue(KVariant(on), 0), 0);
    }

    FieldCollectionForPZ m_Fields;
};

TEST_F(ConsoleEventsTest, SyncStatusFromTheConsoleLandsInItsSessionAndSkipsWhatItCannotName)
{
    DirSyncCounters sent;
    sent.banks[1] = { 7, 2 };
    sent.banks[4] = { 5, 9 };
    std::string name;
    std::string arguments;
    ASSERT_EQ(ZephraEventMaker::makeNotifySyncStatus(name, arguments, sent), 0);
    // Two odd items follow the built text. SCN2INI names a third scene bank, which does not exist,
    // and is skipped without failing the event. SCN0REQX is taken as SCN0REQ, and its 4 replaces
    // the 0 that came earlier in the same text.
    ASSERT_EQ(executeConsoleEvent(m_Fields, kUnit + 3, name.c_str(), (arguments + " SCN2INI:8 SCN0REQX:4").c_str()), 0);
    EXPECT_EQ(counter(DirSyncCounters::kFromConsole, "SceneList", "InitSyncNum", 3, 1), 7u);
    EXPECT_EQ(counter(DirSyncCounters::kFromConsole, "SceneList", "RequestedNum", 3, 1), 2u);
    EXPECT_EQ(counter(DirSyncCounters::kFromConsole, "LibraryList", "InitSyncNum", 3, 2), 5u);
    EXPECT_EQ(counter(DirSyncCounters::kFromConsole, "LibraryList", "RequestedNum", 3, 2), 9u);
    EXPECT_EQ(counter(DirSyncCounters::kFromConsole, "SceneList", "RequestedNum", 3, 0), 4u)
        << "three letters after the bank digit name the counter";
    EXPECT_EQ(counter(DirSyncCounters::kToConsole, "SceneList", "InitSyncNum", 3, 1), 0u) << "own counters untouched";
    EXPECT_EQ(counter(DirSyncCounters::kFromConsole, "SceneList", "InitSyncNum", 0, 1), 0u) << "other session untouched";
    // Read back whole, as the link watches a console's show arriving.
    DirSyncCounters read;
    ASSERT_EQ(read.readFromModel(m_Fields, 3, DirSyncCounters::kFromConsole), 0);
    // Brings the expected counters in line with the 4 that SCN0REQX stored; without this differs()
    // would report a difference.
    sent.banks[0].requested = 4;
    EXPECT_FALSE(read.differs(sent));
    EXPECT_FALSE(read.isZero());
    ASSERT_EQ(read.readFromModel(m_Fields, 0, DirSyncCounters::kFromConsole), 0);
    EXPECT_TRUE(read.isZero());
    // kSessions is one past the last session, so the read is refused.
    EXPECT_EQ(read.readFromModel(m_Fields, DirSyncCounters::kSessions, DirSyncCounters::kFromConsole), kFailed);

    // A missing parameter counts 0; scanning stops at a malformed one; a value that is no number is skipped.
    ASSERT_EQ(handleNotifySyncStatus(m_Fields, kUnit + 3, "SCN1INI:x LIB2INI:6 bad LIB2REQ:1"), 0);
    // The event rewrites the whole session: SCN1INI was 7, its new value "x" is no number, and the
    // count becomes 0.
    EXPECT_EQ(counter(DirSyncCounters::kFromConsole, "SceneList", "InitSyncNum", 3, 1), 0u);
    EXPECT_EQ(counter(DirSyncCounters::kFromConsole, "LibraryList", "InitSyncNum", 3, 2), 6u);
    // "bad" has no colon and ends the scan, so the LIB2REQ:1 behind it is not read and the earlier
    // 9 becomes 0.
    EXPECT_EQ(counter(DirSyncCounters::kFromConsole, "LibraryList", "RequestedNum", 3, 2), 0u);

    for (uint32_t unit : { 0u, 239u, 255u }) {
        EXPECT_EQ(handleNotifySyncStatus(m_Fields, unit, "SCN0INI:1"), kFailed) << unit;
    }
    // Session 14 is the last one; its zero shows that a unit beyond the range is not moved to the
    // nearest session.
    EXPECT_EQ(counter(DirSyncCounters::kFromConsole, "SceneList", "InitSyncNum", 14, 0), 0u);
}

TEST_F(ConsoleEventsTest, InitialSyncIsDoneOnlyWhenEveryCountOfTheDirectionIsZero)
{
    // With all counters at zero, as the tests leave them, nothing is pending.
    EXPECT_TRUE(isSceneInitSyncDone(m_Fields, DirSyncCounters::kToConsole));
    EXPECT_TRUE(isLibraryInitSyncDone(m_Fields, DirSyncCounters::kFromConsole));
    DirSyncCounters counters;
    counters.banks[DirSyncCounters::kSceneBanks + 2].initSync = 1; // library bank "Dante"
    counters.banks[0].requested = 5; // requested counts do not hold the banks
    // Written to the last session on purpose: a single pending count in any session must be enough
    // to hold the banks of that direction.
    ASSERT_EQ(counters.writeToModel(m_Fields, 14, DirSyncCounters::kToConsole), 0);
    EXPECT_FALSE(isLibraryInitSyncDone(m_Fields, DirSyncCounters::kToConsole));
    EXPECT_TRUE(isLibraryInitSyncDone(m_Fields, DirSyncCounters::kFromConsole));
    // Still done although requested is 5 for a scene bank, since just the initial counts are
    // looked at.
    EXPECT_TRUE(isSceneInitSyncDone(m_Fields, DirSyncCounters::kToConsole));

    // Valid sessions run from 0 to 14, so 15 and -1 are the first values outside.
    EXPECT_EQ(counters.writeToModel(m_Fields, 15, DirSyncCounters::kToConsole), kFailed);
    EXPECT_EQ(counters.writeToModel(m_Fields, -1, DirSyncCounters::kToConsole), kFailed);
    EXPECT_TRUE(counters.differs(DirSyncCounters()));
    EXPECT_FALSE(counters.differs(counters));

    // Without the field the counters cannot be addressed: they count as zero.
    const ConsoleTest::ShippedFields none { 0 };
    // The same missing field is treated differently by the two sides: the question is answered as
    // if nothing were pending, while the write below reports a failure.
    EXPECT_TRUE(isLibraryInitSyncDone(none, DirSyncCounters::kToConsole));
    EXPECT_EQ(counters.writeToModel(none, 0, DirSyncCounters::kToConsole), kFailed);
}

TEST_F(ConsoleEventsTest, TheConsolesSelectedChannelIsFollowedOnlyWhenAskedAndNeverForDawChannels)
{
    const uint32_t input5 = ZephraChInfo(ZephraChInfo::kInput, 5).toId();
    const uint32_t input9 = ZephraChInfo(ZephraChInfo::kInput, 9).toId();
    const uint32_t daw = ZephraChInfo(ZephraChInfo::kDAW, 1).toId();
    struct Case {
        const char* what;
        int8_t follow;
        std::string arguments;
        uint32_t expected;
    };
    // A CHINFO value needs at least three characters and must be a number throughout. One that is
    // too short is passed over and the search goes on, so in the last row the second CHINFO is
    // used.
    const std::vector<Case> cases = {
        { "following", 1, "CHINFO:" + std::to_string(input9), input9 },
        { "switched off", 0, "CHINFO:" + std::to_string(input9), input5 },
        { "DAW channel", 1, "CHINFO:" + std::to_string(daw), input5 },
        { "two characters are too short", 1, "CHINFO:12", input5 },
        { "not a number", 1, "CHINFO:12x4", input5 },
        { "no CHINFO", 1, "OTHER:" + std::to_string(input9), input5 },
        { "the first long CHINFO counts", 1, "CHINFO:1 CHINFO:" + std::to_string(input9), input9 },
    };
    for (const Case& row : cases) {
        // Every row starts again from input 5, so an event that was ignored shows up as input 5
        // afterwards.
        setSelectedChannel(input5);
        followConsole(row.follow);
        // An ignored event still answers 0; that the channel was not followed can be seen in the
        // model alone.
        EXPECT_EQ(executeConsoleEvent(m_Fields, kUnit, "ChangeSelectedCH", row.arguments.c_str()), 0) << row.what;
        EXPECT_EQ(selectedChannel(), row.expected) << row.what;
    }
    // Following is switched off again because the setting lives in the model that later tests of
    // the suite use.
    followConsole(0);

    std::string name;
    std::string arguments;
    // This builder takes its value from the model: it sends whichever channel the last row above
    // left selected.
    ASSERT_EQ(ZephraEventMaker::makeChangeSelectedCH(name, arguments, m_Fields), 0);
    EXPECT_EQ(arguments, "CHINFO:" + std::to_string(selectedChannel()));
}

TEST_F(ConsoleEventsTest, UpdateSelectedSceneCopiesTheLastScene)
{
    // The source is in "Setup" and the target in "ConsoleSetup", two different fields, so the
    // handler needs both in the collection.
    MMSAddress last = at(FieldCollectionForPZ::kSetupRow, "Setup", "Scene/LastScene");
    ASSERT_EQ(last.setStringValue("B12", 0), 0);
    // The scene comes from the model and not from the event, so the parameters make no difference.
    ASSERT_EQ(executeConsoleEvent(m_Fields, kUnit, "UpdateSelectedScene", "ignored:1"), 0);
    KVariant selected;
    ASSERT_EQ(at(FieldCollectionForPZ::kConsoleSetupRow, "ConsoleSetup", "Scene/SelectedScene").getValue(selected), 0);
    EXPECT_STREQ(selected.getString(), "B12");

    // With nothing but field 3 in the collection the copy cannot be made, and the handler must say
    // so.
    const ConsoleTest::ShippedFields setupOnly { 3 };
    EXPECT_EQ(handleUpdateSelectedScene(setupOnly, kUnit, ""), kFailed);
}

TEST_F(ConsoleEventsTest, OnlyTheSixRelayedWarningsAreShownWithTheConsolesText)
{
    struct Case {
        std::string arguments;
        int32_t result;
        const char* shown; // null: nothing shown
    };
    // An id that is not relayed, or is written in lower case, is dropped quietly with 0. A missing
    // ID or MESSAGE is an error, and so is a message of 256 characters, while 255 still pass.
    const std::vector<Case> cases = {
        { "ID:WMID_RECALLED_SCENE MESSAGE:Scene\\ A01\\:\\ recalled", 0, "WMID_RECALLED_SCENE" },
        { "ID:WMID_WRONG_WC MESSAGE:x", 0, "WMID_WRONG_WC" },
        { "ID:WMID_SYNC_ERROR MESSAGE:x", 0, "WMID_SYNC_ERROR" },
        { "ID:WMID_USB_MISMATCH_WC_44100 MESSAGE:x", 0, "WMID_USB_MISMATCH_WC_44100" },
        { "ID:WMID_USB_MISMATCH_WC_48000 MESSAGE:x", 0, "WMID_USB_MISMATCH_WC_48000" },
        { "ID:WMID_DANTE_SYNC_WORDCLOCK_SUM MESSAGE:x", 0, "WMID_DANTE_SYNC_WORDCLOCK_SUM" },
        { "ID:WMID_PERMISSION_DENIED MESSAGE:x", 0, nullptr },
        { "ID:wmid_sync_error MESSAGE:x", 0, nullptr },
        { "ID:WMID_SYNC_ERROR", kFailed, nullptr },
        { "MESSAGE:x", kFailed, nullptr },
        { "ID:WMID_SYNC_ERROR MESSAGE:" + std::string(256, 'm'), kFailed, nullptr },
        { "ID:WMID_SYNC_ERROR MESSAGE:" + std::string(255, 'm'), 0, "WMID_SYNC_ERROR" },
    };
    for (const Case& row : cases) {
        // One recorder per row keeps the counts apart; WMID_SYNC_ERROR is shown in two rows and
        // must count 1 in each.
        ConsoleTest::WarningRecorder warnings;
        EXPECT_EQ(executeConsoleEvent(m_Fields, kUnit, "onSetWarningMessage", row.arguments.c_str()), row.result)
            << row.arguments;
        // Rows that show nothing check the two ids used among them, as no other warning could be
        // expected there.
        if (row.shown != nullptr)
            EXPECT_EQ(warnings.count(row.shown), 1) << row.arguments;
        else
            EXPECT_EQ(warnings.count("WMID_SYNC_ERROR") + warnings.count("WMID_PERMISSION_DENIED"), 0) << row.arguments;
    }
}

TEST_F(ConsoleEventsTest, EventsAreDispatchedByExactName)
{
    // These three names are accepted and need no particular parameters.
    for (const char* quiet : { "KeepAlive", "onSynchronized", "onSetClientType" })
        EXPECT_EQ(executeConsoleEvent(m_Fields, kUnit, quiet, "TYPE:Editor"), 0) << quiet;
    // "RecallScene" can be built for sending but is not accepted as an incoming event. A different
    // case or a trailing blank makes a name unknown as well.
    for (const char* unknown : { "keepalive", "RecallScene", "", "KeepAlive " })
        EXPECT_EQ(executeConsoleEvent(m_Fields, kUnit, unknown, ""), kFailed) << unknown;
    EXPECT_EQ(executeConsoleEvent(m_Fields, kUnit, nullptr, ""), kFailed);
    // The name is valid here, so the failure comes from the missing parameter text.
    EXPECT_EQ(executeConsoleEvent(m_Fields, kUnit, "onSetWarningMessage", nullptr), kFailed);
}

} // namespace
