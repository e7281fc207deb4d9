/*
 * Tests the project list of a folder: how saves, loads, copies, renames and changes from outside
 * affect the files on disk and the handles the list gives out. Each test of the fixture has its
 * own scratch folder and a FileList whose reports are collected by an ActionRecorder, so disk
 * contents, item counts and the order of reports can be compared. A test calls open() before using
 * the list, and files that the first scan should find are written before that. Flush requests are
 * counted through the process-wide product bindings. The closing tests drive ExclusiveFileList,
 * which adds a shared mutex around a list.
 */
#include "ProjectTestSupport.h"

#include "FileCache/fcache_FileTimeStamp.h"
#include "MMSFunc/mmsf_ExclusiveFileList.h"
#include "MMSFunc/mmsf_FileList.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_ProjectFile.h"
#include "MMSFunc/mmsf_RecursiveMutex.h"
#include "fsw/SyncGate.h"
#include "fsw/fsw_api.h"
#include "klib/KVariant.h"
#include "lib/MMSFunc/support/TestFieldCollection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>

using namespace MMSFUNC;
using namespace ProjectTest;
using namespace std::chrono_literals;

namespace {

constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001u);
constexpr int32_t kMissing = static_cast<int32_t>(0x80000002u);
constexpr int32_t kAccessDenied = static_cast<int32_t>(0x80000005u);

MMSFuncTest::TestFieldCollection& fields()
{
    // Built on first use and then shared by the tests of this process.
    static MMSFuncTest::TestFieldCollection collection;
    return collection;
}

// The binding is a plain function without a context argument, so the counter has to be reachable
// from everywhere; SetUp sets it back to 0.
std::atomic<int>& flushRequests()
{
    static std::atomic<int> count { 0 };
    return count;
}

int32_t countFlushRequest()
{
    ++flushRequests();
    return 0;
}

// Lets the renames counted in its context through and refuses the next; -1 lets every one by and
// counts them.
int32_t refuseRenameAfter(void* context)
{
    // Starting at 2, two renames pass, the third is refused and leaves -1, and later ones pass
    // again while counting down. Starting at -1, n renames leave -1 - n.
    int& left = *static_cast<int*>(context);
    if (left < 0) {
        --left;
        return FSW_OK;
    }
    return left-- > 0 ? FSW_OK : FSW_E_ACCESS_DENIED;
}

struct Action {
    IFileList* list;
    int32_t position;
    std::string name;
    // The tests below expect 3 and 4 around a save, 1 and 2 around a load, 5 when the entries
    // change, 6 for a change told by the directory tree, and 0 while information is opened and
    // edited. The caller's last argument comes back as arg.
    int32_t action;
    int32_t arg;
    bool operator==(const Action& other) const
    {
        // The list pointer counts too, which matters where an exclusive list must report itself
        // instead of the list inside it.
        return list == other.list && position == other.position && name == other.name && action == other.action
            && arg == other.arg;
    }
};

std::ostream& operator<<(std::ostream& out, const Action& action)
{
    // Used by the test framework for failure messages; the list pointer is left out, so two
    // actions that differ only there print alike.
    return out << "{" << action.position << " '" << action.name << "' " << action.action << " " << action.arg << "}";
}

struct ActionRecorder : ILibraryListObserver {
    int32_t onFileListChanged(IFileList* list, const ListItemHandle& handle, int32_t action, int32_t arg) override
    {
        // Position and name are taken out of the handle at once, so the record keeps what was true
        // at the time of the report.
        actions.push_back(Action { list, handle.position(), handle.name(), action, arg });
        return 0;
    }
    std::vector<Action> take()
    {
        std::vector<Action> taken;
        // The swap empties the recorder, so the next take() returns only what was reported since.
        taken.swap(actions);
        return taken;
    }
    std::vector<Action> actions;
};

class FileListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fields().isBuilt());
        std::filesystem::create_directories(folder);
        clearLocations();
        // Only the flush entry is replaced; the other bindings stay as they were.
        ProductBindings bindings = productBindings();
        bindings.requestFlushStorage = &countFlushRequest;
        setProductBindings(bindings);
        flushRequests() = 0;
    }
    void TearDown() override
    {
        ProductBindings bindings = productBindings();
        // The function is unhooked so that tests outside this fixture do not count into it.
        bindings.requestFlushStorage = nullptr;
        setProductBindings(bindings);
        clearLocations();
    }

    int32_t open(uint32_t limit = 500, bool showHidden = false)
    {
        // Scans the folder as it is now, with reports going to the observer of the fixture.
        return list.initialize("FileList", &fields(), folder.c_str(), limit, showHidden, &observer);
    }
    std::string pathOf(const std::string& name) const { return folder + "/" + name; }
    // Writes through a ProjectFile of its own, so the list learns of the project only by scanning
    // or by checking for modifications.
    void writeProject(const std::string& name)
    {
        ProjectFile project;
        ASSERT_EQ(project.initialize(&fields(), folder.c_str()), 0);
        ASSERT_EQ(project.save(name.c_str(), "", "", nullptr, nullptr, 0, 0), 0);
    }
    // Without replace a new entry is made. The final 7 is an arbitrary mark that the reports must
    // repeat. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    ListItemHandle save(const char* name, const ListItemHandle* replace = nullptr)
    {
        ListItemHandle handle;
        EXPECT_EQ(list.save(&handle, replace, name, "", "", nullptr, nullptr, 0, 7), 0) << name;
        return handle;
    }

    // The order matters: folder is built from scratch, and the observer has to outlive the list
    // that holds a pointer to it.
    ScratchFolder scratch;
    std::string folder = scratch.path("Projects");
    ActionRecorder observer;
    FileList list;
};

TEST_F(FileListTest, EveryEntryIsListedWithItsKind)
{
    std::filesystem::create_directories(folder + "/sub");
    writeProject("a.tz8f");
    // The kind comes from the name: this content is no project, yet the entry is expected as kind
    // 1, and the upper-case extension counts as well.
    ASSERT_TRUE(writeFile(pathOf("X.PZF"), "not a project inside"));
    ASSERT_TRUE(writeFile(pathOf("notes.txt"), "text"));
    writeProject(".hidden.tz8f");
    ASSERT_EQ(open(), 0);
    struct Row {
        const char* name;
        int32_t kind;
        bool initialized;
    };
    // Kind 0 is any other file, 1 a project and 2 a folder.
    const Row rows[] = { { "a.tz8f", 1, true }, { "X.PZF", 1, true }, { "notes.txt", 0, false }, { "sub", 2, true } };
    for (const Row& row : rows) {
        const ListItemHandle handle = list.findHandle(row.name);
        ASSERT_TRUE(handle.isValid()) << row.name;
        EXPECT_EQ(list.getItemKind(handle), row.kind) << row.name;
        EXPECT_EQ(list.isItemInitialized(handle), row.initialized) << row.name;
        EXPECT_EQ(list.getFileName(handle), row.name);
    }
    EXPECT_EQ(list.getItemCount(), 4u);
    EXPECT_FALSE(list.findHandle(".hidden.tz8f").isValid());
    // In byte order the capital X (0x58) comes before the small a (0x61).
    EXPECT_EQ(list.getHandle(0).name(), "X.PZF") << "listed in ascending byte order";
    EXPECT_EQ(list.getHandle(1).name(), "a.tz8f");

    FileList withHidden;
    ASSERT_EQ(withHidden.initialize("FileList", &fields(), folder.c_str(), 500, true, nullptr), 0);
    EXPECT_EQ(withHidden.getItemCount(), 5u);
    // Both flags start with the opposite of the expected result, so a call that left them
    // untouched would fail the test.
    bool hidden = false;
    bool readOnly = true;
    ASSERT_EQ(withHidden.getAttributes(withHidden.findHandle(".hidden.tz8f"), &readOnly, &hidden), 0);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(readOnly);
}

TEST_F(FileListTest, SavingOneNameAgainMakesCopyNames)
{
    ASSERT_EQ(open(), 0);
    const ListItemHandle first = save("Live");
    // A taken name gets a number before its extension, beginning with 2.
    const ListItemHandle second = save("Live");
    const ListItemHandle third = save("Live");
    EXPECT_EQ(first.name(), "Live.tz8f");
    EXPECT_EQ(second.name(), "Live (2).tz8f");
    EXPECT_EQ(third.name(), "Live (3).tz8f");
    EXPECT_TRUE(exists(pathOf("Live (3).tz8f")));
    EXPECT_EQ(list.getLastHandle(), third);
    // One request for each save.
    EXPECT_EQ(flushRequests(), 3);
    const std::vector<Action> actions = observer.take();
    // Every save reports twice, so entries 0 and 1 belong to the first one and entry 5 closes the
    // third.
    ASSERT_EQ(actions.size(), 6u);
    EXPECT_EQ(actions[0], (Action { &list, -1, "", 3, 7 })) << "the new name is not listed yet";
    EXPECT_EQ(actions[1], (Action { &list, first.position(), "Live.tz8f", 4, 7 }));
    EXPECT_EQ(actions[5], (Action { &list, third.position(), "Live (3).tz8f", 4, 7 }));
}

TEST_F(FileListTest, AFullListRefusesNewEntries)
{
    ASSERT_TRUE(writeFile(pathOf("one.txt"), "1"));
    writeProject("two.tz8f");
    ScratchFolder elsewhere;
    ASSERT_TRUE(writeFile(elsewhere.path("three.tz8f"), "3"));
    // The limit of 2 is used up by the two files already there.
    ASSERT_EQ(open(2), 0);
    ListItemHandle handle;
    EXPECT_EQ(list.save(&handle, nullptr, "new", "", "", nullptr, nullptr, 0, 0), kBadArgument);
    EXPECT_EQ(list.copyFrom(elsewhere.path().c_str(), "three.tz8f", &handle, false), kBadArgument);
    EXPECT_EQ(list.makeDirectory("folder"), kBadArgument);
    // The refusals must come before anything is written to disk.
    EXPECT_FALSE(exists(pathOf("new.tz8f")));
    EXPECT_FALSE(exists(pathOf("three.tz8f")));
    EXPECT_FALSE(exists(pathOf("folder")));
    // Replacing a project needs no free position.
    const ListItemHandle two = list.findHandle("two.tz8f");
    // The entry count stays at 2 because the new project takes the place of the old one, whose
    // file goes away as its name differs.
    EXPECT_EQ(list.save(&handle, &two, "new", "", "", nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(handle.name(), "new.tz8f");
    EXPECT_FALSE(exists(pathOf("two.tz8f")));
}

TEST_F(FileListTest, ASaveReplacesItsProjectOnlyOnceWritten)
{
    ASSERT_EQ(open(), 0);
    const ListItemHandle old = save("Show");
    const std::string before = readFile(pathOf("Show.tz8f"));
    // With a folder nested in this location the save fails, which is the first of two ways to
    // break it.
    std::filesystem::create_directory(folderOf("Scene:A") + "/nested");
    ListItemHandle handle;
    EXPECT_EQ(list.save(&handle, &old, "Show", "", "", nullptr, nullptr, 0, 0), kFailed);
    EXPECT_EQ(list.getFileName(old), "Show.tz8f");
    EXPECT_EQ(readFile(pathOf("Show.tz8f")), before);
    std::filesystem::remove(folderOf("Scene:A") + "/nested");

    // The last rename, the one that puts the new project in place, refused: the old one stays.
    int renames = -1;
    // From -1 the gate only counts, so the save of "Probe" measures how many renames a plain save
    // takes.
    FSW::setRenameGate(&refuseRenameAfter, &renames);
    save("Probe");
    // Turns the count into an allowance: three renames leave -4, which becomes 3, and the fourth
    // rename is refused. The replacing save must therefore try at least one more than the probe
    // did.
    renames = -renames - 1;
    EXPECT_EQ(list.save(&handle, &old, "Show", "", "", nullptr, nullptr, 0, 0), kFailed);
    // The gate refers to a local variable, so it is removed as soon as the save is over.
    FSW::setRenameGate(nullptr, nullptr);
    // The refusal itself leaves -1; a further rename would have brought it to -2.
    EXPECT_EQ(renames, -1) << "the refused rename was the save's last";
    EXPECT_EQ(list.getFileName(old), "Show.tz8f");
    EXPECT_EQ(readFile(pathOf("Show.tz8f")), before);
    // The probe is removed so that the one remaining entry of the folder can only be the old
    // project.
    ASSERT_EQ(list.removeItem(list.findHandle("Probe.tz8f")), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary stays";

    observer.take();
    const ListItemHandle replaced = save("Show", &old);
    // Without the replaced handle this name would have become "Show (2).tz8f".
    EXPECT_EQ(replaced.name(), "Show.tz8f") << "the replaced name is free again";
    EXPECT_EQ(replaced.position(), old.position());
    EXPECT_NE(readFile(pathOf("Show.tz8f")), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary stays";
    std::vector<int32_t> actions;
    for (const Action& action : observer.take())
        actions.push_back(action.action);
    // The swap of the entry, 5, is reported between the start and the end of the save.
    EXPECT_EQ(actions, std::vector<int32_t>({ 3, 5, 4 }));
    // The save changed the folder itself; noticing that afterwards must not list the project
    // twice.
    list.checkModification();
    EXPECT_EQ(list.getItemCount(), 1u) << "the folder's own reports change nothing";
}

TEST_F(FileListTest, NamesStayInsideTheFolder)
{
    ASSERT_EQ(open(), 0);
    const ListItemHandle live = save("Live");
    ListItemHandle handle;
    // Parent steps, subfolders and the backslash are tried on each call that takes a name.
    for (const char* name : { "../up", "a/b", "..", "a\\b" }) {
        EXPECT_EQ(list.save(&handle, nullptr, name, "", "", nullptr, nullptr, 0, 0), kFailed) << name;
        EXPECT_EQ(list.renameItem(live, name, &handle), kFailed) << name;
        EXPECT_EQ(list.copyFrom(nullptr, name, &handle, false), kFailed) << name;
        EXPECT_EQ(list.makeDirectory(name), kFailed) << name;
        EXPECT_EQ(list.removeEntry(name, 1), kFailed) << name;
        EXPECT_EQ(list.closeItem(live, name), kFailed) << name;
    }
    EXPECT_TRUE(exists(pathOf("Live.tz8f")));
    // The folder is "Projects" inside the scratch folder, so "../up" would have landed here.
    EXPECT_FALSE(exists(scratch.path("up.tz8f")));
}

TEST_F(FileListTest, RenamingOntoAnotherProjectIsRefused)
{
    ASSERT_EQ(open(), 0);
    const ListItemHandle a = save("a");
    const ListItemHandle b = save("b");
    const std::string bytesA = readFile(pathOf("a.tz8f"));
    const std::string bytesB = readFile(pathOf("b.tz8f"));
    ListItemHandle renamed;
    // Unlike a save, a rename does not move on to a numbered copy name; it fails and both files
    // keep their bytes.
    EXPECT_EQ(list.renameItem(a, "b.tz8f", &renamed), kFailed);
    EXPECT_EQ(readFile(pathOf("a.tz8f")), bytesA);
    EXPECT_EQ(readFile(pathOf("b.tz8f")), bytesB);

    observer.take();
    flushRequests() = 0;
    ASSERT_EQ(list.renameItem(a, "c.tz8f", &renamed), 0);
    // The entry keeps its position, but the name is part of the handle, so the caller has to go on
    // with the new one.
    EXPECT_EQ(renamed.position(), a.position());
    EXPECT_EQ(renamed.name(), "c.tz8f");
    EXPECT_EQ(list.getFileName(renamed), "c.tz8f");
    // The old handle no longer finds an entry, and the kind is then 0.
    EXPECT_FALSE(list.getItemKind(a));
    // A rename gives a single report about the list as a whole, with position -1 and no name.
    EXPECT_EQ(observer.take(), std::vector<Action>({ { &list, -1, "", 5, 0 } }));
    EXPECT_EQ(flushRequests(), 1);
    EXPECT_EQ(list.getItemKind(b), 1);
}

TEST_F(FileListTest, CopiesComeInWholeAndMovesLeaveTheirFolder)
{
    ScratchFolder elsewhere;
    ASSERT_TRUE(writeFile(elsewhere.path("show.tz8f"), "outside"));
    ASSERT_EQ(open(), 0);
    const ListItemHandle own = save("show");
    ListItemHandle handle;
    // A null source folder means the list's own one, where a move would have the same source and
    // target.
    EXPECT_EQ(list.copyFrom(nullptr, "show.tz8f", &handle, true), kFailed) << "no move within the folder";
    EXPECT_EQ(list.getItemCount(), 1u);

    // A copy within the folder is a duplicate and gets a numbered name.
    ASSERT_EQ(list.copyFrom(nullptr, "show.tz8f", &handle, false), 0);
    EXPECT_EQ(handle.name(), "show (2).tz8f");
    EXPECT_EQ(readFile(pathOf("show (2).tz8f")), readFile(pathOf("show.tz8f")));

    // A move from elsewhere replaces the listed project of that name.
    ASSERT_EQ(list.copyFrom(elsewhere.path().c_str(), "show.tz8f", &handle, true), 0);
    EXPECT_EQ(handle.name(), "show.tz8f");
    // The outside file has taken over the name and, as it was moved, is gone from its old place.
    EXPECT_EQ(readFile(pathOf("show.tz8f")), "outside");
    EXPECT_FALSE(exists(elsewhere.path("show.tz8f")));
    // The old handle may still stand for this project only if it equals the new one.
    EXPECT_FALSE(list.getItemKind(own) == 1 && list.getFileName(own) == "show.tz8f" && own != handle);
    EXPECT_EQ(list.getItemCount(), 2u);

    // A failed copy leaves the target as it was.
    EXPECT_EQ(list.copyFrom(elsewhere.path().c_str(), "show.tz8f", &handle, false), kFailed);
    // The earlier move took the source away, so this copy had nothing to read and must not have
    // touched the target.
    EXPECT_EQ(readFile(pathOf("show.tz8f")), "outside");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 2) << "no temporary stays";
}

TEST_F(FileListTest, FolderChangesBecomeListActions)
{
    ASSERT_EQ(open(), 0);
    // Written after the scan and past the list, which sees it only with checkModification().
    writeProject("outside.tz8f");
    ASSERT_EQ(list.checkModification(), 0);
    const ListItemHandle added = list.findHandle("outside.tz8f");
    ASSERT_TRUE(added.isValid());
    EXPECT_EQ(list.getItemKind(added), 1);
    std::vector<Action> actions = observer.take();
    ASSERT_FALSE(actions.empty());
    // Only the first report is fixed here; how many follow is left open.
    EXPECT_EQ(actions.front(), (Action { &list, -1, "", 5, 0 }));

    std::filesystem::remove(pathOf("outside.tz8f"));
    ASSERT_EQ(list.checkModification(), 0);
    EXPECT_FALSE(list.findHandle("outside.tz8f").isValid());
    EXPECT_EQ(list.getItemCount(), 0u);

    observer.take();
    // Calls the callback directly: the first two kinds give one report 6 each, even with a null or
    // empty path, and kOther gives none.
    list.onDirTreeChanged(FILECACHE::IVDirTreeCallback::kDirectoryChanged, nullptr);
    list.onDirTreeChanged(FILECACHE::IVDirTreeCallback::kRelisted, "");
    list.onDirTreeChanged(FILECACHE::IVDirTreeCallback::kOther, "x");
    EXPECT_EQ(observer.take(), std::vector<Action>({ { &list, -1, "", 6, 0 }, { &list, -1, "", 6, 0 } }));
}

TEST_F(FileListTest, LoadsReportAroundTheProject)
{
    // The preset must be in place before the save, so that the project contains it. The location
    // is then emptied, and finding the file again proves that the load unpacked it.
    ASSERT_TRUE(writeFile(folderOf("Library:A") + "/A.tz8p", "preset"));
    ASSERT_TRUE(writeFile(pathOf("notes.txt"), "text"));
    ASSERT_EQ(open(), 0);
    const ListItemHandle project = save("p");
    clearLocations();
    observer.take();
    // The entry is listed but is no project, so loading it fails.
    EXPECT_EQ(list.load(list.findHandle("notes.txt"), nullptr, nullptr, nullptr, 2), kFailed);
    ASSERT_EQ(list.load(project, nullptr, nullptr, nullptr, 2), 0);
    EXPECT_EQ(readFile(folderOf("Library:A") + "/A.tz8p"), "preset");
    EXPECT_EQ(list.getLastHandle(), project);
    const std::vector<Action> actions = observer.take();
    ASSERT_EQ(actions.size(), 4u);
    // The last two reports enclose the load of the project, each with the 2 that was passed in.
    EXPECT_EQ(actions[2], (Action { &list, project.position(), "p.tz8f", 1, 2 }));
    EXPECT_EQ(actions[3], (Action { &list, project.position(), "p.tz8f", 2, 2 }));

    ScratchFolder elsewhere;
    ASSERT_EQ(list.saveAs(elsewhere.path().c_str(), "away", "", "", nullptr, nullptr, 0, 4), 0);
    clearLocations();
    ASSERT_EQ(list.loadFrom(elsewhere.path().c_str(), "away.tz8f", nullptr, nullptr, nullptr, 4), 0);
    EXPECT_EQ(readFile(folderOf("Library:A") + "/A.tz8p"), "preset");
    // A project outside the list has no position of its own, so the reports carry 0 together with
    // its file name.
    EXPECT_EQ(observer.take(),
        std::vector<Action>({ { &list, 0, "away.tz8f", 3, 4 }, { &list, 0, "away.tz8f", 4, 4 },
            { &list, 0, "away.tz8f", 1, 4 }, { &list, 0, "away.tz8f", 2, 4 } }));
    // The two are notes.txt and p.tz8f.
    EXPECT_EQ(list.getItemCount(), 2u) << "saveAs leaves the list alone";
}

TEST_F(FileListTest, InformationEditsAreWrittenOnClose)
{
    ASSERT_EQ(open(), 0);
    const ListItemHandle project = save("info");
    observer.take();
    ASSERT_EQ(list.openItem(project), 0);
    // Looking up an unknown name gives an invalid handle, which cannot be opened.
    EXPECT_EQ(list.openItem(list.findHandle("none")), kFailed);
    ASSERT_EQ(list.setInfoText(project, "Info/Comment", nullptr, 0, "edited", 0), 0);
    // Neither a null text for this numeric entry nor a null path is accepted.
    ASSERT_EQ(list.setInfoText(project, "Info/TimeStamp/Month", nullptr, 0, nullptr, 0), kFailed);
    EXPECT_EQ(list.setInfoText(project, nullptr, nullptr, 0, "x", 0), kFailed);
    // Between the edit and the close the change is only pending.
    EXPECT_TRUE(list.isModified(project, 0, false));
    // Two of the calls above succeeded and two reports are expected, so refused calls add none.
    EXPECT_EQ(observer.take(),
        std::vector<Action>(
            { { &list, project.position(), "info.tz8f", 0, 0 }, { &list, project.position(), "info.tz8f", 0, 0 } }));
    // Zeroed so that the 1 below is the request made by closing.
    flushRequests() = 0;
    ASSERT_EQ(list.closeItem(project, nullptr), 0);
    EXPECT_EQ(flushRequests(), 1);
    EXPECT_FALSE(list.isModified(project, 0, false));

    // A second list reads the folder afresh, so the text it finds must have reached the file.
    FileList other;
    ASSERT_EQ(other.initialize("Other", &fields(), folder.c_str(), 10, false, nullptr), 0);
    KVariant comment;
    ASSERT_EQ(other.getInfo(other.findHandle("info.tz8f"), "Info/Comment", nullptr, 0, comment, 0), 0);
    EXPECT_STREQ(comment.getString(), "edited");
}

TEST_F(FileListTest, TimeStampsComeClampedAndAttributesFromTheFile)
{
    // An own ProjectFile is used in order to store a month that does not exist, and it is flushed
    // before the list scans the folder.
    ProjectFile project;
    ASSERT_EQ(project.initialize(&fields(), folder.c_str()), 0);
    std::filesystem::create_directories(folder);
    ASSERT_EQ(project.save("old.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    ASSERT_EQ(project.setValue("Info/TimeStamp/Month", nullptr, 0, KVariant(uint32_t { 13 }), 0), 0);
    ASSERT_EQ(project.setValue("Info/TimeStamp/Year", nullptr, 0, KVariant(uint32_t { 2010 }), 0), 0);
    ASSERT_EQ(project.flushToFile(nullptr), 0);
    ASSERT_EQ(open(), 0);
    const ListItemHandle handle = list.findHandle("old.tz8f");
    for (bool local : { false, true }) {
        FILECACHE::FileTimeStamp stamp;
        ASSERT_EQ(list.getTimeStamp(handle, stamp, local), 0);
        // The stored month 13 comes back as 1, while the year 2010 is passed through, in local
        // time as well as without it.
        EXPECT_EQ(stamp.month, 1) << local;
        EXPECT_EQ(stamp.year, 2010) << local;
    }
    FILECACHE::FileTimeStamp stamp;
    // A default handle names no entry.
    EXPECT_EQ(list.getTimeStamp(ListItemHandle(), stamp, false), kFailed);

    ASSERT_EQ(list.setAttributes(handle, true, false), 0);
    // Started with the opposite values, so that the flags must really be filled in.
    bool readOnly = false;
    bool hidden = true;
    ASSERT_EQ(list.getAttributes(handle, &readOnly, &hidden), 0);
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(hidden);
    // The file layer keeps "hidden" in the name: the request is refused and nothing changes.
    EXPECT_EQ(list.setAttributes(handle, false, true), kAccessDenied);
    // The refused request also asked to clear read-only; that half must not have been carried out
    // either.
    ASSERT_EQ(list.getAttributes(handle, &readOnly, &hidden), 0);
    EXPECT_TRUE(readOnly);
    EXPECT_FALSE(hidden);
    // The same change is accepted once hidden is no longer asked for.
    ASSERT_EQ(list.setAttributes(handle, false, false), 0);
}

TEST(ExclusiveFileListTest, WithoutAListEveryProxyAnswersItsDefault)
{
    // Never initialised: calls that return a status answer kMissing, and queries give an empty or
    // zero value.
    ExclusiveFileList list;
    const ListItemHandle none;
    ListItemHandle handle;
    EXPECT_EQ(list.save(&handle, nullptr, "x", "", "", nullptr, nullptr, 0, 0), kMissing);
    EXPECT_EQ(list.openItem(none), kMissing);
    EXPECT_EQ(list.closeItem(none, nullptr), kMissing);
    EXPECT_FALSE(list.findHandle("x").isValid());
    EXPECT_EQ(list.getFolder(), "");
    EXPECT_EQ(list.getSlotCount(), 0u);
    EXPECT_FALSE(list.isModified(none, 0, false));
    EXPECT_EQ(list.getItemKind(none), 0);
}

TEST(ExclusiveFileListTest, AnOpenItemHoldsTheListUntilItIsClosed)
{
    clearLocations();
    ScratchFolder scratch;
    // Declared before the list, which locks it, and so destroyed after it.
    RecursiveMutex mutex("FileList");
    ActionRecorder observer;
    ExclusiveFileList list;
    ASSERT_EQ(list.initialize("FileList", &mutex, &fields(), scratch.path().c_str(), 500, false, &observer), 0);
    // A second initialisation is refused, and the first list stays in use below.
    EXPECT_EQ(list.initialize("FileList", &mutex, &fields(), scratch.path().c_str(), 500, false, &observer), kMissing);
    ListItemHandle handle;
    ASSERT_EQ(list.save(&handle, nullptr, "shared", "", "", nullptr, nullptr, 0, 0), 0);
    ASSERT_FALSE(observer.actions.empty());
    EXPECT_EQ(observer.actions.back().list, &list) << "reports name the exclusive list";

    // The lock is kept beyond this call and is given back only by closeItem().
    ASSERT_EQ(list.openItem(handle), 0);
    // Asked from another thread because the mutex is recursive and would let the same thread
    // through.
    auto other = std::async(std::launch::async, [&list] { return list.getSlotCount(); });
    // Still waiting after 100 ms means that the other thread is blocked on the open item.
    EXPECT_EQ(other.wait_for(100ms), std::future_status::timeout);
    ASSERT_EQ(list.closeItem(handle, nullptr), 0);
    // Once the item is closed the waiting query finishes and sees the one saved project.
    EXPECT_EQ(other.get(), 1u);

    // A limit of 0 makes the initialisation fail, and afterwards the object answers like one that
    // never had a list.
    ExclusiveFileList failing;
    EXPECT_EQ(failing.initialize("FileList", &mutex, &fields(), scratch.path().c_str(), 0, false, nullptr),
        static_cast<int32_t>(0x80000008u));
    EXPECT_EQ(failing.reload(), kMissing);
}

} // namespace
