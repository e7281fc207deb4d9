/*
 * Tests the snapshot list and the main window's snapshot controls against a store kept in memory.
 * The store has a fixed number of slots and logs the calls that act on a snapshot, while plain
 * queries leave no entry. Comparing the whole log therefore checks the order of the calls and that
 * there were no others. Slots are prepared with use(), which bypasses the log.
 */
#include "ExplorerTestSupport.h"

#include "MMSExplorer/ISnapshotStore.h"
#include "MMSExplorer/MMSExplorer.h"
#include "MMSExplorer/SnapshotList.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <cstring>
#include <string>
#include <vector>

namespace ExplorerTest {
namespace {

// Entries keyed "S<index>"; records what it was asked to do.
class FakeStore : public UI::ISnapshotStore {
public:
    // A slot goes through two steps: create() gives it a key, and only store() marks it used.
    struct Entry {
        bool used = false;
        std::string key;
        std::string title;
    };

    explicit FakeStore(size_t count)
        : entries(count)
    {
    }

    uint32_t getCount(int32_t*) override { return uint32_t(entries.size()); }
    // The first match wins and an unknown key gives -1. The methods below that take a key use the
    // result as an index without checking it, so tests must pass keys that exist.
    int32_t indexOf(const char* key, int32_t*) override
    {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].key == key)
                return int32_t(i);
        }
        return -1;
    }
    bool isUsed(uint32_t index, int32_t*) override { return index < entries.size() && entries[index].used; }
    uint32_t getKeySize(int32_t*) override { return 8; }
    // The buffer needs room for the terminating zero as well: "S1" requires a size of at least 3.
    int32_t getKey(uint32_t index, char* buffer, uint32_t size) override
    {
        if (index >= entries.size() || entries[index].key.size() >= size)
            return kFailed;
        std::strcpy(buffer, entries[index].key.c_str());
        return 0;
    }
    // An empty title is logged too and leaves a trailing blank, as in "setTitle S0 ".
    int32_t setTitle(const char* key, const char* title) override
    {
        calls.push_back(std::string("setTitle ") + key + " " + title);
        entries[size_t(indexOf(key, nullptr))].title = title;
        return 0;
    }
    // Counts without the terminating zero, so a caller of getTitle() needs one more: 5 for
    // "Intro", but a buffer of 6.
    uint32_t getTitleLength(const char* key, int32_t*) override
    {
        return uint32_t(entries[size_t(indexOf(key, nullptr))].title.size());
    }
    int32_t getTitle(const char* key, char* buffer, uint32_t size) override
    {
        const std::string& title = entries[size_t(indexOf(key, nullptr))].title;
        if (title.size() >= size)
            return kFailed;
        std::strcpy(buffer, title.c_str());
        return 0;
    }
    // Leaves used untouched, so the slot still counts as free until store() is called with the new
    // key.
    int32_t create(uint32_t index) override
    {
        calls.push_back("create " + std::to_string(index));
        entries[index].key = "S" + std::to_string(index);
        return 0;
    }
    int32_t recall(const char* key) override
    {
        calls.push_back(std::string("recall ") + key);
        return 0;
    }
    int32_t store(const char* key) override
    {
        calls.push_back(std::string("store ") + key);
        entries[size_t(indexOf(key, nullptr))].used = true;
        return 0;
    }
    // Only logs the request; the slot keeps its key, title and used state.
    int32_t remove(const char* key) override
    {
        calls.push_back(std::string("remove ") + key);
        return 0;
    }

    void use(size_t index, const char* title)
    {
        entries[index] = { true, "S" + std::to_string(index), title };
    }

    std::vector<Entry> entries;
    std::vector<std::string> calls;
};

class SnapshotTest : public testing::Test {
protected:
    // Qt widgets need an application object before the first one is constructed.
    static void SetUpTestSuite() { ensureApplication(); }
};

TEST_F(SnapshotTest, TheListShowsEntriesStoresIntoAFreeRowAndRenamesEditedNames)
{
    FakeStore store(3);
    // Slot 1 is in use while 0 and 2 stay free, so rows of both kinds are present.
    store.use(1, "Intro");
    UI::SnapshotList list(&store, nullptr);
    EXPECT_EQ(list.windowTitle(), "Select Snapshot");
    QStandardItemModel* model = list.model();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->item(1, 0)->text(), "001");
    EXPECT_EQ(model->item(1, 1)->text(), "Intro");
    EXPECT_EQ(model->item(1, 2)->text(), "S1");
    EXPECT_TRUE(model->item(1, 1)->isEditable());
    EXPECT_FALSE(model->item(0, 1)->isEditable());
    auto* storeButton = list.findChild<QPushButton*>("mp_storebutton");
    auto* recallButton = list.findChild<QPushButton*>("mp_recallbutton");
    EXPECT_FALSE(storeButton->isEnabled());

    // Called directly in place of a selection in the view; it decides which buttons are enabled.
    list.currentChanged(model->index(0, 0));
    EXPECT_TRUE(storeButton->isEnabled());
    EXPECT_FALSE(recallButton->isEnabled()) << "an unused entry";
    list.storeButtonPressed();
    EXPECT_EQ(model->item(0, 2)->text(), "S0");
    EXPECT_EQ(model->item(0, 1)->text(), "");
    EXPECT_TRUE(model->item(0, 1)->isEditable());
    // A free slot has no key yet, so it is created first and then stored under the new key. The
    // row's empty name is written last.
    EXPECT_EQ(store.calls, (std::vector<std::string> { "create 0", "store S0", "setTitle S0 " }));

    store.calls.clear();
    // Editing the model item is enough to rename the snapshot, and the new title reaches the store
    // before the recall.
    model->item(1, 1)->setText("Verse");
    list.currentChanged(model->index(1, 0));
    EXPECT_TRUE(recallButton->isEnabled());
    list.recallButtonPressed();
    EXPECT_EQ(store.calls, (std::vector<std::string> { "setTitle S1 Verse", "recall S1" }));
}

TEST_F(SnapshotTest, TheWindowsStepButtonsWalkTheEntriesInUse)
{
    UI::MMSExplorer window;
    FakeStore store(6);
    // Only slots 1 and 4 are in use, so each step has to jump over free ones.
    store.use(1, "Intro");
    store.use(4, "Outro");
    window.setSnapshotStore(&store);
    window.decbuttonPressed();
    EXPECT_EQ(window.snapshotLabel()->text(), QString(18, QLatin1Char('-'))) << "no current entry yet";
    window.incbuttonPressed();
    EXPECT_EQ(window.snapshotLabel()->text(), "001: Intro");
    window.incbuttonPressed();
    EXPECT_EQ(window.snapshotLabel()->text(), "004: Outro");
    window.incbuttonPressed();
    EXPECT_EQ(window.snapshotLabel()->text(), "004: Outro") << "nothing further in use";
    window.decbuttonPressed();
    EXPECT_EQ(window.snapshotLabel()->text(), "001: Intro");
    EXPECT_TRUE(window.findChild<QAction*>("action_snapshot_recall")->isEnabled());
    window.recall();
    window.store();
    // The log holds just these two calls, which shows that stepping moves the current entry
    // without recalling it.
    EXPECT_EQ(store.calls, (std::vector<std::string> { "recall S1", "store S1" }));
}

} // namespace
} // namespace ExplorerTest
