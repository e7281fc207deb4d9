/*
 * Checks how a ModelCoreCollection joins several cores under named entries and routes paths,
 * addresses and observers to the right one. The first word of a collection address picks the entry
 * and the rest is that core's own address: the depth, then the node ids, then the indexes. The
 * fixture attaches two cores and leaves a third entry empty, so the tests can tell an unknown
 * entry from one without a core. Changes reach observers when a test calls processChanges on the
 * core, not at the moment of the write.
 */
#include "CoreFixture.h"

#include "ModelFramework/ModelCoreCollection.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using ModelFramework::IModelData;
using ModelFramework::ModelCore;
using ModelFramework::ModelCoreCollection;
using namespace ModelTest;

namespace {

// The casts keep the bit pattern. Each of these codes has its top bit set and so is negative as
// int32_t, while 0 is success.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000002u);
constexpr int32_t kWrongKind = static_cast<int32_t>(0x80000004u);
constexpr int32_t kTooSmall = static_cast<int32_t>(0x80000005u);
constexpr int32_t kRefused = static_cast<int32_t>(0x8000000Bu);
constexpr int32_t kUnbound = static_cast<int32_t>(0x8000000Cu);
constexpr int32_t kOutOfRange = static_cast<int32_t>(0x8000000Du);
const uint32_t kNoIndexes[5] = {};

uint32_t length(const char* text)
{
    return static_cast<uint32_t>(std::strlen(text));
}

// "/ConsoleSetup" (entry 0, the fixture's core, 7-word addresses), "/Main" (entry 1, 5-word
// addresses) and "/Spare" (entry 2, no core).
class CollectionTest : public CoreFixture {
protected:
    // The base fixture must run first, because the second field uses its lock and wake recorder.
    // The order of the addName calls fixes the entry numbers 0, 1 and 2 that the addresses in the
    // tests are written with.
    void SetUp() override
    {
        CoreFixture::SetUp();
        m_mainField = DevctrlTest::buildField(DevctrlTest::kMainDefinition, "Main", m_lock.get(), &m_wakes);
        ASSERT_NE(m_mainField, nullptr);
        m_mainFacade
            = std::make_unique<DeviceControl::ReadwriteFacade>(m_mainField.get(), kGuiKey, nullptr, nullptr, 0);
        ASSERT_EQ(m_mainFacade->subscribe(0, 1, 0), 0);
        m_mainCore = std::make_unique<ModelCore>(m_mainFacade.get(), 1, nullptr, kGuiKey);
        ASSERT_EQ(m_collection.addName("/ConsoleSetup"), 0);
        ASSERT_EQ(m_collection.addName("/Main"), 0);
        ASSERT_EQ(m_collection.addName("/Spare"), 0);
        ASSERT_EQ(m_collection.addModelCore(m_core.get(), "/ConsoleSetup"), 0);
        ASSERT_EQ(m_collection.addModelCore(m_mainCore.get(), "/Main"), 0);
    }

    // Each core leaves the collection while both still exist, and the second core goes before the
    // facade it was built on. The base part comes last, since it destroys the first core.
    void TearDown() override
    {
        m_collection.removeModelCore(m_mainCore.get());
        m_collection.removeModelCore(m_core.get());
        m_mainCore.reset();
        m_mainFacade.reset();
        CoreFixture::TearDown();
    }

    // Not reset in TearDown: it is destroyed with the fixture, still ahead of the base class's
    // lock, which it was given a pointer to.
    std::unique_ptr<MMS::Field> m_mainField;
    std::unique_ptr<DeviceControl::ReadwriteFacade> m_mainFacade;
    std::unique_ptr<ModelCore> m_mainCore;
    ModelCoreCollection m_collection;
};

TEST_F(CollectionTest, EntriesAreNamedOnceAndAttachedOnce)
{
    EXPECT_EQ(m_collection.addName(nullptr), kRefused);
    EXPECT_EQ(m_collection.addName("/Main"), kFailed);
    EXPECT_EQ(m_collection.addModelCore(m_mainCore.get(), "/Main"), kFailed);
    EXPECT_EQ(m_collection.addModelCore(m_mainCore.get(), "/Other"), kFailed);
    EXPECT_EQ(m_collection.addModelCore(m_mainCore.get(), nullptr), kRefused);
    // The first core needs 7 words and the second 5, so with the entry word added the longer one
    // decides: 7 + 1 = 8.
    EXPECT_EQ(m_collection.getAddressLength(nullptr), 8u) << "the longest core address and the entry word";
    EXPECT_STREQ(m_collection.getName(), "/");
}

TEST_F(CollectionTest, PathsFindTheirEntry)
{
    IModelData* viaCollection = nullptr;
    const char* path = "/ConsoleSetup/FaderBank:0/SelectedBank:0";
    ASSERT_EQ(m_collection.getModelDataByPath(&viaCollection, path, length(path)), 0);
    EXPECT_EQ(viaCollection, lookUp("FaderBank:0/SelectedBank:0"));
    EXPECT_STREQ(viaCollection->getPath(nullptr), path);
    viaCollection->release();

    IModelData* none = nullptr;
    // The path names an entry's root, which exists but has no model data of its own, so the code
    // differs from that of an unknown entry.
    EXPECT_EQ(m_collection.getModelDataByPath(&none, "/ConsoleSetup", 13), kWrongKind);
    EXPECT_EQ(m_collection.getModelDataByPath(&none, "/Nothing/A:0", 12), kOutOfRange);
    // "/MainFrame" begins with the registered name "/Main", so this row fails if entries are
    // matched by prefix instead of by whole path part.
    EXPECT_EQ(m_collection.getModelDataByPath(&none, "/MainFrame/A:0", 14), kOutOfRange);
    EXPECT_EQ(m_collection.getModelDataByPath(&none, "/Spare/A:0", 10), kUnbound);

    struct Row {
        const char* path;
        int32_t result;
        std::vector<uint32_t> address;
    };
    // Read "/Main/Ch:2/Level:1" as entry 1, depth 2, ids 2 and 0, indexes 2 and 1. An empty path
    // and "/" both mean the collection itself, which has 0xFFFFFFFF in place of an entry number
    // and depth 0.
    const std::vector<Row> rows = {
        { "", 0, { 0xFFFFFFFF, 0 } },
        { "/", 0, { 0xFFFFFFFF, 0 } },
        { "/ConsoleSetup", 0, { 0, 0 } },
        { "/Main/Ch:2/Level:1", 0, { 1, 2, 2, 0, 2, 1 } },
        { "/Main/A:0", 0, { 1, 1, 0, 0, 0, 0 } },
        { "/Main/Ch:4/Level:0", kOutOfRange, {} },
        { "/Elsewhere", kOutOfRange, {} },
    };
    for (const Row& row : rows) {
        uint32_t address[8] = {};
        EXPECT_EQ(m_collection.pathToAddress(address, 8, row.path, length(row.path)), row.result) << row.path;
        // Rows that expect an error have no address, because the buffer's content after a failure
        // is not part of what is checked.
        if (!row.address.empty()) {
            EXPECT_EQ(std::vector<uint32_t>(address, address + row.address.size()), row.address) << row.path;
        }
    }
    // Even an entry's own address takes an entry word and a depth word, so a single word cannot
    // hold it.
    uint32_t tiny[1] = {};
    EXPECT_EQ(m_collection.pathToAddress(tiny, 1, "/Main", 5), kTooSmall);
    EXPECT_EQ(m_collection.pathToAddress(nullptr, 8, "/Main", 5), kRefused);
}

TEST_F(CollectionTest, TreeQuestionsAboutTheCollectionAndItsEntries)
{
    int32_t err = -1;
    EXPECT_EQ(m_collection.getChildCount("/", 1, &err), 3u);
    EXPECT_EQ(m_collection.getChildCount("", 0, &err), 3u);
    uint32_t nameLength = 0;
    EXPECT_STREQ(m_collection.getChildName("/", 1, 1, &nameLength, &err), "/Main");
    // The reported length counts the terminating null: "/Main" has 5 characters and gives 6.
    EXPECT_EQ(nameLength, 6u);
    // Children are numbered from 0, so 3 is one past the last entry. The name comes back as an
    // empty string, not null, and the error code tells the cases apart.
    EXPECT_STREQ(m_collection.getChildName("/", 1, 3, &nameLength, &err), "");
    EXPECT_EQ(err, kOutOfRange);
    // Tree questions take paths without indexes, since they ask about the definition and not about
    // one element.
    EXPECT_EQ(m_collection.getChildCount("/ConsoleSetup/FaderBank", 23, &err), 2u);
    EXPECT_STREQ(m_collection.getChildName("/ConsoleSetup/FaderBank", 23, 1, &nameLength, &err), "Bank");
    // A trailing slash is accepted. Child 1 is Bank, which is defined with an array size of 7.
    EXPECT_EQ(m_collection.getChildArraySize("/ConsoleSetup/FaderBank/", 24, 1, &err), 7u);
    EXPECT_EQ(m_collection.getChildCount("/Nowhere", 8, &err), 0u);
    EXPECT_EQ(err, kOutOfRange);
}

TEST_F(CollectionTest, AddressesGoToTheCoreOfTheirEntry)
{
    // Entry 1, depth 2, ids 2 and 0, indexes 3 and 1: the value "/Main/Ch:3/Level:1".
    const uint32_t level[8] = { 1, 2, 2, 0, 3, 1 };
    EXPECT_EQ(m_collection.setValue(level, 8, KVariant(uint32_t(444)), 0), 0);
    int32_t err = -1;
    EXPECT_EQ(m_collection.getValue(level, 8, 0, nullptr, &err).getInteger(), 444);
    EXPECT_EQ(m_collection.getDepth(level, 8), 2u);
    EXPECT_EQ(m_collection.getArraySize(level, 8, 1, &err), 4u);

    IModelData* modelData = nullptr;
    const uint32_t itself[8] = { 0xFFFFFFFF, 0 };
    const uint32_t beyond[8] = { 3, 0 };
    const uint32_t spare[8] = { 2, 0 };
    EXPECT_EQ(m_collection.getModelData(&modelData, itself, 8), kWrongKind);
    EXPECT_EQ(m_collection.getModelData(&modelData, beyond, 8), kOutOfRange);
    EXPECT_EQ(m_collection.getModelData(&modelData, spare, 8), kUnbound);
    // The entry word is valid and its core is attached, but with no depth word after it the answer
    // is still kUnbound.
    EXPECT_EQ(m_collection.getModelData(&modelData, level, 1), kUnbound);
    EXPECT_EQ(m_collection.getModelData(&modelData, nullptr, 8), kRefused);

    uint32_t root[8] = { 1, 0 };
    // An address of depth 0 has no index that could be set.
    EXPECT_EQ(m_collection.setIndex(root, 8, 1, 2), kWrongKind);
    uint32_t editable[8] = { 1, 2, 2, 0, 3, 1 };
    EXPECT_EQ(m_collection.setIndex(editable, 8, 1, 0), 0);
    EXPECT_EQ(m_collection.getIndex(editable, 8, 1, &err), 0u);

    // Only an index differs between the two addresses by now, and node identity ignores indexes. A
    // different entry word does make a different node, even when the rest is equal.
    EXPECT_TRUE(m_collection.isSameNode(level, editable));
    const uint32_t otherEntry[8] = { 0, 2, 2, 0, 3, 1 };
    EXPECT_FALSE(m_collection.isSameNode(level, otherEntry));
}

TEST_F(CollectionTest, NodeObserversHearTheirCoresChangesWithTheEntryNumber)
{
    RecordingNodeObserver observer;
    // Entry 0, depth 2, ids 0 and 0: FaderBank/SelectedBank. Unused trailing words stay zero.
    const uint32_t node[8] = { 0, 2, 0, 0 };
    ASSERT_EQ(m_collection.addNodeObserver(&observer, node, 8), 0);
    ASSERT_EQ(writeElsewhere("FaderBank/SelectedBank", kNoIndexes, 2, KVariant(int32_t(3))), 0x100);
    // The write above only flags the change; the observer is called from here.
    m_core->processChanges();
    // Reason 1, then all eight address words: entry 0, depth 2 and zeros for the ids, indexes and
    // padding.
    EXPECT_EQ(observer.changes, std::vector<std::string> { "1 0 2 0 0 0 0 0 0" });

    ASSERT_EQ(m_collection.removeNodeObserver(&observer, node, 8), 0);
    ASSERT_EQ(writeElsewhere("FaderBank/SelectedBank", kNoIndexes, 2, KVariant(int32_t(4))), 0x100);
    m_core->processChanges();
    EXPECT_EQ(observer.changes.size(), 1u);

    // The collection itself is only valid with depth 0, so a depth of 1 behind 0xFFFFFFFF is out
    // of range.
    const uint32_t badItself[8] = { 0xFFFFFFFF, 1 };
    EXPECT_EQ(m_collection.addNodeObserver(&observer, badItself, 8), kOutOfRange);
    const uint32_t spare[8] = { 2, 0 };
    EXPECT_EQ(m_collection.addNodeObserver(&observer, spare, 8), kUnbound);
    EXPECT_EQ(m_collection.addNodeObserver(&observer, node, 1), kUnbound);
}

TEST_F(CollectionTest, RemovingACoreTellsTheObserversOfItsRootNode)
{
    RecordingNodeObserver rootObserver;
    RecordingNodeObserver leafObserver;
    const uint32_t root[8] = { 1, 0 };
    const uint32_t leaf[8] = { 1, 1, 0 };
    ASSERT_EQ(m_collection.addNodeObserver(&rootObserver, root, 8), 0);
    ASSERT_EQ(m_collection.addNodeObserver(&leafObserver, leaf, 8), 0);
    EXPECT_EQ(m_collection.removeModelCore(m_mainCore.get()), 0);
    // Reason 16 arrives with the address of the entry's root. The observer of the leaf is not
    // told, which the check on its empty list further down confirms.
    EXPECT_EQ(rootObserver.changes, std::vector<std::string> { "16 1 0 0 0 0 0 0 0" });
    EXPECT_EQ(m_collection.removeModelCore(m_mainCore.get()), kUnbound);

    // The removed core is still alive and subscribed to its field, so it does process this change;
    // what is tested is that nothing is passed on through the collection.
    ASSERT_EQ(m_mainField->setValue(
                  KVariant(uint32_t(9)), "Main", DevctrlTest::kIdsA, kNoIndexes, 1, 0, 1, 0, 0, kSyncKey, nullptr),
        0x100);
    m_mainCore->processChanges();
    EXPECT_TRUE(leafObserver.changes.empty()) << "the collection no longer observes the removed core";

    // The entry's name outlives its core, so the core can be attached again without another
    // addName. The old observer registration does not come back with it.
    EXPECT_EQ(m_collection.addModelCore(m_mainCore.get(), "/Main"), 0);
    EXPECT_EQ(rootObserver.changes.size(), 1u) << "its keys went with the core";
}

} // namespace
