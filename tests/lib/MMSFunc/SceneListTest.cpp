/*
 * Runs scene lists over scratch folders and compares several views of the same scenes: the handles
 * and keys of the list, the files in the bank folder, the FileName column and the status rows of a
 * field collection. One live value stands for the current scene state; stores save it and recalls
 * bring it back. The collection outlives each single test, so the fixtures blank the FileName
 * entries before they initialise a list. The last part covers the exclusive wrapper, where two
 * banks share one mutex.
 */
#include "FileCache/fcache_FileTimeStamp.h"
#include "MMSFunc/config/mmsf_SceneListImplForPZ.h"
#include "MMSFunc/mmsf_ExclusiveSceneList.h"
#include "MMSFunc/mmsf_ILibraryProgress.h"
#include "MMSFunc/mmsf_RecursiveMutex.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_SceneItem.h"
#include "MMSFunc/mmsf_SceneList.h"
#include "klib/ConsoleCapture.h"
#include "klib/KVariant.h"
#include "support/ListStandIns.h"
#include "support/ModelTestAccess.h"
#include "support/MutexHolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <vector>

using namespace MMSFUNC;
using namespace std::chrono_literals;
using ListTest::readFile;
using ListTest::writeFile;

namespace {

// The literal is too large for int32_t, so the cast turns it into the negative code that recall
// returns for a handle without an item.
constexpr int32_t kNoItem = static_cast<int32_t>(0x8000000Au);
constexpr uint32_t kSlots = 100;

// Built on the first call and then shared by the whole test program. Entries written by one test
// are therefore still there in the next one unless they are blanked.
ListTest::BankFields& bankFields()
{
    static ListTest::BankFields fields(TZ8_DESCRIPTOR_DIR, false);
    return fields;
}

// Every action a list reports, with the file name of its handle.
struct ActionRecorder : ILibraryListObserver {
    // The action is recorded before onEach runs, so a callback already finds it in the recorder.
    // The callback runs inside the list's notification, which lets a test look at the state of the
    // mutex at that very moment.
    int32_t onSceneListChanged(ISceneList*, const ListItemHandle& handle, int32_t action, int32_t) override
    {
        actions.push_back(action);
        names.push_back(handle.name());
        if (onEach)
            onEach(action);
        return 0;
    }
    // Hands over the actions since the previous take and leaves the recorder empty, so each check
    // sees one operation alone. The names are dropped as well, to keep both vectors in step.
    std::vector<int32_t> take()
    {
        std::vector<int32_t> taken;
        taken.swap(actions);
        names.clear();
        return taken;
    }
    std::vector<int32_t> actions;
    std::vector<std::string> names;
    std::function<void(int32_t)> onEach;
};

// A directory iterator has no fixed order, so the names go into a set and can be compared
// directly. Folders below this one are not entered.
std::set<std::string> filesIn(const std::string& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Reads one status field of one scene. Bank and number are the first two indices and the remaining
// three stay zero, so key A03 is read with bank 0 and number 3.
KVariant statusValue(int32_t bank, int32_t number, const char* path)
{
    MMSAddress address(&bankFields(), ListTest::kSceneStatusRow, nullptr, path);
    address.setIndices(bank, number, 0, 0, 0);
    return address.value();
}

class SceneListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bankFields().isBuilt());
        // Names left by an earlier test would otherwise be taken for scenes of this bank, so the
        // entries go before the list is initialised.
        for (uint32_t number = 0; number < kSlots; ++number)
            bankFields().setFileNameEntry(0, static_cast<int32_t>(number), "");
        ListTest::liveValue() = 0;
        ASSERT_EQ(list.initialize("BankA", &bankFields(), 0, nullptr, bank.c_str(), kSlots, &observer), kResultOk);
        // Drops whatever the initialisation reported, so that a test starts with an empty
        // recorder.
        observer.take();
    }

    std::string fileOf(const char* key) { return list.getFileName(list.getHandleByKey(key)); }

    // The live value is set first because the store saves it with the scene. A later recall of
    // that scene brings the same number back.
    int32_t storeScene(const char* key, const char* title, int32_t value)
    {
        ListTest::liveValue() = value;
        return list.store(key, title, "comment", "owner", 0, 0);
    }

    // Members are destroyed in reverse order, so the list goes first while its observer, its
    // folder and the bindings still exist. The bank path is built from the scratch folder and has
    // to follow it.
    ListTest::ScopedListBindings bindings;
    MMSFuncTest::ScratchFolder scratch;
    std::string bank = scratch.path("BankA");
    ActionRecorder observer;
    SceneList list;
};

TEST_F(SceneListTest, StoreOverAnOccupiedNumberCanBeUndoneWithTheSameBytes)
{
    ASSERT_EQ(storeScene("A05", "first", 11), kResultOk);
    const std::string first = fileOf("A05");
    const std::string original = readFile(bank + "/" + first);

    ASSERT_EQ(storeScene("A05", "second", 22), kResultOk);
    const std::string second = fileOf("A05");
    EXPECT_NE(second, first);
    // The replaced scene is moved to a file named 1 in the bank folder. Its bytes must match the
    // original, since the undo has nothing else to restore from.
    EXPECT_EQ(readFile(bank + "/1"), original) << "the replaced scene waits in backup 1";
    EXPECT_FALSE(ListTest::fileExists(bank + "/" + first));

    // With true the undo only answers whether it could run and changes nothing, which is why the
    // real undo right after it still succeeds. After that undo the same question fails, because
    // backup 1 has been used up.
    EXPECT_EQ(list.storeUndo(true, 0), kResultOk);
    ASSERT_EQ(list.storeUndo(false, 0), kResultOk);
    const std::string restored = fileOf("A05");
    // The undo brings back the bytes but not the old file name: the restored file gets a third
    // name, and the FileName entry of number 5 has to follow it.
    EXPECT_NE(restored, first);
    EXPECT_NE(restored, second);
    EXPECT_EQ(readFile(bank + "/" + restored), original);
    EXPECT_EQ(bankFields().fileNameEntry(0, 5), restored) << "the entry follows the restored file";
    EXPECT_EQ(list.storeUndo(true, 0), kResultFailed);
    EXPECT_EQ(filesIn(bank), std::set<std::string>({ restored }));
}

TEST_F(SceneListTest, AFullBankRefusesAFreeNumberButTakesAnOccupiedOne)
{
    for (uint32_t number = 0; number < kSlots; ++number) {
        // Keys carry two digits, so 7 becomes A07 and 42 stays A42. The loop fills the numbers 0
        // to 99, which is the whole bank.
        const std::string key = "A" + std::string(number < 10 ? "0" : "") + std::to_string(number);
        ASSERT_EQ(storeScene(key.c_str(), "scene", static_cast<int32_t>(number)), kResultOk) << key;
    }
    // Replacing a scene needs no free number, so it works in a full bank. It also leaves a backup
    // 1, which the refused store below must not touch.
    ASSERT_EQ(storeScene("A42", "again", 1), kResultOk);
    observer.take();

    EXPECT_EQ(storeScene("C00", "one too many", 2), kResultBadArgument);
    EXPECT_TRUE(observer.take().empty()) << "a refused store sends nothing";
    EXPECT_EQ(list.storeUndo(true, 0), kResultOk) << "the refused store left backup 1 alone";
}

TEST_F(SceneListTest, AFailedStoreLeavesListEntriesAndFilesAsTheyWere)
{
    ASSERT_EQ(storeScene("A03", "kept", 3), kResultOk);
    const std::string name = fileOf("A03");
    const std::string content = readFile(bank + "/" + name);
    // The folder listing is taken before the failing store, so a leftover new file or a stray
    // backup would show up as a difference.
    const std::set<std::string> files = filesIn(bank);

    // This title makes the store fail on a number that is already occupied. The old scene must
    // then still be in place in the list, the FileName column, the folder and the status row.
    EXPECT_EQ(storeScene("A03", ListTest::kFailingTitle, 4), kResultFailed);
    EXPECT_EQ(fileOf("A03"), name);
    EXPECT_EQ(list.getKey(list.getHandleByKey("A03")), "A03");
    EXPECT_EQ(bankFields().fileNameEntry(0, 3), name);
    EXPECT_EQ(readFile(bank + "/" + name), content);
    EXPECT_EQ(filesIn(bank), files);
    EXPECT_STREQ(statusValue(0, 3, "Bank/Info/Title").getString(), "kept");
}

TEST_F(SceneListTest, ReportsEachOperationsActionsAndKeepsTheTableOfContents)
{
    // One operation with the exact actions it must report, in order. The steps share one list and
    // build on each other: the rename needs the stored A01, and the removal needs the renamed A02.
    struct Step {
        const char* what;
        std::function<int32_t(SceneList&)> run;
        std::vector<int32_t> actions;
    };
    // A store over an occupied number reports the same 3 and 4 as a store into a free one, with a
    // 5 ahead of them for the scene that is moved aside.
    const std::vector<Step> steps = {
        { "store into a free number", [](SceneList& l) { return l.store("A01", "first", "c", "o", 0, 0); }, { 3, 4 } },
        { "store over it", [](SceneList& l) { return l.store("A01", "second", "c", "o", 0, 0); }, { 5, 3, 4 } },
        { "recall", [](SceneList& l) { return l.recall(l.getHandleByKey("A01"), 0); }, { 1, 2 } },
        { "rename its key", [](SceneList& l) { return l.setItemKey(l.getHandleByKey("A01"), "A02"); }, { 0 } },
        { "remove", [](SceneList& l) { return l.removeItem(l.getHandleByKey("A02")); }, { 5, 5 } },
        { "undo the removal", [](SceneList& l) { return l.removeUndo(false, 0); }, { 5 } },
    };
    for (const Step& step : steps) {
        EXPECT_EQ(step.run(list), kResultOk) << step.what;
        EXPECT_EQ(observer.take(), step.actions) << step.what;
    }
    // The rename from A01 to A02 moves the scene from row 1 to row 2, and removal plus undo ends
    // there again. Row 2 therefore shows the second title, while row 1 reads as empty with data
    // type 0.
    EXPECT_EQ(statusValue(0, 2, "Bank/Info/DataType").getInteger(), 1);
    EXPECT_STREQ(statusValue(0, 2, "Bank/Info/Title").getString(), "second");
    EXPECT_EQ(statusValue(0, 2, "Bank/Info/TimeStamp/Year").getInteger(), 2026);
    EXPECT_EQ(statusValue(0, 1, "Bank/Info/DataType").getInteger(), 0);
    EXPECT_EQ(bankFields().fileNameEntry(0, 2), fileOf("A02"));
}

TEST_F(SceneListTest, UndoNeverDuplicatesAKeyNorLosesAnEntry)
{
    ASSERT_EQ(storeScene("A01", "removed", 1), kResultOk);
    ASSERT_EQ(storeScene("A02", "source", 2), kResultOk);
    ASSERT_EQ(list.removeItem(list.getHandleByKey("A01")), kResultOk);
    // The copy takes the key A01 that the removal had freed. Undoing the removal now would give
    // two items the same key, so both the question and the real undo are refused.
    ASSERT_EQ(list.copyItemFrom(&list, "A02", "A01", false), kResultOk);
    EXPECT_EQ(list.removeUndo(true, 0), kResultFailed) << "A01 is taken again";
    EXPECT_EQ(list.removeUndo(false, 0), kResultFailed);

    // A scene whose file went behind the list's back cannot be moved aside: its entry stays.
    const std::string name = fileOf("A02");
    std::filesystem::remove(bank + "/" + name);
    // The old file cannot be moved to the backup because it is gone, so the store stops before it
    // changes anything. The entry and the item keep their name although no file stands behind it.
    EXPECT_EQ(storeScene("A02", "over", 3), static_cast<int32_t>(0x8000000Bu));
    EXPECT_EQ(bankFields().fileNameEntry(0, 2), name);
    EXPECT_EQ(fileOf("A02"), name);
}

TEST_F(SceneListTest, RecallUndoTwiceReturnsToTheRecalledState)
{
    ASSERT_EQ(storeScene("A01", "scene", 1), kResultOk);
    // The live value goes from 2 to 1 with the recall, back to 2 with the first undo and to 1
    // again with the second. Each undo swaps the live state with the saved one, so it also works
    // as a redo.
    ListTest::liveValue() = 2;
    EXPECT_EQ(list.recallUndo(true, 0), kResultFailed) << "nothing recalled yet";
    ASSERT_EQ(list.recall(list.getHandleByKey("A01"), 0), kResultOk);
    EXPECT_EQ(ListTest::liveValue(), 1);
    EXPECT_EQ(list.getLastAction(), 1);
    ASSERT_EQ(list.recallUndo(false, 0), kResultOk);
    EXPECT_EQ(ListTest::liveValue(), 2);
    ASSERT_EQ(list.recallUndo(false, 0), kResultOk);
    EXPECT_EQ(ListTest::liveValue(), 1);
    EXPECT_EQ(list.recall(ListItemHandle(), 0), kNoItem);
}

TEST_F(SceneListTest, CopyInMovesTheTargetAsideAndRefusesItsOwnItem)
{
    ASSERT_EQ(storeScene("A01", "source", 1), kResultOk);
    ASSERT_EQ(storeScene("A02", "target", 2), kResultOk);
    const std::string target = readFile(bank + "/" + fileOf("A02"));
    // The source list may be the target list as well, but an item cannot be copied onto itself:
    // the target is moved aside first, and here that would be the source.
    EXPECT_EQ(list.copyItemFrom(&list, "A01", "A01", false), kResultFailed);

    ASSERT_EQ(list.copyItemFrom(&list, "A01", "A02", false), kResultOk);
    EXPECT_EQ(readFile(bank + "/" + fileOf("A02")), readFile(bank + "/" + fileOf("A01")));
    EXPECT_EQ(bankFields().fileNameEntry(0, 2), fileOf("A02"));
    EXPECT_EQ(list.getLastEditAction(), 2);
    ASSERT_EQ(list.pasteUndo(false, 0), kResultOk);
    // The content is compared through the current file name of A02, because an undo may bring the
    // scene back under another name.
    EXPECT_EQ(readFile(bank + "/" + fileOf("A02")), target);
    EXPECT_EQ(bankFields().fileNameEntry(0, 2), fileOf("A02"));
}

TEST_F(SceneListTest, FollowsTheFolderAndTheFileNameColumn)
{
    const std::string name = "SCENE7.tz8s";
    // The entry is written before the file appears. When checkModification then finds the new
    // file, it looks the name up in the column and gives it number 7, that is key A07.
    bankFields().setFileNameEntry(0, 7, name);
    ASSERT_TRUE(writeFile(bank + "/" + name, "scene\nseven\n\n7\n"));
    ASSERT_EQ(list.checkModification(0), kResultOk);
    EXPECT_EQ(fileOf("A07"), name) << "the FileName entry gives the new file its key";
    EXPECT_THAT(observer.take(), ::testing::Contains(5));

    bankFields().setFileNameEntry(0, 9, name);
    // The same name now stands in row 9, so the existing item moves from A07 to A09. That is
    // reported as a single 0, the same action as a renamed key.
    ASSERT_EQ(list.applyFileNameEntry(9), kResultOk);
    EXPECT_EQ(fileOf("A09"), name);
    EXPECT_EQ(observer.take(), std::vector<int32_t>({ 0 }));
    // The numbers run from 0 to 99, so kSlots itself is the first one out of range.
    EXPECT_EQ(list.applyFileNameEntry(kSlots), kResultFailed);

    struct Event {
        int32_t event;
        std::vector<int32_t> actions;
    };
    // Events 4 and 5 report action 6 without needing a name, while 0 and 9 are ignored. The null
    // name shows that none of these four events depends on it.
    for (const Event& row : std::vector<Event> { { 4, { 6 } }, { 5, { 6 } }, { 0, {} }, { 9, {} } }) {
        list.onDirTreeChanged(row.event, nullptr);
        EXPECT_EQ(observer.take(), row.actions) << "event " << row.event;
    }
    list.onDirTreeChanged(2, name.c_str());
    EXPECT_TRUE(fileOf("A09").empty());
    EXPECT_TRUE(ListTest::fileExists(bank + "/" + name)) << "a vanished file only drops its item";
}

TEST_F(SceneListTest, PublishesFileNamesCutToFortyCharacters)
{
    // The 45 letters and the five characters of the extension make 50. The published entry keeps
    // the first 40, which are all letters, so the extension is lost in the column.
    const std::string name = std::string(45, 'L') + ".tz8s";
    ASSERT_TRUE(writeFile(bank + "/" + name, "scene\nlong\n\n1\n"));
    bankFields().setFileNameEntry(0, 4, name);
    ASSERT_EQ(list.reload(), kResultOk);
    ASSERT_EQ(fileOf("A04"), name);
    ASSERT_EQ(list.publishFileNames(), kResultOk);
    EXPECT_EQ(bankFields().fileNameEntry(0, 4), name.substr(0, 40));
}

TEST_F(SceneListTest, NamesFromOutsideNeverLeaveTheBank)
{
    // The file lies beside the bank folder, so "../victim" seen from the bank leads to a file that
    // really exists. A list that followed the name would load, move or delete it.
    const std::string victim = scratch.path("victim");
    ASSERT_TRUE(writeFile(victim, "scene\nvictim\n\n1\n"));
    ASSERT_TRUE(writeFile(bank + "/kept.tz8s", "scene\nkept\n\n1\n"));
    bankFields().setFileNameEntry(0, 1, "kept.tz8s");
    bankFields().setFileNameEntry(0, 2, "../victim");
    bankFields().setFileNameEntry(0, 3, "x/y.tz8s");
    DBGC::ConsoleCapture console;

    EXPECT_EQ(list.reload(), kResultOk);
    EXPECT_TRUE(list.getHandleByKey("A02").name().empty());
    // An entry whose name is refused counts as an empty one and not as an error, so the call still
    // succeeds.
    EXPECT_EQ(list.applyFileNameEntry(2), kResultOk);
    for (int32_t event : { 1, 2, 3 }) {
        list.onDirTreeChanged(event, "../victim");
        list.onDirTreeChanged(event, "x/y.tz8s");
    }
    // Orphan removal and clearing are the calls that delete files, so they run after the outside
    // names have been offered by column and by event.
    EXPECT_EQ(list.removeOrphanFiles(), kResultOk);
    EXPECT_EQ(list.clear(true), kResultOk);

    EXPECT_EQ(readFile(victim), "scene\nvictim\n\n1\n");
    EXPECT_THAT(console.text(), ::testing::HasSubstr("[W] SceneList::"));
    EXPECT_EQ(list.getSlotCount(), kSlots);
}

TEST_F(SceneListTest, RemovesOrphanFilesOnlyWhenTheColumnCanBeRead)
{
    ASSERT_TRUE(writeFile(bank + "/named.tz8s", "scene\nnamed\n\n1\n"));
    ASSERT_TRUE(writeFile(bank + "/orphan.tz8s", "scene\norphan\n\n1\n"));
    bankFields().setFileNameEntry(0, 0, "named.tz8s");
    EXPECT_EQ(list.removeOrphanFiles(), kResultOk);
    EXPECT_EQ(filesIn(bank), std::set<std::string>({ "named.tz8s" }));

    // A collection without the table of contents: no column, so no orphan either.
    ASSERT_TRUE(writeFile(bank + "/orphan.tz8s", "scene\norphan\n\n1\n"));
    // The descriptor folder does not exist, so no FileName column can be read. That must not count
    // as a column full of empty entries, since every file in the bank would then be an orphan and
    // be deleted.
    ListTest::BankFields none("/nonexistent", false);
    SceneList blind;
    EXPECT_EQ(blind.initialize("BankA", &none, 0, nullptr, bank.c_str(), kSlots, nullptr), kResultFailed);
    EXPECT_EQ(filesIn(bank), std::set<std::string>({ "named.tz8s", "orphan.tz8s" }));
}

TEST_F(SceneListTest, PublishesTheFadingOfEachScene)
{
    // The live values are ten times the scene numbers, 30 for number 3 and 120 for number 12, so
    // the loop can work out the expected fade time. Every other row must read 0.
    ASSERT_EQ(storeScene("A03", "three", 30), kResultOk);
    ASSERT_EQ(storeScene("A12", "twelve", 120), kResultOk);
    for (int32_t number = 0; number < static_cast<int32_t>(kSlots); ++number) {
        const bool stored = number == 3 || number == 12;
        EXPECT_EQ(statusValue(0, number, "Bank/Info/Fading/FadeTime").getInteger(), stored ? number * 10 : 0) << number;
        EXPECT_EQ(statusValue(0, number, "Bank/Info/Fading/On").getInteger(), stored ? 1 : 0) << number;
    }
}

TEST(SceneListImplForPZTest, NamesBanksAndKeys)
{
    SceneListImplForPZ impl;
    struct BankRow {
        const char* name;
        int32_t bank;
    };
    // Only the exact name BankA gives bank 0; the other names tried here, null included, give 1
    // and still succeed. Starting at -1 proves that the call wrote the result.
    for (const BankRow& row : { BankRow { "BankA", 0 }, BankRow { "BankB", 1 }, BankRow { "Bank", 1 },
             BankRow { "bankA", 1 }, BankRow { nullptr, 1 } }) {
        int32_t bank = -1;
        EXPECT_EQ(impl.bankIndex(&bank, row.name), kResultOk);
        EXPECT_EQ(bank, row.bank) << (row.name ? row.name : "null");
    }
    EXPECT_EQ(impl.bankIndex(nullptr, "BankA"), kResultFailed);

    struct KeyRow {
        const char* key;
        int32_t number;
    };
    // The first character is skipped and the rest is read as a number, so B99 gives 99 and A5
    // gives 5 without a leading zero. A key with no digits, or with another character among them,
    // is refused.
    for (const KeyRow& row :
        { KeyRow { "A07", 7 }, KeyRow { "B99", 99 }, KeyRow { "A5", 5 }, KeyRow { "", kResultFailed },
            KeyRow { "A", kResultFailed }, KeyRow { "Ax1", kResultFailed }, KeyRow { nullptr, kResultFailed } })
        EXPECT_EQ(impl.numberFromKey(row.key), row.number) << (row.key ? row.key : "null");
    EXPECT_EQ(impl.keyOfNumber(5, 1), "B05");
    EXPECT_EQ(impl.keyOfNumber(0, 0), "A00");
}

TEST(SceneListSetUpTest, RefusesMissingArgumentsAndASecondInitialisation)
{
    ListTest::ScopedListBindings bindings;
    MMSFuncTest::ScratchFolder scratch;
    const std::string bank = scratch.path("BankB");
    SceneList list;
    // Each refused call leaves the list uninitialised, so the complete call further down still
    // succeeds. The same complete call then fails, because a list can be set up only once.
    EXPECT_EQ(list.initialize("BankB", &bankFields(), 0, nullptr, nullptr, kSlots, nullptr), kResultFailed);
    EXPECT_EQ(list.initialize("BankB", &bankFields(), 0, nullptr, bank.c_str(), 0, nullptr), kResultFailed);
    EXPECT_EQ(list.initialize(nullptr, &bankFields(), 0, nullptr, bank.c_str(), kSlots, nullptr), kResultFailed);
    ASSERT_EQ(list.initialize("BankB", &bankFields(), 0, nullptr, bank.c_str(), kSlots, nullptr), kResultOk);
    EXPECT_EQ(list.initialize("BankB", &bankFields(), 0, nullptr, bank.c_str(), kSlots, nullptr), kResultFailed);
}

TEST(SceneListImportTest, ConvertsScenesOfTheOtherFamilyUnderASpareName)
{
    ListTest::ScopedListBindings bindings;
    MMSFuncTest::ScratchFolder scratch;
    const std::string bank = scratch.path("BankB");
    std::filesystem::create_directories(bank);
    // BankB is bank 1, which the fixture for BankA does not blank.
    for (uint32_t number = 0; number < kSlots; ++number)
        bankFields().setFileNameEntry(1, static_cast<int32_t>(number), "");
    // The first line of a file tells its family. This one belongs to the other family and has to
    // be converted, while own.tz8s is kept as it is.
    ASSERT_TRUE(writeFile(bank + "/old.tz8s", "other\nimported\n"));
    ASSERT_TRUE(writeFile(bank + "/own.tz8s", "scene\nown\n\n1\n"));
    bankFields().setFileNameEntry(1, 0, "old.tz8s");
    bankFields().setFileNameEntry(1, 1, "own.tz8s");
    struct Steps : ILibraryProgress {
        void onProgress(const char*, const char*, bool) override { ++count; }
        int count = 0;
    } progress;

    SceneList list;
    ASSERT_EQ(list.initializeWithProgress("BankB", &bankFields(), 0, nullptr, bank.c_str(), kSlots, nullptr, &progress),
        kResultOk);
    // Progress is counted per slot and not per file: 100 calls come in although the folder holds
    // two scenes.
    EXPECT_EQ(progress.count, static_cast<int>(kSlots));
    const std::string converted = list.getFileName(list.getHandleByKey("B00"));
    EXPECT_NE(converted, "old.tz8s");
    EXPECT_EQ(bankFields().fileNameEntry(1, 0), converted) << "conversions publish the new names";
    // The converted scene replaces its source, so old.tz8s is gone and the folder still holds two
    // files.
    EXPECT_EQ(filesIn(bank), std::set<std::string>({ converted, "own.tz8s" }));
}

TEST(ExclusiveSceneListProxyTest, WithoutMutexEveryProxyAnswersItsDefault)
{
    // The list is never initialised and so has no mutex. Calls that return a result answer
    // kResultMissing, and the others return a fixed default such as 3, 0 or an empty name.
    ExclusiveSceneList list;
    const ListItemHandle none;
    FILECACHE::FileTimeStamp stamp;
    KVariant value;
    EXPECT_EQ(list.store("A01", "t", "c", "o", 0, 0), kResultMissing);
    EXPECT_EQ(list.recall(none, 0), kResultMissing);
    EXPECT_EQ(list.openItem(none), kResultMissing);
    EXPECT_EQ(list.closeItem(none), kResultMissing);
    EXPECT_EQ(list.getTimeStamp(none, stamp, true), kResultMissing);
    EXPECT_EQ(list.getInfo(none, "Info/Title", nullptr, 0, value, 0), kResultMissing);
    EXPECT_EQ(list.removeOrphanFiles(), kResultMissing);
    EXPECT_EQ(list.getLastAction(), 3);
    EXPECT_EQ(list.getLastEditAction(), 3);
    EXPECT_EQ(list.getSlotCount(), 0u);
    EXPECT_FALSE(list.isModified(none, 0, false));
    EXPECT_EQ(list.getFileName(none), "");
    EXPECT_FALSE(list.getHandleByKey("A01").isValid());
    EXPECT_EQ(list.findItem(none), nullptr);
    EXPECT_TRUE(list.isReady());
}

class ExclusiveSceneListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int32_t bank = 0; bank < 2; ++bank) {
            for (uint32_t number = 0; number < kSlots; ++number)
                bankFields().setFileNameEntry(bank, static_cast<int32_t>(number), "");
        }
        ASSERT_EQ(bankA.initialize(
                      "BankA", &mutex, &bankFields(), 0, nullptr, scratch.path("BankA").c_str(), kSlots, &observer),
            kResultOk);
        ASSERT_EQ(bankB.initialize(
                      "BankB", &mutex, &bankFields(), 0, nullptr, scratch.path("BankB").c_str(), kSlots, nullptr),
            kResultOk);
        // A second initialisation is refused with kResultMissing here, whereas a plain SceneList
        // answers kResultFailed.
        EXPECT_EQ(bankA.initialize(
                      "BankA", &mutex, &bankFields(), 0, nullptr, scratch.path("BankA").c_str(), kSlots, nullptr),
            kResultMissing);
        ASSERT_EQ(bankA.store("A01", "scene", "", "", 0, 0), kResultOk);
        observer.take();
    }

    ListTest::ScopedListBindings bindings;
    MMSFuncTest::ScratchFolder scratch;
    // Both banks lock this one mutex. It is declared before them so that it is destroyed after
    // them.
    RecursiveMutex mutex { "SceneList" };
    ActionRecorder observer;
    ExclusiveSceneList bankA;
    ExclusiveSceneList bankB;
};

TEST_F(ExclusiveSceneListTest, AnOpenItemHoldsBothBanksUntilItIsClosed)
{
    const ListItemHandle handle = bankA.getHandleByKey("A01");
    ASSERT_EQ(bankA.openItem(handle), kResultOk);
    // The launch policy is needed: a deferred call would not start before get, and the wait would
    // not report a timeout. The call to bank B has to block because bank A holds the shared mutex
    // for its open item.
    auto other = std::async(std::launch::async, [this] { return bankB.getSlotCount(); });
    EXPECT_EQ(other.wait_for(100ms), std::future_status::timeout);
    // The item has to be closed before get, otherwise the other thread would never obtain the
    // mutex and get would not return.
    ASSERT_EQ(bankA.closeItem(handle), kResultOk);
    EXPECT_EQ(other.get(), kSlots);
    EXPECT_EQ(bankA.openItem(ListItemHandle()), kResultFailed);
    FrontEndTest::MutexHolder holder(mutex);
    EXPECT_TRUE(holder.holdsWithin(5s)) << "a failed open releases the mutex";
}

TEST_F(ExclusiveSceneListTest, RecallNotifiesWithTheMutexReleased)
{
    std::vector<bool> freeDuringAction;
    observer.onEach = [&](int32_t) {
        // The holder tries to take the mutex while the list is still notifying. It succeeds only
        // if recall has released the mutex before it reports the action.
        FrontEndTest::MutexHolder holder(mutex);
        freeDuringAction.push_back(holder.holdsWithin(5s));
    };
    ASSERT_EQ(bankA.recall(bankA.getHandleByKey("A01"), 0), kResultOk);
    EXPECT_EQ(observer.take(), std::vector<int32_t>({ 1, 2 }));
    EXPECT_EQ(freeDuringAction, std::vector<bool>({ true, true }));
    // The callback refers to local variables of this test, while the observer lives on in the
    // fixture.
    observer.onEach = nullptr;
    EXPECT_EQ(bankA.recall(ListItemHandle(), 0), kNoItem);
}

} // namespace
