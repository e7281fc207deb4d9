/*
 * Checks opening, reading, writing, renaming, copying and deleting through the file layer, and
 * which of its calls force data to the disk. The tables run one open or one forbidden change per
 * row and then look at the file's content, so a right status code with a damaged file still fails.
 * Open files sit in a small owner that closes them when a test ends early. The durability tests at
 * the end install a counting gate that sees every sync and can refuse it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "CountedSyncs.h"
#include "TempDirFixture.h"
#include "fsw/fsw_api.h"

namespace {

// Closes a file a test left open.
class OpenFile {
public:
    // Starts with the invalid handle, so the destructor has nothing to close when opening failed
    // or was never tried.
    OpenFile()
        : m_file { FSW_INVALID_HANDLE }
    {
    }
    ~OpenFile()
    {
        // A test may close the file itself: fsw_close puts the invalid handle back, so the file is
        // not closed a second time here.
        if (m_file.handle != FSW_INVALID_HANDLE)
            fsw_close(&m_file);
    }
    // Two copies would both close the same handle.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    // The pointer is valid as long as this object lives. The file can be opened again through it,
    // but only after a close; otherwise the first handle would be lost.
    FswFile* get() { return &m_file; }

private:
    FswFile m_file;
};

// ---- fsw_open flags ---------------------------------------------------------

struct OpenCase {
    const char* name;
    uint32_t flags;
    bool fileExists;
    int32_t expected;
    const char* contentAfter; // null: the file must not exist

    friend void PrintTo(const OpenCase& row, std::ostream* out) { *out << row.name; }
};

class OpenFlagsTest : public TempDirFixture, public testing::WithParamInterface<OpenCase> { };

TEST_P(OpenFlagsTest, OpensAsTheFlagsSay)
{
    const OpenCase& row = GetParam();
    if (row.fileExists)
        writeFile("data", "previous");
    OpenFile file;
    EXPECT_EQ(fsw_open(file.get(), path("data").c_str(), row.flags), row.expected);
    // The handle is valid exactly when the call succeeded; a failed open must leave the invalid
    // value behind.
    EXPECT_EQ(file.get()->handle == FSW_INVALID_HANDLE, row.expected != FSW_OK);
    if (row.contentAfter == nullptr)
        EXPECT_FALSE(exists("data"));
    else
        EXPECT_EQ(readFile("data"), row.contentAfter);
}

// The disposition counts only together with write access: FSW_OPEN_READ with FSW_CREATE_ALWAYS
// neither creates nor empties a file, while FSW_OPEN_WRITE without any disposition is refused.
// When several are given, FSW_CREATE_NEW wins over FSW_CREATE_ALWAYS, and that wins over
// FSW_OPEN_EXISTING. Thus the last row gets FSW_E_ALREADY_EXISTS and the old content survives.
INSTANTIATE_TEST_SUITE_P(Table, OpenFlagsTest,
    testing::Values(OpenCase { "ReadExisting", FSW_OPEN_READ, true, FSW_OK, "previous" },
        OpenCase { "ReadMissing", FSW_OPEN_READ, false, FSW_E_NOT_FOUND, nullptr },
        OpenCase { "ReadAloneNeverCreates", FSW_OPEN_READ | FSW_CREATE_ALWAYS, false, FSW_E_NOT_FOUND, nullptr },
        OpenCase { "ReadAloneNeverTruncates", FSW_OPEN_READ | FSW_CREATE_ALWAYS, true, FSW_OK, "previous" },
        OpenCase { "WriteWithoutDisposition", FSW_OPEN_WRITE, true, FSW_E_BAD_ARGUMENT, "previous" },
        OpenCase { "NoFlags", 0, true, FSW_E_BAD_ARGUMENT, "previous" },
        OpenCase { "NoAccessNoDisposition", 0x04, true, FSW_E_BAD_ARGUMENT, "previous" },
        OpenCase { "WriteExistingMissing", FSW_OPEN_WRITE | FSW_OPEN_EXISTING, false, FSW_E_NOT_FOUND, nullptr },
        OpenCase { "OpenAlwaysCreates", FSW_OPEN_WRITE | FSW_OPEN_ALWAYS, false, FSW_OK, "" },
        OpenCase { "OpenAlwaysKeeps", FSW_OPEN_WRITE | FSW_OPEN_ALWAYS, true, FSW_OK, "previous" },
        OpenCase { "CreateAlwaysTruncates", FSW_OPEN_READ | FSW_OPEN_WRITE | FSW_CREATE_ALWAYS, true, FSW_OK, "" },
        OpenCase { "CreateAlwaysWinsOverExisting", FSW_OPEN_WRITE | FSW_CREATE_ALWAYS | FSW_OPEN_EXISTING, false,
            FSW_OK, "" },
        OpenCase { "CreateNewCreates", FSW_OPEN_READ | FSW_OPEN_WRITE | FSW_CREATE_NEW, false, FSW_OK, "" },
        OpenCase { "CreateNewKeepsExisting", FSW_OPEN_WRITE | FSW_CREATE_NEW | FSW_CREATE_ALWAYS, true,
            FSW_E_ALREADY_EXISTS, "previous" }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Reading, writing, positions ----------------------------------------------

using FilesTest = TempDirFixture;

TEST_F(FilesTest, WritesReadsAndMoves)
{
    OpenFile file;
    ASSERT_EQ(fsw_open(file.get(), path("data").c_str(), FSW_OPEN_READ | FSW_OPEN_WRITE | FSW_CREATE_ALWAYS), FSW_OK);
    uint32_t count = 0;
    ASSERT_EQ(fsw_write("hello world", &count, 11, file.get()), FSW_OK);
    EXPECT_EQ(count, 11u);
    EXPECT_EQ(fsw_flush(file.get()), FSW_OK);

    ASSERT_EQ(fsw_seek(0, FSW_SEEK_BEGIN, file.get()), FSW_OK);
    char buffer[32] = {};
    EXPECT_EQ(fsw_read(buffer, &count, 5, file.get()), FSW_OK);
    EXPECT_EQ(std::string(buffer, count), "hello");
    uint32_t position = 0;
    EXPECT_EQ(fsw_tell(&position, file.get()), FSW_OK);
    EXPECT_EQ(position, 5u);

    // Moves from 5 to 6, over the space, so the next read starts at "world".
    ASSERT_EQ(fsw_seek(1, FSW_SEEK_CURRENT, file.get()), FSW_OK);
    // Asks for 32 bytes where 5 are left. A short read is still a success, and count tells how
    // much came.
    EXPECT_EQ(fsw_read(buffer, &count, sizeof(buffer), file.get()), FSW_OK);
    EXPECT_EQ(std::string(buffer, count), "world");
    // The end is reported only by a read that gets nothing at all, and count is then set to 0.
    EXPECT_EQ(fsw_read(buffer, &count, sizeof(buffer), file.get()), FSW_END_OF_FILE);
    EXPECT_EQ(count, 0u);

    // The file has 11 bytes, so five before the end is position 6.
    ASSERT_EQ(fsw_seek(-5, FSW_SEEK_END, file.get()), FSW_OK);
    EXPECT_EQ(fsw_tell(&position, file.get()), FSW_OK);
    EXPECT_EQ(position, 6u);
    EXPECT_EQ(fsw_seek(0, 3, file.get()), FSW_E_BAD_ARGUMENT);
    EXPECT_EQ(readFile("data"), "hello world");
}

TEST_F(FilesTest, ClosedFileIsABadArgument)
{
    writeFile("data", "x");
    // Held directly and not in OpenFile, because the test closes it itself and then goes on using
    // the closed record.
    FswFile file { FSW_INVALID_HANDLE };
    ASSERT_EQ(fsw_open(&file, path("data").c_str(), FSW_OPEN_READ), FSW_OK);
    ASSERT_EQ(fsw_close(&file), FSW_OK);
    EXPECT_EQ(file.handle, FSW_INVALID_HANDLE);
    char buffer[4];
    uint32_t count = 0;
    // A second close is refused like any other call on a closed file, so a handle number that the
    // system has given out again is not closed by mistake.
    EXPECT_EQ(fsw_close(&file), FSW_E_BAD_ARGUMENT);
    EXPECT_EQ(fsw_read(buffer, &count, 1, &file), FSW_E_BAD_ARGUMENT);
    EXPECT_EQ(fsw_write(buffer, &count, 1, &file), FSW_E_BAD_ARGUMENT);
    EXPECT_EQ(fsw_seek(0, FSW_SEEK_BEGIN, &file), FSW_E_BAD_ARGUMENT);
    EXPECT_EQ(fsw_tell(&count, &file), FSW_E_BAD_ARGUMENT);
    EXPECT_EQ(fsw_flush(&file), FSW_E_BAD_ARGUMENT);
}

TEST_F(FilesTest, FileSize)
{
    writeFile("data", "hello world");
    uint32_t size = 0;
    EXPECT_EQ(fsw_getFileSize(&size, path("data").c_str()), FSW_OK);
    EXPECT_EQ(size, 11u);
    EXPECT_EQ(fsw_getFileSize(&size, path("missing").c_str()), FSW_E_NOT_FOUND);
    std::filesystem::create_directory(path("folder"));
    EXPECT_EQ(fsw_getFileSize(&size, path("folder").c_str()), FSW_E_ACCESS_DENIED);
}

TEST_F(FilesTest, SizesAndPositionsOf4GiBAndMoreAreRefused)
{
    writeFile("large", "");
    std::error_code error;
    // The size is 5,368,709,120 bytes, and the largest 32-bit value is 4,294,967,295. Cut down to
    // 32 bits it would read as 1,073,741,824, a believable but wrong size, which is why the layer
    // must refuse it. The ull suffix makes the shift happen in 64 bits.
    std::filesystem::resize_file(path("large"), 5ull << 30, error); // sparse: takes no disk space
    if (error)
        GTEST_SKIP() << "this file system cannot hold a sparse 5 GiB file: " << error.message();
    uint32_t value = 0;
    EXPECT_EQ(fsw_getFileSize(&value, path("large").c_str()), FSW_E_TOO_LARGE);
    OpenFile file;
    ASSERT_EQ(fsw_open(file.get(), path("large").c_str(), FSW_OPEN_READ), FSW_OK);
    // Moving to the end works, since only the reported position is limited to 32 bits; fsw_tell is
    // the call that fails.
    ASSERT_EQ(fsw_seek(0, FSW_SEEK_END, file.get()), FSW_OK);
    EXPECT_EQ(fsw_tell(&value, file.get()), FSW_E_TOO_LARGE);
}

// ---- Read-only files keep their content ------------------------------------

struct ReadOnlyCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get both
    // paths as arguments.
    int32_t (*call)(const std::string& readOnlyFile, const std::string& otherFile);
    int32_t expected;

    friend void PrintTo(const ReadOnlyCase& row, std::ostream* out) { *out << row.name; }
};

class ReadOnlyFileTest : public TempDirFixture, public testing::WithParamInterface<ReadOnlyCase> { };

// Also as root, who may write any file: the layer keeps the attribute's promise.
TEST_P(ReadOnlyFileTest, IsKept)
{
    writeFile("kept", "keep me");
    writeFile("other", "other");
    makeReadOnly("kept");
    EXPECT_EQ(GetParam().call(path("kept"), path("other")), GetParam().expected);
    EXPECT_EQ(readFile("kept"), "keep me");
}

// Deleting a file or renaming onto it needs only write permission on the folder as far as Linux is
// concerned, so the layer has to look at the target's attribute first. In the Truncate row the
// refusal must come before the file is opened, because opening with truncation would already empty
// it.
INSTANTIATE_TEST_SUITE_P(Table, ReadOnlyFileTest,
    testing::Values(ReadOnlyCase { "OpenForReading",
                        [](const std::string& kept, const std::string&) {
                            // Closed again when the lambda returns, before the content is
                            // compared.
                            OpenFile file;
                            return fsw_open(file.get(), kept.c_str(), FSW_OPEN_READ);
                        },
                        FSW_OK },
        ReadOnlyCase { "OpenForWriting",
            [](const std::string& kept, const std::string&) {
                OpenFile file;
                return fsw_open(file.get(), kept.c_str(), FSW_OPEN_WRITE | FSW_OPEN_EXISTING);
            },
            FSW_E_ACCESS_DENIED },
        ReadOnlyCase { "Truncate",
            [](const std::string& kept, const std::string&) {
                OpenFile file;
                return fsw_open(file.get(), kept.c_str(), FSW_OPEN_WRITE | FSW_CREATE_ALWAYS);
            },
            FSW_E_ACCESS_DENIED },
        ReadOnlyCase { "Delete",
            [](const std::string& kept, const std::string&) { return fsw_deleteFile(kept.c_str()); },
            FSW_E_ACCESS_DENIED },
        ReadOnlyCase { "RenameOnto",
            [](const std::string& kept, const std::string& other) { return fsw_rename(other.c_str(), kept.c_str()); },
            FSW_E_ACCESS_DENIED },
        ReadOnlyCase { "CopyOnto",
            [](const std::string& kept, const std::string& other) { return fsw_copyFile(other.c_str(), kept.c_str()); },
            FSW_E_ACCESS_DENIED }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FilesTest, RenameOntoAFileHeldOpenIsBusy)
{
    GTEST_SKIP() << "Windows only: there another program's open handle (share mode) blocks replacing the file "
                    "(0x80000006); Linux has no share modes and replaces a file that is held open.";
}

// ---- Rename, copy, delete ---------------------------------------------------

TEST_F(FilesTest, RenameReplacesTheTarget)
{
    writeFile("source", "new");
    writeFile("target", "old");
    EXPECT_EQ(fsw_rename(path("source").c_str(), path("target").c_str()), FSW_OK);
    EXPECT_FALSE(exists("source"));
    EXPECT_EQ(readFile("target"), "new");
    // The source is gone by now, so the same call fails, and the target is not touched.
    EXPECT_EQ(fsw_rename(path("source").c_str(), path("target").c_str()), FSW_E_NOT_FOUND);
}

TEST_F(FilesTest, RenameToANewNameNeverReplacesTheTarget)
{
    writeFile("source", "new");
    writeFile("target", "old");
    // Differs from fsw_rename in that an existing target stops it. Both files are read afterwards
    // to show that neither was moved or overwritten.
    EXPECT_EQ(fsw_renameToNewName(path("source").c_str(), path("target").c_str()), FSW_E_ALREADY_EXISTS);
    EXPECT_EQ(readFile("source"), "new");
    EXPECT_EQ(readFile("target"), "old");
    EXPECT_EQ(fsw_renameToNewName(path("source").c_str(), path("free").c_str()), FSW_OK);
    EXPECT_FALSE(exists("source"));
    EXPECT_EQ(readFile("free"), "new");
    EXPECT_EQ(fsw_renameToNewName(path("source").c_str(), path("other").c_str()), FSW_E_NOT_FOUND);
}

TEST_F(FilesTest, RenameTakesBackslashesAsSeparators)
{
    std::filesystem::create_directory(path("folder"));
    writeFile("folder/source", "moved");
    // Unless the backslashes are converted, Linux would look for one file with backslashes in its
    // name and not find it.
    EXPECT_EQ(fsw_rename((m_root + "\\folder\\source").c_str(), path("folder/target").c_str()), FSW_OK);
    EXPECT_EQ(readFile("folder/target"), "moved");
}

TEST_F(FilesTest, CopyReplacesTheTargetAndKeepsWriteTimeAndReadOnly)
{
    // The pattern below runs through all 256 byte values, zero included, since 7 has no factor in
    // common with 256. A copy that stops at a zero byte or loses part of a chunk shows up.
    std::string content(200 * 1024, '\0'); // several copy chunks
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    writeFile("source", content);
    writeFile("target", "old");
    // Two days back, so that a target stamped with the time of copying cannot match by chance.
    const auto writeTime = std::filesystem::last_write_time(path("source")) - std::chrono::hours(48);
    std::filesystem::last_write_time(path("source"), writeTime);
    // Set last, after content and write time. The copy therefore starts from a read-only source
    // and has to fill the target before it passes the attribute on.
    makeReadOnly("source");

    EXPECT_EQ(fsw_copyFile(path("source").c_str(), path("target").c_str()), FSW_OK);
    EXPECT_EQ(readFile("target"), content);
    EXPECT_EQ(std::filesystem::last_write_time(path("target")), writeTime);
    uint32_t attributes = 0;
    EXPECT_EQ(fsw_getAttributes(&attributes, path("target").c_str()), FSW_OK);
    // The target was writable before, so this bit can only have come from the source.
    EXPECT_EQ(attributes, FSW_ATTR_READONLY);
    EXPECT_EQ(readFile("source"), content);
}

TEST_F(FilesTest, FailedCopyLeavesNothingBehind)
{
    std::filesystem::create_directory(path("folder"));
    writeFile("target", "old");
    // A folder cannot be copied as a file, neither from here nor, further down, as the target.
    EXPECT_EQ(fsw_copyFile(path("folder").c_str(), path("target").c_str()), FSW_E_ACCESS_DENIED);
    EXPECT_EQ(fsw_copyFile(path("missing").c_str(), path("target").c_str()), FSW_E_NOT_FOUND);
    writeFile("source", "new");
    EXPECT_EQ(fsw_copyFile(path("source").c_str(), path("folder").c_str()), FSW_E_ACCESS_DENIED);
    EXPECT_EQ(fsw_copyFile(path("source").c_str(), path("none/target").c_str()), FSW_E_NOT_FOUND);
    EXPECT_EQ(readFile("target"), "old");
    size_t entries = 0;
    // Walks into the folder as well, so a temporary copy left there would be counted too.
    for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(m_root))
        ++entries;
    EXPECT_EQ(entries, 3u); // folder, target, source: no temporary copy left
}

TEST_F(FilesTest, DeleteFile)
{
    writeFile("data", "x");
    std::filesystem::create_directory(path("folder"));
    EXPECT_EQ(fsw_deleteFile(path("data").c_str()), FSW_OK);
    EXPECT_FALSE(exists("data"));
    EXPECT_EQ(fsw_deleteFile(path("data").c_str()), FSW_E_NOT_FOUND);
    // The refusal protects folders from the file call; fsw_deleteDir is the one that removes them.
    EXPECT_EQ(fsw_deleteFile(path("folder").c_str()), FSW_E_ACCESS_DENIED);
    EXPECT_TRUE(exists("folder"));
}

// ---- System errors as callers meet them ------------------------------------

TEST_F(FilesTest, SystemErrorsReachCallersAsTheLayersCodes)
{
    writeFile("file", "x");
    OpenFile file;
    EXPECT_EQ(fsw_open(file.get(), path("file/below").c_str(), FSW_OPEN_READ), FSW_E_NOT_FOUND); // ENOTDIR
    std::filesystem::create_directory(path("folder"));
    // Linux itself lets a folder be opened for reading, so the layer has to check for it.
    EXPECT_EQ(fsw_open(file.get(), path("folder").c_str(), FSW_OPEN_READ), FSW_E_ACCESS_DENIED);
    EXPECT_EQ(fsw_makeDir(path("folder").c_str()), FSW_E_ALREADY_EXISTS);
    // A single name of 300 bytes, above the limit of 255 that common Linux file systems set for
    // one name.
    EXPECT_EQ(fsw_makeDir(path(std::string(300, 'n')).c_str()), FSW_E_NAME_TOO_LONG);

    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to fill";
    // Opening this device works, but every write to it fails as if the disk were full. The file
    // object can be used again here because the failed opens above left it with the invalid
    // handle.
    ASSERT_EQ(fsw_open(file.get(), "/dev/full", FSW_OPEN_WRITE | FSW_OPEN_EXISTING), FSW_OK);
    uint32_t count = 0;
    EXPECT_EQ(fsw_write("data", &count, 4, file.get()), FSW_E_DISK_FULL);
}

// ---- Durability: which calls reach the disk ---------------------------------

TEST_F(FilesTest, OnlyFlushReplacingCopyAndFileSystemSyncReachTheDisk)
{
    writeFile("old", "old contents");
    // Installed before the first open, so nothing goes uncounted, and removed by its destructor at
    // the end of the test. There is one gate for the whole layer, so two of these counters must
    // not overlap.
    CountedSyncs syncs;
    OpenFile file;
    ASSERT_EQ(fsw_open(file.get(), path("data").c_str(), FSW_OPEN_WRITE | FSW_CREATE_ALWAYS), FSW_OK);
    uint32_t count = 0;
    ASSERT_EQ(fsw_write("abc", &count, 3, file.get()), FSW_OK);
    ASSERT_EQ(fsw_close(file.get()), FSW_OK);
    EXPECT_EQ(syncs.count(), 0) << "a plain close syncs nothing";
    EXPECT_EQ(readFile("data"), "abc");

    ASSERT_EQ(fsw_open(file.get(), path("data").c_str(), FSW_OPEN_WRITE | FSW_OPEN_EXISTING), FSW_OK);
    // Nothing was written through this handle, and the flush still counts as one sync.
    EXPECT_EQ(fsw_flush(file.get()), FSW_OK);
    EXPECT_EQ(syncs.count(), 1);
    EXPECT_EQ(fsw_copyFile(path("data").c_str(), path("old").c_str()), FSW_OK);
    EXPECT_EQ(syncs.count(), 2) << "the replacing copy syncs its sibling before the rename";
    EXPECT_EQ(fsw_syncFileSystem(path("").c_str()), FSW_OK);
    EXPECT_EQ(fsw_syncFileSystem(path("data").c_str()), FSW_OK);
    EXPECT_EQ(fsw_syncFolderEntries(path("").c_str()), FSW_OK);
    // The two before, plus one for each of the three calls above: the file system by folder, the
    // file system by file, and the folder's entries.
    EXPECT_EQ(syncs.count(), 5);
}

TEST_F(FilesTest, SyncsThatCannotBeMadeAreReported)
{
    writeFile("data", "new");
    writeFile("old", "old contents");
    // These calls come before the gate is installed, so their codes stem from the arguments and
    // not from a refused sync.
    EXPECT_EQ(fsw_syncFileSystem(nullptr), FSW_E_BAD_ARGUMENT);
    EXPECT_EQ(fsw_syncFileSystem(path("missing").c_str()), FSW_E_NOT_FOUND);
    EXPECT_EQ(fsw_syncFolderEntries(nullptr), FSW_E_BAD_ARGUMENT);
    EXPECT_EQ(fsw_syncFolderEntries(path("missing").c_str()), FSW_E_NOT_FOUND);
    EXPECT_LT(fsw_syncFolderEntries(path("data").c_str()), 0) << "a file holds no entries";

    // With 1 as the starting number the very first sync is refused and so is each later one.
    CountedSyncs failing(1, FSW_E_DISK_FULL);
    EXPECT_EQ(fsw_syncFileSystem(path("").c_str()), FSW_E_DISK_FULL);
    EXPECT_EQ(fsw_syncFolderEntries(path("").c_str()), FSW_E_DISK_FULL);
    OpenFile file;
    // Opening makes no sync, so it succeeds although the gate refuses everything.
    ASSERT_EQ(fsw_open(file.get(), path("data").c_str(), FSW_OPEN_WRITE | FSW_OPEN_EXISTING), FSW_OK);
    EXPECT_EQ(fsw_flush(file.get()), FSW_E_DISK_FULL);
    // A copy whose data cannot be made durable leaves the old target as it was.
    EXPECT_EQ(fsw_copyFile(path("data").c_str(), path("old").c_str()), FSW_E_DISK_FULL);
    // The copy goes into a sibling file that is synced before it is renamed over the target. The
    // refused sync stops it ahead of the rename, so the old content is still in place.
    EXPECT_EQ(readFile("old"), "old contents");
    // Just "data" and "old" may remain, so the unfinished sibling must have been removed on the
    // way out.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("")), {}), 2) << "no sibling left behind";
}

} // namespace
