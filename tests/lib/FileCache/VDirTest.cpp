/*
 * Runs VDir and VDirTreeItem against real folders built by the fixture: listing, moving about
 * below a root, selecting by pattern, changing items and watching for changes. A VDir is opened
 * first with a path and a limit, and its listing is then compared with what lies on disk. Watch
 * events are collected by a RecordingCallback when a test calls checkModification, so tests can
 * look at the events and at the updated listing together. Some failures and watch messages are
 * checked through the console text.
 */
#include "FileCacheFixture.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_IVDirTreeCallback.h"
#include "FileCache/fcache_VDir.h"
#include "FileCache/fcache_VDirTreeItem.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

namespace {

using FILECACHE::IVDirTreeCallback;
using FILECACHE::VDir;
using FILECACHE::VDirTreeItem;

// The failure result, which is the lowest int32_t value. The literal itself is unsigned, so the
// cast is needed to compare it with the signed results.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

// Keeps events in order of arrival. A null name is stored as "(null)", because the tests expect
// both null names (event 4) and empty ones (event 5) and must tell them apart.
class RecordingCallback : public IVDirTreeCallback {
public:
    struct Event {
        int32_t event;
        std::string name;
        bool operator==(const Event& other) const { return event == other.event && name == other.name; }
    };

    void onDirTreeChanged(int32_t event, const char* name) override
    {
        events.push_back({ event, name ? name : "(null)" });
    }

    std::vector<Event> events;
};

// Lets a failed comparison print events readably. It has to stand in the namespace of
// RecordingCallback, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const RecordingCallback::Event& event)
{
    return out << "{" << event.event << ", " << event.name << "}";
}

// The inotify instances this process holds, as the system counts them against the user's limit.
size_t inotifyInstances()
{
    size_t count = 0;
    std::error_code error;
    // With the error code passed, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        // On Linux the link of an inotify descriptor reads exactly like this. A link that cannot
        // be read gives an empty path, which does not match and is not counted.
        if (std::filesystem::read_symlink(entry.path(), error).string() == "anon_inode:inotify")
            ++count;
    }
    return count;
}

class VDirTest : public FileCacheFixture {
protected:
    // Leaves five entries directly in root, two folders and three files, and the counts in the
    // tests build on that. The folder sub holds x, so it is not empty; axb and ab are a hit and a
    // miss for the pattern "a?b".
    void SetUp() override
    {
        FileCacheFixture::SetUp();
        makeDirectory("root/sub/x");
        makeDirectory("root/other");
        writeFile("root/axb", "");
        writeFile("root/ab", "");
        writeFile("root/file.txt", "text");
    }

    // Marks folders with a trailing slash, so that one comparison checks both name and kind. The
    // order is that of the listing, which the sorting test relies on.
    static std::vector<std::string> names(const VDir& dir)
    {
        std::vector<std::string> result;
        for (auto it = dir.begin(); it != dir.end(); ++it)
            result.push_back((*it)->name() + ((*it)->kind() == VDirTreeItem::kDirectory ? "/" : ""));
        return result;
    }

    // For tests that do not care about order, since the order in which a file system returns
    // entries is not fixed.
    static std::vector<std::string> sortedNames(const VDir& dir)
    {
        std::vector<std::string> result = names(dir);
        std::sort(result.begin(), result.end());
        return result;
    }
};

TEST_F(VDirTest, OpenListsTheRootWithOrWithoutDotEntries)
{
    VDir plain;
    // A limit of 0 is refused; the same object can still be opened afterwards with a usable one.
    EXPECT_EQ(plain.open(path("root").c_str(), 0), kFailed);
    ASSERT_EQ(plain.open(path("root").c_str(), 10), 0);
    EXPECT_EQ(plain.path(), path("root"));
    EXPECT_EQ(sortedNames(plain), (std::vector<std::string> { "ab", "axb", "file.txt", "other/", "sub/" }));

    // The constructor flag adds the two dot entries to the listing. In the expected order "../"
    // comes before "./" because at the second character a dot sorts before a slash.
    VDir dotted(true);
    ASSERT_EQ(dotted.open((path("root") + "//").c_str(), 10), 0);
    EXPECT_EQ(dotted.root(), path("root"));
    EXPECT_EQ(
        sortedNames(dotted), (std::vector<std::string> { "../", "./", "ab", "axb", "file.txt", "other/", "sub/" }));

    // Opening a folder that does not exist creates it, here together with its parent.
    VDir created;
    ASSERT_EQ(created.open(path("new/folder").c_str(), 10), 0);
    EXPECT_TRUE(exists("new/folder"));
    EXPECT_EQ(created.itemCount(), 0u);
}

struct ChangeRow {
    const char* start;
    const char* target;
    int32_t result;
    const char* pathAfter; // below the root; "" is the root
};

// VDirTest already brings the gtest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second copy of that base.
class VDirChangeTest : public VDirTest, public testing::WithParamInterface<ChangeRow> { };

// Makes two moves, first to the start folder and then to the target. When the second is refused,
// the path must still be that of the start folder.
TEST_P(VDirChangeTest, ResolvesTargetsBelowTheRootOnly)
{
    const ChangeRow& row = GetParam();
    VDir dir;
    ASSERT_EQ(dir.open(path("root").c_str(), 10), 0);
    ASSERT_EQ(dir.changeDirectory(row.start, false), 0);
    EXPECT_EQ(dir.changeDirectory(row.target, false), row.result) << row.target;
    // The root needs its own case, because "root/" would carry a slash at the end that the
    // directory's path does not have.
    const std::string expected = std::string(row.pathAfter).empty() ? path("root") : path("root/") + row.pathAfter;
    EXPECT_EQ(dir.path(), expected);
}

// A leading slash means the root of the VDir, so "/other" from sub leads to other. Climbing is
// followed part by part: from sub, "x/../../.." goes to sub/x, sub, the root and then above it, so
// it fails. "/../root" fails too, although it would end in the root again. An empty or null target
// returns to the root, while "." stays where it is.
INSTANTIATE_TEST_SUITE_P(Targets, VDirChangeTest,
    testing::Values(ChangeRow { "", "..", kFailed, "" }, ChangeRow { "", "sub", 0, "sub" },
        ChangeRow { "sub", "..", 0, "" }, ChangeRow { "sub", "x", 0, "sub/x" },
        ChangeRow { "sub", "/other", 0, "other" }, ChangeRow { "", "sub/./x//", 0, "sub/x" },
        ChangeRow { "sub/x", "", 0, "" }, ChangeRow { "sub/x", nullptr, 0, "" }, ChangeRow { "sub", ".", 0, "sub" },
        ChangeRow { "sub", "../..", kFailed, "sub" }, ChangeRow { "sub", "x/../../..", kFailed, "sub" },
        ChangeRow { "", "/../root", kFailed, "" }, ChangeRow { "sub", "x/..", 0, "sub" },
        ChangeRow { "", "missing", kFailed, "" }, ChangeRow { "", "file.txt", kFailed, "" }));

TEST_F(VDirTest, ChangingToTheSamePathReListsOnlyWhenForced)
{
    VDir dir;
    RecordingCallback callback;
    ASSERT_EQ(dir.open(path("root").c_str(), 10), 0);
    ASSERT_EQ(dir.startWatching(&callback, false), 0);
    // Written after the listing was read, so the item count shows whether a call listed the folder
    // again: 5 means no, 6 means yes.
    writeFile("root/late.txt", "");
    EXPECT_EQ(dir.changeDirectory(".", false), 0);
    EXPECT_TRUE(callback.events.empty());
    EXPECT_EQ(dir.itemCount(), 5u);
    EXPECT_EQ(dir.changeDirectory(".", true), 0);
    // A new listing is reported as one event 4 without a name, not as an event for the added file.
    EXPECT_EQ(callback.events, (std::vector<RecordingCallback::Event> { { 4, "(null)" } }));
    EXPECT_EQ(dir.itemCount(), 6u);
    EXPECT_TRUE(dir.isWatching());
    // Moving to another folder lists it, which gives the second event, and the watch stays on
    // without being started again.
    ASSERT_EQ(dir.changeDirectory("sub", false), 0);
    EXPECT_EQ(callback.events.size(), 2u);
    EXPECT_TRUE(dir.isWatching());
}

TEST_F(VDirTest, PatternsAndKindsSelectItems)
{
    VDir dir;
    ASSERT_EQ(dir.open(path("root").c_str(), 10), 0);
    // The kind kNone places no limit on the kind, as the count of all five entries further down
    // confirms.
    auto found = dir.findItem(VDirTreeItem::kNone, "a?b");
    ASSERT_NE(found, dir.end());
    EXPECT_EQ((*found)->name(), "axb");
    // The search goes on behind the given item. Nothing else fits, since "ab" has no character for
    // the question mark.
    EXPECT_EQ(dir.findNextItem(VDirTreeItem::kNone, "a?b", found), dir.end());
    // Starting from the end gives the end again, even for a pattern that fits everything.
    EXPECT_EQ(dir.findNextItem(VDirTreeItem::kNone, "*", dir.end()), dir.end());
    size_t all = 0;
    for (auto it = dir.findItem(VDirTreeItem::kNone, "*"); it != dir.end();
         it = dir.findNextItem(VDirTreeItem::kNone, "*", it))
        ++all;
    EXPECT_EQ(all, 5u);
    size_t directories = 0;
    for (auto it = dir.findItem(VDirTreeItem::kDirectory, "*"); it != dir.end();
         it = dir.findNextItem(VDirTreeItem::kDirectory, "*", it))
        ++directories;
    EXPECT_EQ(directories, 2u);
    EXPECT_EQ(dir.findItem(VDirTreeItem::kDirectory, "file.txt"), dir.end());
    // Names are matched with regard to case, so this does not find file.txt.
    EXPECT_EQ(dir.findItem(VDirTreeItem::kFile, "FILE.TXT"), dir.end());
}

TEST_F(VDirTest, TheLimitStopsTheListingAndKeepsTheFirstItems)
{
    VDir dir;
    // The open succeeds although two of the five entries are left out; the later refresh runs into
    // the same limit and reports it as a failure. Which three are kept depends on the reading
    // order, so only their number is checked.
    EXPECT_EQ(dir.open(path("root").c_str(), 1), 0); // room for 3
    EXPECT_EQ(dir.itemCount(), 3u);
    EXPECT_EQ(dir.refresh(), kFailed);
    EXPECT_EQ(dir.itemCount(), 3u);
    EXPECT_NE(consoleText().find("too many files and directories!"), std::string::npos);
    // The listing is full, so there is no room for a new item.
    EXPECT_EQ(dir.makeFile("another"), kFailed);
}

TEST_F(VDirTest, SortingPutsFilesByBaseNameThenByName)
{
    makeDirectory("sorted");
    for (const char* name : { "a-b.txt", "a.txt", "a.bin", "b" })
        writeFile(std::string("sorted/") + name, "");
    VDir dir;
    ASSERT_EQ(dir.open(path("sorted").c_str(), 10), 0);
    ASSERT_EQ(dir.sortItems(true), 0);
    // By whole names "a-b.txt" would come first, as "-" sorts before ".". By base names "a" comes
    // before "a-b", and the two files with base "a" are then ordered by their full names, "a.bin"
    // before "a.txt".
    EXPECT_EQ(names(dir), (std::vector<std::string> { "a.bin", "a.txt", "a-b.txt", "b" }));
    // Passing false gives the exact reverse, including the order of the two files that share a
    // base name.
    ASSERT_EQ(dir.sortItems(false), 0);
    EXPECT_EQ(names(dir), (std::vector<std::string> { "b", "a-b.txt", "a.txt", "a.bin" }));
}

TEST_F(VDirTest, ItemsAreMadeRenamedAndRemoved)
{
    VDir dir;
    ASSERT_EQ(dir.open(path("root").c_str(), 20), 0);
    ASSERT_EQ(dir.makeFile("made.txt"), 0);
    ASSERT_EQ(dir.makeDir("madeDir"), 0);
    // Making a file that is already there succeeds but adds no second item: 5 entries plus the
    // file and the folder make 7.
    EXPECT_EQ(dir.makeFile("made.txt"), 0);
    EXPECT_EQ(dir.itemCount(), 7u);
    EXPECT_TRUE(exists("root/made.txt"));
    EXPECT_TRUE(exists("root/madeDir"));
    EXPECT_EQ(dir.makeFile(nullptr), kFailed);

    // The first argument is a pattern, the second a plain name. The listing follows without a
    // refresh, so the new name can be found at once.
    ASSERT_EQ(dir.renameItem("made.*", "renamed.txt"), 0);
    EXPECT_TRUE(exists("root/renamed.txt"));
    EXPECT_NE(dir.findItem(VDirTreeItem::kFile, "renamed.txt"), dir.end());
    EXPECT_EQ(dir.renameItem("nothing*", "x"), kFailed);

    // With the first flag set, removeItem refuses the file and must keep it in the listing. The
    // flag has to be cleared again before the removal below can succeed.
    ASSERT_EQ(FILECACHE::FileAccessor::setAttributes(path("root/renamed.txt").c_str(), true, false, false), 0);
    EXPECT_EQ(dir.removeItem("renamed.txt", false), kFailed);
    EXPECT_NE(dir.findItem(VDirTreeItem::kFile, "renamed.txt"), dir.end());
    ASSERT_EQ(FILECACHE::FileAccessor::setAttributes(path("root/renamed.txt").c_str(), false, false, false), 0);
    ASSERT_EQ(dir.removeItem("renamed.txt", false), 0);
    EXPECT_FALSE(exists("root/renamed.txt"));

    EXPECT_EQ(dir.removeItem("sub", false), kFailed); // not empty
    EXPECT_EQ(dir.removeItem("nothing", false), kFailed);
    // Unlike the refused removal of sub above, this also takes folders that still have contents,
    // and it empties both the disk and the listing.
    ASSERT_EQ(dir.removeAll(true), 0);
    EXPECT_EQ(dir.itemCount(), 0u);
    EXPECT_TRUE(listNames("root").empty());
}

TEST_F(VDirTest, WatchReportsCreateModifyRenameAndDelete)
{
    VDir dir;
    RecordingCallback callback;
    ASSERT_EQ(dir.open(path("root").c_str(), 20), 0);
    // Without a running watch there is nothing to stop, which counts as a failure.
    ASSERT_EQ(dir.stopWatching(), kFailed);
    ASSERT_EQ(dir.startWatching(&callback, true), 0);
    EXPECT_NE(consoleText().find("[i] VDir::startWatching - start to watch changes of \"" + path("root") + "\"."),
        std::string::npos);

    writeFile("root/new.txt", "");
    ASSERT_EQ(dir.checkModification(), 0);
    // Writing one file can raise more than one notification, so only the first event is fixed here
    // and after the next write. Event 1 stands for an added name and 3 for a changed one.
    ASSERT_FALSE(callback.events.empty());
    EXPECT_EQ(callback.events.front(), (RecordingCallback::Event { 1, "new.txt" }));
    EXPECT_NE(dir.findItem(VDirTreeItem::kFile, "new.txt"), dir.end());

    callback.events.clear();
    writeFile("root/new.txt", "changed");
    ASSERT_EQ(dir.checkModification(), 0);
    ASSERT_FALSE(callback.events.empty());
    EXPECT_EQ(callback.events.front(), (RecordingCallback::Event { 3, "new.txt" }));

    callback.events.clear();
    ASSERT_EQ(std::rename(path("root/new.txt").c_str(), path("root/moved.txt").c_str()), 0);
    ASSERT_EQ(dir.checkModification(), 0);
    // A rename arrives as the removal of the old name followed by the addition of the new one. The
    // whole list is compared, so no further event may appear.
    EXPECT_EQ(callback.events, (std::vector<RecordingCallback::Event> { { 2, "new.txt" }, { 1, "moved.txt" } }));
    EXPECT_EQ(dir.findItem(VDirTreeItem::kFile, "new.txt"), dir.end());
    EXPECT_NE(dir.findItem(VDirTreeItem::kFile, "moved.txt"), dir.end());

    callback.events.clear();
    ASSERT_EQ(std::remove(path("root/moved.txt").c_str()), 0);
    ASSERT_EQ(dir.checkModification(), 0);
    EXPECT_EQ(callback.events, (std::vector<RecordingCallback::Event> { { 2, "moved.txt" } }));
    EXPECT_EQ(dir.findItem(VDirTreeItem::kFile, "moved.txt"), dir.end());

    callback.events.clear();
    // Hands in an action directly, without a change on disk: action 8 reaches the callback as
    // event 5 with an empty name.
    dir.handleFileAction(1, dir.path(), "", 8);
    EXPECT_EQ(callback.events, (std::vector<RecordingCallback::Event> { { 5, "" } }));
    // The path is not the watched one, so the action gives only console output; the single event
    // from the call before stays alone.
    dir.handleFileAction(1, path("elsewhere"), "x", 1);
    EXPECT_NE(consoleText().find("K_DBGBRK"), std::string::npos);
    EXPECT_EQ(callback.events.size(), 1u);

    ASSERT_EQ(dir.stopWatching(), 0);
    EXPECT_NE(consoleText().find("[i] VDir::stopWatching - stop to watch changes of \"" + path("root") + "\"."),
        std::string::npos);
    writeFile("root/unseen.txt", "");
    // After the stop the check still returns 0 but hands out nothing, so the count stays at 1.
    ASSERT_EQ(dir.checkModification(), 0);
    EXPECT_EQ(callback.events.size(), 1u);
}

// However many folders are watched, the process holds one inotify instance (the system grants a
// user few), and each watch hands out the changes of its own folder only, whichever watch read
// the instance first; two watches of one folder both see it, also after the other stopped.
TEST_F(VDirTest, AllWatchesShareOneInstanceAndEachHandsOutItsOwnFolder)
{
    constexpr int kFolders = 40;
    std::vector<std::unique_ptr<VDir>> dirs;
    // Sized once before the loop, because each watch is given a pointer to its element and a
    // growing vector would move them.
    std::vector<RecordingCallback> callbacks(kFolders + 1);
    // Runs 41 times for 40 folders. The last round gives 40 % 40 = 0, so folder 0 gets a second
    // watch.
    for (int i = 0; i <= kFolders; ++i) {
        const std::string folder = "watched/" + std::to_string(i % kFolders);
        makeDirectory(folder);
        dirs.emplace_back(new VDir());
        ASSERT_EQ(dirs.back()->open(path(folder).c_str(), 20), 0);
        ASSERT_EQ(dirs.back()->startWatching(&callbacks[i], false), 0);
    }
    VDir& second = *dirs.back(); // watches folder 0 as well
    EXPECT_EQ(inotifyInstances(), 1u);
    EXPECT_GE(second.changeDescriptor(), 0);
    EXPECT_EQ(dirs.front()->changeDescriptor(), second.changeDescriptor());

    for (int i = 0; i < kFolders; ++i)
        writeFile("watched/" + std::to_string(i) + "/f" + std::to_string(i), "x");
    // The first check after the writes reads the shared instance, and with it the changes of the
    // other folders, which must be kept for their own watches.
    ASSERT_EQ(second.checkModification(), 0);
    ASSERT_FALSE(callbacks.back().events.empty());
    EXPECT_EQ(callbacks.back().events.front(), (RecordingCallback::Event { 1, "f0" }));
    for (int i = 0; i < kFolders; ++i) {
        SCOPED_TRACE(i);
        const std::string name = "f" + std::to_string(i);
        // These changes have already been read from the instance, so its descriptor would not
        // become readable for them. The -1 keeps a caller from waiting on it while changes are
        // already at hand.
        EXPECT_EQ(dirs[i]->changeDescriptor(), -1) << "the changes waiting here are not told";
        ASSERT_EQ(dirs[i]->checkModification(), 0);
        ASSERT_FALSE(callbacks[i].events.empty());
        EXPECT_EQ(callbacks[i].events.front(), (RecordingCallback::Event { 1, name }));
        // More than one event may come for a file, but each of them must carry the name from this
        // watch's own folder.
        for (const RecordingCallback::Event& event : callbacks[i].events)
            EXPECT_EQ(event.name, name);
        EXPECT_NE(dirs[i]->findItem(VDirTreeItem::kFile, name.c_str()), dirs[i]->end());
    }

    // Within one inotify instance, two watches on the same folder share one kernel watch. Stopping
    // the first must therefore leave that in place for the second.
    ASSERT_EQ(dirs.front()->stopWatching(), 0);
    callbacks.back().events.clear();
    writeFile("watched/0/later", "");
    ASSERT_EQ(second.checkModification(), 0);
    ASSERT_FALSE(callbacks.back().events.empty());
    EXPECT_EQ(callbacks.back().events.front(), (RecordingCallback::Event { 1, "later" }));
    EXPECT_EQ(inotifyInstances(), 1u);
}

// Watches polled on threads of their own, as the synchronisers and the lists poll theirs: each
// gets every change of its folder and none of another's, however their reads of the instance
// interleave.
TEST_F(VDirTest, WatchesOnSeveralThreadsEachGetTheirOwnFolder)
{
    constexpr int kThreads = 4;
    constexpr int kFiles = 20;
    // Each thread writes only to the element with its own number, so no lock is needed; the main
    // thread reads them after the joins.
    std::vector<std::set<std::string>> added(kThreads);
    std::vector<std::vector<std::string>> foreign(kThreads);
    std::atomic<int> watching { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        const std::string folder = "threads/" + std::to_string(t);
        makeDirectory(folder);
        // The number and the folder are copied, because both change or end with the loop round
        // while the thread is still running.
        threads.emplace_back([&, t, folder] {
            VDir dir;
            RecordingCallback callback;
            const bool started = dir.open(path(folder).c_str(), kFiles + 10) == 0
                && dir.startWatching(&callback, false) == 0;
            // Counted even if the start failed, otherwise the main thread would wait forever. Such
            // a thread skips its loop and is caught by the count of added files at the end.
            ++watching;
            const std::string own = std::to_string(t) + "-";
            // A lost change thus ends in a failed count after 30 seconds instead of a test that
            // hangs.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (started && added[t].size() < kFiles && std::chrono::steady_clock::now() < deadline) {
                dir.checkModification();
                for (const RecordingCallback::Event& event : callback.events) {
                    // File names begin with the number of their thread: "2-7" belongs to thread 2,
                    // and in the list of another thread it would count as foreign.
                    if (event.name.compare(0, own.size(), own) != 0)
                        foreign[t].push_back(event.name);
                    else if (event.event == 1)
                        added[t].insert(event.name);
                }
                callback.events.clear();
                std::this_thread::yield();
            }
        });
    }
    // The files may be written only once the watches are in place. One written earlier could end
    // up in the first listing and never arrive as an event.
    while (watching.load() < kThreads)
        std::this_thread::yield();
    for (int i = 0; i < kFiles; ++i) {
        for (int t = 0; t < kThreads; ++t)
            writeFile("threads/" + std::to_string(t) + "/" + std::to_string(t) + "-" + std::to_string(i), "x");
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(added[t].size(), static_cast<size_t>(kFiles));
        // The message is evaluated only when the check fails, that is when the vector has an
        // element for front() to return.
        EXPECT_TRUE(foreign[t].empty()) << foreign[t].front();
    }
}

TEST_F(VDirTest, WatchingAFolderThatIsGoneFails)
{
    VDir dir;
    RecordingCallback callback;
    ASSERT_EQ(dir.open(path("root/other").c_str(), 20), 0);
    // The folder goes away after a successful open, so the VDir still holds a path to which no
    // watch can be added and which a refresh cannot read.
    ASSERT_EQ(FILECACHE::FileAccessor::remove(path("root/other").c_str(), true), 0);
    EXPECT_EQ(dir.startWatching(&callback, false), kFailed);
    EXPECT_NE(consoleText().find("[E] VDir::startWatching - cannot add a watching record of"), std::string::npos);
    EXPECT_FALSE(dir.isWatching());
    EXPECT_EQ(dir.refresh(), kFailed);
    EXPECT_NE(consoleText().find("[E] VDir::refresh - cannot open a directory!"), std::string::npos);
}

TEST_F(VDirTest, TreeItemsKnowTheirPathsAndRefuseFileOperationsOnDirectories)
{
    VDirTreeItem item;
    // A refused setup leaves the item without a kind, and opening it then fails as well.
    EXPECT_EQ(item.setup(path("root").c_str(), 3, "x"), kFailed);
    EXPECT_EQ(item.kind(), VDirTreeItem::kNone);
    EXPECT_EQ(item.setup(path("root").c_str(), 1, "bad:name"), kFailed);
    EXPECT_EQ(item.setup(path("root").c_str(), 1, nullptr), kFailed);
    EXPECT_EQ(item.open(3), kFailed);

    // Setting up a file item creates the file and the folders leading to it. The full path is
    // normalised, while the name keeps its "./" as given, which shows in the base name below.
    ASSERT_EQ(item.setup(path("root").c_str(), VDirTreeItem::kFile, "./deep/er/name.tar.gz"), 0);
    EXPECT_EQ(item.fullPath(), path("root/deep/er/name.tar.gz"));
    EXPECT_TRUE(exists("root/deep/er/name.tar.gz"));
    // The split is at the last dot, so "name.tar.gz" gives the extension "gz" and a base name
    // ending in "name.tar".
    EXPECT_EQ(item.extension(), "gz");
    EXPECT_EQ(item.baseName(), "./deep/er/name.tar");
    ASSERT_EQ(item.open(2), 0);
    uint32_t done = 0;
    ASSERT_EQ(item.write("12345", 5, &done), 0);
    EXPECT_EQ(item.tell(), 5);
    ASSERT_EQ(item.close(), 0);
    EXPECT_EQ(item.fileSize(), 5u);
    // The target is taken from the item's root, not from the folder of the file, so the copy lands
    // directly in root.
    ASSERT_EQ(item.copyTo("copy.bin"), 0);
    EXPECT_EQ(readFile("root/copy.bin"), "12345");

    VDirTreeItem hidden;
    ASSERT_EQ(hidden.setup(path("root").c_str(), VDirTreeItem::kFile, ".hidden"), 0);
    // A leading dot marks a hidden file and does not begin an extension.
    EXPECT_EQ(hidden.extension(), "");
    EXPECT_TRUE(hidden.isHidden());

    VDirTreeItem directory;
    ASSERT_EQ(directory.setup(path("root").c_str(), VDirTreeItem::kDirectory, "made/dir"), 0);
    EXPECT_TRUE(exists("root/made/dir"));
    // File operations fail on a folder, and it has neither base name nor extension, whereas
    // renaming works.
    EXPECT_EQ(directory.open(3), kFailed);
    EXPECT_EQ(directory.tell(), kFailed);
    EXPECT_EQ(directory.baseName(), "");
    EXPECT_EQ(directory.extension(), "");
    // The new name is also counted from the root, so "made/" must be repeated to keep the folder
    // where it is.
    ASSERT_EQ(directory.rename("made/renamed"), 0);
    EXPECT_TRUE(exists("root/made/renamed"));
    EXPECT_EQ(directory.name(), "made/renamed");
}

} // namespace
