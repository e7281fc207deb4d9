/*
 * Runs the reset of a user-data folder against a real directory tree and judges it by its return
 * code and by the files left on disk. The fixture builds the tree before each test and deletes it
 * afterwards. One test feeds the check and the reset with paths that must be turned down and then
 * looks that nothing was deleted; the other two let the reset run on an existing and on a new
 * folder.
 */
#include "ZephraDeviceControl/ZephraDataFolderReset.h"

#include "klib/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The top bit alone, which as a signed 32-bit value is -2147483648.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

// base/ (the user data), base/Current/ with a file, a sub-folder and a link to a folder outside,
// outside/ with a file that must survive, factory/ with the preset. The program's environment
// brings the operating-system layer up (the console capture needs it).
class DataFolderResetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An aborted run leaves its tree behind, and creating the links below throws when they
        // already exist.
        fs::remove_all(m_Root);
        fs::create_directories(m_Base / "Current" / "Sub");
        fs::create_directories(m_Outside);
        fs::create_directories(m_Factory);
        std::ofstream(m_Base / "Current" / "old.bup") << "old";
        std::ofstream(m_Base / "Current" / "Sub" / "deep.txt") << "deep";
        std::ofstream(m_Outside / "keep.txt") << "keep";
        std::ofstream(m_Factory / "preset.txt") << "preset";
        fs::create_directory_symlink(m_Outside, m_Base / "Current" / "link");
        // The path begins with the base but resolves to outside/, so a comparison of path text
        // alone would accept it.
        fs::create_directory_symlink(m_Outside, m_Base / "Escape");
    }
    void TearDown() override { fs::remove_all(m_Root); }

    // One folder per test: ctest runs them side by side.
    fs::path m_Root = fs::current_path()
        / ("data-folder-reset-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::path m_Base = m_Root / "base";
    fs::path m_Outside = m_Root / "outside";
    fs::path m_Factory = m_Root / "factory";
};

TEST_F(DataFolderResetTest, RefusesFoldersOutsideTheUserData)
{
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/root";
    const struct {
        std::string base;
        std::string folder;
        const char* why;
    } refused[] = {
        { "", (m_Base / "Current").string(), "empty base" },
        { "/", "/tmp", "root as the base" },
        { home, home + "/Current", "home as the base" },
        { m_Base.string(), "", "empty folder" },
        { m_Base.string(), m_Base.string(), "the base itself" },
        { m_Base.string(), (m_Base / "Escape").string(), "a link to outside" },
        { m_Base.string(), m_Outside.string(), "outside the base" },
        { m_Base.string(), (m_Base / ".." / "outside").string(), "outside through .." },
        { m_Base.string(), (m_Base.string() + "x"), "a sibling sharing the prefix" },
    };
    DBGC::ConsoleCapture console;
    // The reset is called without heeding the check, so each row also shows that it refuses by
    // itself.
    for (const auto& row : refused) {
        EXPECT_NE(ZEPHRA::refuseFolderReset(row.base, row.folder), nullptr) << row.why;
        EXPECT_EQ(ZEPHRA::resetUserDataFolder(row.base, row.folder, m_Factory.string()), kFailed) << row.why;
    }
    EXPECT_TRUE(fs::exists(m_Outside / "keep.txt"));
    EXPECT_TRUE(fs::exists(m_Base / "Current" / "old.bup"));
    EXPECT_NE(console.text().find("[E] ZephraDeviceControlThread::resetDataFolder - "), std::string::npos);
}

TEST_F(DataFolderResetTest, EmptiesTheFolderWithoutFollowingLinksAndCopiesThePreset)
{
    EXPECT_EQ(ZEPHRA::resetUserDataFolder(m_Base.string(), (m_Base / "Current").string(), m_Factory.string()), 0);
    EXPECT_FALSE(fs::exists(m_Base / "Current" / "old.bup"));
    EXPECT_FALSE(fs::exists(m_Base / "Current" / "Sub"));
    // is_symlink looks at the link itself; exists follows it, and would also be false for a link
    // left dangling.
    EXPECT_FALSE(fs::is_symlink(m_Base / "Current" / "link"));
    EXPECT_TRUE(fs::exists(m_Outside / "keep.txt")) << "the link was removed, not followed";
    EXPECT_TRUE(fs::exists(m_Base / "Current" / "preset.txt"));
}

TEST_F(DataFolderResetTest, AFolderThatDoesNotExistYetIsOnlyFilled)
{
    // Library/ is missing as well, so the parent has to be created too.
    EXPECT_EQ(ZEPHRA::resetUserDataFolder(m_Base.string(), (m_Base / "Library" / "BankA").string(), m_Factory.string()),
        0);
    EXPECT_TRUE(fs::exists(m_Base / "Library" / "BankA" / "preset.txt"));
    EXPECT_NE(ZEPHRA::resetUserDataFolder(m_Base.string(), (m_Base / "Library" / "BankB").string(),
                  (m_Root / "no-factory").string()),
        0)
        << "a missing factory copy is a failure";
}

} // namespace
