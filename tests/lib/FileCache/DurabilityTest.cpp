/*
 * Checks when written data is forced to disk and what is left in the folder when that fails. The
 * tests go from a single accessor up to a replacing save, an archive's save and a commit over
 * several folders. A CountedSyncs object counts the syncs made while it lives and can be told to
 * fail one, so it has to be constructed before the operation under test. Results are then read
 * back from the folder itself, so a leftover temporary file or a changed target shows up.
 */
#include "FileCacheFixture.h"
#include "../fsw/CountedSyncs.h"

#include "FileCache/fcache_DurablePoint.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_IMBDFObserver.h"
#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_SafeSaveFile.h"

namespace {

using FILECACHE::DurablePoint;
using FILECACHE::FileAccessor;
using FILECACHE::SafeSaveFile;

class DurabilityTest : public FileCacheFixture { };

// Passes on a failed open's negative code without trying to write; otherwise the result is the
// write's own. The file stays open on success, so the caller decides whether a close or a flush
// comes next.
int32_t writeThrough(FileAccessor& file, const std::string& path, const std::string& content)
{
    uint32_t written = 0;
    const int32_t opened = file.open(path.c_str(), FileAccessor::kCreateOrTruncate);
    return opened < 0 ? opened : file.write(content.data(), static_cast<uint32_t>(content.size()), &written);
}

TEST_F(DurabilityTest, ClosingSyncsNothingAndFlushingSyncsTheFile)
{
    CountedSyncs syncs;
    FileAccessor file;
    ASSERT_EQ(writeThrough(file, path("a"), "abc"), 0);
    ASSERT_EQ(file.close(), 0);
    EXPECT_EQ(syncs.count(), 0);
    EXPECT_EQ(readFile("a"), "abc");
    // The same accessor is opened again after its close. The count is still 0 here, so the 1
    // expected below can come from the flush alone.
    ASSERT_EQ(writeThrough(file, path("a"), "def"), 0);
    EXPECT_EQ(file.flush(), 0);
    EXPECT_EQ(syncs.count(), 1);
    EXPECT_EQ(file.close(), 0);
}

// A replacing save stays durable on its own: its temporary file is synced before the rename,
// and a sync that cannot be made leaves the user's file untouched.
TEST_F(DurabilityTest, ASafeSaveSyncsBeforeReplacingTheTarget)
{
    for (const bool syncFails : { false, true }) {
        SCOPED_TRACE(syncFails ? "failing sync" : "sync");
        writeFile("target", "old");
        // With 1 the sync fails, with 0 it goes through. A failed sync is counted too, which is
        // why both passes expect a count of 1.
        CountedSyncs syncs(syncFails ? 1 : 0);
        std::string targetAtSync;
        // Reads the target at the very moment of the sync. Finding "old" there proves that the
        // rename had not happened yet, which the final content alone could not show.
        syncs.onSync = [&] { targetAtSync = readFile("target"); };
        SafeSaveFile save(path("target"));
        ASSERT_EQ(save.open(), 0);
        uint32_t written = 0;
        ASSERT_EQ(save.accessor().write("new", 3, &written), 0);
        EXPECT_EQ(save.commit() < 0, syncFails);
        EXPECT_EQ(syncs.count(), 1);
        EXPECT_EQ(targetAtSync, "old");
        EXPECT_EQ(readFile("target"), syncFails ? "old" : "new");
        EXPECT_EQ(listNames(""), std::vector<std::string> { "target" }) << "no temporary file stays";
    }
}

// A crash during a save leaves nothing a user would take for the file: the temporary is hidden,
// and its name tells whose it is.
TEST_F(DurabilityTest, ASafeSaveWritesThroughAHiddenTemporaryNamedAfterItsTarget)
{
    for (const std::string target : { "show.tz8f", ".hidden.ini" }) {
        SCOPED_TRACE(target);
        SafeSaveFile save(path(target));
        ASSERT_EQ(save.open(), 0);
        const std::vector<std::string> names = listNames("");
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].compare(0, 1, "."), 0) << names[0];
        // A target that already starts with a dot gets no second one: "show.tz8f" becomes
        // ".show.tz8f", while ".hidden.ini" stays as it is.
        const std::string owner = target[0] == '.' ? target : "." + target;
        EXPECT_EQ(SafeSaveFile::targetOfTemporary(names[0]), owner) << names[0];
        save.discard();
        EXPECT_TRUE(listNames("").empty());
    }
    // A name counts as a temporary when a non-empty target is followed by a dot, eight upper-case
    // hex digits and ".tmp". Lower-case digits, seven digits, a longer ending or no target give an
    // empty string. The leading dot is not required, as the second row shows.
    const struct {
        const char* name;
        const char* target;
    } rows[] = { { ".show.tz8f.0A1B2C3D.tmp", ".show.tz8f" }, { "show.tz8f.AA6CFD14.tmp", "show.tz8f" },
        { "show.tz8f.aa6cfd14.tmp", "" }, { "show.tz8f.AA6CFD1.tmp", "" }, { "show.tz8f.AA6CFD14.tmpx", "" },
        { ".0A1B2C3D.tmp", "" }, { "show.tz8f", "" } };
    for (const auto& row : rows)
        EXPECT_EQ(SafeSaveFile::targetOfTemporary(row.name), row.target) << row.name;
}

// A full disk is told as such by an archive's save, and the old file stays.
TEST_F(DurabilityTest, AFullDiskIsToldAsSuchByAnArchiveSave)
{
    struct Failures : FILECACHE::IMBDFObserver {
        void onMBDFProgressChanged(int32_t, uint32_t, uint32_t, const char*, const char*, bool) override { }
        void onMBDFFailed(int32_t direction, const char*, int32_t code) override
        {
            // A failure told with another direction is kept as 0, so it spoils the comparison
            // below instead of passing for a save failure.
            codes.push_back(direction == 1 ? code : 0);
        }
        std::vector<int32_t> codes;
    } failures;
    writeFile("show.tz8f", "old");
    FILECACHE::MBDF archive;
    const uint8_t id[16] = { 1 };
    ASSERT_EQ(archive.create("ProjectFile", "TZ8", 0, id, sizeof id), 0);
    // Set up after create, so that the failing sync falls into the save.
    CountedSyncs full(1);
    EXPECT_EQ(archive.save(path("show.tz8f").c_str(), nullptr, &failures), FSW_E_DISK_FULL);
    // The observer has to hear of the failure exactly once, with the same code that save returns.
    EXPECT_EQ(failures.codes, std::vector<int32_t> { FSW_E_DISK_FULL });
    EXPECT_EQ(readFile("show.tz8f"), "old");
    EXPECT_EQ(listNames(""), std::vector<std::string> { "show.tz8f" });
}

TEST_F(DurabilityTest, ADurablePointSyncsEachFileSystemOnceAndReportsFailures)
{
    makeDirectory("one");
    makeDirectory("two");
    {
        CountedSyncs syncs;
        DurablePoint point;
        point.add(path("one"));
        point.add(path("two"));
        point.add(path("one"));
        // A folder that does not exist must not make the commit fail.
        point.add(path("missing")); // nothing was written there
        EXPECT_EQ(point.commit(), 0);
        EXPECT_EQ(syncs.count(), 1) << "both folders are on one file system";
    }
    {
        // A code other than the default is chosen to show that commit hands the sync's own error
        // through unchanged.
        CountedSyncs failing(1, static_cast<int32_t>(0x80000014u));
        DurablePoint point;
        point.add(path("one"));
        EXPECT_EQ(point.commit(), static_cast<int32_t>(0x80000014u));
    }
}

} // namespace
