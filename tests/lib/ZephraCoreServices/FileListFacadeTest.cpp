/*
 * Tests the project-file list and the commands that a facade posts to the DeviceControl thread.
 * The list and the abort flag are shared by facade objects rather than owned by one, so the list
 * is created and ended through static calls. The fixture gives each test its own folder and
 * recorder, and ends the list afterwards so that it does not reach the next test.
 */
#include "ZephraCoreServices/ZephraFileListFacade.h"

#include "MMSFunc/mmsf_ExclusiveFileList.h"
#include "MMSFunc/mmsf_LoadItemSelector.h"
#include "support/ConsoleModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ConsoleThreadsTest::Message;
using ConsoleThreadsTest::RecordingThread;
using ZEPHRA::ZephraFileListFacade;

constexpr int32_t kFailed = ConsoleTest::kFailed;

// The project-file list in a fresh folder, with a recording "DeviceControl".
class FileListFacadeTest : public ConsoleThreadsTest::ConsoleModelTest {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and
        // pattern holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "zfiles-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        ASSERT_EQ(m_DeviceControl.start("DeviceControl"), 0);
    }
    void TearDown() override
    {
        // The list is ended before its folder is deleted. Tests that have no list, or have already
        // ended it, come through here too; finalizeFileList returns 0 in that case.
        ZephraFileListFacade::finalizeFileList();
        fs::remove_all(m_Root);
    }

    std::string m_Root;
    RecordingThread m_DeviceControl;
    ZephraFileListFacade m_Facade;
};

TEST_F(FileListFacadeTest, TheListExistsBetweenInitialisationAndFinalisationOnly)
{
    EXPECT_EQ(m_Facade.getFileList(), nullptr);
    EXPECT_EQ(m_Facade.refresh(), kFailed);
    ASSERT_EQ(ZephraFileListFacade::initializeFileList(m_Root.c_str(), nullptr), 0);
    MMSFUNC::ExclusiveFileList* list = m_Facade.getFileList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getFolder(), m_Root);
    // A call with a null folder while a list exists has to fail without touching that list, so the
    // pointer fetched earlier stays valid.
    EXPECT_EQ(ZephraFileListFacade::initializeFileList(nullptr, nullptr), kFailed);
    EXPECT_EQ(m_Facade.getFileList(), list) << "the first list stays";
    EXPECT_EQ(m_Facade.refresh(), 0);
    EXPECT_EQ(ZephraFileListFacade::finalizeFileList(), 0);
    EXPECT_EQ(m_Facade.getFileList(), nullptr);
    EXPECT_EQ(ZephraFileListFacade::finalizeFileList(), 0);
}

TEST_F(FileListFacadeTest, ProjectCommandsCarryOnlyTheParametersGiven)
{
    // In the recorded message this selector shows up as "<4>", and setOverrides(false) as "0".
    // Both parameters are absent when the selector is null.
    MMSFUNC::LoadItemSelector selector(4);
    ASSERT_EQ(selector.fillSelectors(1), 0);
    ASSERT_EQ(selector.setOverrides(false), 0);
    ASSERT_EQ(m_Facade.loadProject(nullptr, "Show.tz8f", nullptr), 0);
    ASSERT_EQ(m_Facade.loadProject("/media/usb", "Show.tz8f", &selector), 0);
    ASSERT_EQ(m_Facade.saveProject(nullptr, "Show", "first night", nullptr), 0);
    ASSERT_EQ(m_Facade.saveProject("/media/usb", "Show", "", "Old.tz8f"), 0);
    ASSERT_EQ(m_Facade.changeDirectory("/media/usb/Shows"), 0);
    // Null and empty are treated differently: a null path, selector or old file name leaves its
    // parameter out, while an empty comment is still sent as an empty Comment.
    const std::vector<Message> expected = {
        { { "CommandName", "LoadProject" }, { "FileName", "Show.tz8f" } },
        { { "CommandName", "LoadProject" }, { "FileName", "Show.tz8f" }, { "Path", "/media/usb" },
            { "overrides", "0" }, { "selectors", "<4>" } },
        { { "CommandName", "SaveProject" }, { "FileNameWithoutExtension", "Show" }, { "Comment", "first night" } },
        { { "CommandName", "SaveProject" }, { "FileNameWithoutExtension", "Show" }, { "Comment", "" },
            { "Path", "/media/usb" }, { "OldFileName", "Old.tz8f" } },
        { { "CommandName", "ChangeDir" }, { "Path", "/media/usb/Shows" } },
    };
    EXPECT_EQ(m_DeviceControl.messages(expected.size()), expected);
}

TEST_F(FileListFacadeTest, EveryLoadOrSaveRequestClearsTheAbortFlag)
{
    // The pointer is fetched once and read after each request, so the flag must keep its address
    // while requests change its value.
    const std::atomic<uint8_t>* flag = m_Facade.getAbortFlag();
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(ZephraFileListFacade().getAbortFlag(), flag) << "one flag for every facade";
    ASSERT_EQ(m_Facade.requestAbort(), 0);
    EXPECT_EQ(flag->load(), 1);
    ASSERT_EQ(m_Facade.saveProject(nullptr, "Show", "", nullptr), 0);
    EXPECT_EQ(flag->load(), 0);
    // The save has just cleared the flag, so it is raised again; otherwise the check after the
    // load would pass even if loading left the flag alone.
    m_Facade.requestAbort();
    ASSERT_EQ(m_Facade.loadProject(nullptr, "Show.tz8f", nullptr), 0);
    EXPECT_EQ(flag->load(), 0);
    m_Facade.requestAbort();
    ASSERT_EQ(m_Facade.changeDirectory("."), 0);
    EXPECT_EQ(flag->load(), 1) << "changing folder is no load or save";
}

} // namespace
