#include "MMSFunc/mmsf_ExclusiveLibraryList.h"
#include "MMSFunc/mmsf_ILibraryProgress.h"
#include "MMSFunc/mmsf_LibraryList.h"
#include "MMSFunc/mmsf_RecursiveMutex.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/KVariant.h"
#include "support/ListStandIns.h"
#include "support/ModelTestAccess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <vector>

using namespace MMSFUNC;
using namespace std::chrono_literals;
using ListTest::writeFile;

namespace {

// Small enough that three stores fill a bank, so the refusal and overfill cases need little setup.
constexpr uint32_t kMaxItems = 3;

// Built on the first call and shared by every list initialised here; the tests vary the folder,
// not the fields.
ListTest::BankFields& bankFields()
{
    static ListTest::BankFields fields(TZ8_DESCRIPTOR_DIR, false);
    return fields;
}

// Keeps the action codes alone, in order of arrival; the handle and the last argument are dropped.
struct ActionRecorder : ILibraryListObserver {
    int32_t onLibraryListChanged(ILibraryList*, const ListItemHandle&, int32_t action, int32_t) override
    {
        actions.push_back(action);
        return 0;
    }
    // Swapping leaves actions empty, so each call returns just what was reported since the
    // previous one.
    std::vector<int32_t> take()
    {
        std::vector<int32_t> taken;
        taken.swap(actions);
        return taken;
    }
    std::vector<int32_t> actions;
};

// Does not descend into subfolders; a subfolder would count as one name.
std::set<std::string> filesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty bank in its
// own scratch folder.
class LibraryListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(list.initialize("BankA", &bankFields(), folder.c_str(), kMaxItems, &observer), kResultOk);
    }

    // A null replace asks for a new preset, otherwise the preset it points to is replaced. The
    // check is an EXPECT because a function that returns a value cannot use ASSERT, so after a
    // failed store the caller still gets a handle.
    ListItemHandle storePreset(const char* title, const ListItemHandle* replace = nullptr)
    {
        ListItemHandle handle;
        EXPECT_EQ(list.store(&handle, replace, "CH", 0, title, "", "", "", 0, 0), kResultOk) << title;
        return handle;
    }

    // Members are built in this order and destroyed in reverse. The folder path needs scratch, and
    // the list must go first at the end because it was given the observer and works under the
    // bindings.
    ListTest::ScopedListBindings bindings;
    MMSFuncTest::ScratchFolder scratch;
    std::string folder = scratch.path("BankA");
    ActionRecorder observer;
    LibraryList list;
};

TEST_F(LibraryListTest, NewPresetsGetDistinctUuidNames)
{
    const ListItemHandle first = storePreset("one");
    const ListItemHandle second = storePreset("two");
    // MatchesRegex must match the whole string, so the name is exactly 32 upper-case hex digits
    // and the extension.
    EXPECT_THAT(first.name(), ::testing::MatchesRegex("[0-9A-F]{32}\\.tz8p"));
    EXPECT_THAT(second.name(), ::testing::MatchesRegex("[0-9A-F]{32}\\.tz8p"));
    EXPECT_NE(first.name(), second.name());
    // One successful store reports 3 and then 4, so two stores give the pair twice.
    EXPECT_EQ(observer.take(), std::vector<int32_t>({ 3, 4, 3, 4 }));
    EXPECT_EQ(list.getLastHandle(), second);
}

// The bank is filled to its limit of 3 first. A plain store is then refused without any report,
// while a replacing store may go on because it does not raise the count.
TEST_F(LibraryListTest, AFullBankRefusesUnlessAPresetIsReplaced)
{
    storePreset("one");
    const ListItemHandle two = storePreset("two");
    storePreset("three");
    observer.take();
    ListItemHandle handle;
    EXPECT_EQ(list.store(&handle, nullptr, "CH", 0, "four", "", "", "", 0, 0), kResultBadArgument);
    EXPECT_TRUE(observer.take().empty());

    EXPECT_EQ(list.store(&handle, &two, "CH", 0, ListTest::kFailingTitle, "", "", "", 0, 0), kResultFailed);
    EXPECT_EQ(list.getFileName(two), two.name()) << "a failed replacing store keeps the old preset";
    EXPECT_TRUE(ListTest::fileExists(folder + "/" + two.name()));

    // Positions 0 and 2 are still taken, so the new preset can only land on position 1, which the
    // old one gave up.
    const ListItemHandle replacement = storePreset("two again", &two);
    EXPECT_EQ(replacement.position(), two.position()) << "the replaced position is the lowest empty one";
    EXPECT_FALSE(ListTest::fileExists(folder + "/" + two.name()));
    EXPECT_EQ(list.getItemCount(), kMaxItems);
    // Covers both replacing stores since the last take(): the failed one and the successful one
    // together give two 3s but a single 4.
    EXPECT_EQ(observer.take(), std::vector<int32_t>({ 3, 3, 5, 4 }));
}

TEST_F(LibraryListTest, ANewPresetTakesTheLowestEmptyPosition)
{
    storePreset("one");
    const ListItemHandle two = storePreset("two");
    storePreset("three");
    // Removal leaves a hole: the item count drops to 2 but the slot count stays 3. The next store
    // fills position 1 instead of adding a fourth slot.
    ASSERT_EQ(list.removeItem(two), kResultOk);
    EXPECT_EQ(list.getItemCount(), 2u);
    EXPECT_EQ(list.getSlotCount(), 3u);
    EXPECT_EQ(storePreset("four").position(), 1);
    EXPECT_EQ(list.getItemCount(), 3u);
    EXPECT_EQ(list.getSlotCount(), 3u);
}

TEST_F(LibraryListTest, AStaleHandleFindsNothing)
{
    const ListItemHandle stored = storePreset("one");
    ListItemHandle stale;
    // Right position, wrong name: a handle finds its preset only if both agree, so a reused slot
    // cannot be mistaken for the preset that was there before.
    stale.set(stored.position(), "OTHER.tz8p");
    KVariant value;
    EXPECT_EQ(list.recall(stale, "CH", 0, "ALL", 0), kResultFailed);
    EXPECT_EQ(list.removeItem(stale), kResultFailed);
    EXPECT_EQ(list.getInfo(stale, "Info/Title", nullptr, 0, value, 0), kResultFailed);
    EXPECT_EQ(list.recall(stored, "CH", 0, "ALL", 0), kResultOk);
    ASSERT_EQ(list.getInfo(stored, "Info/Title", nullptr, 0, value, 0), kResultOk);
    EXPECT_STREQ(value.getString(), "one");
}

TEST_F(LibraryListTest, ReloadListsOwnPresetsAndTheImportingLoadConvertsTheOthers)
{
    ASSERT_TRUE(writeFile(folder + "/own.tz8p", "preset\nCH\nown\n"));
    ASSERT_TRUE(writeFile(folder + "/old.pzp", "other\nold\n"));
    ASSERT_TRUE(writeFile(folder + "/broken.pzp", "other\n"));
    ASSERT_TRUE(writeFile(folder + "/notes.txt", "text"));
    // A plain reload() counts own.tz8p and leaves the .pzp files unconverted, so the count is 1.
    ASSERT_EQ(list.reload(), kResultOk);
    EXPECT_EQ(list.getItemCount(), 1u);

    struct Steps : ILibraryProgress {
        void onProgress(const char*, const char*, bool) override { ++count; }
        int count = 0;
    } progress;
    // A second list on the same folder, with room for 10 presets and no observer.
    LibraryList importing;
    ASSERT_EQ(
        importing.initializeWithProgress("BankA", &bankFields(), folder.c_str(), 10, nullptr, &progress), kResultOk);
    EXPECT_EQ(progress.count, 4) << "one step per folder entry";
    EXPECT_EQ(importing.getItemCount(), 2u);
    // The converted old.pzp is replaced by one new file, so the folder still holds four: own.tz8p,
    // the converted preset, broken.pzp and notes.txt.
    const std::set<std::string> files = filesIn(folder);
    EXPECT_EQ(files.count("old.pzp"), 0u);
    EXPECT_EQ(files.count("broken.pzp"), 1u) << "a failed import keeps its file";
    EXPECT_EQ(files.size(), 4u);
}

// Events naming a file the list does not hold are ignored, and so is a name that leads out of the
// folder. Events 4 and 5 need no name and each report a 6.
TEST_F(LibraryListTest, FolderEventsOfUnknownFilesChangeNothing)
{
    storePreset("one");
    observer.take();
    for (int32_t event : { 2, 3, 0, 7 })
        list.onDirTreeChanged(event, "UNKNOWN.tz8p");
    list.onDirTreeChanged(1, "../outside.tz8p");
    EXPECT_TRUE(observer.take().empty());
    EXPECT_EQ(list.getItemCount(), 1u);
    for (int32_t event : { 4, 5 })
        list.onDirTreeChanged(event, nullptr);
    EXPECT_EQ(observer.take(), std::vector<int32_t>({ 6, 6 }));

    // The file is written behind the list's back, so the list learns of it only through
    // checkModification().
    ASSERT_TRUE(writeFile(folder + "/arrived.tz8p", "preset\nCH\narrived\n"));
    ASSERT_EQ(list.checkModification(), kResultOk);
    EXPECT_EQ(list.getItemCount(), 2u);
    EXPECT_THAT(observer.take(), ::testing::Contains(5));
}

TEST_F(LibraryListTest, CopyInWithMoveMayOverfillTheBank)
{
    // Declared before source so that the folder outlives the list working in it.
    MMSFuncTest::ScratchFolder other;
    LibraryList source;
    ASSERT_EQ(source.initialize("BankB", &bankFields(), other.path("BankB").c_str(), kMaxItems, nullptr), kResultOk);
    ListItemHandle handle;
    ASSERT_EQ(source.store(&handle, nullptr, "CH", 0, "moved", "", "", "", 0, 0), kResultOk);
    storePreset("one");
    storePreset("two");
    storePreset("three");

    ListItemHandle copied;
    // The last argument selects a move. A copy into the full bank is refused, while a move is let
    // through, giving 4 items in a bank of 3 and taking the preset out of the source.
    EXPECT_EQ(list.copyItemFrom(&source, handle, &copied, false), kResultBadArgument);
    ASSERT_EQ(list.copyItemFrom(&source, handle, &copied, true), kResultOk);
    EXPECT_EQ(list.getItemCount(), 4u);
    EXPECT_EQ(source.getItemCount(), 0u);
    KVariant title;
    ASSERT_EQ(list.getInfo(copied, "Info/Title", nullptr, 0, title, 0), kResultOk);
    EXPECT_STREQ(title.getString(), "moved");
}

// The list is never initialised and so has no mutex. Calls with a result code answer
// kResultMissing, the getters answer zero, empty or invalid values, and isReady() answers true.
TEST(ExclusiveLibraryListTest, WithoutMutexEveryProxyAnswersItsDefault)
{
    ExclusiveLibraryList list;
    const ListItemHandle none;
    EXPECT_EQ(list.store(nullptr, nullptr, "CH", 0, "t", "", "", "", 0, 0), kResultMissing);
    EXPECT_EQ(list.openItem(none), kResultMissing);
    EXPECT_EQ(list.reload(), kResultMissing);
    EXPECT_EQ(list.getSlotCount(), 0u);
    EXPECT_EQ(list.getItemCount(), 0u);
    EXPECT_FALSE(list.isItemInitialized(none));
    EXPECT_EQ(list.getFolder(), "");
    EXPECT_FALSE(list.getLastHandle().isValid());
    EXPECT_TRUE(list.isReady());
}

// Both lists share one mutex, and openItem() keeps it held until closeItem(). A call on the other
// list from another thread therefore has to wait, even though it concerns a different bank.
TEST(ExclusiveLibraryListTest, AnOpenItemBlocksOtherThreadsUntilItIsClosed)
{
    ListTest::ScopedListBindings bindings;
    MMSFuncTest::ScratchFolder scratch;
    RecursiveMutex mutex("LibraryList");
    ExclusiveLibraryList bankA;
    ExclusiveLibraryList dante;
    ASSERT_EQ(bankA.initialize("BankA", &mutex, &bankFields(), scratch.path("BankA").c_str(), 10, nullptr), 0);
    ASSERT_EQ(dante.initialize("Dante", &mutex, &bankFields(), scratch.path("Dante").c_str(), 2, nullptr), 0);
    ListItemHandle handle;
    ASSERT_EQ(bankA.store(&handle, nullptr, "CH", 0, "one", "", "", "", 0, 0), kResultOk);

    ASSERT_EQ(bankA.openItem(handle), kResultOk);
    // The async policy forces a real second thread. A deferred call would run on this thread,
    // which already holds the recursive mutex and would not be blocked.
    auto other = std::async(std::launch::async, [&dante] { return dante.getItemCount(); });
    EXPECT_EQ(other.wait_for(100ms), std::future_status::timeout);
    // Must come before other.get(), which would otherwise wait for a mutex this thread still
    // holds.
    ASSERT_EQ(bankA.closeItem(handle), kResultOk);
    EXPECT_EQ(other.get(), 0u);
}

} // namespace
