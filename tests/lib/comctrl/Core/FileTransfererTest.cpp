/*
 * Runs two file transferers against each other in one process and checks the files, reports and
 * statuses that result. A transferer is asked for a frame by calling process without input; the
 * frame then goes to the other side's process as input, which may yield an answer for the way
 * back. Frames travel through a shared queue, and a test can hold back those meant for one side to
 * freeze a transfer half way. The fixture binds accessor, monitor and port to each transferer
 * before a test moves frames, and idle time is fed in through tick.
 */
#include "support/BankFolder.h"

#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_FileAccessor.h"
#include "comctrl/Core/comctrl_FileTransferer.h"
#include "fsw/fsw_api.h"
#include "klib/ConsoleCapture.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

using ComControl::CnpTaggedFrame;
using ComControl::FileTransferer;
using ComctrlTest::patternBytes;

constexpr uint32_t kFileFailed = 0x80002000u;

class OsLayer : public ::testing::Environment {
public:
    void SetUp() override { osInitialize(); }
};
// Registered during static initialisation, so osInitialize has run before the first test starts.
// GoogleTest owns the object from here on and deletes it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new OsLayer);

class NullPort : public ComControl::IPort {
public:
    int32_t resize(uint32_t) override { return 0; }
    int32_t writeRequest(const char*) override { return 0; }
};

struct Report {
    std::string call;
    std::string name;
    // The tests see 1 for a file being sent, 2 for one being received and 3 for a deletion
    // requested by the peer.
    int32_t kind;
    // The size for a start, 0 for a completion, the error for a failure. The 64 bits hold both an
    // unsigned size and a signed error: 0x80002006 is stored as -2147475450, so an expected report
    // has to cast the code to int32_t first or it would hold 2147491846.
    int64_t value;
    bool operator==(const Report& o) const
    {
        return call == o.call && name == o.name && kind == o.kind && value == o.value;
    }
};

class RecordingMonitor : public ComControl::IProgressMonitor {
public:
    void onTransferStarted(const char* name, int32_t kind, uint32_t size) override
    {
        reports.push_back({"started", name, kind, size});
    }
    void onTransferProgress(const char* name, int32_t kind, uint32_t, bool finished) override
    {
        // Intermediate calls leave no entry, so the tests do not depend on how many chunks a file
        // takes.
        if (finished)
            reports.push_back({"done", name, kind, 0});
    }
    void onTransferFailed(const char* name, int32_t kind, int32_t error) override
    {
        reports.push_back({"failed", name, kind, error});
    }
    // Finds an equal report anywhere in the list; order and repetition are not checked.
    bool has(const Report& report) const
    {
        for (const Report& r : reports) {
            if (r == report)
                return true;
        }
        return false;
    }
    std::vector<Report> reports;
};

struct Side {
    std::string root;
    ComctrlTest::LockingAccessor accessor;
    FileTransferer transferer;
    RecordingMonitor monitor;
    NullPort port;
};

// Two transferers joined by a frame queue: what one produces or answers reaches the other.
class FileTransfererTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (Side* side : {&editor, &console}) {
            // mkdtemp writes the generated name over the six X, so the template has to be a
            // writable array and is made anew for each side.
            char pattern[] = "/tmp/tz8_transfer_XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            side->root = pattern;
            ASSERT_EQ(side->accessor.initialize(1, side->root.c_str(), 256), 0);
            // This name becomes part of the temporary file name, as in TMP000d000_scene.tz8s, so
            // the names expected below depend on it.
            side->transferer.setName("d000");
            side->transferer.bindUnit(side == &console, nullptr, 0);
            ASSERT_EQ(side->transferer.bindFileTransferer("BankA", &side->accessor, side == &console ? 7 : 5), 0);
            side->transferer.setFileTransferObserver(&side->monitor);
            side->transferer.attachPort(&side->port);
        }
    }
    void TearDown() override
    {
        for (Side* side : {&editor, &console})
            fsw_removeDir(side->root.c_str(), 1);
    }

    static void writeBytes(const Side& side, const std::string& name, const std::vector<uint8_t>& bytes)
    {
        ComctrlTest::writeBytes(side.root + "/" + name, bytes);
    }
    static std::vector<uint8_t> readBytes(const Side& side, const std::string& name)
    {
        return ComctrlTest::readBytes(side.root + "/" + name);
    }
    static std::vector<std::string> names(const Side& side) { return ComctrlTest::entryNames(side.root); }

    // Delivers one frame to a side; its answer, if any, is queued for the other.
    void deliver(Side* to, const std::vector<uint8_t>& frame)
    {
        std::vector<uint8_t> out(4096);
        uint32_t length = 0;
        uint8_t flags = 0;
        ASSERT_EQ(to->transferer.process(out.data(), static_cast<uint32_t>(out.size()), &length, frame.data(),
                      static_cast<uint32_t>(frame.size()), &flags),
            0);
        if (length > 0)
            queue.push_back({to == &editor ? &console : &editor, std::vector<uint8_t>(out.begin(), out.begin() + length)});
    }
    // Lets both sides produce and exchange frames until nothing moves (bounded).
    void pump(int limit = 200)
    {
        // A round asks both sides for a frame of their own, then empties the queue, including the
        // answers that deliver appends meanwhile. The exchange is at rest when neither side
        // produces a frame at the start of a round; after limit rounds the test fails instead of
        // hanging.
        for (int round = 0; round < limit; ++round) {
            for (Side* side : {&editor, &console}) {
                std::vector<uint8_t> out(4096);
                uint32_t length = 0;
                uint8_t flags = 0;
                side->transferer.process(out.data(), static_cast<uint32_t>(out.size()), &length, nullptr, 0, &flags);
                if (length > 0)
                    queue.push_back({side == &editor ? &console : &editor,
                        std::vector<uint8_t>(out.begin(), out.begin() + length)});
            }
            if (queue.empty())
                return;
            while (!queue.empty()) {
                auto next = queue.front();
                queue.pop_front();
                // The test is on the receiver: whatever is addressed to this side goes to held in
                // order of arrival, undelivered, so the side does not react to it until a test
                // delivers it by hand.
                if (dropRepliesOf != nullptr && next.first == dropRepliesOf) {
                    held.push_back(next.second);
                    continue;
                }
                deliver(next.first, next.second);
            }
        }
        FAIL() << "frames still moving";
    }
    static std::vector<uint8_t> tagged(uint32_t code, const CnpTaggedFrame& fields)
    {
        std::vector<uint8_t> frame(4096);
        uint32_t size = 0;
        EXPECT_EQ(ComControl::cnpBuildTagged(frame.data(), static_cast<uint32_t>(frame.size()), &size, code, fields), 0);
        frame.resize(size);
        return frame;
    }
    // Sends a request to the console's transferer and answers the status of its reply.
    uint32_t requestStatus(uint32_t code, const char* fileName, uint32_t fileSize = 0)
    {
        CnpTaggedFrame fields;
        fields.first = "BankA";
        fields.second = fileName;
        fields.fileSize = fileSize;
        deliver(&console, tagged(code, fields));
        // Without an answer the result is 0xFFFFFFFF, which no test expects, so a request that is
        // silently dropped cannot pass for a refusal.
        if (queue.empty())
            return 0xFFFFFFFFu;
        // The newest frame is taken as the reply, so the queue should be empty before the call. It
        // is copied because clear destroys the queued bytes, which are parsed afterwards.
        std::vector<uint8_t> reply = queue.back().second;
        queue.clear();
        uint32_t replyCode = 0;
        ComControl::cnpGetCommand(reply.data(), static_cast<uint32_t>(reply.size()), ComControl::kCnpVersion, &replyCode, nullptr);
        CnpTaggedFrame answer;
        EXPECT_EQ(ComControl::cnpParseTagged(reply.data(), static_cast<uint32_t>(reply.size()), replyCode, &answer), 0);
        return answer.word;
    }

    Side editor;
    Side console;
    std::deque<std::pair<Side*, std::vector<uint8_t>>> queue;
    Side* dropRepliesOf = nullptr;
    std::vector<std::vector<uint8_t>> held;
};

TEST_F(FileTransfererTest, FilesOfEverySizeArriveByteEqualBothWays)
{
    // The sizes take in an empty file, a single byte, 2048 with both its neighbours, and twice
    // 2048, so files ending exactly on that boundary and just beside it are tried.
    for (size_t size : {0u, 1u, 2047u, 2048u, 2049u, 4096u}) {
        const std::string name = "file" + std::to_string(size) + ".tz8s";
        const std::vector<uint8_t> bytes = patternBytes(size);
        writeBytes(editor, name, bytes);
        ASSERT_EQ(editor.transferer.startFileTransfer(false, name.c_str()), 0);
        pump();
        EXPECT_EQ(readBytes(console, name), bytes) << "put " << size;
        EXPECT_TRUE(console.monitor.has({"done", name, 2, 0})) << size;
        EXPECT_TRUE(editor.monitor.has({"done", name, 1, 0})) << size;

        const std::string back = "back" + std::to_string(size) + ".tz8s";
        writeBytes(console, back, bytes);
        ASSERT_EQ(editor.transferer.startFileTransfer(true, back.c_str()), 0);
        pump();
        EXPECT_EQ(readBytes(editor, back), bytes) << "get " << size;
        EXPECT_TRUE(editor.monitor.has({"done", back, 2, 0})) << size;
        EXPECT_EQ(editor.transferer.getFileTransferState(), 0);
        EXPECT_EQ(console.transferer.getFileTransferState(), 0);
    }
    // Six sizes with one put and one fetched file each make 12 names on either side.
    EXPECT_EQ(names(console).size(), 12u); // no partial file left
    EXPECT_EQ(names(editor).size(), 12u);
}

TEST_F(FileTransfererTest, PeerNamesOutsideOnePlainNameAreRefused)
{
    DBGC::ConsoleCapture capture;
    writeBytes(console, "keep.tz8s", {1, 2, 3});
    // The names cover both path separators, a colon, leading dots, the form of the temporary
    // names, an empty text and a control character. Put, Get and Delete each take a name from the
    // peer, so each is tried, and the state must be 0 afterwards because a refused request may not
    // leave the transferer busy.
    for (const char* bad : {"../x", "/etc/passwd", "a/b", ".x", "TMP000d000", "TMP001d000_keep.tz8s", "a\\b", "c:x",
             "", "..", "tab\tname"}) {
        EXPECT_EQ(requestStatus(ComControl::kCnpPutFile, bad, 1), kFileFailed) << bad;
        EXPECT_EQ(requestStatus(ComControl::kCnpGetFile, bad), kFileFailed) << bad;
        EXPECT_EQ(requestStatus(ComControl::kCnpDeleteFile, bad), kFileFailed) << bad;
        EXPECT_EQ(console.transferer.getFileTransferState(), 0) << bad;
    }
    EXPECT_EQ(names(console), std::vector<std::string>{"keep.tz8s"});
    EXPECT_NE(capture.text().find("[E] FileTransferer (file name \"tab\\x09name\" refused)"), std::string::npos);
    // Another transfer name, a second request while busy, a Put of the file being sent.
    CnpTaggedFrame other;
    other.first = "BankB";
    other.second = "keep.tz8s";
    deliver(&console, tagged(ComControl::kCnpDeleteFile, other));
    queue.clear();
    EXPECT_EQ(names(console), std::vector<std::string>{"keep.tz8s"});
    // Started without a pump, this send stays open and keeps the console busy. A Put of the same
    // file then gets 0x80000005, a Put of another file 0x80000002, and a second local start
    // 0x80000006.
    ASSERT_EQ(console.transferer.startFileTransfer(false, "keep.tz8s"), 0);
    EXPECT_EQ(requestStatus(ComControl::kCnpPutFile, "keep.tz8s", 3), 0x80000005u);
    EXPECT_EQ(requestStatus(ComControl::kCnpPutFile, "new.tz8s", 3), 0x80000002u);
    EXPECT_EQ(console.transferer.startFileTransfer(false, "keep.tz8s"), static_cast<int32_t>(0x80000006u));
}

TEST_F(FileTransfererTest, SizeCapsEndTheReceptionAndDeleteThePartialFile)
{
    EXPECT_EQ(requestStatus(ComControl::kCnpPutFile, "big.tz8s", FileTransferer::kMaxFileSize + 1), 0x80002006u);
    EXPECT_TRUE(names(console).empty());
    // Status 0 opens a reception announced as 4 bytes. The chunk of 5 crosses that size, which
    // ends the reception with the same code that an oversized announcement gets above.
    ASSERT_EQ(requestStatus(ComControl::kCnpPutFile, "small.tz8s", 4), 0u);
    CnpTaggedFrame data;
    data.first = "BankA";
    data.second = "small.tz8s";
    const std::vector<uint8_t> bytes = patternBytes(5);
    data.chunk = bytes.data();
    data.chunkSize = 5; // past the announced size
    deliver(&console, tagged(ComControl::kCnpFileData, data));
    queue.clear();
    EXPECT_TRUE(names(console).empty());
    EXPECT_TRUE(console.monitor.has({"failed", "small.tz8s", 2, static_cast<int32_t>(0x80002006u)}));
    EXPECT_EQ(console.transferer.getFileTransferState(), 0);
}

TEST_F(FileTransfererTest, DeletesAtThePeerAndAbortsBothWays)
{
    writeBytes(console, "gone.tz8s", {1});
    ASSERT_EQ(editor.transferer.deleteRemoteFile("gone.tz8s"), 0);
    pump();
    EXPECT_TRUE(names(console).empty());
    EXPECT_TRUE(console.monitor.has({"done", "gone.tz8s", 3, 0}));

    // A received Abort removes the partial file and reports the reception as failed.
    writeBytes(editor, "long.tz8s", patternBytes(8000));
    ASSERT_EQ(editor.transferer.startFileTransfer(false, "long.tz8s"), 0);
    dropRepliesOf = &editor; // the console's first chunk reply stays unanswered
    pump();
    // The Put has already opened the reception and created the partial file, so there is something
    // for the Abort to remove.
    ASSERT_EQ(console.transferer.getFileTransferState(), 2);
    EXPECT_FALSE(names(console).empty());
    dropRepliesOf = nullptr;
    // The Abort reaches the console during the next pump. Both sides then report a failure with
    // error 0, so only the kind of call, not the value, tells an abort from a completion.
    ASSERT_EQ(editor.transferer.abortFileTransfer(), 0);
    pump();
    EXPECT_TRUE(names(console).empty());
    EXPECT_TRUE(console.monitor.has({"failed", "long.tz8s", 2, 0}));
    EXPECT_TRUE(editor.monitor.has({"failed", "long.tz8s", 1, 0}));
    EXPECT_EQ(editor.transferer.getFileTransferState(), 0);
    EXPECT_EQ(console.transferer.getFileTransferState(), 0);
}

TEST_F(FileTransfererTest, LateLastChunkReplyLeavesTheNextTransferAlone)
{
    DBGC::ConsoleCapture capture;
    writeBytes(editor, "a.tz8s", patternBytes(10));
    writeBytes(editor, "b.tz8s", patternBytes(3000));
    ASSERT_EQ(editor.transferer.startFileTransfer(false, "a.tz8s"), 0);
    dropRepliesOf = &editor;
    pump(); // Put reaches the console, its reply is held
    dropRepliesOf = nullptr;
    ASSERT_EQ(held.size(), 1u);
    deliver(&editor, held[0]); // Put reply: the single last chunk goes out
    held.clear();
    dropRepliesOf = &editor;
    pump(); // chunk written; its reply is held
    dropRepliesOf = nullptr;
    ASSERT_EQ(held.size(), 1u);
    // Accepted while the reply for a.tz8s is still outstanding: the editor is free again once its
    // last chunk has gone out.
    ASSERT_EQ(editor.transferer.startFileTransfer(false, "b.tz8s"), 0);
    // The late reply of a.tz8s, a failure: reported as that file's send failure, b.tz8s goes on.
    CnpTaggedFrame late;
    ASSERT_EQ(ComControl::cnpParseTagged(held[0].data(), static_cast<uint32_t>(held[0].size()),
                  ComControl::kCnpFileDataReply, &late),
        0);
    // Only the status word of the held reply is changed, so it still names a.tz8s. That name has
    // to decide which transfer the reply concerns, since b.tz8s is the one now being sent.
    late.word = 0x80002003u;
    deliver(&editor, tagged(ComControl::kCnpFileDataReply, late));
    EXPECT_TRUE(editor.monitor.has({"failed", "a.tz8s", 1, static_cast<int32_t>(0x80002003u)}));
    EXPECT_EQ(editor.transferer.getFileTransferState(), 1);
    pump();
    EXPECT_EQ(readBytes(console, "b.tz8s"), patternBytes(3000));
    EXPECT_EQ(readBytes(console, "a.tz8s"), patternBytes(10));
    EXPECT_TRUE(editor.monitor.has({"done", "b.tz8s", 1, 0}));

    late.second = "zzz.tz8s";
    deliver(&editor, tagged(ComControl::kCnpFileDataReply, late));
    EXPECT_NE(capture.text().find("[W] FileTransferer (reply 0x020310 for \"zzz.tz8s\""), std::string::npos);
}

TEST_F(FileTransfererTest, IdleLimitAbortsOnlyAfterMoreThanFiveSeconds)
{
    writeBytes(console, "x.tz8s", patternBytes(100));
    ASSERT_EQ(editor.transferer.startFileTransfer(true, "x.tz8s"), 0);
    // Each tick compares the time gathered before it with the limit of 5000. The second tick finds
    // 5000, which is not above it, and brings the sum to 5050; the third finds 5050 and aborts,
    // although it adds only 1 itself.
    editor.transferer.tick(5000);
    editor.transferer.tick(50); // the time before this tick was not above the limit
    EXPECT_EQ(editor.transferer.getFileTransferState(), 2);
    editor.transferer.tick(1);
    EXPECT_EQ(editor.transferer.getFileTransferState(), 0);
    EXPECT_TRUE(editor.monitor.has({"failed", "x.tz8s", 2, 0}));
    EXPECT_TRUE(names(editor).empty());
}

TEST_F(FileTransfererTest, LockedTargetIsParkedAndRenamedOnALaterTick)
{
    writeBytes(editor, "scene.tz8s", patternBytes(3000));
    console.accessor.lockedTarget = "scene.tz8s";
    console.accessor.locks = 2; // the rename at the end and the first retry
    ASSERT_EQ(editor.transferer.startFileTransfer(false, "scene.tz8s"), 0);
    pump();
    // All data has arrived but the rename failed, so the file keeps its temporary name and no
    // completion is reported. That attempt used the first lock, the next tick uses the second, and
    // the tick after it finds the target free.
    EXPECT_EQ(names(console), std::vector<std::string>{"TMP000d000_scene.tz8s"});
    EXPECT_FALSE(console.monitor.has({"done", "scene.tz8s", 2, 0}));
    console.transferer.tick(10);
    EXPECT_EQ(names(console), std::vector<std::string>{"TMP000d000_scene.tz8s"});
    console.transferer.tick(10);
    EXPECT_EQ(names(console), std::vector<std::string>{"scene.tz8s"});
    EXPECT_EQ(readBytes(console, "scene.tz8s"), patternBytes(3000));
    EXPECT_TRUE(console.monitor.has({"done", "scene.tz8s", 2, 0}));
}

} // namespace
