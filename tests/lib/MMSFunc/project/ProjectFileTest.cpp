/*
 * Tests the saving, reading, flushing and removing of a project file that packs the files of the
 * registered location folders behind one record. The fixture gives each test an emptied set of
 * locations and a project bound to a scratch folder, while the locations belong to the whole
 * process and are shared by the tests. Most checks compare snapshots: block lists of the written
 * file, its raw bytes, or the contents of the locations before and after a call. The load tests
 * also hook progress reports and disk syncs, so that an abort, a failure or a crash can be placed
 * at an exact step and the surviving set of files examined.
 */
#include "ProjectTestSupport.h"
#include "../../fsw/CountedSyncs.h"

#include "FileCache/fcache_BackgroundRemoval.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_FileTimeStamp.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "MMSFunc/mmsf_InformationRecord.h"
#include "MMSFunc/mmsf_LoadItemSelector.h"
#include "MMSFunc/mmsf_LocationsSetAside.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_ProjectFile.h"
#include "MMSFunc/mmsf_SelectedItemLoader.h"
#include "klib/KVariant.h"
#include "lib/MMSFunc/support/TestFieldCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace MMSFUNC;
using namespace ProjectTest;

namespace {

// Each code has its top bit set, so it is negative as an int32_t and a test for less than zero
// sees it as a failure.
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001u);
constexpr int32_t kFormat = static_cast<int32_t>(0x80000003u);
constexpr int32_t kNoAccess = static_cast<int32_t>(0x80000004u);
constexpr int32_t kOtherDocument = static_cast<int32_t>(0x80000009u);
constexpr int32_t kUnreadable = static_cast<int32_t>(0x8000000Bu);

// Built at the first call and then shared: every project in these tests is bound to this one
// collection, which outlives them all.
MMSFuncTest::TestFieldCollection& fields()
{
    static MMSFuncTest::TestFieldCollection collection;
    return collection;
}

// "#MMS FIELD Project", then the tag of each "#FILE" block with its entry.
std::vector<std::string> blockList(const std::string& path)
{
    // Blocks are listed in the order they have in the file, which is what the order tests rely on.
    // A file that doesn't load gives the single entry "unreadable", so a comparison fails with
    // that word instead of with an empty list.
    FILECACHE::MBDF archive;
    std::vector<std::string> blocks;
    if (archive.load(path.c_str(), false, nullptr, nullptr) < 0)
        return { "unreadable" };
    for (auto position = archive.begin(); position != archive.end(); ++position) {
        const FILECACHE::MBDFFileBlock* file = archive.fileBlockAt(position);
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        // A file block shows its location and its entry, as in "Scene:B B.tz8s"; a block that
        // holds no file shows its signature and name instead.
        blocks.push_back(file ? block.name() + " " + file->path() : block.signature() + " " + block.name());
    }
    return blocks;
}

// The read is checked with EXPECT, so a failure names the path and the test goes on. A value
// without a string comes back as "", which lets callers compare text without a null check.
std::string infoText(ProjectFile& project, const char* path)
{
    KVariant value;
    EXPECT_EQ(project.getValue(path, nullptr, 0, value, 0), 0) << path;
    return value.getString() ? value.getString() : "";
}

// A copy of a project with another document type and product, its record named recordName
// (none when null).
void writeForeignProject(const std::string& source, const std::string& path, const char* documentType,
    const char* product, const char* recordName)
{
    FILECACHE::MBDF original;
    ASSERT_EQ(original.load(source.c_str(), true, nullptr, nullptr), 0);
    FILECACHE::MBDF copy;
    // Version and file id are carried over from the source, so that only the document type, the
    // product and the record's name can be the reason a reader refuses the copy.
    ASSERT_EQ(copy.create(documentType, product, original.version(), original.fileId(), original.fileIdSize()), 0);
    for (auto position = original.begin(); position != original.end(); ++position) {
        // The saved project holds its record only.
        MBDFMMSFieldBlock block;
        ASSERT_EQ(block.copyFrom(original.blockAt(position)), 0);
        // With a null recordName the block is still written, but as "Other": the copy is a
        // well-formed archive in which no record called "Project" can be found.
        ASSERT_EQ(block.setName(recordName ? recordName : "Other"), 0);
        ASSERT_EQ(copy.addBlock(block), 0);
    }
    ASSERT_EQ(copy.save(path.c_str(), nullptr, nullptr), 0);
}

// Binds one project to a scratch folder of its own. File names given to the project are relative
// to that folder, while the location folders lie elsewhere, under dataRoot().
class ProjectFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fields().isBuilt());
        // Files in the locations would outlast a test, so they are cleared both here and in
        // TearDown; a test cut short by a failed ASSERT then can't spoil the next one's block
        // counts.
        clearLocations();
        ASSERT_EQ(project.initialize(&fields(), scratch.path().c_str()), 0);
    }
    void TearDown() override { clearLocations(); }

    // Puts one file into five of the seven locations, leaving Library:B and Scene:A empty. A save
    // after this holds six blocks: the record and five files.
    void fillLocations()
    {
        ASSERT_TRUE(writeFile(folderOf("SceneList") + "/CurrentListBackupFile.bup", "list"));
        ASSERT_TRUE(writeFile(folderOf("Current") + "/CurrentBackupFile.bup", std::string(5000, 'c')));
        ASSERT_TRUE(writeFile(folderOf("Scene:B") + "/B.tz8s", "scene b"));
        ASSERT_TRUE(writeFile(folderOf("Library:A") + "/A.tz8p", "preset a"));
        // An empty file, so that an entry without any bytes has to survive the save and the load
        // too.
        ASSERT_TRUE(writeFile(folderOf("Library:DNT") + "/D.tz8p", ""));
    }

    std::string pathOf(const char* name) const { return scratch.path(name); }

    // Declared before the project and so destroyed after it: the folder is still there while the
    // project goes.
    ScratchFolder scratch;
    ProjectFile project;
};

// The first folder registered for a name wins. A second call for the same name still returns 0 but
// changes nothing, while an empty or null name is refused and adds no entry, so the count stays at
// seven.
TEST_F(ProjectFileTest, LocationsKeepTheirFirstFolder)
{
    const std::string current = folderOf("Current");
    EXPECT_EQ(ProjectFile::registerLocation("Current", "/somewhere/else"), 0);
    EXPECT_EQ(ProjectFile::locations().at("Current"), current);
    EXPECT_EQ(ProjectFile::registerLocation("", "/x"), kFailed);
    EXPECT_EQ(ProjectFile::registerLocation(nullptr, "/x"), kFailed);
    EXPECT_EQ(ProjectFile::locations().size(), 7u);
}

TEST_F(ProjectFileTest, EmptyLocationsWriteOnlyTheRecord)
{
    ASSERT_EQ(project.save("empty.tz8f", "c", "o", nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(blockList(pathOf("empty.tz8f")), std::vector<std::string>({ "#MMS FIELD Project" }));
    FILECACHE::MBDF archive;
    ASSERT_EQ(archive.load(pathOf("empty.tz8f").c_str(), false, nullptr, nullptr), 0);
    EXPECT_TRUE(archive.isDocumentType("ProjectFile"));
    EXPECT_TRUE(archive.isProduct("TZ8"));
    // Copied out because fileId() points at the archive's data, and the same archive is loaded
    // again from the second file before the two ids are compared.
    const std::vector<uint8_t> firstId(archive.fileId(), archive.fileId() + archive.fileIdSize());
    ASSERT_EQ(project.save("again.tz8f", "c", "o", nullptr, nullptr, 0, 0), 0);
    ASSERT_EQ(archive.load(pathOf("again.tz8f").c_str(), false, nullptr, nullptr), 0);
    EXPECT_NE(std::vector<uint8_t>(archive.fileId(), archive.fileId() + archive.fileIdSize()), firstId)
        << "every write gets a new file id";
}

TEST_F(ProjectFileTest, SaveWritesTheRecordAndTheLocationsInNameOrder)
{
    fillLocations();
    ASSERT_TRUE(writeFile(folderOf("Current") + "/Second.bup", "2"));
    ASSERT_EQ(project.save("full.tz8f", "my comment", nullptr, nullptr, nullptr, 0, 0), 0);
    std::vector<std::string> blocks = blockList(pathOf("full.tz8f"));
    // The record, two files in Current and one each in Library:A, Library:DNT, Scene:B and
    // SceneList make seven. The size is asserted first because the swap below indexes into the
    // list.
    ASSERT_EQ(blocks.size(), 7u);
    // Entries of one folder come in the order the listing gives.
    if (blocks[1] > blocks[2])
        std::swap(blocks[1], blocks[2]);
    EXPECT_EQ(blocks,
        std::vector<std::string>({ "#MMS FIELD Project", "Current CurrentBackupFile.bup", "Current Second.bup",
            "Library:A A.tz8p", "Library:DNT D.tz8p", "Scene:B B.tz8s", "SceneList CurrentListBackupFile.bup" }));

    // A second project reads the file from the disk, so the values checked can't come from what
    // the saving one still holds in memory.
    ProjectFile reader;
    ASSERT_EQ(reader.initialize(&fields(), scratch.path().c_str()), 0);
    ASSERT_EQ(reader.open("full.tz8f"), 0);
    EXPECT_EQ(infoText(reader, "Info/ProductName"), "TZ8");
    EXPECT_EQ(infoText(reader, "Info/ProductSubName"), "TZ8");
    EXPECT_EQ(infoText(reader, "Info/Comment"), "my comment");
    // The owner was passed to save as null and reads back as empty text.
    EXPECT_EQ(infoText(reader, "Info/OwnerName"), "");
    FILECACHE::FileTimeStamp stamp;
    ASSERT_EQ(reader.getTimeStamp(stamp, false), 0);
    EXPECT_GE(stamp.year, 2024);
    EXPECT_FALSE(reader.isModified(false));
}

// What a killed write left beside the stored files (a backup image's or a scene's temporary) is
// never shipped inside a show.
using WhatACrashLeaves = ProjectFileTest;

TEST_F(WhatACrashLeaves, ASaveHoldsOnlyTheShowsFilesAndNoTemporary)
{
    // Each leftover ends in a dot, eight hexadecimal digits and ".tmp", with or without a leading
    // dot. They are put beside real files, so the save has to tell them apart by name alone.
    fillLocations();
    for (const auto& leftover : { std::make_pair("Current", ".CurrentBackupFile.bup.new.1A2B3C4D.tmp"),
             std::make_pair("SceneList", ".CurrentListBackupFile.bup.new.00FF00FF.tmp"),
             std::make_pair("Scene:B", ".B.tz8s.9ABCDEF0.tmp"), std::make_pair("Library:A", "A.tz8p.12345678.tmp") })
        ASSERT_TRUE(writeFile(folderOf(leftover.first) + "/" + leftover.second, std::string(3000, 'x')));
    // Names only like a temporary's are stored files.
    ASSERT_TRUE(writeFile(folderOf("Library:A") + "/Keep.12345678.tmp.tz8p", "preset"));
    // The g is no hexadecimal digit, so this name misses the pattern by one character and must be
    // stored; the name before it has the digits and ".tmp" but doesn't end there.
    ASSERT_TRUE(writeFile(folderOf("Library:A") + "/Keep.1234567g.tmp", "preset"));
    ASSERT_EQ(project.save("show.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    std::vector<std::string> blocks = blockList(pathOf("show.tz8f"));
    // Sorted because Library:A now holds three stored files, and entries of one folder come in
    // whatever order the listing gives.
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(blocks,
        std::vector<std::string>({ "#MMS FIELD Project", "Current CurrentBackupFile.bup", "Library:A A.tz8p",
            "Library:A Keep.12345678.tmp.tz8p", "Library:A Keep.1234567g.tmp", "Library:DNT D.tz8p",
            "Scene:B B.tz8s", "SceneList CurrentListBackupFile.bup" }));
}

// A location may hold plain files only. The folder stands in Scene:A, which comes after Current
// and the libraries in name order, so the save has blocks before it to write and must still leave
// nothing behind.
TEST_F(ProjectFileTest, ASubFolderInALocationFailsTheSaveAndLeavesNoFile)
{
    fillLocations();
    std::filesystem::create_directory(folderOf("Scene:A") + "/nested");
    EXPECT_EQ(project.save("broken.tz8f", "", "", nullptr, nullptr, 0, 0), kFailed);
    EXPECT_FALSE(exists(pathOf("broken.tz8f")));
    // A failed first save doesn't take the new name: the project still has no current file.
    EXPECT_EQ(project.getFileName(), "");

    // Over an existing name the old project stays as it was.
    std::filesystem::remove(folderOf("Scene:A") + "/nested");
    ASSERT_EQ(project.save("kept.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    const std::string before = readFile(pathOf("kept.tz8f"));
    std::filesystem::create_directory(folderOf("Scene:A") + "/nested");
    EXPECT_EQ(project.save("kept.tz8f", "", "", nullptr, nullptr, 0, 0), kFailed);
    EXPECT_EQ(readFile(pathOf("kept.tz8f")), before);
    EXPECT_EQ(project.getFileName(), "kept.tz8f");
    // Only kept.tz8f may be in the scratch folder, so a partly written file left under any other
    // name would make the count two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()), {}), 1) << "no temporary stays";
}

TEST_F(ProjectFileTest, SavingUnderANewNameDeletesTheOldProjectOnlyAfterSuccess)
{
    ASSERT_EQ(project.save("first.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    std::filesystem::create_directory(folderOf("Library:B") + "/nested");
    EXPECT_EQ(project.save("second.tz8f", "", "", nullptr, nullptr, 0, 0), kFailed);
    EXPECT_TRUE(exists(pathOf("first.tz8f")));
    EXPECT_EQ(project.getFileName(), "first.tz8f");

    std::filesystem::remove(folderOf("Library:B") + "/nested");
    ASSERT_EQ(project.save("second.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    EXPECT_FALSE(exists(pathOf("first.tz8f")));
    EXPECT_EQ(project.getFileName(), "second.tz8f");

    // An aborted write is a failed save.
    std::atomic<uint8_t> abort { 1 };
    // The flag is already set when the save starts, and the result is kFailed. An aborted load is
    // different: it returns 0.
    EXPECT_EQ(project.save("third.tz8f", "", "", &abort, nullptr, 0, 0), kFailed);
    EXPECT_TRUE(exists(pathOf("second.tz8f")));
    EXPECT_FALSE(exists(pathOf("third.tz8f")));
}

TEST_F(ProjectFileTest, SavingOverAProjectReportsItsNameAndFinishesOnceReplaced)
{
    fillLocations();
    ASSERT_EQ(project.save("over.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    Reports reports;
    size_t filesAtFinish = 0;
    // The hook runs inside save, at the moment the end is reported, and so sees the folder as a
    // listener would that lists it on that report.
    reports.onProgress = [&](const Reports::Progress& report) {
        if (report.finished)
            filesAtFinish = static_cast<size_t>(std::distance(std::filesystem::directory_iterator(scratch.path()), {}));
    };
    ASSERT_EQ(project.save("over.tz8f", "", "", nullptr, &reports, 0, 0), 0);
    ASSERT_FALSE(reports.progress.empty());
    // Whatever name the data is first written under, a listener is told the name the user chose.
    for (const Reports::Progress& report : reports.progress)
        EXPECT_EQ(report.path, pathOf("over.tz8f")) << report.text;
    EXPECT_TRUE(reports.progress.back().finished);
    EXPECT_EQ(reports.progress.back().index, reports.progress.back().count);
    EXPECT_EQ(filesAtFinish, 1u) << "the temporary is gone before the end is reported";
    EXPECT_TRUE(reports.failures.empty());
}

// A save ends with one report of its own: a failure once, as a save's, with nothing read back
// reported (the project read before has gone here); an abort as aborted, short of its total.
TEST_F(ProjectFileTest, ASaveEndsWithOneReportOfItsOwn)
{
    fillLocations();
    ASSERT_EQ(project.save("first.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    // Without its old file the project has nothing to go back to after the failed save. That
    // second trouble must not add a failure: exactly one is expected, and it names second.tz8f.
    std::filesystem::remove(pathOf("first.tz8f"));
    std::filesystem::create_directory(folderOf("Library:B") + "/nested");
    Reports failed;
    EXPECT_EQ(project.save("second.tz8f", "", "", nullptr, &failed, 0, 0), kFailed);
    ASSERT_EQ(failed.failures.size(), 1u);
    // Direction 1 marks a save and 0 a load, as the reading test below checks.
    EXPECT_EQ(failed.failures[0].direction, 1);
    EXPECT_EQ(failed.failures[0].path, pathOf("second.tz8f"));
    // A failed save ends with its failure only; a progress report marked as finished would tell
    // the listener of a second end.
    for (const Reports::Progress& report : failed.progress)
        EXPECT_FALSE(report.finished);
    std::filesystem::remove(folderOf("Library:B") + "/nested");

    Reports aborted;
    std::atomic<uint8_t> abort { 1 };
    EXPECT_EQ(project.save("third.tz8f", "", "", &abort, &aborted, 0, 0), kFailed);
    EXPECT_TRUE(aborted.failures.empty());
    ASSERT_FALSE(aborted.progress.empty());
    const Reports::Progress& last = aborted.progress.back();
    EXPECT_TRUE(last.finished);
    EXPECT_EQ(last.text, "Aborted.");
    // Both a completed and an aborted save send a report marked as finished. Index and count are
    // equal after a success and differ after an abort, so the two can be told apart without the
    // text.
    EXPECT_NE(last.index, last.count);
    EXPECT_EQ(last.path, pathOf("third.tz8f"));
    EXPECT_FALSE(exists(pathOf("third.tz8f")));
}

// A project is accepted by its document type, its product and a record named "Project". Products
// TZ8 and PZ both pass; one wrong part is enough for a refusal.
TEST_F(ProjectFileTest, ReadingChecksDocumentProductAndRecord)
{
    ASSERT_EQ(project.save("own.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    const std::string own = pathOf("own.tz8f");
    writeForeignProject(own, pathOf("other.pzf"), "ProjectFile", "PZ", "Project");
    writeForeignProject(own, pathOf("alien.tz8f"), "ProjectFile", "XY", "Project");
    writeForeignProject(own, pathOf("scene.tz8f"), "Scene", "TZ8", "Project");
    writeForeignProject(own, pathOf("norecord.tz8f"), "ProjectFile", "TZ8", nullptr);
    struct Row {
        const char* file;
        int32_t result;
        int32_t reported;
    };
    // The returned result and the code given to the observer differ for the same trouble: a
    // missing file returns kUnreadable but reports kNoAccess, and a foreign one returns
    // kOtherDocument but reports kFormat. Zero in the last column means that no failure is
    // reported.
    const Row rows[] = {
        { "own.tz8f", 0, 0 },
        { "other.pzf", 0, 0 },
        { "alien.tz8f", kOtherDocument, kFormat },
        { "scene.tz8f", kOtherDocument, kFormat },
        { "norecord.tz8f", kOtherDocument, kFormat },
        { "missing.tz8f", kUnreadable, kNoAccess },
    };
    for (const Row& row : rows) {
        Reports reports;
        // A new reader for each row, so that the check for zero blocks isn't affected by a file
        // accepted in an earlier row.
        ProjectFile reader;
        ASSERT_EQ(reader.initialize(&fields(), scratch.path().c_str()), 0);
        EXPECT_EQ(reader.readProject(row.file, false, nullptr, &reports, nullptr, 0), row.result) << row.file;
        if (row.reported == 0) {
            EXPECT_TRUE(reports.failures.empty()) << row.file;
            continue;
        }
        ASSERT_EQ(reports.failures.size(), 1u) << row.file;
        EXPECT_EQ(reports.failures[0].direction, 0);
        EXPECT_EQ(reports.failures[0].path, pathOf(row.file));
        EXPECT_EQ(reports.failures[0].code, row.reported) << row.file;
        EXPECT_EQ(reader.archive().blockCount(), 0u) << "a refused file leaves no blocks";
    }
    // Two calls that can't name a file are refused as bad arguments: one on a project never given
    // its fields and folder, the other with an empty name.
    ProjectFile unbound;
    EXPECT_EQ(unbound.readProject("own.tz8f", false, nullptr, nullptr, nullptr, 0), kBadArgument);
    EXPECT_EQ(project.readProject("", false, nullptr, nullptr, nullptr, 0), kBadArgument);
}

TEST_F(ProjectFileTest, AWholeLoadReplacesTheLocationsByTheProject)
{
    fillLocations();
    ASSERT_EQ(project.save("whole.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    const Contents saved = locationContents();
    // The locations now differ from the project in three ways: a file missing, a file too many and
    // a file changed. Comparing whole contents after the load shows that all three are undone, so
    // a load replaces the folders and doesn't merge into them.
    std::filesystem::remove(folderOf("Library:A") + "/A.tz8p");
    ASSERT_TRUE(writeFile(folderOf("Scene:A") + "/extra.tz8s", "x"));
    ASSERT_TRUE(writeFile(folderOf("Current") + "/CurrentBackupFile.bup", "changed"));

    Reports reports;
    ASSERT_EQ(project.readProject("whole.tz8f", true, nullptr, &reports, nullptr, 0), 0);
    EXPECT_EQ(locationContents(), saved);
    EXPECT_TRUE(reports.failures.empty());
    // Five files give five reports with the indexes 1 to 5, and the closing one has index 6 of 6.
    ASSERT_EQ(reports.progress.size(), 6u);
    for (size_t index = 0; index + 1 < reports.progress.size(); ++index) {
        EXPECT_EQ(reports.progress[index].text, "Extracting files...");
        EXPECT_EQ(reports.progress[index].index, index + 1) << "the record is block 0";
        EXPECT_FALSE(reports.progress[index].finished);
    }
    EXPECT_EQ(reports.progress.back().text, "Finshed.");
    EXPECT_EQ(reports.progress.back().index, 6u);
    EXPECT_EQ(reports.progress.back().count, 6u);
    EXPECT_TRUE(reports.progress.back().finished);
    EXPECT_EQ(reports.progress.back().path, pathOf("whole.tz8f"));
}

TEST_F(ProjectFileTest, AnAbortedLoadLeavesEveryLocationAsBefore)
{
    fillLocations();
    ASSERT_EQ(project.save("abort.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    // The present contents are made different from the saved ones, in a location the project has
    // no file for and in one it would overwrite, so that either kind of leftover change would
    // show.
    clearLocations();
    ASSERT_TRUE(writeFile(folderOf("Library:B") + "/mine.tz8p", "mine"));
    ASSERT_TRUE(writeFile(folderOf("Current") + "/CurrentBackupFile.bup", "current"));
    const Contents before = locationContents();

    std::atomic<uint8_t> abort { 0 };
    Reports reports;
    // A file is reported before it is written. Raising the flag at block 2 therefore stops the
    // load when the file of block 1 is already out, and that file has to go again.
    reports.onProgress = [&](const Reports::Progress& report) {
        if (report.text == "Extracting files..." && report.index == 2)
            abort = 1;
    };
    // An abort isn't a failure here: load returns 0, and only the closing "Aborted." report tells
    // that nothing was taken over.
    EXPECT_EQ(project.load("abort.tz8f", &abort, &reports, nullptr, 0), 0);
    EXPECT_EQ(reports.texts(), std::vector<std::string>({ "Extracting files...", "Extracting files...", "Aborted." }));
    EXPECT_TRUE(reports.progress.back().finished);
    EXPECT_EQ(locationContents(), before);
}

// Folders handed for removal are gone (looking at the disk during removals would race them).
void waitForRemovals()
{
    FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
}

// Every file kept in the folders a load sets aside, by name.
std::map<std::string, std::string> filesSetAside()
{
    // Files are keyed by name without their folder, so two set-aside files of one name would show
    // as one. The tests give the files they expect here different names.
    waitForRemovals();
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataRoot())) {
        const std::string folder = entry.path().parent_path().filename().string();
        // Matches by the folder directly above the file, such as ".BankA.aside.discarded3". The
        // marker of a load lies beside the set-aside folders and not in one, so it isn't counted.
        if (entry.is_regular_file() && folder.front() == '.' && folder.find(".aside") != std::string::npos)
            files[entry.path().filename().string()] = readFile(entry.path().string());
    }
    return files;
}

// Drops the location names so that a snapshot can be compared with filesSetAside(). Of two equal
// file names the first is kept, so this suits only contents whose names differ.
std::map<std::string, std::string> allFiles(const Contents& contents)
{
    std::map<std::string, std::string> files;
    for (const auto& location : contents)
        files.insert(location.second.begin(), location.second.end());
    return files;
}

// The marker saying a load is under way, beside one of the location folders.
bool loadMarked()
{
    // Waiting first keeps the walk below from meeting folders that vanish under it.
    waitForRemovals();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataRoot()))
        if (entry.path().filename().string().find(".aside.loading") != std::string::npos)
            return true;
    return false;
}

TEST_F(ProjectFileTest, AWholeLoadSyncsItsMarkerThenTwiceWithBothSetsCompleteOnTheDisk)
{
    fillLocations();
    ASSERT_EQ(project.save("synced.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    const Contents saved = locationContents();
    clearLocations();
    ASSERT_TRUE(writeFile(folderOf("Library:B") + "/mine.tz8p", "mine"));
    ASSERT_TRUE(writeFile(folderOf("Current") + "/CurrentBackupFile.bup", "current"));
    const Contents before = locationContents();

    CountedSyncs syncs;
    std::vector<Contents> atSync;
    std::vector<std::map<std::string, std::string>> asideAtSync;
    std::vector<bool> markedAtSync;
    // Takes three snapshots at each sync. Both helpers wait for background removals, so an old
    // folder handed over for removal too early is already gone in the snapshot and the comparison
    // fails.
    syncs.onSync = [&] {
        atSync.push_back(locationContents());
        asideAtSync.push_back(filesSetAside());
        markedAtSync.push_back(loadMarked());
    };
    ASSERT_EQ(project.readProject("synced.tz8f", true, nullptr, nullptr, nullptr, 0), 0);
    // All locations share one file system: the marker, the new files, then the end of the load, not
    // a sync per file.
    ASSERT_EQ(syncs.count(), 3);
    EXPECT_TRUE(markedAtSync[0]);
    EXPECT_EQ(atSync[0], before) << "nothing moves before the marker is durable";
    EXPECT_EQ(atSync[1], saved) << "every new file is written before the second sync";
    EXPECT_EQ(asideAtSync[1], allFiles(before)) << "nothing the user had is gone before it";
    EXPECT_TRUE(markedAtSync[1]) << "a crash then puts the old files back";
    EXPECT_EQ(asideAtSync[2], allFiles(before)) << "nothing the user had is gone before the third sync";
    EXPECT_FALSE(markedAtSync[2]) << "a crash then keeps the new files";
    EXPECT_EQ(locationContents(), saved);
    waitForRemovals();
    EXPECT_TRUE(filesSetAside().empty());
}

// A load failing at a file or at a sync puts every old file back and says so.
TEST_F(ProjectFileTest, AFailedLoadPutsTheOldContentsBack)
{
    // One way of making the load fail: at a file or at a sync, never both in one case.
    struct Case {
        const char* name;
        uint32_t failingBlock; // its target cannot be written; 0: none
        int failingSync; // 0: none
        // Counts every sync tried, the refused one included. With sync 2 refused there are three:
        // the marker, the new files, and the folders put back.
        int expectedSyncs;
    };
    // The marker's sync comes first; the folders put back are synced before it goes.
    const Case cases[] = {
        { "first file", 1, 0, 2 },
        { "third file", 3, 0, 2 },
        { "sync of the marker", 0, 1, 1 },
        { "sync of the new files", 0, 2, 3 },
        { "sync of the load's end", 0, 3, 5 },
    };
    fillLocations();
    ASSERT_EQ(project.save("failing.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        clearLocations();
        ASSERT_TRUE(writeFile(folderOf("Library:B") + "/mine.tz8p", "mine"));
        ASSERT_TRUE(writeFile(folderOf("Current") + "/CurrentBackupFile.bup", "current"));
        const Contents before = locationContents();

        // Zero refuses no sync, which leaves the two file cases to fail by the folder in the way
        // alone.
        CountedSyncs syncs(test.failingSync);
        Reports reports;
        // This works because the report comes before the file is written and carries the target's
        // path: the folder made here takes the name the file needs.
        reports.onProgress = [&](const Reports::Progress& report) {
            // A folder in the way makes the file's writing fail.
            if (report.index == test.failingBlock && report.text == "Extracting files...")
                std::filesystem::create_directory(report.path);
        };
        EXPECT_EQ(project.readProject("failing.tz8f", true, nullptr, &reports, nullptr, 0), kFailed);
        // The old contents must be back when the call returns, without help from recover(), which
        // runs only after this comparison.
        EXPECT_EQ(syncs.count(), test.expectedSyncs);
        EXPECT_EQ(locationContents(), before);
        // A disk that keeps refusing syncs keeps the marker for the next start, which ends it.
        EXPECT_EQ(loadMarked(), test.failingSync > 1);
        // Does what the next start does. It also makes the cases independent: a marker left by the
        // last two would otherwise be found by the next case's load.
        LocationsSetAside::recover(ProjectFile::locations());
        EXPECT_FALSE(loadMarked());
        waitForRemovals();
        EXPECT_TRUE(filesSetAside().empty());
        // Only the sync cases pin down the report: one failure with kNoAccess, however many
        // further syncs are refused while the folders go back.
        if (test.failingSync != 0) {
            ASSERT_EQ(reports.failures.size(), 1u);
            EXPECT_EQ(reports.failures[0].code, kNoAccess);
        }
    }
}

// A copy of the data root, as a crash would leave it on the disk.
class DiskImage {
public:
    // mkdtemp replaces the X's in the string it is given, so the pattern holds the real name after
    // the call. If no folder can be made the root stays empty.
    DiskImage()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tz8-crash-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    // The error code overload is used so that a folder that can't be removed doesn't throw out of
    // the destructor.
    ~DiskImage()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    // Replaces an image taken before. Removals are waited for first, since copying a tree while
    // folders are being deleted from it could fail halfway.
    void take()
    {
        waitForRemovals();
        std::filesystem::remove_all(m_root + "/data");
        std::filesystem::copy(dataRoot(), m_root + "/data", std::filesystem::copy_options::recursive);
    }
    // The machine starts again on the image.
    void bringBack() const
    {
        waitForRemovals();
        // Only what is inside the data root is removed, not the root itself; the copy then fills
        // the existing folder, and the registered location paths stay valid.
        for (const auto& entry : std::filesystem::directory_iterator(dataRoot()))
            std::filesystem::remove_all(entry.path());
        std::filesystem::copy(m_root + "/data", dataRoot(), std::filesystem::copy_options::recursive);
    }

private:
    std::string m_root;
};

// A crash at any sync leaves one complete set that the next load finds: the old files while
// the load's end is not on the disk, else the new ones; the folders set aside go either way.
TEST_F(ProjectFileTest, TheNextLoadEndsALoadCutShortByACrash)
{
    fillLocations();
    ASSERT_EQ(project.save("crash.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    const Contents saved = locationContents();
    // The three syncs are those of the marker, of the new files and of the load's end, as the sync
    // test above establishes.
    for (int crashAtSync : { 1, 2, 3 }) {
        SCOPED_TRACE(crashAtSync);
        clearLocations();
        ASSERT_TRUE(writeFile(folderOf("Library:B") + "/mine.tz8p", "mine"));
        ASSERT_TRUE(writeFile(folderOf("Current") + "/CurrentBackupFile.bup", "current"));
        const Contents before = locationContents();
        DiskImage image;
        {
            CountedSyncs syncs;
            syncs.onSync = [&] {
                if (syncs.count() == crashAtSync)
                    image.take();
            };
            // The load isn't interrupted: it runs to its end and succeeds, and the crash comes
            // from putting back the image taken on the way. The inner block ends the sync hook
            // before that.
            ASSERT_EQ(project.readProject("crash.tz8f", true, nullptr, nullptr, nullptr, 0), 0);
        }
        image.bringBack();
        ASSERT_EQ(filesSetAside().empty(), crashAtSync == 1) << "nothing moved before the marker's sync";

        // The next load, aborted before its first file: only the crashed load's end is done.
        std::atomic<uint8_t> abort { 1 };
        EXPECT_EQ(project.load("crash.tz8f", &abort, nullptr, nullptr, 0), 0);
        // At sync 2 both sets are on the disk with the marker, so the old one is restored. At sync
        // 3 the marker is gone and the new set stays, although the old files still lie aside.
        EXPECT_EQ(locationContents(), crashAtSync <= 2 ? before : saved);
        EXPECT_FALSE(loadMarked());
        waitForRemovals();
        EXPECT_TRUE(filesSetAside().empty());
    }
}

TEST_F(ProjectFileTest, EntriesThatAreNoPlainFileNamesAreRefused)
{
    // The save gets ordinary names, because a file name can't hold a slash; the entries are
    // renamed in the finished project afterwards.
    ASSERT_TRUE(writeFile(folderOf("Current") + "/zz_evil", "evil"));
    ASSERT_TRUE(writeFile(folderOf("Current") + "/aa_b", "a/b"));
    ASSERT_TRUE(writeFile(folderOf("Current") + "/good", "good"));
    ASSERT_EQ(project.save("evil.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    // Old and new name have the same length, seven characters here and four in the next call, so
    // the entries keep their size.
    ASSERT_TRUE(renameStoredEntry(pathOf("evil.tz8f"), "zz_evil", "../evil"));
    ASSERT_TRUE(renameStoredEntry(pathOf("evil.tz8f"), "aa_b", "aa/b"));
    clearLocations();

    Reports reports;
    // A refused entry doesn't fail the load: the result is 0, the good file is extracted, and each
    // refused entry gets a failure report of its own.
    EXPECT_EQ(project.readProject("evil.tz8f", true, nullptr, &reports, nullptr, 0), 0);
    // From the folder of Current, "../evil" would land one level up, directly in the data root.
    EXPECT_FALSE(exists(dataRoot() + "/evil"));
    EXPECT_FALSE(exists(folderOf("Current") + "/aa"));
    EXPECT_EQ(locationContents()["Current"], (std::map<std::string, std::string> { { "good", "good" } }));
    ASSERT_EQ(reports.failures.size(), 2u);
    for (const auto& failure : reports.failures) {
        EXPECT_EQ(failure.code, kFormat);
        EXPECT_EQ(failure.path, pathOf("evil.tz8f"));
    }
}

TEST_F(ProjectFileTest, FlushRewritesTheRecordAndCopiesTheFiles)
{
    fillLocations();
    ASSERT_EQ(project.save("flush.tz8f", "old", "", nullptr, nullptr, 0, 0), 0);
    const std::vector<std::string> blocks = blockList(pathOf("flush.tz8f"));
    const std::string before = readFile(pathOf("flush.tz8f"));
    // The value changes in memory only, which isModified shows; the file keeps the old comment
    // until flushToFile writes it and clears that state.
    ASSERT_EQ(project.setValue("Info/Comment", nullptr, 0, KVariant("new", KVariant::kMaxStringSize), 0), 0);
    EXPECT_TRUE(project.isModified(false));
    ASSERT_EQ(project.flushToFile(nullptr), 0);
    EXPECT_FALSE(project.isModified(false));
    const std::string after = readFile(pathOf("flush.tz8f"));
    ASSERT_EQ(after.size(), before.size());
    FILECACHE::MBDF archive;
    ASSERT_EQ(archive.load(pathOf("flush.tz8f").c_str(), false, nullptr, nullptr), 0);
    // The record is the first block, so this is where the first file block starts. Since both
    // versions have the same size, one offset serves for both.
    const size_t filesStart = archive.blockOffset(archive.begin() + 1);
    EXPECT_EQ(after.substr(filesStart), before.substr(filesStart)) << "file blocks copied byte for byte";
    EXPECT_EQ(after.substr(0, 64), before.substr(0, 64)) << "the top block stays";
    EXPECT_EQ(blockList(pathOf("flush.tz8f")), blocks);

    ProjectFile reader;
    ASSERT_EQ(reader.initialize(&fields(), scratch.path().c_str()), 0);
    ASSERT_EQ(reader.open("flush.tz8f"), 0);
    EXPECT_EQ(infoText(reader, "Info/Comment"), "new");
}

// A flush may move the project to a free name but refuses one that is taken, and then leaves both
// files byte for byte as they were. Save differs: it replaces an existing file of the given name.
TEST_F(ProjectFileTest, FlushingUnderAnotherNameMovesTheProjectButNeverOverAnother)
{
    ASSERT_EQ(project.save("a.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    ProjectFile other;
    ASSERT_EQ(other.initialize(&fields(), scratch.path().c_str()), 0);
    ASSERT_EQ(other.save("b.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    const std::string a = readFile(pathOf("a.tz8f"));
    const std::string b = readFile(pathOf("b.tz8f"));

    // Set once, before the refused flush. That the owner is found in c.tz8f shows that the refusal
    // didn't lose the change.
    ASSERT_EQ(project.setValue("Info/OwnerName", nullptr, 0, KVariant("me", KVariant::kMaxStringSize), 0), 0);
    EXPECT_EQ(project.flushToFile("b.tz8f"), kFailed);
    EXPECT_EQ(readFile(pathOf("a.tz8f")), a);
    EXPECT_EQ(readFile(pathOf("b.tz8f")), b);

    ASSERT_EQ(project.flushToFile("c.tz8f"), 0);
    EXPECT_FALSE(exists(pathOf("a.tz8f")));
    // Unlike save, a flush under a new name leaves the project's own name at the old one, which no
    // longer exists on the disk.
    EXPECT_EQ(project.getFileName(), "a.tz8f") << "the caller re-reads its folder";
    ProjectFile reader;
    ASSERT_EQ(reader.initialize(&fields(), scratch.path().c_str()), 0);
    ASSERT_EQ(reader.open("c.tz8f"), 0);
    EXPECT_EQ(infoText(reader, "Info/OwnerName"), "me");
}

TEST_F(ProjectFileTest, AFileWithoutRecordIsNotRewritten)
{
    ASSERT_EQ(project.save("own.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    writeForeignProject(pathOf("own.tz8f"), pathOf("norecord.tz8f"), "ProjectFile", "TZ8", nullptr);
    const std::string before = readFile(pathOf("norecord.tz8f"));
    ProjectFile other;
    ASSERT_EQ(other.initialize(&fields(), scratch.path().c_str()), 0);
    // Opening fails, yet the flush is answered with kOtherDocument and not with a bad argument: it
    // gets as far as looking at the file, finds no record to rewrite and leaves the bytes alone.
    EXPECT_EQ(other.open("norecord.tz8f"), kFailed);
    EXPECT_EQ(other.flushToFile(nullptr), kOtherDocument);
    EXPECT_EQ(readFile(pathOf("norecord.tz8f")), before);
}

// A folder an older load left aside may hold the only copy and is never touched; old files left
// for removal by a process that ended first go with the next load.
TEST_F(ProjectFileTest, FoldersLeftByEarlierLoads)
{
    fillLocations();
    ASSERT_EQ(project.save("whole.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    // This is the plain set-aside name of Current, so the load below finds it taken and has to use
    // another one for its own folder.
    const std::string stale = dataRoot() + "/.Current.aside";
    std::filesystem::create_directories(stale);
    ASSERT_TRUE(writeFile(stale + "/only-copy.bup", "precious"));
    // The "discarded" part of the name tells it from the folder above: its load had already ended,
    // so nothing in it is needed and it may be deleted.
    const std::string left = dataRoot() + "/Library/.BankA.aside.discarded3";
    std::filesystem::create_directories(left);
    ASSERT_TRUE(writeFile(left + "/old.tz8p", "old"));
    ASSERT_TRUE(writeFile(folderOf("Current") + "/CurrentBackupFile.bup", "changed"));
    ASSERT_EQ(project.readProject("whole.tz8f", true, nullptr, nullptr, nullptr, 0), 0);
    waitForRemovals();
    EXPECT_EQ(readFile(stale + "/only-copy.bup"), "precious");
    EXPECT_FALSE(exists(left));
    EXPECT_EQ(readFile(folderOf("Current") + "/CurrentBackupFile.bup"), std::string(5000, 'c'));
    EXPECT_FALSE(exists(dataRoot() + "/.Current.aside2")) << "the folder used instead goes after success";
    // Removed by hand because no load will do it, and in the shared data root it would show up in
    // filesSetAside() in later tests.
    std::filesystem::remove_all(stale);
}

// A value out of range becomes the lowest one allowed, not the nearest: year 1999 gives 2000 and
// month 0 gives 1, but hour 24 gives 0 and not 23. Day 7 is in range and stays.
TEST_F(ProjectFileTest, TimeStampsAreClamped)
{
    ASSERT_EQ(project.setValue("Info/TimeStamp/Year", nullptr, 0, KVariant(uint32_t { 1999 }), 0), 0);
    ASSERT_EQ(project.setValue("Info/TimeStamp/Month", nullptr, 0, KVariant(uint32_t { 0 }), 0), 0);
    ASSERT_EQ(project.setValue("Info/TimeStamp/Day", nullptr, 0, KVariant(uint32_t { 7 }), 0), 0);
    ASSERT_EQ(project.setValue("Info/TimeStamp/Hour", nullptr, 0, KVariant(uint32_t { 24 }), 0), 0);
    FILECACHE::FileTimeStamp stamp;
    ASSERT_EQ(project.getTimeStamp(stamp, false), 0);
    EXPECT_EQ(stamp.year, 2000);
    EXPECT_EQ(stamp.month, 1);
    EXPECT_EQ(stamp.day, 7);
    EXPECT_EQ(stamp.hour, 0);
}

TEST_F(ProjectFileTest, RemoveDeletesOnlyTheCurrentFile)
{
    ASSERT_EQ(project.save("gone.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    EXPECT_EQ(project.remove(), 0);
    EXPECT_FALSE(exists(pathOf("gone.tz8f")));
    EXPECT_EQ(project.getFileName(), "");
    // The first remove cleared the name, so a second call has no file to act on and is refused
    // instead of deleting anything.
    EXPECT_EQ(project.remove(), kBadArgument);
    EXPECT_EQ(project.initialize(&fields(), scratch.path().c_str()), kBadArgument) << "initialised once";
}

// The loader slot is process-wide: one recording loader serves every case below.
struct RecordingLoader : SelectedItemLoader {
    bool preCheck(FILECACHE::MBDF& project, FILECACHE::IMBDFObserver*, LoadItemSelector* selector,
        const std::atomic<uint8_t>*) override
    {
        // Records that the selector was passed on and that the project's blocks were already read
        // when the loader is asked.
        checked = selector != nullptr && project.blockCount() > 0;
        return agree;
    }
    int32_t load(const char* path, FILECACHE::FileAccessor&, FILECACHE::MBDF&, const std::atomic<uint8_t>*,
        FILECACHE::IMBDFObserver*, LoadItemSelector*, uint8_t) override
    {
        // The path shows whether load was reached at all: it stays empty when preCheck has
        // refused.
        loadedPath = path;
        return answer;
    }
    bool agree = true;
    bool checked = false;
    int32_t answer = 0;
    std::string loadedPath;
};

// The base class agrees to every project and reports success without extracting, so a loader has
// to override load to have any effect; it has no temporary directory to offer.
TEST(SelectedItemLoaderTest, TheBaseLoadsNothing)
{
    SelectedItemLoader base;
    FILECACHE::MBDF archive;
    FILECACHE::FileAccessor file;
    std::string folder;
    EXPECT_EQ(base.load("p", file, archive, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(base.temporaryDirectory(folder), kFailed);
    EXPECT_TRUE(base.preCheck(archive, nullptr, nullptr, nullptr));
}

TEST_F(ProjectFileTest, ASelectorHandsTheProjectToTheRegisteredLoader)
{
    // Static because the slot keeps this pointer and can't be emptied or given another loader, as
    // the calls below show. A local object would leave the slot pointing at a dead one once the
    // test returns.
    static RecordingLoader loader;
    EXPECT_EQ(setSelectedItemLoader(nullptr), kBadArgument);
    ASSERT_EQ(setSelectedItemLoader(&loader), 0);
    RecordingLoader second;
    EXPECT_EQ(setSelectedItemLoader(&second), kBadArgument);
    EXPECT_EQ(getSelectedItemLoader(), &loader);

    fillLocations();
    ASSERT_EQ(project.save("chosen.tz8f", "", "", nullptr, nullptr, 0, 0), 0);
    clearLocations();
    LoadItemSelector selector(11);
    struct Row {
        bool agree;
        int32_t answer;
        int32_t result;
    };
    // A refusal in preCheck gives kNoAccess and load isn't called. After that the loader's answer
    // counts only by its sign: 0x123 becomes 0, and 0x80000123, negative as an int32_t, becomes
    // kFailed.
    const Row rows[]
        = { { false, 0, kNoAccess }, { true, 0x123, 0 }, { true, static_cast<int32_t>(0x80000123u), kFailed } };
    for (const Row& row : rows) {
        loader.agree = row.agree;
        loader.answer = row.answer;
        loader.loadedPath.clear();
        // Emptied before each read, so that the snapshot checked afterwards must have been set by
        // this read and not by the one before.
        loader.setLocationSnapshot({});
        EXPECT_EQ(project.readProject("chosen.tz8f", true, nullptr, nullptr, &selector, 0), row.result);
        EXPECT_TRUE(loader.checked);
        EXPECT_EQ(loader.locationSnapshot(), ProjectFile::locations());
        EXPECT_EQ(loader.loadedPath, row.agree ? pathOf("chosen.tz8f") : "");
        EXPECT_EQ(locationContents(),
            Contents({ { "Current", {} }, { "Library:A", {} }, { "Library:B", {} }, { "Library:DNT", {} },
                { "Scene:A", {} }, { "Scene:B", {} }, { "SceneList", {} } }))
            << "the loader extracts, not the project";
    }
    // Without a selector the project is extracted whole, loader or not.
    loader.loadedPath.clear();
    // The same call as in the rows but with a null selector: the loader, though still registered,
    // isn't called, and the project's files appear in the locations.
    ASSERT_EQ(project.readProject("chosen.tz8f", true, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(loader.loadedPath, "");
    EXPECT_EQ(locationContents()["Library:A"].size(), 1u);
}

} // namespace
