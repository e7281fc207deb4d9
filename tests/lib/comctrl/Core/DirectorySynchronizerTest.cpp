/*
 * Feeds hand-built protocol frames to a DirectorySynchronizer and its transferer over a scratch
 * folder, then checks the answers, the state numbers and the queue of changed files. feed() runs a
 * frame through process() and decodes whatever the component wrote, so no real connection is
 * involved. The sync state goes from 0 (idle) to 1 (source) or 2 (sink), and stopping a sink
 * passes through 3 until the next tick. That tick also scans the folder and hands changed files to
 * the transferer or queues them.
 */
#include "support/BankFolder.h"

#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_DirectorySynchronizer.h"
#include "comctrl/Core/comctrl_FileAccessor.h"
#include "klib/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ComControl::CnpTaggedFrame;
using ComControl::DirectorySynchronizer;
using ComctrlTest::ScratchFolder;

// Accepts every request and sends nothing, so a test sees answers only in the output buffer of
// process().
class NullPort : public ComControl::IPort {
public:
    int32_t resize(uint32_t) override { return 0; }
    int32_t writeRequest(const char*) override { return 0; }
};

// Counts notifications without looking at the component, so tests compare the count before and
// after a step.
class CountingUnit : public ComControl::IUnitComponentObserver {
public:
    int32_t onComponentChanged(ComControl::UnitComponent*) override
    {
        ++changes;
        return 0;
    }
    int changes = 0;
};

// A code of 0 means that the component wrote no answer at all.
struct Answer {
    uint32_t code = 0;
    uint32_t status = 0;
    uint32_t tag = 0;
    std::string directory;
};

// One synchroniser over a bank folder that may hold three items, fed crafted frames.
class DirectorySynchronizerTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_bank.path().empty());
        ASSERT_EQ(m_accessor.initialize(1, m_bank.path().c_str(), 256), 0);
        ASSERT_EQ(m_sync.bindUnit(false, &m_unit, 0, 1), 0);
        ComControl::DirectorySyncOptions options;
        // The options are local, but the filter they point to is a fixture member that outlives
        // the synchroniser.
        options.dirStrategy = &m_filter;
        // 3 is the most items the folder may hold, and 240 is the tag this side puts on requests
        // of its own.
        ASSERT_EQ(m_sync.bindDirectorySynchronizer("SceneA", m_bank.path().c_str(), 3, 240, &options), 0);
        m_sync.setName("DS_A");
        m_sync.transferer(0)->setName("d000");
        ASSERT_EQ(m_sync.transferer(0)->bindFileTransferer("SceneA", &m_accessor, 240), 0);
        m_sync.attachPort(&m_port);
        m_sync.transferer(0)->attachPort(&m_port);
    }

    // The default tag 9 differs from the fixture's own 240, so an answer shows whether it echoes
    // the peer's tag or starts a new exchange.
    static std::vector<uint8_t> frame(
        uint32_t code, const char* directory, uint32_t tag = 9, const char* file = nullptr)
    {
        CnpTaggedFrame fields;
        fields.tag = tag;
        fields.first = directory;
        fields.second = file;
        fields.fileSize = 1;
        std::vector<uint8_t> bytes(512);
        uint32_t size = 0;
        EXPECT_EQ(
            ComControl::cnpBuildTagged(bytes.data(), static_cast<uint32_t>(bytes.size()), &size, code, fields), 0);
        // Cut to the built size, because feed() passes the vector's size on as the frame length.
        bytes.resize(size);
        return bytes;
    }

    static Answer feed(ComControl::UnitComponent& component, const std::vector<uint8_t>& bytes)
    {
        std::vector<uint8_t> out(4096);
        uint32_t length = 0;
        uint8_t flags = 0;
        EXPECT_EQ(component.process(out.data(), static_cast<uint32_t>(out.size()), &length, bytes.data(),
                      static_cast<uint32_t>(bytes.size()), &flags),
            0);
        Answer answer;
        // No output is a valid result, as for a reply frame, and must not reach the parser.
        if (length == 0)
            return answer;
        EXPECT_EQ(ComControl::cnpGetCommand(out.data(), length, ComControl::kCnpVersion, &answer.code, nullptr), 0);
        CnpTaggedFrame fields;
        EXPECT_EQ(ComControl::cnpParseTagged(out.data(), length, answer.code, &fields), 0);
        answer.status = fields.word;
        answer.tag = fields.tag;
        answer.directory = fields.first != nullptr ? fields.first : "";
        return answer;
    }

    // The peer starts a sync with this side as the sink.
    void runAsSink()
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(feed(m_sync, frame(ComControl::kCnpStartDirSync, "SceneA")).status, 0u);
        ASSERT_EQ(m_sync.getDirectorySyncState(), 2);
    }

    // Members are destroyed in reverse order, so the synchroniser goes first, while the port,
    // unit, filter and accessor it was given still exist, and the folder goes last.
    ScratchFolder m_bank { "tz8_dirsync" };
    ComControl::FileAccessor m_accessor;
    ComctrlTest::SuffixFilter m_filter { "tz8s" };
    CountingUnit m_unit;
    NullPort m_port;
    DirectorySynchronizer m_sync;
};

TEST_F(DirectorySynchronizerTest, HandshakesAnswerAsTabled)
{
    struct Step {
        uint32_t code;
        uint32_t answerCode;
        uint32_t status;
        uint32_t tag;
        int32_t stateAfter;
    };
    // From idle: a Stop is acknowledged and changes nothing; a Request makes this side the source,
    // answered with a Start carrying its own tag; a second one while starting likewise.
    const Step steps[] = {
        { ComControl::kCnpStopDirSync, ComControl::kCnpStopDirSyncReply, 0, 9, 0 },
        { ComControl::kCnpRequestDirSync, ComControl::kCnpStartDirSync, 0, 240, 1 },
        { ComControl::kCnpStopDirSync, ComControl::kCnpStopDirSyncReply, 0, 9, 0 },
        { ComControl::kCnpStartDirSync, ComControl::kCnpStartDirSyncReply, 0, 9, 2 },
        { ComControl::kCnpStartDirSync, ComControl::kCnpStartDirSyncReply, 0x80000003u, 9, 2 },
        { ComControl::kCnpRequestDirSync, ComControl::kCnpRequestDirSyncReply, 0x80000002u, 9, 2 },
        { ComControl::kCnpStopDirSync, ComControl::kCnpStopDirSyncReply, 0, 9, 3 },
    };
    // The rows share one synchroniser, so each starts in the state the row above left. A Stop
    // takes state 1 straight to 0 but state 2 to 3, and in state 2 both a second Start and a
    // Request are refused without a change of state.
    for (const Step& step : steps) {
        const Answer answer = feed(m_sync, frame(step.code, "SceneA"));
        EXPECT_EQ(answer.code, step.answerCode) << std::hex << step.code;
        EXPECT_EQ(answer.status, step.status) << std::hex << step.code;
        EXPECT_EQ(answer.tag, step.tag) << std::hex << step.code;
        EXPECT_EQ(answer.directory, "SceneA");
        EXPECT_EQ(m_sync.getDirectorySyncState(), step.stateAfter) << std::hex << step.code;
    }
    // State 3 lasts until a tick completes the stop.
    EXPECT_EQ(m_sync.tick(50), 0);
    EXPECT_EQ(m_sync.getDirectorySyncState(), 0);
    EXPECT_EQ(m_sync.stopDirectorySync(), 0); // idle: nothing to stop

    // A reply parses nothing back; a request that does not parse is answered with its status.
    EXPECT_EQ(feed(m_sync, frame(ComControl::kCnpStopDirSyncReply, "SceneA")).code, 0u);
    std::vector<uint8_t> broken = frame(ComControl::kCnpStartDirSync, "SceneA");
    // Only the count in the frame is lowered and its length stays the same, so parsing fails on
    // the content. The peer still gets a reply and the state stays 0.
    broken[8] = 2; // one parameter missing
    const Answer refused = feed(m_sync, broken);
    EXPECT_EQ(refused.code, static_cast<uint32_t>(ComControl::kCnpStartDirSyncReply));
    EXPECT_EQ(refused.status, 0x80000001u); // a malformed frame as a reply status
    EXPECT_EQ(m_sync.getDirectorySyncState(), 0);
}

TEST_F(DirectorySynchronizerTest, AnotherDirectoryNameIsOnlyLogged)
{
    DBGC::ConsoleCapture capture;
    // The line break in the name must appear as \x0A in the log, which keeps the message on one
    // line. The sync starts all the same.
    const Answer answer = feed(m_sync, frame(ComControl::kCnpStartDirSync, "Scene\nB"));
    EXPECT_EQ(answer.status, 0u);
    EXPECT_EQ(m_sync.getDirectorySyncState(), 2);
    EXPECT_NE(capture.text().find("[W] DirectorySynchronizer (frame names directory \"Scene\\x0AB\", this one is "
                                  "\"SceneA\")"),
        std::string::npos);
}

TEST_F(DirectorySynchronizerTest, ANewNameIsRefusedWhenTheFolderHoldsTheMaximum)
{
    DBGC::ConsoleCapture capture;
    // The partial file also ends in tz8s, so the suffix filter lets it through and only its TMP
    // name keeps it out of the count. That leaves three items, the maximum.
    for (const char* name : { "a.tz8s", "b.tz8s", "c.tz8s", "TMP001d000_x.tz8s" })
        ComctrlTest::writeBytes(m_bank / name, { 1 });
    // Fed to the transferer, which takes the file frames, yet the refusal is logged by the
    // synchroniser that knows the limit.
    const Answer full = feed(*m_sync.transferer(0), frame(ComControl::kCnpPutFile, "SceneA", 9, "d.tz8s"));
    EXPECT_EQ(full.status, 0x80002009u);
    EXPECT_EQ(m_sync.transferer(0)->getFileTransferState(), 0);
    EXPECT_NE(capture.text().find("[E] DirectorySynchronizer (\"d.tz8s\" refused"), std::string::npos);
    // A name already there is replaced; the partial file does not count.
    EXPECT_EQ(feed(*m_sync.transferer(0), frame(ComControl::kCnpPutFile, "SceneA", 9, "b.tz8s")).status, 0u);
    EXPECT_EQ(m_sync.transferer(0)->getFileTransferState(), 2);
    EXPECT_EQ(ComctrlTest::entryNames(m_bank.path()).size(), 5u); // the four and this transfer's partial file
}

TEST_F(DirectorySynchronizerTest, ChangesAreQueuedWithoutPartialExcludedOrReceivedFiles)
{
    runAsSink();
    // One file of each kind: a partial one, one to send and one the suffix filter excludes. Only
    // a.tz8s may reach the transferer, and as it is idle the file starts at once and pending stays
    // 0.
    ComctrlTest::writeBytes(m_bank / "TMP001d000_", { 1 });
    ComctrlTest::writeBytes(m_bank / "a.tz8s", { 1 });
    ComctrlTest::writeBytes(m_bank / "notes.txt", { 1 });
    ASSERT_EQ(m_sync.tick(50), 0);
    EXPECT_EQ(m_sync.transferer(0)->currentFile(), "a.tz8s");
    // Preset to 9, so the zeros below must have been written by the call.
    uint32_t initial = 9;
    uint32_t pending = 9;
    ASSERT_EQ(m_sync.getDirectorySyncCounts(&initial, &pending), 0);
    EXPECT_EQ(initial, 0u);
    EXPECT_EQ(pending, 0u);

    // While the transferer is busy: b waits, a file just received does not.
    m_sync.onFileDone("c.tz8s", 2);
    // c.tz8s was reported as received before it appears on disk, so the scan must not send it back
    // to the peer. With the partial file left out as well, only b.tz8s is queued.
    ComctrlTest::writeBytes(m_bank / "TMP000d000", { 1 });
    ComctrlTest::writeBytes(m_bank / "b.tz8s", { 1 });
    ComctrlTest::writeBytes(m_bank / "c.tz8s", { 1 });
    ASSERT_EQ(m_sync.tick(50), 0);
    ASSERT_EQ(m_sync.getDirectorySyncCounts(&initial, &pending), 0);
    EXPECT_EQ(pending, 1u);

    // Send failures of the retried kinds go first; others are only reported.
    const int before = m_unit.changes;
    // The low 16 bits make each name distinct, for example 0x80002001 gives "r8193.tz8s", so no
    // two failures can merge into one queue entry.
    for (uint32_t error : { 0x80000002u, 0x80000004u, 0x80002001u, 0x80002003u, 0x80000005u })
        m_sync.onFileFailed(("r" + std::to_string(error & 0xFFFF) + ".tz8s").c_str(), 1, static_cast<int32_t>(error));
    // Direction 2 is a received file. The same error queues a file that was being sent, but here
    // it is only reported.
    m_sync.onFileFailed("received.tz8s", 2, static_cast<int32_t>(0x80000002u));
    // Five failed sends and one failed receive each notify the unit, whether or not the file is
    // tried again.
    EXPECT_EQ(m_unit.changes, before + 6);
    ASSERT_EQ(m_sync.getDirectorySyncCounts(&initial, &pending), 0);
    EXPECT_EQ(pending, 4u); // b and the three retried
}

} // namespace
