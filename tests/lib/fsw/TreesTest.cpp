/*
 * Tests copying and removing whole directory trees, above all that symbolic links are treated as
 * links and not followed. Each test starts from the same tree, built by SetUp next to an "outside"
 * folder that one of its links points to. The tests call fsw_copyDir or fsw_removeDir, then judge
 * the result with the standard library and the fixture's helpers, and several finish by checking
 * that the outside files still hold their data.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "TempDirFixture.h"
#include "fsw/fsw_api.h"

namespace {

namespace fs = std::filesystem;

// A tree with files, nested and empty folders, a link inside the tree and a
// link to a folder outside it.
class TreesTest : public TempDirFixture {
protected:
    void SetUp() override
    {
        // Must run first, because it sets m_root, from which path builds the names below.
        TempDirFixture::SetUp();
        fs::create_directories(path("outside/inner"));
        writeFile("outside/precious", "outside data");
        writeFile("outside/inner/deep", "deep data");

        fs::create_directories(path("tree/sub/deeper"));
        fs::create_directory(path("tree/empty"));
        writeFile("tree/a.txt", "a");
        writeFile("tree/sub/b.txt", "b");
        writeFile("tree/sub/deeper/c.txt", "c");
        // This link has a relative target and the next an absolute one, so the copy test can see
        // that both texts are kept unchanged.
        fs::create_symlink("a.txt", path("tree/alias"));
        fs::create_directory_symlink(path("outside"), path("tree/sub/toOutside"));
    }

    void expectOutsideIntact()
    {
        EXPECT_EQ(readFile("outside/precious"), "outside data");
        EXPECT_EQ(readFile("outside/inner/deep"), "deep data");
    }
};

TEST_F(TreesTest, CopyDirCopiesTheTreeAndLinksAsLinks)
{
    // Neither "copy" nor "nested" exists yet, so the call also has to create the missing parent.
    ASSERT_EQ(fsw_copyDir(path("tree").c_str(), path("copy/nested").c_str()), FSW_OK);
    EXPECT_EQ(readFile("copy/nested/a.txt"), "a");
    EXPECT_EQ(readFile("copy/nested/sub/b.txt"), "b");
    EXPECT_EQ(readFile("copy/nested/sub/deeper/c.txt"), "c");
    EXPECT_TRUE(fs::is_directory(path("copy/nested/empty")));
    ASSERT_TRUE(fs::is_symlink(path("copy/nested/alias")));
    EXPECT_EQ(fs::read_symlink(path("copy/nested/alias")), "a.txt");
    ASSERT_TRUE(fs::is_symlink(path("copy/nested/sub/toOutside")));
    EXPECT_EQ(fs::read_symlink(path("copy/nested/sub/toOutside")), path("outside"));
    expectOutsideIntact();
}

TEST_F(TreesTest, CopyDirReplacesWhatIsThere)
{
    fs::create_directories(path("copy/sub"));
    writeFile("copy/a.txt", "old a");
    writeFile("copy/sub/b.txt", "old b");
    // A regular file stands where the copy needs a link, so it has to be replaced.
    writeFile("copy/alias", "a file where the link goes");
    writeFile("copy/extra", "stays");
    ASSERT_EQ(fsw_copyDir(path("tree").c_str(), path("copy").c_str()), FSW_OK);
    EXPECT_EQ(readFile("copy/a.txt"), "a");
    EXPECT_EQ(readFile("copy/sub/b.txt"), "b");
    EXPECT_TRUE(fs::is_symlink(path("copy/alias")));
    EXPECT_EQ(readFile("copy/extra"), "stays");
}

TEST_F(TreesTest, CopyDirFailures)
{
    EXPECT_EQ(fsw_copyDir(path("missing").c_str(), path("copy").c_str()), FSW_E_NOT_FOUND);
    // A regular file in the middle of the target path is reported as not found, like a missing
    // folder.
    EXPECT_EQ(fsw_copyDir(path("tree").c_str(), path("tree/a.txt/copy").c_str()), FSW_E_NOT_FOUND);
    // A named pipe is neither file, folder nor link. Opening one to read could block without a
    // writer, so the copy has to refuse it by type.
    ASSERT_EQ(::mkfifo(path("tree/sub/pipe").c_str(), 0600), 0);
    EXPECT_EQ(fsw_copyDir(path("tree").c_str(), path("copy").c_str()), FSW_E_INVALID_NAME);
}

TEST_F(TreesTest, RemoveDirWithoutRecursionNeedsAnEmptyDirectory)
{
    EXPECT_LT(fsw_removeDir(path("tree").c_str(), 0), 0);
    EXPECT_TRUE(exists("tree/a.txt"));
    EXPECT_EQ(fsw_removeDir(path("tree/empty").c_str(), 0), FSW_OK);
    EXPECT_FALSE(exists("tree/empty"));
}

TEST_F(TreesTest, RecursiveRemoveLeavesALinkedOutsideFolderIntact)
{
    EXPECT_EQ(fsw_removeDir(path("tree").c_str(), 1), FSW_OK);
    EXPECT_FALSE(exists("tree"));
    expectOutsideIntact();
}

TEST_F(TreesTest, RecursiveRemoveOfALinkRemovesTheLinkOnly)
{
    fs::create_directory_symlink(path("outside"), path("link"));
    EXPECT_EQ(fsw_removeDir(path("link").c_str(), 1), FSW_OK);
    EXPECT_FALSE(exists("link"));
    expectOutsideIntact();
}

TEST_F(TreesTest, RecursiveRemoveStopsAtAReadOnlyFile)
{
    makeReadOnly("tree/sub/deeper/c.txt");
    // On Linux, deleting a file depends on the permissions of its folder, not its own, so this
    // refusal has to come from the layer.
    EXPECT_EQ(fsw_removeDir(path("tree").c_str(), 1), FSW_E_INVALID_NAME);
    EXPECT_EQ(readFile("tree/sub/deeper/c.txt"), "c");
    expectOutsideIntact();
}

TEST_F(TreesTest, RecursiveRemoveOfAMissingFolderIsNotFound)
{
    EXPECT_EQ(fsw_removeDir(path("missing").c_str(), 1), FSW_E_NOT_FOUND);
}

} // namespace
