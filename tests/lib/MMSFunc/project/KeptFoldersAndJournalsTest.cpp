#include "ProjectTestSupport.h"
#include "../../fsw/CountedSyncs.h"

#include "FileCache/fcache_BackgroundRemoval.h"
#include "MMSFunc/mmsf_LoadJournal.h"
#include "MMSFunc/mmsf_LocationsSetAside.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace MMSFUNC;
using namespace ProjectTest;

namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        names.insert(entry->path().filename().string());
    return names;
}

// A file in a folder made for it when needed.
bool writeInto(const std::string& folder, const std::string& name, const std::string& content)
{
    std::error_code error;
    fs::create_directories(folder, error);
    return writeFile(folder + "/" + name, content);
}

bool anyNameHas(const std::string& folder, const char* part)
{
    for (const std::string& name : namesIn(folder))
        if (name.find(part) != std::string::npos)
            return true;
    return false;
}

// The marker of a set-aside is on the disk before the first folder moves, and stays until the
// folders put back are: a power cut at any sync leaves recovery a marker beside every kept folder.
TEST(KeptFolders, TheMarkerIsDurableBeforeAnyFolderMovesAndGoesOnlyOnceTheyAreBack)
{
    ScratchFolder scratch;
    const ProjectLocations locations { { "A", scratch.path("A") }, { "B", scratch.path("B") } };
    for (const auto& location : locations)
        ASSERT_TRUE(writeInto(location.second, "mine", location.first));
    struct AtSync {
        bool marked;
        bool kept;
    };
    std::vector<AtSync> seen;
    {
        CountedSyncs syncs;
        syncs.onSync = [&] {
            seen.push_back({ anyNameHas(scratch.path(), ".aside.loading"), anyNameHas(scratch.path(), ".aside.kept") });
        };
        LocationsSetAside aside;
        ASSERT_EQ(aside.setAside(locations), 0);
        ASSERT_EQ(seen.size(), 1u) << "the marker's own sync";
        aside.restore();
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[0].marked);
    EXPECT_FALSE(seen[0].kept) << "nothing moved before the marker is durable";
    EXPECT_TRUE(seen[1].marked) << "the marker stays until the folders put back are durable";
    EXPECT_FALSE(seen[1].kept);
    EXPECT_FALSE(anyNameHas(scratch.path(), ".aside.loading"));

    // A put-back the disk cannot make durable keeps its marker; the next start ends it.
    {
        CountedSyncs syncs(2);
        LocationsSetAside aside;
        ASSERT_EQ(aside.setAside(locations), 0);
        aside.restore();
    }
    EXPECT_TRUE(anyNameHas(scratch.path(), ".aside.loading"));
    EXPECT_EQ(LocationsSetAside::recover(locations), 0u);
    EXPECT_FALSE(anyNameHas(scratch.path(), ".aside.loading"));
    EXPECT_FALSE(anyNameHas(scratch.path(), ".aside.kept"));
    FILECACHE::BackgroundRemoval::instance().waitUntilIdle();
    for (const auto& location : locations)
        EXPECT_EQ(readFile(location.second + "/mine"), location.first);
}

// A journal goes back only in the folders it listed: one found over folders moved or made there
// since is kept aside whole, and what those folders hold is left alone.
TEST(Journals, AJournalFoundOverOtherFoldersIsKeptAsideNotRolledBack)
{
    struct Case {
        const char* name;
        const char* replaced; // the folder another takes the place of after the change; null: none
    };
    const Case cases[] = { { "the folders it listed", nullptr }, { "another bank folder", "Bank" },
        { "another image folder", "Images" } };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ScratchFolder scratch;
        const std::string bank = scratch.path("Bank");
        const std::string images = scratch.path("Images");
        const std::string image = images + "/List.bup";
        const std::string held = scratch.path("Held");
        ASSERT_TRUE(writeInto(bank, "old.tz8s", "old"));
        ASSERT_TRUE(writeInto(images, "List.bup", "old list"));
        fs::create_directories(held);
        LoadJournal journal(held);
        ASSERT_EQ(journal.open({ { "Scene", bank } }, { image }), 0);
        // The change: a new scene and a new list.
        ASSERT_TRUE(writeFile(bank + "/new.tz8s", "new"));
        ASSERT_TRUE(writeFile(image, "new list"));
        if (test.replaced != nullptr) {
            const std::string folder = scratch.path(test.replaced);
            // A copy, as a set moved back from aside: the same names, another folder.
            fs::rename(folder, folder + ".elsewhere");
            fs::copy(folder + ".elsewhere", folder, fs::copy_options::recursive);
            ASSERT_TRUE(writeInto(bank, "other.tz8s", "other"));
            ASSERT_TRUE(writeInto(images, "List.bup", "other list"));
        }

        const int32_t recovered = LoadJournal::recover(held);
        EXPECT_FALSE(LoadJournal::isOpen(held));
        if (test.replaced == nullptr) {
            EXPECT_EQ(recovered, 1);
            EXPECT_EQ(namesIn(bank), (std::set<std::string> { "old.tz8s" }));
            EXPECT_EQ(readFile(image), "old list");
            continue;
        }
        EXPECT_EQ(recovered, 0);
        EXPECT_TRUE(exists(held + ".keptAside/Journal"));
        EXPECT_EQ(readFile(bank + "/other.tz8s"), "other");
        EXPECT_EQ(readFile(image), "other list");
        EXPECT_EQ(namesIn(bank), (std::set<std::string> { "old.tz8s", "new.tz8s", "other.tz8s" }));
    }
}

} // namespace
