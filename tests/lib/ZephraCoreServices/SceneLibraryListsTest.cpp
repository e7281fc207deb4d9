/*
 * Exercises the scene and library banks in a temporary folder, and the choice of where a scene
 * command runs. The application type and EditorState decide whether a command is carried out by
 * the caller, posted to Sync or DeviceControl, or refused; recording threads keep the messages so
 * that their fields can be compared. Synchronisation counters in the model can hold back editing
 * of a list family, and a console event can turn into a posted recall. The type and counters
 * outlive a test, so the fixture puts them back after finalising the lists.
 */
#include "ZephraCoreServices/ZephraConsoleEvents.h"
#include "ZephraCoreServices/ZephraDirSyncCounters.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ILibraryListObserver.h"
#include "support/ConsoleModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace ZEPHRA;
using ConsoleThreadsTest::loadApplicationType;
using ConsoleThreadsTest::Message;
using ConsoleThreadsTest::RecordingThread;

constexpr int32_t kFailed = ConsoleTest::kFailed;
constexpr int32_t kNotReady = static_cast<int32_t>(0x80000001u);

// Sees recall begins; the first one asks for a nested recall of the same item.
class NestingObserver : public MMSFUNC::ILibraryListObserver {
public:
    int32_t onSceneListChanged(
        MMSFUNC::ISceneList* list, const MMSFUNC::ListItemHandle& handle, int32_t action, int32_t) override
    {
        if (action == MMSFUNC::kListActionRecallBegins && nested.load() == 1) {
            // Disarmed before the inner call, so a begin notification from the nested recall could
            // not start another one.
            nested.store(0);
            nestedResult.store(list->recall(handle, 9));
        }
        return 0;
    }
    // Atomic because the test sets and reads them on its own thread while the callback can run on
    // DeviceControl. nestedResult starts at 0, so kFailed in it shows that the nested call took
    // place and was refused.
    std::atomic<int> nested { 0 };
    std::atomic<int32_t> nestedResult { 0 };
};

// Both list families in a fresh folder, with recording "Sync" and "DeviceControl" threads.
class SceneLibraryListsTest : public ConsoleThreadsTest::ConsoleModelTest {
protected:
    static void SetUpTestSuite()
    {
        ConsoleModelTest::SetUpTestSuite();
        MMSFUNC::bindConsoleStorage();
    }

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "zlists-XXXXXX").string();
        // mkdtemp replaces the six X characters in this buffer, so the path is copied to m_Root
        // only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Root = pattern;
        ASSERT_EQ(m_Sync.start("Sync"), 0);
        ASSERT_EQ(m_DeviceControl.start("DeviceControl"), 0);
        ASSERT_EQ(ZephraSceneListFacade::initializeLists((m_Root + "/SceneList").c_str(), &m_Observer), 0);
        ASSERT_EQ(ZephraLibraryListFacade::initializeLists((m_Root + "/Library").c_str(), &m_Observer), 0);
    }
    void TearDown() override
    {
        ZephraSceneListFacade::finalizeLists();
        ZephraLibraryListFacade::finalizeLists();
        loadApplicationType("none");
        const MMSFUNC::FieldCollectionForPZ fields;
        // Default counters clear the session and direction pairs that the tests write: session 0
        // to the console and session 14 from it. Without this, a leftover count could keep a later
        // test from storing scenes.
        DirSyncCounters().writeToModel(fields, 0, DirSyncCounters::kToConsole);
        DirSyncCounters().writeToModel(fields, 0, DirSyncCounters::kFromConsole);
        DirSyncCounters().writeToModel(fields, 14, DirSyncCounters::kFromConsole);
        fs::remove_all(m_Root);
    }

    ZephraSceneList& bank(int32_t index)
    {
        ZephraSceneList* list = ZephraSceneListFacade().getSceneList(index);
        // EXPECT does not stop the function, so callers must pass 0 or 1 while the lists are
        // initialised; the result is dereferenced next.
        EXPECT_NE(list, nullptr);
        return *list;
    }
    // A scene stored at once in the editor (not synchronised).
    MMSFUNC::ListItemHandle storeScene(int32_t index, const char* number)
    {
        // With the editor type, store writes on the calling thread, so the handle can be looked up
        // right after it. The type stays set to editor, and tests that need another one load it
        // afterwards.
        loadApplicationType("editor");
        m_Sync.setEditorState(0);
        EXPECT_EQ(bank(index).store(number, "Title", "Comment", "Owner", 0, 0), 0);
        return bank(index).getHandleByKey(number);
    }

    std::string m_Root;
    NestingObserver m_Observer;
    RecordingThread m_Sync;
    RecordingThread m_DeviceControl;
};

TEST_F(SceneLibraryListsTest, BanksLiveInTheirFoldersAndAreMadeOnce)
{
    ZephraSceneListFacade scenes;
    ZephraLibraryListFacade libraries;
    EXPECT_EQ(scenes.getSceneList(0)->getFolder(), m_Root + "/SceneList/BankA");
    EXPECT_EQ(scenes.getSceneList(1)->getFolder(), m_Root + "/SceneList/BankB");
    EXPECT_EQ(scenes.getSceneList(2), nullptr);
    EXPECT_EQ(scenes.getSceneList(-1), nullptr);
    EXPECT_EQ(scenes.getSceneList(0)->getSlotCount(), 100u);
    EXPECT_EQ(libraries.getLibraryList(1)->getFolder(), m_Root + "/Library/BankB");
    EXPECT_EQ(libraries.getLibraryList(2)->getFolder(), m_Root + "/Library/Dante");
    EXPECT_EQ(libraries.getLibraryList(3), nullptr);
    EXPECT_EQ(scenes.getSceneList(1)->getBankIndex(), 1);

    ZephraSceneList* first = scenes.getSceneList(0);
    // A second initialisation fails while banks exist and leaves them in place, which the
    // unchanged pointer confirms.
    EXPECT_EQ(ZephraSceneListFacade::initializeLists(m_Root.c_str(), nullptr), kFailed);
    EXPECT_EQ(ZephraLibraryListFacade::initializeLists(m_Root.c_str(), nullptr), kFailed);
    EXPECT_EQ(scenes.getSceneList(0), first) << "the first banks stay";
    EXPECT_EQ(scenes.refreshAll(), 0);
    EXPECT_EQ(libraries.refreshAll(), 0);

    EXPECT_EQ(ZephraSceneListFacade::finalizeLists(), 0);
    EXPECT_EQ(ZephraLibraryListFacade::finalizeLists(), 0);
    EXPECT_EQ(scenes.getSceneList(0), nullptr);
    EXPECT_EQ(libraries.getLibraryList(2), nullptr);
    EXPECT_EQ(scenes.refreshAll(), kFailed);
    EXPECT_EQ(libraries.refreshAll(), kFailed);
}

TEST_F(SceneLibraryListsTest, ARootThatCannotBeMadeKeepsNothing)
{
    // The fixture has already made the banks; without finalising them first, the next
    // initialisation would fail for that reason and not for its root.
    ZephraSceneListFacade::finalizeLists();
    const std::string file = m_Root + "/plain";
    std::ofstream(file) << "x";
    // A folder cannot be created below a regular file. The failure must leave the family
    // uninitialised, so that a valid root is accepted afterwards.
    EXPECT_EQ(ZephraSceneListFacade::initializeLists((file + "/below").c_str(), nullptr), kFailed);
    EXPECT_EQ(ZephraSceneListFacade().getSceneList(0), nullptr);
    EXPECT_EQ(ZephraSceneListFacade::initializeLists((m_Root + "/again").c_str(), nullptr), 0);
}

// Which thread is asked for a recall and a recall-undo, by application type and "EditorState".
TEST_F(SceneLibraryListsTest, RecallsAreRoutedByApplicationTypeAndConnectionState)
{
    const MMSFUNC::ListItemHandle item = storeScene(1, "B07");
    ASSERT_TRUE(item.isValid());
    struct Case {
        const char* type;
        uint32_t editorState;
        int32_t result;
        bool toSync;
        bool toDeviceControl;
        // Warnings for one call; the loop makes a recall and an undo, so the expected count is
        // twice this.
        int busyWarnings;
    };
    // Firmware goes to DeviceControl even with state 6, which sends the editor to Sync. In the
    // editor, 0 keeps the command on DeviceControl, while 1, 3 and 5 refuse it with a busy
    // warning.
    const Case cases[] = {
        { "firmware", 6, 0, false, true, 0 },
        { "editor", 0, 0, false, true, 0 },
        { "editor", 6, 0, true, false, 0 },
        { "editor", 1, kFailed, false, false, 1 },
        { "editor", 3, kFailed, false, false, 1 },
        { "editor", 5, kFailed, false, false, 1 },
    };
    for (const Case& row : cases) {
        const std::string what = std::string(row.type) + " state " + std::to_string(row.editorState);
        loadApplicationType(row.type);
        m_Sync.setEditorState(row.editorState);
        m_Sync.clear();
        m_DeviceControl.clear();
        ConsoleTest::WarningRecorder warnings;
        EXPECT_EQ(bank(1).recall(item, 77), row.result) << what;
        EXPECT_EQ(bank(1).recallUndo(false, 78), row.result) << what;
        EXPECT_EQ(warnings.count("WMID_OPERATION_BUSY"), 2 * row.busyWarnings) << what;

        const std::vector<Message> sync = m_Sync.messages(row.toSync ? 2 : 0);
        const std::vector<Message> device = m_DeviceControl.messages(row.toDeviceControl ? 2 : 0);
        ASSERT_EQ(sync.size(), row.toSync ? 2u : 0u) << what;
        ASSERT_EQ(device.size(), row.toDeviceControl ? 2u : 0u) << what;
        if (row.toSync) {
            // Sync is told the scene by its number and gets no factor, while DeviceControl below
            // gets the list position and file name. Category 1 is the index of bank B.
            EXPECT_EQ(sync[0], (Message { { "CommandName", "Scene" }, { "Operation", "Recall" }, { "Status", "Start" },
                                   { "NumberString", "B07" } }));
            EXPECT_EQ(sync[1],
                (Message { { "CommandName", "Scene" }, { "Operation", "RecallUndo" }, { "Status", "Start" } }));
        }
        if (row.toDeviceControl) {
            EXPECT_EQ(device[0], (Message { { "CommandName", "Scene" }, { "Operation", "Recall" }, { "Status", "Do" },
                                     { "Factor", "77" }, { "Category", "1" },
                                     { "ListIndex", std::to_string(item.position()) }, { "FileName", item.name() } }));
            EXPECT_EQ(device[1], (Message { { "CommandName", "Scene" }, { "Operation", "RecallUndo" }, { "Status", "Do" },
                                     { "Factor", "78" }, { "SubscribeId", "78" }, { "Category", "1" } }));
        }
    }
}

TEST_F(SceneLibraryListsTest, WithoutItsTargetThreadASceneCommandFailsQuietly)
{
    const MMSFUNC::ListItemHandle item = storeScene(0, "A01");
    ConsoleTest::WarningRecorder warnings;
    loadApplicationType("editor");
    // State 6 would send the recall to Sync. Once that thread is gone the editor counts as
    // unconnected and DeviceControl gets the message.
    m_Sync.setEditorState(6);
    m_Sync.release();
    ASSERT_EQ(bank(0).recall(item, 1), 0) << "without the link thread the editor is not connected";
    EXPECT_EQ(m_DeviceControl.messages(1).size(), 1u);
    m_DeviceControl.release();
    EXPECT_EQ(bank(0).recall(item, 1), kFailed);
    EXPECT_EQ(bank(0).recallUndo(false, 1), kFailed);
    loadApplicationType("firmware");
    EXPECT_EQ(bank(0).recall(item, 1), kFailed);
    // A firmware store also needs DeviceControl: it fails and does not write on the calling thread
    // instead.
    EXPECT_EQ(bank(0).store("A02", "t", "c", "o", 0, 0), kFailed);
    EXPECT_EQ(warnings.count("WMID_OPERATION_BUSY"), 0);
    EXPECT_FALSE(bank(0).getHandleByKey("A02").isValid());
}

TEST_F(SceneLibraryListsTest, StoreRunsAtOnceInTheEditorAndIsPostedElsewhere)
{
    loadApplicationType("editor");
    // State 6 sends recalls to Sync, but a store in the editor is written by the caller all the
    // same.
    m_Sync.setEditorState(6);
    ASSERT_EQ(bank(0).store("A05", "Verse", "", "me", 3, 4), 0);
    EXPECT_TRUE(bank(0).getHandleByKey("A05").isValid()) << "written by the calling thread";
    EXPECT_TRUE(m_Sync.messages().empty());
    EXPECT_TRUE(m_DeviceControl.messages().empty());

    loadApplicationType("firmware");
    ASSERT_EQ(bank(1).store("B02", "Chorus", "loud", "me", 3, 4), 0);
    EXPECT_FALSE(bank(1).getHandleByKey("B02").isValid()) << "the device-control thread stores it";
    const std::vector<Message> device = m_DeviceControl.messages(1);
    ASSERT_EQ(device.size(), 1u);
    EXPECT_EQ(device[0], (Message { { "CommandName", "Scene" }, { "Operation", "Store" }, { "Status", "Do" },
                             { "Number", "B02" }, { "Title", "Chorus" }, { "Comment", "loud" }, { "Owner", "me" },
                             { "SubscribedID", "3" }, { "Factor", "4" }, { "Category", "1" } }));

    int32_t result = 0;
    // The same store made from DeviceControl itself is written in place, so the handle becomes
    // valid.
    ASSERT_TRUE(m_DeviceControl.runOnThread([&] { result = bank(1).store("B02", "Chorus", "", "me", 3, 4); }));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(bank(1).getHandleByKey("B02").isValid());
}

TEST_F(SceneLibraryListsTest, ARecallInsideDeviceControlRunsThereAndRefusesANestedOne)
{
    // Stored with the editor type; under firmware the store would only be posted and there would
    // be no item to recall.
    const MMSFUNC::ListItemHandle item = storeScene(0, "A03");
    loadApplicationType("firmware");
    // Arms the observer: the recall reports its beginning, the observer calls recall again on the
    // same thread, and that inner call gets kFailed while the outer one still returns 0.
    m_Observer.nested.store(1);
    ConsoleTest::WarningRecorder warnings;
    int32_t result = -1;
    ASSERT_TRUE(m_DeviceControl.runOnThread([&] { result = bank(0).recall(item, 5); }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m_Observer.nestedResult.load(), kFailed);
    EXPECT_EQ(warnings.count("WMID_OPERATION_BUSY"), 0);
    EXPECT_TRUE(m_DeviceControl.messages().empty());
    ASSERT_TRUE(m_DeviceControl.runOnThread([&] { result = bank(0).recallUndo(false, 5); }));
    EXPECT_EQ(result, 0) << "the undo of that recall runs in place";
}

TEST_F(SceneLibraryListsTest, AnInitialSyncCountOfAnyBankRefusesEditingOfTheWholeFamily)
{
    const MMSFUNC::ListItemHandle item = storeScene(0, "A01");
    const MMSFUNC::FieldCollectionForPZ fields;
    DirSyncCounters counters;
    // The count is set on bank B, yet the edits below are tried on bank A: one counting bank holds
    // back both.
    counters.banks[1].initSync = 2; // scene bank B, from a console in session 14
    ASSERT_EQ(counters.writeToModel(fields, 14, DirSyncCounters::kFromConsole), 0);
    {
        ConsoleTest::WarningRecorder warnings;
        EXPECT_EQ(bank(0).store("A02", "t", "", "o", 0, 0), kNotReady);
        EXPECT_EQ(bank(0).removeItem(item), kNotReady);
        EXPECT_EQ(warnings.count("WMID_SCENEOPE_REFUSED"), 2);
        EXPECT_EQ(warnings.count("WMID_LIBRARYOPE_REFUSED"), 0);
        EXPECT_TRUE(ZephraLibraryListFacade().getLibraryList(0)->isReady()) << "libraries are not held";
    }
    ASSERT_EQ(DirSyncCounters().writeToModel(fields, 14, DirSyncCounters::kFromConsole), 0);

    DirSyncCounters library;
    // Library banks follow the scene banks in the array, so this is library index 2. The copy goes
    // into library bank A, which is refused because of another bank's count.
    library.banks[DirSyncCounters::kSceneBanks + 2].initSync = 1; // "Dante", to the console
    ASSERT_EQ(library.writeToModel(fields, 0, DirSyncCounters::kToConsole), 0);
    ConsoleTest::WarningRecorder warnings;
    ZephraLibraryList* bankA = ZephraLibraryListFacade().getLibraryList(0);
    MMSFUNC::ListItemHandle copied;
    EXPECT_EQ(bankA->copyItemFrom(ZephraLibraryListFacade().getLibraryList(1), item, &copied, false), kNotReady);
    EXPECT_EQ(warnings.count("WMID_LIBRARYOPE_REFUSED"), 1);
    EXPECT_TRUE(bank(0).isReady());
}

TEST_F(SceneLibraryListsTest, ARecallOnTheConsoleIsPostedToDeviceControlOnlyForAKnownScene)
{
    const MMSFUNC::ListItemHandle item = storeScene(1, "B11");
    const MMSFUNC::FieldCollectionForPZ fields;
    // Three ways of not naming a stored scene: C is not one of the two banks, A99 was never
    // stored, and the last event has no NUMBER.
    EXPECT_EQ(executeConsoleEvent(fields, 241, "onRecalledScene", "STATUS:Start NUMBER:C01"), kFailed);
    EXPECT_EQ(executeConsoleEvent(fields, 241, "onRecalledScene", "STATUS:Start NUMBER:A99"), kFailed);
    EXPECT_EQ(executeConsoleEvent(fields, 241, "onRecalledScene", "STATUS:Start"), kFailed);
    EXPECT_TRUE(m_DeviceControl.messages().empty());

    // The fields may come in either order. The event's 241 becomes the factor, and the scene
    // number is resolved to a bank, position and file name before posting.
    ASSERT_EQ(executeConsoleEvent(fields, 241, "onRecalledScene", "NUMBER:B11 STATUS:Do"), 0);
    const std::vector<Message> device = m_DeviceControl.messages(1);
    ASSERT_EQ(device.size(), 1u);
    EXPECT_EQ(device[0], (Message { { "CommandName", "Scene" }, { "Operation", "Recall" }, { "Status", "Do" },
                             { "Factor", "241" }, { "Category", "1" }, { "ListIndex", std::to_string(item.position()) },
                             { "FileName", item.name() } }));
}

} // namespace
