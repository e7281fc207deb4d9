/*
 * Drives the list side of the copy buffer against real lists in a temporary folder: scenes,
 * library items and project files are added to the buffer, then pasted into another list or back
 * into their own. The buffer is shared state behind free functions, so what one step leaves in it
 * decides what the next may do. The tests therefore follow a fixed path: store items, add them as
 * copies or cuts, ask a check function for its code, then paste and look at both lists. A copy
 * stays buffered after its paste, while a cut moves the items and empties the buffer.
 */
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/mmsf_ExclusiveFileList.h"
#include "MMSFunc/mmsf_ILibraryListObserver.h"
#include "support/ConsoleModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using namespace ZEPHRA;
namespace Buffer = ZEPHRA::ZephraCopyBuffer;

constexpr int32_t kFailed = ConsoleTest::kFailed;
// One code covers a missing target list, a buffer holding another kind and a buffered item that is
// no longer listed, so a caller cannot tell these cases apart by it.
constexpr int32_t kNothingToPaste = static_cast<int32_t>(0x80000002u);

// Scene, library and project-file lists in a fresh folder, the editor storing at once, and the
// copy buffer.
class CopyBufferListsTest : public ConsoleThreadsTest::ConsoleModelTest {
protected:
    static void SetUpTestSuite()
    {
        ConsoleModelTest::SetUpTestSuite();
        MMSFUNC::bindConsoleStorage();
    }
    void SetUp() override
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable, terminated buffer. The
        // string is modified through data() and then holds the real folder name.
        std::string pattern = (fs::temp_directory_path() / "zcopy-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        ASSERT_EQ(m_Sync.start("Sync"), 0);
        ASSERT_EQ(m_DeviceControl.start("DeviceControl"), 0);
        ConsoleThreadsTest::loadApplicationType("editor");
        m_Sync.setEditorState(0);
        ASSERT_EQ(ZephraSceneListFacade::initializeLists((m_Root + "/SceneList").c_str(), &m_Observer), 0);
        ASSERT_EQ(ZephraLibraryListFacade::initializeLists((m_Root + "/Library").c_str(), &m_Observer), 0);
        ASSERT_EQ(Buffer::initialize(), 0);
    }
    void TearDown() override
    {
        // The buffer goes before the lists, and the folder goes last, once the lists over it are
        // finalized. The project-file list is finalized for each test though one test alone opens
        // it, so the result is ignored.
        Buffer::finalize();
        ZephraFileListFacade::finalizeFileList();
        ZephraSceneListFacade::finalizeLists();
        ZephraLibraryListFacade::finalizeLists();
        ConsoleThreadsTest::loadApplicationType("none");
        fs::remove_all(m_Root);
    }

    // The facade is a temporary and the list pointer is dereferenced unchecked, so the index must
    // name an existing list.
    static ZephraSceneList& scenes(int32_t index) { return *ZephraSceneListFacade().getSceneList(index); }
    static ZephraLibraryList& library(int32_t index) { return *ZephraLibraryListFacade().getLibraryList(index); }
    static bool hasScene(int32_t list, const char* number) { return scenes(list).getHandleByKey(number).isValid(); }
    // EXPECT is used because a fatal assertion cannot return from a function with a result. After
    // a failed store the test goes on with whatever the handle holds.
    static MMSFUNC::ListItemHandle storePreset(int32_t list, const char* title)
    {
        MMSFUNC::ListItemHandle handle;
        EXPECT_EQ(library(list).store(&handle, nullptr, "CH", 0, title, "", "", "", 0, 0), 0) << title;
        return handle;
    }

    std::string m_Root;
    MMSFUNC::ILibraryListObserver m_Observer;
    ConsoleThreadsTest::RecordingThread m_Sync;
    ConsoleThreadsTest::RecordingThread m_DeviceControl;
};

TEST_F(CopyBufferListsTest, ScenesGoUnderConsecutiveNumbersAndACutEmptiesTheBuffer)
{
    for (const char* number : { "A01", "A02", "A03" })
        ASSERT_EQ(scenes(0).store(number, "Title", "", "me", 0, 0), 0) << number;
    // The last argument false starts a new set, and true extends the set already buffered.
    ASSERT_EQ(Buffer::addSceneCopy(0, "A01", false), 0);
    ASSERT_EQ(Buffer::addSceneCopy(0, "A02", true), 0);
    ASSERT_EQ(Buffer::addSceneCut(0, "A03", true), 0) << "a cut starts a set of its own";
    ASSERT_EQ(Buffer::addSceneCopy(0, "A01", true), 0);
    ASSERT_EQ(Buffer::addSceneCopy(0, "A02", true), 0);
    ASSERT_EQ(Buffer::addSceneCopy(0, "A03", true), 0);
    // The refused empty number leaves the earlier set in place, as the kind read next shows.
    EXPECT_EQ(Buffer::addSceneCopy(0, "", true), kFailed);
    EXPECT_EQ(Buffer::getCopiedKind(), kCopyScenes);

    // Starting from -1 lets a later 0 prove that the check wrote the code.
    int32_t code = -1;
    // Three scenes pasted from A02 would take A02, A03 and A04, and the first two are themselves
    // among the copied scenes.
    EXPECT_FALSE(Buffer::checkFilePaste(0, "A02", &code));
    EXPECT_EQ(code, 4) << "a copy onto one of its own names";
    EXPECT_TRUE(Buffer::checkFilePaste(1, "B98", &code));
    EXPECT_EQ(code, 0);
    // A target must be a letter followed by digits to its end: "B" has none and "B9x" has a stray
    // character after them.
    EXPECT_EQ(Buffer::pasteScenes(1, "B"), kFailed) << "no number";
    EXPECT_EQ(Buffer::pasteScenes(1, "B9x"), kFailed);

    ASSERT_EQ(Buffer::pasteScenes(1, "B98"), 0);
    for (const char* number : { "B98", "B99", "B100" })
        EXPECT_TRUE(hasScene(1, number)) << number << ": padded to two digits, never wrapped";
    EXPECT_EQ(Buffer::getCopiedKind(), kCopyScenes) << "a copy stays buffered";

    // Cut A01 and A02 and paste them at A02: the check refuses with code 5, a paste at A10 moves.
    ASSERT_EQ(Buffer::addSceneCut(0, "A01", false), 0);
    ASSERT_EQ(Buffer::addSceneCut(0, "A02", true), 0);
    // Two scenes from A02 would need A02 and A03, and A02 is itself being cut. The same clash
    // gives 4 for a copy and 5 for a cut.
    EXPECT_FALSE(Buffer::checkFilePaste(0, "A02", &code));
    EXPECT_EQ(code, 5);
    ASSERT_EQ(Buffer::pasteScenes(0, "A10"), 0);
    EXPECT_TRUE(hasScene(0, "A10"));
    EXPECT_TRUE(hasScene(0, "A11"));
    EXPECT_FALSE(hasScene(0, "A01")) << "a cut moves";
    EXPECT_EQ(Buffer::getCopiedKind(), kCopyNone);
    // This target was refused before because of the clash. Now the move has emptied the buffer,
    // and just the refusal is checked, not the code.
    EXPECT_FALSE(Buffer::checkFilePaste(0, "A02", &code));
}

// One buffered scene lasts through the whole test while the conditions for a paste are taken away
// in turn: the target list, the matching kind, the listed source, and at last the lists
// themselves.
TEST_F(CopyBufferListsTest, PastesFromListsThatAreGoneOrOfAnotherKindChangeNothing)
{
    ASSERT_EQ(scenes(0).store("A05", "Title", "", "me", 0, 0), 0);
    ASSERT_EQ(Buffer::addSceneCopy(0, "A05", false), 0);
    int32_t code = -1;
    EXPECT_FALSE(Buffer::checkFilePaste(7, "A01", &code));
    EXPECT_EQ(code, kNothingToPaste) << "no such target list";
    EXPECT_EQ(Buffer::pasteScenes(7, "A01"), kNothingToPaste);
    EXPECT_EQ(Buffer::pasteLibraryItems(0), kNothingToPaste) << "the buffer holds scenes";
    EXPECT_FALSE(Buffer::checkLibraryPaste(0, &code));
    EXPECT_EQ(code, kNothingToPaste);
    EXPECT_EQ(Buffer::pasteProjectFiles(), kNothingToPaste);

    // Removing the scene from its list does not clear the buffer; the check discovers the loss
    // when it is asked.
    ASSERT_EQ(scenes(0).removeItem(scenes(0).getHandleByKey("A05")), 0);
    EXPECT_FALSE(Buffer::checkFilePaste(1, "B01", &code));
    EXPECT_EQ(code, kNothingToPaste) << "the buffered scene is no longer listed";

    // TearDown finalizes these lists a second time, which is harmless to the test because it
    // ignores the result there.
    ASSERT_EQ(ZephraSceneListFacade::finalizeLists(), 0);
    EXPECT_EQ(Buffer::pasteScenes(1, "B01"), kNothingToPaste) << "no lists at all";
    EXPECT_EQ(Buffer::getCopiedKind(), kCopyScenes);
}

TEST_F(CopyBufferListsTest, LibraryItemsAndProjectFilesGoToTheirLists)
{
    const MMSFUNC::ListItemHandle first = storePreset(0, "one");
    const MMSFUNC::ListItemHandle second = storePreset(0, "two");
    EXPECT_EQ(Buffer::addLibraryCopy(0, MMSFUNC::ListItemHandle(), false), kFailed);
    ASSERT_EQ(Buffer::addLibraryCut(0, first, false), 0);
    ASSERT_EQ(Buffer::addLibraryCut(0, second, true), 0);
    int32_t code = -1;
    EXPECT_FALSE(Buffer::checkLibraryPaste(0, &code));
    EXPECT_EQ(code, 5) << "cut items into their own list";
    EXPECT_TRUE(Buffer::checkLibraryPaste(1, &code));
    EXPECT_EQ(code, 0);
    // List 1 is compared with its own earlier count, so items already in it would not matter. List
    // 0 must end at exactly zero.
    const uint32_t before = library(1).getItemCount();
    ASSERT_EQ(Buffer::pasteLibraryItems(1), 0);
    EXPECT_EQ(library(1).getItemCount(), before + 2);
    EXPECT_EQ(library(0).getItemCount(), 0u) << "moved";
    EXPECT_EQ(Buffer::getCopiedKind(), kCopyNone);

    const std::string source = m_Root + "/elsewhere";
    fs::create_directories(source);
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the file is copied.
    std::ofstream(source + "/Show.tz8p") << "project";
    // The paste of project files takes no target argument, so the one project-file list has to be
    // open before it is called.
    ASSERT_EQ(ZephraFileListFacade::initializeFileList((m_Root + "/Projects").c_str(), nullptr), 0);
    ASSERT_EQ(Buffer::addProjectFileCopy(source.c_str(), "Show.tz8p", false), 0);
    ASSERT_EQ(Buffer::pasteProjectFiles(), 0);
    MMSFUNC::ExclusiveFileList* files = ZephraFileListFacade().getFileList();
    EXPECT_TRUE(files->findHandle("Show.tz8p").isValid());
    EXPECT_TRUE(fs::exists(source + "/Show.tz8p")) << "a copy leaves the source";
    EXPECT_EQ(Buffer::getCopiedKind(), kCopyProjectFiles);
}

} // namespace
