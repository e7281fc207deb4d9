#include "ZephraCoreServices/ZephraBackupFunc.h"

#include "MMSFunc/mmsf_BackupFile.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/KVariant.h"
#include "klib/Report.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ZEPHRA::ZephraBackupFunc;

constexpr int32_t kCurrentKind = 1;
constexpr const char* kImage = "CurrentBackupFile.bup";

std::string g_Reports;

void recordReport(const char* line)
{
    g_Reports += line;
}

// The Current image of running fields of the shipped definitions, in a fresh folder.
class BackupFuncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "zbackup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        g_Reports.clear();
        setThreadLogSink(&recordReport);
        ASSERT_EQ(m_Backup.setup(kCurrentKind, &m_Fields, (m_Folder + "/user").c_str(), kImage), 0);
    }
    void TearDown() override
    {
        setThreadLogSink(nullptr);
        fs::remove_all(m_Folder);
    }

    MMSFUNC::MMSAddress label() const
    {
        MMSFUNC::MMSAddress address(&m_Fields, 0, "Mixing", "InputChannel/Label/Name");
        address.setIndex(0, 0);
        return address;
    }
    void setLabel(const char* text)
    {
        MMSFUNC::MMSAddress address = label();
        ASSERT_EQ(address.setStringValue(text, 0), 0);
    }
    std::string currentLabel() const
    {
        KVariant value;
        EXPECT_EQ(label().getValue(value), 0);
        return value.getString() ? value.getString() : "";
    }
    std::string path(const std::string& suffix = "") const { return m_Folder + "/user/" + kImage + suffix; }
    // The label a generation holds, read into the model with a backup file of its own.
    std::string labelIn(const std::string& suffix)
    {
        MMSFUNC::BackupFile reader;
        EXPECT_EQ(reader.setup(kCurrentKind, &m_Fields, (m_Folder + "/user").c_str()), 0);
        setLabel("probe");
        EXPECT_EQ(reader.read((std::string(kImage) + suffix).c_str()), 0) << suffix;
        return currentLabel();
    }
    void damageImage(const std::string& suffix = "")
    {
        std::ofstream(path(suffix), std::ios::binary | std::ios::trunc) << "not an archive";
    }

    std::string m_Folder;
    // Every field of the Current image: a backup missing one is refused.
    ConsoleTest::ShippedFields m_Fields { 0, 1, 2, 3, 5, 12, 13, 15 };
    ZephraBackupFunc m_Backup;
};

TEST_F(BackupFuncTest, NothingIsWrittenBeforeSetup)
{
    ZephraBackupFunc unset;
    EXPECT_EQ(unset.backupMMS(), ConsoleTest::kFailed);
    EXPECT_EQ(unset.restoreMMS(), ConsoleTest::kFailed);
    EXPECT_EQ(unset.backupTwice(), ConsoleTest::kFailed);
    EXPECT_EQ(unset.setup(kCurrentKind, &m_Fields, m_Folder.c_str(), nullptr), ConsoleTest::kFailed);
}

TEST_F(BackupFuncTest, ADamagedImageIsRestoredFromOldAndBothGenerationsHoldTheMemoriesAfterwards)
{
    setLabel("Kick");
    ASSERT_EQ(m_Backup.backupTwice(), 0);
    EXPECT_EQ(labelIn(""), "Kick");
    EXPECT_EQ(labelIn(".old"), "Kick");

    damageImage();
    setLabel("Lost");
    g_Reports.clear();
    ASSERT_EQ(m_Backup.restoreMMS(), 0);
    EXPECT_EQ(currentLabel(), "Kick");
    EXPECT_NE(g_Reports.find("[i] ZephraBackupFunc::restoreMMS - Backup file was corruped when previous power-off. "
                             "Memories were restored from old backup file.\n"),
        std::string::npos)
        << g_Reports;
    EXPECT_EQ(labelIn(""), "Kick");
    EXPECT_EQ(labelIn(".old"), "Kick");
    EXPECT_FALSE(fs::exists(path(ZephraBackupFunc::kNewSuffix)));
}

// A first start: no image was ever written, so nothing was lost and no error is reported.
TEST_F(BackupFuncTest, WithNeitherFileTheStartIsReportedAsFirstAndTwoGenerationsAreWritten)
{
    setLabel("Snare");
    ASSERT_EQ(m_Backup.restoreMMS(), 0);
    EXPECT_NE(g_Reports.find("[i] ZephraBackupFunc::restoreMMS - No backup file(CurrentBackupFile.bup) yet: the "
                             "memories start from their defaults.\n"),
        std::string::npos)
        << g_Reports;
    EXPECT_EQ(g_Reports.find("[E]"), std::string::npos) << g_Reports;
    EXPECT_EQ(currentLabel(), "Snare") << "the memories stay as they were";
    EXPECT_EQ(labelIn(""), "Snare");
    EXPECT_EQ(labelIn(".old"), "Snare");
}

// Both generations there but neither readable: that is a loss, and it is an error.
TEST_F(BackupFuncTest, WithBothFilesUnreadableTheErrorNamesTheImage)
{
    setLabel("Kick");
    ASSERT_EQ(m_Backup.backupTwice(), 0);
    damageImage();
    damageImage(".old");
    g_Reports.clear();
    EXPECT_EQ(m_Backup.restoreMMS(), ConsoleTest::kFailed) << "the memories did not come back";
    EXPECT_NE(g_Reports.find("[E] ZephraBackupFunc::restoreMMS - Cannot restore memories from backup "
                             "file(CurrentBackupFile.bup)"),
        std::string::npos)
        << g_Reports;
}

// A good image restores without touching ".old" until the one write that follows.
TEST_F(BackupFuncTest, AGoodImageIsRestoredAndWrittenOnce)
{
    setLabel("Old");
    ASSERT_EQ(m_Backup.backupMMS(), 0);
    setLabel("New");
    ASSERT_EQ(m_Backup.backupMMS(), 0);
    setLabel("Changed");
    ASSERT_EQ(m_Backup.restoreMMS(), 0);
    EXPECT_EQ(currentLabel(), "New");
    EXPECT_NE(g_Reports.find("Memories were restored from backup file.\n"), std::string::npos);
    EXPECT_EQ(labelIn(""), "New");
    EXPECT_EQ(labelIn(".old"), "New");
}

// The rotation only happens once the new image is complete: a refused write (here a folder sits
// where the new image would go) changes neither file and keeps the dirty mark.
TEST_F(BackupFuncTest, ARefusedWriteKeepsBothFilesAndTheDirtyMark)
{
    setLabel("First");
    ASSERT_EQ(m_Backup.backupMMS(), 0);
    setLabel("Second");
    ASSERT_EQ(m_Backup.backupMMS(), 0);

    fs::create_directories(path(ZephraBackupFunc::kNewSuffix) + "/blocker");
    setLabel("Third");
    m_Backup.setDirty(true);
    g_Reports.clear();
    EXPECT_EQ(m_Backup.backupMMS(), ConsoleTest::kFailed);
    EXPECT_TRUE(m_Backup.isDirty());
    EXPECT_NE(g_Reports.find("[E] ZephraBackupFunc::backupMMS - Cannot backup memories!\n"), std::string::npos)
        << g_Reports;
    EXPECT_EQ(labelIn(""), "Second");
    EXPECT_EQ(labelIn(".old"), "First");

    fs::remove_all(path(ZephraBackupFunc::kNewSuffix));
    setLabel("Third");
    ASSERT_EQ(m_Backup.backupMMS(), 0);
    EXPECT_FALSE(m_Backup.isDirty());
    EXPECT_NE(g_Reports.find("[i] ZephraBackupFunc::backupMMS - memory backuped.\n"), std::string::npos);
    EXPECT_EQ(labelIn(""), "Third");
    EXPECT_EQ(labelIn(".old"), "Second");
}

// A kill during a write leaves a temporary of the new image, a complete new image beside the
// image, or a complete new image where the image was moved away: the next start restores the
// newest complete image and leaves no temporary and no new image behind.
using WhatACrashLeaves = BackupFuncTest;

TEST_F(WhatACrashLeaves, AKillDuringABackupWriteLeavesNothingAfterTheNextStart)
{
    const struct {
        const char* cutAt;
        bool newImage;
        bool imageMovedAway;
        const char* restored;
    } cases[] = {
        { "while the new image is written", false, false, "Image" },
        { "once the new image is complete", true, false, "Image" },
        { "once the image became old", true, true, "New" },
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.cutAt);
        fs::remove_all(m_Folder + "/user");
        ASSERT_EQ(m_Backup.setup(kCurrentKind, &m_Fields, (m_Folder + "/user").c_str(), kImage), 0);
        setLabel("Old");
        ASSERT_EQ(m_Backup.backupMMS(), 0);
        setLabel("Image");
        ASSERT_EQ(m_Backup.backupMMS(), 0);
        std::ofstream(m_Folder + "/user/." + kImage + ".new.1A2B3C4D.tmp", std::ios::binary) << "half a new im";
        setLabel("New");
        if (run.newImage) {
            MMSFUNC::BackupFile writer;
            ASSERT_EQ(writer.setup(kCurrentKind, &m_Fields, (m_Folder + "/user").c_str()), 0);
            ASSERT_EQ(writer.write((std::string(kImage) + ZephraBackupFunc::kNewSuffix).c_str()), 0);
        }
        if (run.imageMovedAway) {
            fs::remove(path(".old"));
            fs::rename(path(), path(".old"));
        }

        setLabel("Changed");
        ASSERT_EQ(m_Backup.restoreMMS(), 0);
        EXPECT_EQ(currentLabel(), run.restored);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_Folder + "/user"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string> { kImage, std::string(kImage) + ".old" }));
    }
}

} // namespace
