/*
 * Checks what bindConsoleStorage() sets up for the whole process: the table of project locations,
 * the loader for selected items and the flush request. The bindings are made once, before the
 * first test, and the tests then go through the general entry points. The loader check depends on
 * order, because it expects that no project file has been constructed earlier in the process.
 */
#include "ConsoleTestSupport.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_SelectedItemLoaderForPZ.h"
#include "MMSFunc/config/mmsf_StorageBindingsForPZ.h"
#include "MMSFunc/mmsf_SelectedItemLoader.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_ProjectFile.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "lib/ZephraCoreServices/support/ConsoleThreads.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StorageBindingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { MMSFUNC::bindConsoleStorage(); }
};

TEST_F(StorageBindingsTest, ProjectFilesFindTheSevenLocationsOfTheDataFoldersAndOneLoader)
{
    EXPECT_EQ(MMSFUNC::productBindings().registerProjectLocations, &MMSFUNC::registerProjectLocations);
    // Binding alone must not create the loader; it appears once the first ProjectFile is
    // constructed.
    EXPECT_EQ(MMSFUNC::getSelectedItemLoader(), nullptr);
    const MMSFUNC::ProjectFile first;
    MMSFUNC::SelectedItemLoader* loader = MMSFUNC::getSelectedItemLoader();
    // The cast gives null both for a missing loader and for one of another type, so this one check
    // covers both.
    EXPECT_NE(dynamic_cast<MMSFUNC::SelectedItemLoaderForPZ*>(loader), nullptr);
    const MMSFUNC::ProjectLocations table = MMSFUNC::ProjectFile::locations();
    const ZEPHRA::ZephraProductInfo& settings = ZEPHRA::ZephraProductInfo::getInstance();
    // The expected paths are built from the product settings, so the test does not depend on where
    // the data folders are. The scene banks share one folder and the libraries another, told apart
    // by their subfolders.
    const MMSFUNC::ProjectLocations expected {
        { "Current", settings.getDataFolder(1, 0) },
        { "SceneList", settings.getDataFolder(2, 0) },
        { "Scene:A", settings.getDataFolder(4, 0) + "/BankA" },
        { "Scene:B", settings.getDataFolder(4, 0) + "/BankB" },
        { "Library:A", settings.getDataFolder(5, 0) + "/BankA" },
        { "Library:B", settings.getDataFolder(5, 0) + "/BankB" },
        { "Library:DNT", settings.getDataFolder(5, 0) + "/Dante" },
    };
    EXPECT_EQ(table, expected);
    const MMSFUNC::ProjectFile second;
    EXPECT_EQ(MMSFUNC::ProjectFile::locations(), expected) << "a second project file changes nothing";
    EXPECT_EQ(MMSFUNC::getSelectedItemLoader(), loader) << "nor makes a second loader";
}

TEST_F(StorageBindingsTest, AFlushRequestReachesTheDeviceControlThreadAlsoFromItself)
{
    // Declared before the thread and so destroyed after it.
    ConsoleThreadsTest::ThreadLayer threads;
    ConsoleThreadsTest::RecordingThread deviceControl;
    ASSERT_EQ(deviceControl.start("DeviceControl"), 0);
    EXPECT_EQ(MMSFUNC::productBindings().requestFlushStorage(), 0);
    // Starts at -1 so that the check for 0 cannot pass unless the request really ran.
    int32_t fromItself = -1;
    ASSERT_TRUE(deviceControl.runOnThread([&] { fromItself = MMSFUNC::requestFlushStorage(); }));
    EXPECT_EQ(fromItself, 0) << "posted without waiting on its own ring";
    const std::vector<ConsoleThreadsTest::Message> messages = deviceControl.messages(2);
    // Two messages are expected, one from the test's thread and one from the device control thread
    // itself, and both must carry just the command name.
    ASSERT_EQ(messages.size(), 2u);
    for (const ConsoleThreadsTest::Message& message : messages)
        EXPECT_EQ(message, (ConsoleThreadsTest::Message { { "CommandName", "FlushStorage" } }));
}

} // namespace
