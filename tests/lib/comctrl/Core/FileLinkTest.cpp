/*
 * Runs an editor unit and a test console over a loopback connection and checks file transfers and
 * folder mirroring between them. Both units live on the test's thread: pumpUntil passes socket
 * events to them and ticks them by elapsed time until a condition holds. Each side has a folder
 * for single transfers and two banks kept in step by directory synchronizers. Tests change files
 * on disk, pump, then compare folders, states, counters and recorded reports. Some stop the
 * automatic ticks and call tick themselves to see what a single tick does. A last test checks
 * argument and state errors on an unconnected unit.
 */
#include "support/BankFolder.h"
#include "support/TestConsole.h"

#include "../../vcom/VsockTestSupport.h"
#include "comctrl/Core/comctrl_DirectorySynchronizer.h"
#include "comctrl/Core/comctrl_FileAccessor.h"
#include "comctrl/Core/comctrl_ServerUnit.h"
#include "klib/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using ComctrlTest::entryNames;
using ComctrlTest::patternBytes;
using ComctrlTest::readBytes;
using ComctrlTest::ScratchFolder;
using ComctrlTest::writeBytes;

constexpr uint32_t kLargestMessage = 0x100000;
// Directions are absolute and mean the same on both units, while the kind given to the monitor is
// relative to the side: a reception is reported as 2 by the console for direction 1 and by the
// editor for direction 2.
constexpr int32_t kEditorToConsole = 1;
constexpr int32_t kConsoleToEditor = 2;
constexpr uint32_t kBanks = 2;
constexpr uint32_t kSceneA = 0; // received files remembered for one tick
constexpr uint32_t kSceneB = 1; // received files remembered by time stamp

class CountingObserver : public ComControl::IUnitConnectObserver {
public:
    // The comma operator counts first and then returns 0 to the unit.
    int32_t onConnected(int32_t) override { return ++connected, 0; }
    int32_t onConnectFailed(int32_t) override { return 0; }
    int32_t onDisconnected(int32_t) override { return 0; }
    int32_t onUnitEvent(int32_t) override { return ++unitEvents, 0; }
    int connected = 0;
    int unitEvents = 0;
};

// Keeps just the outcome of transfers, as text the tests can compare whole, such as "failed 2
// long.tz8s 0" for kind, name and error. Starts and intermediate progress are dropped.
class RecordingMonitor : public ComControl::IProgressMonitor {
public:
    void onTransferStarted(const char*, int32_t, uint32_t) override { }
    void onTransferProgress(const char* name, int32_t kind, uint32_t, bool finished) override
    {
        if (finished)
            reports.push_back("done " + std::to_string(kind) + " " + name);
    }
    void onTransferFailed(const char* name, int32_t kind, int32_t error) override
    {
        reports.push_back("failed " + std::to_string(kind) + " " + name + " " + std::to_string(error));
    }
    std::vector<std::string> reports;
};

// One end of the link: a free-standing transferer over "files" and two banks.
struct Side {
    explicit Side(const char* prefix)
        : root(prefix)
    {
    }
    std::string files() const { return root / "files"; }
    std::string bank(uint32_t index) const { return root / ("bank" + std::to_string(index)); }

    // Declared first and so destroyed last: the folder object outlives the accessors that work
    // below it.
    ScratchFolder root;
    ComControl::FileAccessor fileAccessor;
    // Lets a test script the renames into place: locks makes that many of them find lockedTarget
    // locked, answers holds failures to return, and renames counts the tries.
    ComctrlTest::LockingAccessor bankAccessors[kBanks];
    ComctrlTest::SuffixFilter filter { "tz8s" };
    RecordingMonitor monitor;
    CountingObserver observer;
};

// The editor's unit and the test console over 127.0.0.1, ticked by the wall clock.
class FileLinkTest : public VsockTest::ServiceFixture {
protected:
    // Both units are fully bound before they are linked. The connect call returning 0 is not yet a
    // connection, so the end of SetUp pumps until the editor's observer was told and the console
    // reports itself connected; tests can start transfers at once.
    void SetUp() override
    {
        ServiceFixture::SetUp();
        ASSERT_EQ(m_loopback.setAddress(VSOCK_FAMILY_IPV4, "127.0.0.1"), 0);
        m_port = VsockTest::freeLoopbackPort(SOCK_STREAM);
        ASSERT_NE(m_port, 0);
        ASSERT_EQ(m_console.initialize(1, 0, 0, &m_consoleSide.observer, kLargestMessage, 1, kBanks), 0);
        ASSERT_EQ(
            m_editor.initialize(0, 0, 0, 1, kBanks, m_loopback, nullptr, &m_editorSide.observer, kLargestMessage), 0);
        bindSide(m_editor, m_editorSide, 240);
        bindSide(m_console, m_consoleSide, 7);
        ASSERT_EQ(m_console.listen(m_loopback, m_port), 1);
        ASSERT_EQ(m_editor.connect(m_loopback, m_port), 0);
        ASSERT_TRUE(pumpUntil([&] { return m_editorSide.observer.connected == 1 && m_console.isConnected(); }));
    }

    // The console learns of the disconnect only while it is being pumped, so this has to happen
    // before the base fixture is taken down.
    void TearDown() override
    {
        m_editor.disconnect();
        EXPECT_TRUE(pumpUntil([&] { return !m_console.isConnected(); }));
        ServiceFixture::TearDown();
    }

    // Gives a unit one free-standing transferer and its two banks. In both cases the short name is
    // set before the binding. The two units get the same names and differ in folders, accessors
    // and origin.
    void bindSide(ComControl::AbstractUnit& unit, Side& side, uint32_t origin)
    {
        ASSERT_FALSE(side.root.path().empty());
        ASSERT_EQ(side.fileAccessor.initialize(1, side.files().c_str(), 256), 0);
        ASSERT_EQ(unit.setFileTransfererName(0, "XFR"), 0);
        ASSERT_EQ(unit.bindFileTransferer(0, "Files", &side.fileAccessor, origin), 0);
        ASSERT_EQ(unit.setFileTransferObserver(0, &side.monitor), 0);
        const char* tags[kBanks] = { "S_A", "S_B" };
        const char* names[kBanks] = { "SceneA", "SceneB" };
        for (uint32_t i = 0; i < kBanks; ++i) {
            ASSERT_EQ(side.bankAccessors[i].initialize(1, side.bank(i).c_str(), 256), 0);
            // The options are a local of this round, but the filter they point to belongs to the
            // side and lives as long as the fixture.
            ComControl::DirectorySyncOptions options;
            options.useMap = i == kSceneB;
            options.dirStrategy = &side.filter;
            ASSERT_EQ(unit.setDirectorySynchronizerName(i, tags[i]), 0);
            ASSERT_EQ(unit.bindDirectorySynchronizer(
                          i, names[i], side.bank(i).c_str(), 101, &side.bankAccessors[i], origin, &options),
                0);
        }
        // The folder of the free-standing transferer is the test's to make.
        ASSERT_EQ(mkdir(side.files().c_str(), 0700), 0);
    }

    // Runs both units on the calling thread until done holds or patience runs out, and tells which
    // it was. Time that passes between two calls is not ticked, because last starts afresh here.
    // With m_ticking off, socket events still flow but the units' clocks stand still.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = std::chrono::seconds(20))
    {
        auto last = std::chrono::steady_clock::now();
        const auto deadline = last + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            m_editor.processSocketEvents();
            m_console.processSocketEvents();
            const auto now = std::chrono::steady_clock::now();
            const auto elapsed
                = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
            // Ticks are whole milliseconds. A first round of 0.2 ms gives 0, so no tick is sent
            // and last stays, letting the time add up; at 1.6 ms a tick of 1 goes out and last
            // moves on.
            if (m_ticking && elapsed > 0) {
                m_editor.tick(elapsed);
                m_console.tick(elapsed);
                last = now;
            }
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    void settle()
    {
        // The condition is never met, so this pumps for the full 300 ms. Tests use it to show that
        // nothing more happens after a result was reached.
        pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    }

    static int32_t transferState(ComControl::AbstractUnit& unit)
    {
        // Starts at -1, so that a query which writes nothing cannot be taken for 0, the idle
        // state.
        int32_t state = -1;
        unit.getFileTransferState(&state, 0);
        return state;
    }
    static int32_t syncState(ComControl::AbstractUnit& unit, uint32_t bank)
    {
        int32_t state = -1;
        unit.getDirectorySyncState(&state, bank);
        return state;
    }
    bool bothIdle() { return transferState(m_editor) == 0 && transferState(m_console) == 0; }
    // Tells that no file is on its way in the bank, which is not the same as a stopped
    // synchronization: a running bank stays in state 2 between files. Tests therefore join it with
    // a check of the folder content or the counters.
    bool banksIdle(uint32_t bank)
    {
        ComControl::FileTransferProgress editor;
        ComControl::FileTransferProgress console;
        return m_editor.getDirectorySyncProgress(&editor, bank) == 0 && editor.fileName.empty()
            && m_console.getDirectorySyncProgress(&console, bank) == 0 && console.fileName.empty();
    }
    bool bothRunning(uint32_t bank) { return syncState(m_editor, bank) == 2 && syncState(m_console, bank) == 2; }

    // Only the editor is told to start; the console follows over the link. State 2 on both sides
    // does not promise that the last file has arrived, since an editor sending the initial pass
    // gets there with that file just handed over.
    void startSync(uint32_t bank, int32_t direction)
    {
        ASSERT_EQ(m_editor.startDirectorySync(bank, direction), 0);
        ASSERT_TRUE(pumpUntil([&] { return bothRunning(bank); }));
    }
    // Stopping is also asked of the editor alone, and the wait covers the console following it to
    // state 0.
    void stopSync(uint32_t bank)
    {
        ASSERT_EQ(m_editor.stopDirectorySync(bank), 0);
        ASSERT_TRUE(pumpUntil([&] { return syncState(m_editor, bank) == 0 && syncState(m_console, bank) == 0; }));
    }
    // The bank's files equal on both sides, byte for byte.
    bool mirrored(uint32_t bank, const std::vector<std::string>& expected)
    {
        // The lists are compared in order, so expected has to be sorted as entryNames returns
        // them, with "three" before "two". Contents are read only once both listings match.
        if (entryNames(m_editorSide.bank(bank)) != expected || entryNames(m_consoleSide.bank(bank)) != expected)
            return false;
        for (const std::string& name : expected) {
            if (readBytes(m_editorSide.bank(bank) + "/" + name) != readBytes(m_consoleSide.bank(bank) + "/" + name))
                return false;
        }
        return true;
    }

    // The sides come before the units so that the units are destroyed first: their transferers
    // still ask the accessors while being destroyed, and the observers and monitors are held by
    // pointer.
    Side m_editorSide { "tz8_link_editor" };
    Side m_consoleSide { "tz8_link_console" };
    ComControl::ServerUnit m_editor;
    ComctrlTest::TestConsole m_console;
    VCOM::VComSocketAddress m_loopback;
    uint16_t m_port = 0;
    bool m_ticking = true;
};

TEST_F(FileLinkTest, FilesOfEverySizeArriveByteEqualBothWays)
{
    // The sizes sit at and around 2048 and its double, plus an empty and a one byte file, where a
    // split into pieces is most likely to go wrong.
    for (size_t size : { 0u, 1u, 2047u, 2048u, 2049u, 4096u }) {
        const std::string put = "put" + std::to_string(size) + ".tz8s";
        const std::string get = "get" + std::to_string(size) + ".tz8s";
        writeBytes(m_editorSide.files() + "/" + put, patternBytes(size));
        writeBytes(m_consoleSide.files() + "/" + get, patternBytes(size));
        ASSERT_EQ(m_editor.startFileTransfer(0, put.c_str(), kEditorToConsole), 0);
        // The console folder already holds the "get" file, so back() has an element. "put" sorts
        // after "get" and the sizes come in ascending name order, so the newest arrival is the
        // last entry.
        ASSERT_TRUE(pumpUntil([&] { return bothIdle() && entryNames(m_consoleSide.files()).back() == put; })) << size;
        ASSERT_EQ(m_editor.startFileTransfer(0, get.c_str(), kConsoleToEditor), 0);
        // Asked before any pumping: the transfer is already visible when startFileTransfer
        // returns.
        ComControl::FileTransferProgress progress;
        ASSERT_EQ(m_editor.getFileTransferProgress(&progress, 0), 0);
        EXPECT_EQ(progress.fileName, get);
        EXPECT_EQ(progress.direction, kConsoleToEditor);
        ASSERT_TRUE(pumpUntil([&] { return bothIdle(); })) << size;
        EXPECT_EQ(readBytes(m_consoleSide.files() + "/" + put), patternBytes(size)) << size;
        EXPECT_EQ(readBytes(m_editorSide.files() + "/" + get), patternBytes(size)) << size;
    }
    // Six sizes with one "put" and one "get" file each make 12 names on either side.
    EXPECT_EQ(entryNames(m_editorSide.files()).size(), 12u); // no partial file left
    EXPECT_EQ(entryNames(m_consoleSide.files()).size(), 12u);
}

TEST_F(FileLinkTest, HostileNamesAskedByThePeerAreRefused)
{
    writeBytes(m_editorSide.files() + "/keep.tz8s", { 1, 2, 3 });
    // Covers steps out of the folder, an absolute path, a subfolder, a leading dot and names that
    // begin like partial files.
    for (const char* name : { "../x", "/etc/passwd", "a/b", ".x", "TMP000F000", "TMP000d000" }) {
        // From the console's side direction 1 is a reception: it asks the editor with Get file.
        ASSERT_EQ(m_console.startFileTransfer(0, name, kEditorToConsole), 0) << name;
        // The start itself returned 0, so the refusal shows up later, as a failed reception in the
        // console's monitor with 0x80002000 printed as the signed number -2147475456.
        ASSERT_TRUE(pumpUntil([&] { return bothIdle(); })) << name;
        EXPECT_EQ(m_consoleSide.monitor.reports.back(),
            std::string("failed 2 ") + name + " " + std::to_string(static_cast<int32_t>(0x80002000u)));
    }
    EXPECT_EQ(entryNames(m_editorSide.files()), std::vector<std::string> { "keep.tz8s" });
    EXPECT_TRUE(entryNames(m_consoleSide.files()).empty());
}

TEST_F(FileLinkTest, AbortAndIdleLimitRemoveThePartialFile)
{
    // The console aborts while the editor receives.
    writeBytes(m_consoleSide.files() + "/long.tz8s", patternBytes(200000));
    ASSERT_EQ(m_editor.startFileTransfer(0, "long.tz8s", kConsoleToEditor), 0);
    // Waits for the first bytes, so that the abort hits a reception under way. The 200000 byte
    // file is large enough to still be travelling then.
    ASSERT_TRUE(pumpUntil([&] {
        ComControl::FileTransferProgress progress;
        m_editor.getFileTransferProgress(&progress, 0);
        return progress.bytesDone > 0;
    }));
    ASSERT_EQ(m_console.abortFileTransfer(0), 0);
    ASSERT_TRUE(pumpUntil([&] { return bothIdle(); }));
    EXPECT_EQ(m_editorSide.monitor.reports.back(), "failed 2 long.tz8s 0");
    EXPECT_TRUE(entryNames(m_editorSide.files()).empty());

    // A console that does not answer: the reception ends only once more than 5000 ms went by.
    ASSERT_EQ(m_editor.startFileTransfer(0, "long.tz8s", kConsoleToEditor), 0);
    // The editor is ticked directly and no socket events are processed, so the console cannot
    // answer and no real waiting is needed.
    for (int i = 0; i < 101; ++i)
        ASSERT_EQ(m_editor.tick(50), 0); // 5050 ms
    // After 101 ticks the sum is 5050 ms and the reception is still there; the 102nd tick, at 5100
    // ms, ends it. An idle end is reported with error 0, like the abort above.
    EXPECT_EQ(transferState(m_editor), 2);
    ASSERT_EQ(m_editor.tick(50), 0);
    EXPECT_EQ(transferState(m_editor), 0);
    EXPECT_EQ(m_editorSide.monitor.reports.back(), "failed 2 long.tz8s 0");
}

TEST_F(FileLinkTest, ABankIsMirroredEachWayWithDeletionsForwarded)
{
    // Set up before the synchronization starts, so that the deletion line looked for further down
    // is caught.
    DBGC::ConsoleCapture capture;
    const std::vector<std::string> scenes = { "empty.tz8s", "full.tz8s", "odd.tz8s" };
    writeBytes(m_editorSide.bank(kSceneA) + "/empty.tz8s", {});
    writeBytes(m_editorSide.bank(kSceneA) + "/full.tz8s", patternBytes(2048));
    writeBytes(m_editorSide.bank(kSceneA) + "/odd.tz8s", patternBytes(5000));
    // Neither this file nor the next may cross: the first lacks the suffix, the second has it but
    // carries the TMP prefix of partial files. Both must still be on the editor's side at the end.
    writeBytes(m_editorSide.bank(kSceneA) + "/notes.txt", { 1 });
    writeBytes(m_editorSide.bank(kSceneA) + "/TMP001d000_x.tz8s", { 1 });
    startSync(kSceneA, kEditorToConsole);
    ASSERT_TRUE(pumpUntil([&] { return entryNames(m_consoleSide.bank(kSceneA)) == scenes && banksIdle(kSceneA); }));
    EXPECT_EQ(readBytes(m_consoleSide.bank(kSceneA) + "/empty.tz8s"), std::vector<uint8_t> {});
    EXPECT_EQ(readBytes(m_consoleSide.bank(kSceneA) + "/full.tz8s"), patternBytes(2048));
    EXPECT_EQ(readBytes(m_consoleSide.bank(kSceneA) + "/odd.tz8s"), patternBytes(5000));

    // While running, a change on either side reaches the other, and a deletion is forwarded.
    writeBytes(m_consoleSide.bank(kSceneA) + "/console.tz8s", patternBytes(3000));
    ASSERT_TRUE(pumpUntil([&] {
        return readBytes(m_editorSide.bank(kSceneA) + "/console.tz8s") == patternBytes(3000) && banksIdle(kSceneA);
    }));
    // With a single path argument this is the C library's file removal, not the algorithm of the
    // same name. The console held four files, so three are left once the deletion has reached it.
    ASSERT_EQ(std::remove((m_editorSide.bank(kSceneA) + "/odd.tz8s").c_str()), 0);
    ASSERT_TRUE(pumpUntil([&] { return entryNames(m_consoleSide.bank(kSceneA)).size() == 3; }));
    EXPECT_NE(capture.text().find("[i] ------ odd.tz8s deleted ["), std::string::npos);
    settle();
    // Byte order puts the uppercase "TMP" name before the lowercase ones.
    EXPECT_EQ(entryNames(m_editorSide.bank(kSceneA)),
        (std::vector<std::string> { "TMP001d000_x.tz8s", "console.tz8s", "empty.tz8s", "full.tz8s", "notes.txt" }));
    EXPECT_EQ(entryNames(m_consoleSide.bank(kSceneA)),
        (std::vector<std::string> { "console.tz8s", "empty.tz8s", "full.tz8s" }));
    stopSync(kSceneA);
    EXPECT_EQ(m_editor.stopDirectorySync(kSceneA), 0); // already idle

    // The other way: the console is the source.
    writeBytes(m_consoleSide.bank(kSceneB) + "/one.tz8s", patternBytes(1));
    writeBytes(m_consoleSide.bank(kSceneB) + "/two.tz8s", patternBytes(2049));
    writeBytes(m_consoleSide.bank(kSceneB) + "/three.tz8s", patternBytes(4096));
    startSync(kSceneB, kConsoleToEditor);
    ASSERT_TRUE(pumpUntil([&] {
        return mirrored(kSceneB, { "one.tz8s", "three.tz8s", "two.tz8s" }) && banksIdle(kSceneB);
    }));
}

TEST_F(FileLinkTest, CountsFollowTheInitialPassOneFileAtATime)
{
    for (const char* name : { "a.tz8s", "b.tz8s", "c.tz8s", "d.tz8s" })
        writeBytes(m_editorSide.bank(kSceneA) + "/" + name, patternBytes(100));
    // Without ticks the pass does not move: after the handshake the whole folder is still to go.
    m_ticking = false;
    ASSERT_EQ(m_editor.startDirectorySync(kSceneA, kEditorToConsole), 0);
    uint32_t initial = 0;
    uint32_t pending = 9;
    // Socket events alone complete the handshake. The editor then counts all 4 files as still to
    // go and stays in state 1, while the console is already in state 2.
    ASSERT_TRUE(pumpUntil([&] {
        m_editor.getDirectorySyncCounts(&initial, &pending, kSceneA);
        return initial == 4 && syncState(m_console, kSceneA) == 2;
    }));
    EXPECT_EQ(pending, 0u);
    EXPECT_EQ(syncState(m_editor, kSceneA), 1);
    // The first tick takes the count from 4 to 3 and the second leaves it there, as one file is in
    // hand. Pumping without ticks then delivers that file, so the console holds 4 - 3 = 1. The
    // loop ends by the break at 0, before left, being unsigned, could wrap.
    for (uint32_t left = 3;; --left) {
        ASSERT_EQ(m_editor.tick(1), 0);
        ASSERT_EQ(m_editor.getDirectorySyncCounts(&initial, &pending, kSceneA), 0);
        EXPECT_EQ(initial, left);
        ASSERT_EQ(m_editor.tick(1), 0); // the transferer is busy: nothing more is handed over
        ASSERT_EQ(m_editor.getDirectorySyncCounts(&initial, &pending, kSceneA), 0);
        EXPECT_EQ(initial, left);
        if (left == 0)
            break;
        // At left 0 this wait is skipped, so the state check after the loop is made without
        // waiting for the last file.
        ASSERT_TRUE(pumpUntil([&] { return banksIdle(kSceneA); }));
        EXPECT_EQ(entryNames(m_consoleSide.bank(kSceneA)).size(), 4 - left);
    }
    EXPECT_EQ(syncState(m_editor, kSceneA), 2);
}

// A file lost on its way in (its rename into place failing, not for a lock: a change that could
// not be made durable, a partial file removed meanwhile) is asked for once more and arrives; lost
// again it is given up once, named, and not tried again. A parked file that then fails the same
// way is asked for too.
TEST_F(FileLinkTest, AFileLostOnItsWayInIsAskedForOnceMoreThenGivenUpOnce)
{
    constexpr int32_t kNotWritten = static_cast<int32_t>(0x80000000u);
    // The third row holds three failures although two renames are expected: an unwanted third try
    // would fail as well and show up in the count.
    const struct {
        const char* name;
        std::vector<int32_t> answers; // of its renames into place, before one that works
        int locks;
        bool arrives;
    } rows[] = {
        { "lost-once.tz8s", { kNotWritten }, 0, true },
        { "parked-then-lost.tz8s", { kNotWritten }, 1, true },
        { "lost-twice.tz8s", { kNotWritten, kNotWritten, kNotWritten }, 0, false },
    };
    startSync(kSceneB, kConsoleToEditor);
    // The console is the source here, so the renames into place that are to fail happen on the
    // editor's side.
    ComctrlTest::LockingAccessor& accessor = m_editorSide.bankAccessors[kSceneB];
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The counters run on over the rows, so each row compares against its own starting values.
        ComControl::DirectorySyncReceptions before;
        ASSERT_EQ(m_editor.getDirectorySyncReceptions(&before, kSceneB), 0);
        accessor.lockedTarget = row.name;
        accessor.answers = row.answers;
        accessor.locks = row.locks;
        accessor.renames = 0;
        writeBytes(m_consoleSide.bank(kSceneB) + "/" + row.name, patternBytes(3000));
        ComControl::DirectorySyncReceptions after;
        ASSERT_TRUE(pumpUntil([&] {
            return m_editor.getDirectorySyncReceptions(&after, kSceneB) == 0
                && after.arrived + after.failed > before.arrived + before.failed && banksIdle(kSceneB);
        }));
        // The wait above ends with the first outcome; the extra time would bring out a further try
        // or a second report.
        settle();
        ASSERT_EQ(m_editor.getDirectorySyncReceptions(&after, kSceneB), 0);
        EXPECT_EQ(after.asking, 0u);
        EXPECT_EQ(after.arrived - before.arrived, row.arrives ? 1u : 0u);
        EXPECT_EQ(after.failed - before.failed, row.arrives ? 0u : 1u);
        // One rename per lock, one that fails and one after asking again. The parked row has 1
        // lock, so 3 renames: locked, failed, done. The rows without locks have 2.
        EXPECT_EQ(accessor.renames, row.locks + 2) << "asked for once more, no further try";
        if (row.arrives) {
            EXPECT_EQ(readBytes(m_editorSide.bank(kSceneB) + "/" + row.name), patternBytes(3000));
        } else {
            EXPECT_EQ(after.lastFailedFile, row.name);
            EXPECT_LT(after.lastFailure, 0);
        }
        // Nothing partial is left behind.
        for (const std::string& name : entryNames(m_editorSide.bank(kSceneB)))
            EXPECT_EQ(name.find("TMP"), std::string::npos) << name;
    }
}

TEST_F(FileLinkTest, AReceivedFileIsSentBackOnlyWhenChangedLater)
{
    // The editor's first rename into place finds the target locked: parked, renamed on a later tick.
    m_editorSide.bankAccessors[kSceneB].lockedTarget = "scene.tz8s";
    m_editorSide.bankAccessors[kSceneB].locks = 1;
    const std::string editorCopy = m_editorSide.bank(kSceneB) + "/scene.tz8s";
    const std::string consoleCopy = m_consoleSide.bank(kSceneB) + "/scene.tz8s";
    writeBytes(consoleCopy, patternBytes(3000));
    startSync(kSceneB, kConsoleToEditor);
    ASSERT_TRUE(pumpUntil([&] { return mirrored(kSceneB, { "scene.tz8s" }) && banksIdle(kSceneB); }));
    // The prepared lock was used up, which shows that the file did arrive through the parked path.
    EXPECT_EQ(m_editorSide.bankAccessors[kSceneB].locks, 0);
    settle();
    // Baseline taken after things have settled; the checks below look for events at the console
    // beyond it.
    const int consoleEvents = m_consoleSide.observer.unitEvents;

    // The struct keyword is needed because the function stat hides the type's name.
    struct stat arrived { };
    ASSERT_EQ(stat(editorCopy.c_str(), &arrived), 0);
    // An older stamp and the very stamp of arrival must both leave the console untouched, even
    // though utime changes the file's entry each time.
    for (time_t stamp : { arrived.st_mtime - 100, arrived.st_mtime }) {
        const utimbuf times { stamp, stamp };
        ASSERT_EQ(utime(editorCopy.c_str(), &times), 0);
        settle();
        EXPECT_EQ(m_consoleSide.observer.unitEvents, consoleEvents) << "touched to " << stamp - arrived.st_mtime;
    }
    writeBytes(editorCopy, patternBytes(10));
    // Stamps set here count whole seconds, and a write shortly after the arrival could carry the
    // same one. Moving it 100 seconds ahead makes it clearly later, before the units are pumped
    // again.
    const utimbuf later { arrived.st_mtime + 100, arrived.st_mtime + 100 };
    ASSERT_EQ(utime(editorCopy.c_str(), &later), 0);
    ASSERT_TRUE(pumpUntil([&] { return readBytes(consoleCopy) == patternBytes(10) && banksIdle(kSceneB); }));
    settle();
    EXPECT_EQ(readBytes(editorCopy), patternBytes(10)); // and not sent back again
    // Exactly one event more: the changed file arrived once, and the console's new copy set off
    // nothing further.
    EXPECT_EQ(m_consoleSide.observer.unitEvents, consoleEvents + 1);
}

// One look over all the banks' folder watches per tick: a change in either bank, or in both, is
// handed to that bank's transferer by the next tick, and a bank without one stays quiet.
TEST_F(FileLinkTest, AChangeInAnyBankIsHandedOverByTheNextTick)
{
    startSync(kSceneA, kEditorToConsole);
    startSync(kSceneB, kEditorToConsole);
    // Switched off only now, because startSync needs running ticks to bring both banks to state 2.
    m_ticking = false;
    const std::vector<std::vector<uint32_t>> rounds = { { kSceneB }, { kSceneA }, { kSceneA, kSceneB } };
    for (size_t round = 0; round < rounds.size(); ++round) {
        const std::vector<uint32_t>& changed = rounds[round];
        const std::string name = "round" + std::to_string(round) + ".tz8s";
        for (const uint32_t bank : changed)
            writeBytes(m_editorSide.bank(bank) + "/" + name, patternBytes(10));
        // A single tick of 1 ms must find the changes of this round. The name is new in every
        // round, so a name left from an earlier one would not match.
        ASSERT_EQ(m_editor.tick(1), 0);
        for (const uint32_t bank : { kSceneA, kSceneB }) {
            ComControl::FileTransferProgress progress;
            ASSERT_EQ(m_editor.getDirectorySyncProgress(&progress, bank), 0);
            const bool expected = std::find(changed.begin(), changed.end(), bank) != changed.end();
            EXPECT_EQ(progress.fileName, expected ? name : "") << "round " << round << ", bank " << bank;
        }
        // The hand-over is done by then, so socket events are enough to finish the files before
        // the next round.
        ASSERT_TRUE(pumpUntil([&] { return banksIdle(kSceneA) && banksIdle(kSceneB); }));
    }
}

TEST(FileUnitTest, OperationsCheckTheUnitIndexAndNames)
{
    constexpr auto kBadIndex = static_cast<int32_t>(0x80000002u);
    // Before the unit, which must go first: its transferers ask the accessor when they are destroyed.
    ScratchFolder bank("tz8_unit_bank");
    ComControl::FileAccessor accessor;
    ComControl::ServerUnit unit;
    // Before initialize the unit answers with 0x80000003, whatever the arguments.
    EXPECT_EQ(unit.tick(50), static_cast<int32_t>(0x80000003u));
    EXPECT_EQ(unit.startDirectorySync(0, kEditorToConsole), static_cast<int32_t>(0x80000003u));
    VCOM::VComSocketAddress any;
    // Zero free-standing transferers and one bank, so transferer 0 does not exist and bank 1 is
    // out of range.
    ASSERT_EQ(unit.initialize(0, 0, 0, 0, 1, any, nullptr, nullptr, kLargestMessage), 0);
    ASSERT_EQ(accessor.initialize(1, bank.path().c_str(), 256), 0);
    uint32_t initial = 0;
    uint32_t pending = 0;
    ComControl::FileTransferProgress progress;
    int32_t state = 0;
    // The calls run in order while the array is filled. Besides the indexes, they cover a name of
    // four characters where "S_A" with three is accepted, a direction other than 1 or 2, and null
    // results; these share one code.
    const int32_t refused[] = {
        unit.startFileTransfer(0, "x.tz8s", kEditorToConsole), // no free-standing transferer at all
        unit.getFileTransferState(&state, 0),
        unit.setDirectorySynchronizerName(1, "S_B"),
        unit.setDirectorySynchronizerName(0, "SCNA"),
        unit.startDirectorySync(0, 3),
        unit.getDirectorySyncCounts(nullptr, &pending, 0),
        unit.getDirectorySyncProgress(nullptr, 0),
    };
    for (int32_t result : refused)
        EXPECT_EQ(result, kBadIndex);
    ASSERT_EQ(unit.setDirectorySynchronizerName(0, "S_A"), 0);
    ASSERT_EQ(unit.bindDirectorySynchronizer(0, "SceneA", bank.path().c_str(), 101, &accessor, 240, nullptr), 0);
    EXPECT_EQ(unit.bindDirectorySynchronizer(0, "SceneA", bank.path().c_str(), 101, &accessor, 240, nullptr),
        static_cast<int32_t>(0x80000007u)); // bound already
    EXPECT_EQ(unit.startDirectorySync(0, kEditorToConsole), static_cast<int32_t>(0x80000007u)); // not connected
    // Counts and progress can be asked of a bound bank without a connection, and the progress then
    // names no file.
    EXPECT_EQ(unit.getDirectorySyncCounts(&initial, &pending, 0), 0);
    EXPECT_EQ(unit.getDirectorySyncProgress(&progress, 0), 0);
    EXPECT_TRUE(progress.fileName.empty());
    // Stopping fails without a connection, whereas an idle bank on a connected unit accepts it
    // with 0.
    EXPECT_EQ(unit.stopDirectorySync(0), static_cast<int32_t>(0x80000007u));
}

} // namespace
