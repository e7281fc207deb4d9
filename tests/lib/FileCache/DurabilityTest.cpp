#include "FileCacheFixture.h"
#include "../fsw/CountedSyncs.h"

#include "FileCache/fcache_DurablePoint.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_SafeSaveFile.h"

namespace {

using FILECACHE::DurablePoint;
using FILECACHE::FileAccessor;
using FILECACHE::SafeSaveFile;

class DurabilityTest : public FileCacheFixture { };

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
        CountedSyncs syncs(syncFails ? 1 : 0);
        std::string targetAtSync;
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
        point.add(path("missing")); // nothing was written there
        EXPECT_EQ(point.commit(), 0);
        EXPECT_EQ(syncs.count(), 1) << "both folders are on one file system";
    }
    {
        CountedSyncs failing(1, static_cast<int32_t>(0x80000014u));
        DurablePoint point;
        point.add(path("one"));
        EXPECT_EQ(point.commit(), static_cast<int32_t>(0x80000014u));
    }
}

} // namespace
