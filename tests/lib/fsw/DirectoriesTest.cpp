/*
 * Checks the directory side of the file layer: making and deleting single folders, making whole
 * paths, and listing a folder entry by entry. Results are compared with what std::filesystem sees
 * on the disk. A listing is opened, asked about its next entry, read to move on, and closed, and
 * the listing tests follow that order. The suite for overlong paths also starts and stops the OS
 * layer and captures the console to find the report.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TempDirFixture.h"
#include "fsw/fsw_api.h"
#include "klib/ConsoleCapture.h"
#include "os/os.h"

namespace {

namespace fs = std::filesystem;

using DirectoriesTest = TempDirFixture;

// ---- Single directories -------------------------------------------------------

TEST_F(DirectoriesTest, MakeDir)
{
    EXPECT_EQ(fsw_makeDir(path("folder").c_str()), FSW_OK);
    EXPECT_TRUE(fs::is_directory(path("folder")));
    EXPECT_EQ(fsw_makeDir(path("folder").c_str()), FSW_E_ALREADY_EXISTS);
    // Only one level is made per call, so a missing parent is an error here; fsw_makePath is the
    // call that fills in the levels.
    EXPECT_EQ(fsw_makeDir(path("missing/folder").c_str()), FSW_E_NOT_FOUND);
}

TEST_F(DirectoriesTest, BareDriveCountsAsExistingAndIsNotCreated)
{
    // On Linux "C:" is an ordinary name in the working directory. The state before the call is
    // compared, so an entry of that name which is already there does not fail the test.
    const bool existedBefore = fs::exists("C:");
    EXPECT_EQ(fsw_makeDir("C:"), FSW_OK);
    EXPECT_EQ(fs::exists("C:"), existedBefore);
}

TEST_F(DirectoriesTest, DeleteDirRemovesOnlyEmptyDirectories)
{
    fs::create_directories(path("full/inner"));
    fs::create_directory(path("empty"));
    EXPECT_EQ(fsw_deleteDir(path("empty").c_str()), FSW_OK);
    EXPECT_FALSE(exists("empty"));
    // Only the sign is checked, so the exact error code for a folder that is not empty stays open.
    EXPECT_LT(fsw_deleteDir(path("full").c_str()), 0);
    EXPECT_TRUE(exists("full/inner"));
    EXPECT_EQ(fsw_deleteDir(path("empty").c_str()), FSW_E_NOT_FOUND);
}

// ---- Whole paths --------------------------------------------------------------

struct MakePathCase {
    const char* name;
    const char* asked;
    // Folders that must exist afterwards, written with plain slashes whatever separators the asked
    // path uses.
    std::vector<const char*> levels;

    friend void PrintTo(const MakePathCase& row, std::ostream* out) { *out << row.name; }
};

class MakePathTest : public TempDirFixture, public testing::WithParamInterface<MakePathCase> { };

TEST_P(MakePathTest, CreatesEveryLevel)
{
    fs::create_directory(path("existing"));
    EXPECT_EQ(fsw_makePath(path(GetParam().asked).c_str()), FSW_OK);
    for (const char* level : GetParam().levels)
        EXPECT_TRUE(fs::is_directory(path(level))) << level;
}

// A backslash is a legal character in a Linux file name, so without conversion "a\\b\\c" would
// become one folder and the levels "a" and "a/b" would be missing. An empty level, as in "a//b",
// is skipped.
INSTANTIATE_TEST_SUITE_P(Table, MakePathTest,
    testing::Values(MakePathCase { "ThreeLevels", "a/b/c", { "a", "a/b", "a/b/c" } },
        MakePathCase { "TrailingSlash", "a/b/", { "a", "a/b" } },
        MakePathCase { "DoubleSlash", "a//b", { "a", "a/b" } },
        MakePathCase { "Backslashes", "a\\b\\c", { "a", "a/b", "a/b/c" } },
        MakePathCase { "BelowExisting", "existing/x/y", { "existing/x", "existing/x/y" } },
        MakePathCase { "AlreadyThere", "existing", { "existing" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectoriesTest, MakePathFailsOnAFileInTheWay)
{
    writeFile("file", "x");
    // A file in the way gives the same code whether it stands at an inner level or at the end of
    // the path.
    EXPECT_EQ(fsw_makePath(path("file/sub").c_str()), FSW_E_INVALID_NAME);
    EXPECT_EQ(fsw_makePath(path("file").c_str()), FSW_E_INVALID_NAME);
}

// A path of exactly `characters` characters below the test directory, in
// folders of `piece` (one character of one or more bytes) each.
std::string pathOfLength(const std::string& root, size_t characters, const std::string& piece)
{
    // The root must be shorter than the length asked for, otherwise it comes back unchanged.
    std::string result = root;
    size_t count = root.size(); // the root is ASCII
    size_t inFolder = 0;
    while (count < characters) {
        // Zero occurs before the first folder, 60 when a folder is full. With a root of 20
        // characters the first slash makes 21, 60 pieces make 81, and the next slash makes 82.
        // Sixty pieces of 3 bytes are 180 bytes, which stays below the usual limit of 255 bytes
        // for one name.
        if (inFolder == 60 || inFolder == 0) {
            result += '/';
            inFolder = 0;
            ++count;
            // The slash may itself be the last character; adding a piece would then go one over.
            if (count == characters)
                break;
        }
        result += piece;
        ++inFolder;
        ++count;
    }
    return result;
}

TEST_F(DirectoriesTest, MakePathCountsCharactersUpTo260)
{
    const std::string longest = pathOfLength(m_root, 260, "\xE2\x82\xAC"); // 3 bytes each
    // Shows that the path is longer than 260 in bytes, so success proves that characters are
    // counted.
    ASSERT_GT(longest.size(), 260u);
    EXPECT_EQ(fsw_makePath(longest.c_str()), FSW_OK);
    EXPECT_TRUE(fs::is_directory(longest));
}

class MakePathReportTest : public TempDirFixture {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(osInitialize(), OS_OK); }
    static void TearDownTestSuite() { EXPECT_EQ(osFinalize(), OS_OK); }
};

TEST_F(MakePathReportTest, RefusesMoreThan260CharactersWithAReport)
{
    DBGC::ConsoleCapture console;
    ASSERT_TRUE(console.isActive());
    const std::string tooLong = pathOfLength(m_root, 261, "n");
    EXPECT_EQ(fsw_makePath(tooLong.c_str()), FSW_E_INVALID_NAME);
    // The search text ends at the bracket, so what the report prints after it is not fixed by this
    // test.
    EXPECT_NE(console.text().find("****** K_DBGBRK PathLevels.cpp:["), std::string::npos) << console.text();
    // The length is checked before any folder is made, even though the first levels alone would
    // fit.
    EXPECT_TRUE(fs::is_empty(m_root));
}

// ---- Listings -----------------------------------------------------------------

std::vector<std::string> listAll(FswDirListing* listing, int32_t* endResult)
{
    // Asks for the size of the next name, reads the name into a buffer of just that size, and
    // repeats. The loop ends at the first size that cannot be had, and that code goes to endResult
    // so that the caller can tell the normal end from a failure.
    std::vector<std::string> names;
    for (;;) {
        uint32_t size = 0;
        const int32_t sized = fsw_getDirEntrySize(listing, &size);
        if (sized != FSW_OK) {
            *endResult = sized;
            return names;
        }
        // The size includes the terminator, so the buffer needs no extra byte.
        std::vector<char> name(size);
        EXPECT_EQ(fsw_readDir(listing, name.data(), static_cast<int32_t>(size)), FSW_OK);
        names.emplace_back(name.data());
    }
}

TEST_F(DirectoriesTest, EmptyDirectoryListsDotAndDotDotThenEnds)
{
    FswDirListing* listing = nullptr;
    ASSERT_EQ(fsw_openDir(&listing, m_root.c_str()), FSW_OK);
    int32_t end = FSW_OK;
    EXPECT_EQ(listAll(listing, &end), (std::vector<std::string> { ".", ".." }));
    EXPECT_EQ(end, FSW_E_NOT_FOUND);
    char name[16];
    // Reading past the end again keeps giving the same code.
    EXPECT_EQ(fsw_readDir(listing, name, sizeof(name)), FSW_E_NOT_FOUND);
    EXPECT_EQ(fsw_closeDir(listing), FSW_OK);
}

TEST_F(DirectoriesTest, ListingGivesEveryNameOnce)
{
    writeFile("a", "");
    writeFile(".hidden", "");
    writeFile("\xC3\xA4-name", "");
    fs::create_directory(path("sub"));
    FswDirListing* listing = nullptr;
    ASSERT_EQ(fsw_openDir(&listing, m_root.c_str()), FSW_OK);
    int32_t end = FSW_OK;
    std::vector<std::string> names = listAll(listing, &end);
    EXPECT_EQ(end, FSW_E_NOT_FOUND);
    EXPECT_EQ(fsw_closeDir(listing), FSW_OK);
    // Must stop the test on failure, since the lines below index the first two names and sort from
    // the third.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], ".");
    EXPECT_EQ(names[1], "..");
    // The order after "." and ".." depends on the file system. Sorting goes by unsigned bytes,
    // which puts the name starting with 0xC3 last.
    std::sort(names.begin() + 2, names.end());
    EXPECT_EQ(names, (std::vector<std::string> { ".", "..", ".hidden", "a", "sub", "\xC3\xA4-name" }));
}

// The kind of each name, asked before it is read; links are followed.
TEST_F(DirectoriesTest, ListingTellsDirectoriesFromOtherEntries)
{
    writeFile("file", "");
    fs::create_directory(path("sub"));
    fs::create_directory_symlink(path("sub"), path("toSub"));
    fs::create_symlink(path("file"), path("toFile"));
    fs::create_symlink(path("missing"), path("dangling"));
    // 1 stands for a directory, 0 for another entry, and -1 for a link whose target is missing.
    const std::map<std::string, int32_t> expected { { ".", 1 }, { "..", 1 }, { "file", 0 }, { "sub", 1 },
        { "toSub", 1 }, { "toFile", 0 }, { "dangling", -1 } };
    FswDirListing* listing = nullptr;
    ASSERT_EQ(fsw_openDir(&listing, m_root.c_str()), FSW_OK);
    std::map<std::string, int32_t> kinds;
    for (;;) {
        // Neither 0 nor 1, so an answer that was never written shows up in the comparison.
        uint8_t directory = 2;
        const int32_t asked = fsw_isDirEntryDirectory(listing, &directory);
        char name[64];
        if (fsw_readDir(listing, name, sizeof(name)) != FSW_OK) {
            EXPECT_EQ(asked, FSW_E_NOT_FOUND) << "at the end";
            break;
        }
        // Any other error becomes -2, which no expected entry has.
        kinds[name] = asked == FSW_OK ? directory : (asked == FSW_E_NOT_FOUND ? -1 : -2);
    }
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(fsw_isDirEntryDirectory(listing, nullptr), FSW_E_BAD_ARGUMENT);
    EXPECT_EQ(fsw_closeDir(listing), FSW_OK);
}

TEST_F(DirectoriesTest, ReadDirBufferSizes)
{
    FswDirListing* listing = nullptr;
    ASSERT_EQ(fsw_openDir(&listing, m_root.c_str()), FSW_OK);
    char name[4] = { 'x', 'x', 'x', 'x' };
    // A refused size must not use up the entry: the read after these two still gets ".", as the
    // size of ".." afterwards shows.
    EXPECT_EQ(fsw_readDir(listing, name, 0), FSW_E_BAD_ARGUMENT);
    EXPECT_EQ(fsw_readDir(listing, name, -1), FSW_E_BAD_ARGUMENT);
    EXPECT_EQ(fsw_readDir(listing, name, 1), FSW_OK); // "." needs 2 bytes: skipped as the empty text
    EXPECT_EQ(name[0], '\0');
    uint32_t size = 0;
    EXPECT_EQ(fsw_getDirEntrySize(listing, &size), FSW_OK);
    EXPECT_EQ(size, 3u); // ".." with its terminator
    EXPECT_EQ(fsw_getDirEntrySize(listing, nullptr), FSW_E_BAD_ARGUMENT);
    EXPECT_EQ(fsw_readDir(listing, name, sizeof(name)), FSW_OK);
    EXPECT_STREQ(name, "..");
    EXPECT_EQ(fsw_closeDir(listing), FSW_OK);
}

TEST_F(DirectoriesTest, OpenDirFailures)
{
    writeFile("file", "");
    // Starts as a non-null value so that the test can see the failed call reset it.
    FswDirListing* listing = reinterpret_cast<FswDirListing*>(1);
    EXPECT_EQ(fsw_openDir(&listing, path("missing").c_str()), FSW_E_NOT_FOUND);
    EXPECT_EQ(listing, nullptr);
    EXPECT_EQ(fsw_openDir(&listing, path("file").c_str()), FSW_E_NOT_FOUND);
    EXPECT_EQ(listing, nullptr);
}

TEST_F(DirectoriesTest, SomethingElseIsNotAListing)
{
    // Zeroed memory that fsw_openDir never made. Every listing call has to refuse it, and closing
    // must not try to free this stack block.
    alignas(16) unsigned char notAListing[512] = {};
    auto* fake = reinterpret_cast<FswDirListing*>(notAListing);
    uint32_t size = 0;
    char name[8];
    EXPECT_EQ(fsw_getDirEntrySize(fake, &size), FSW_E_INVALID_HANDLE);
    EXPECT_EQ(fsw_readDir(fake, name, sizeof(name)), FSW_E_INVALID_HANDLE);
    uint8_t directory = 0;
    EXPECT_EQ(fsw_isDirEntryDirectory(fake, &directory), FSW_E_INVALID_HANDLE);
    EXPECT_EQ(fsw_closeDir(fake), FSW_E_INVALID_HANDLE);
}

} // namespace
