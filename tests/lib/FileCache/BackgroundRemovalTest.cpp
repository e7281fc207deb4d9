#include "FileCacheFixture.h"

#include "FileCache/fcache_BackgroundRemoval.h"

#include <string>
#include <vector>

namespace {

using FILECACHE::BackgroundRemoval;

class BackgroundRemovalTest : public FileCacheFixture {
protected:
    // A folder with a file in it and one below.
    void makeTree(const std::string& relative) const
    {
        makeDirectory(relative);
        makeDirectory(relative + "/inner");
        writeFile(relative + "/file", "file");
        writeFile(relative + "/inner/file", "inner");
    }

    BackgroundRemoval removal;
};

// The name is free at once, under the first unused discarded name; the folder goes in the
// background, and the wait returns once it is gone.
TEST_F(BackgroundRemovalTest, AMovedFolderFreesItsNameAtOnceAndGoes)
{
    makeTree("old");
    makeDirectory(".old.gone1");
    ASSERT_TRUE(removal.moveAndRemoveLater(path("old"), path(".old.gone")));
    EXPECT_FALSE(exists("old"));
    removal.waitUntilIdle();
    EXPECT_EQ(listNames(""), (std::vector<std::string> { ".old.gone1" }));

    EXPECT_FALSE(removal.moveAndRemoveLater(path("missing"), path(".missing.gone")));
    removal.waitUntilIdle();
    EXPECT_EQ(listNames(""), (std::vector<std::string> { ".old.gone1" }));
}

// Left by a process that ended first: every entry named with the prefix goes, nothing else.
TEST_F(BackgroundRemovalTest, LeftoversWithThePrefixGoAndNothingElse)
{
    makeTree(".data.gone1");
    makeTree(".data.gone7");
    writeFile(".data.gone2", "a file too");
    makeTree("data");
    makeTree(".other.gone1");
    removal.removeLeftOver(path(".data.gone"));
    removal.removeLeftOver(path(".data.gone"));
    removal.waitUntilIdle();
    EXPECT_EQ(listNames(""), (std::vector<std::string> { ".other.gone1", "data" }));
    removal.removeLeftOver(path("missing/.x.gone"));
    removal.waitUntilIdle();
}

} // namespace
