/*
 * Runs a ModelCore over the fixture's field and checks lookups, writes, change delivery, tree
 * queries and image files. A path such as "Meter:1/Peak:2" becomes seven words, the depth, three
 * ids and three indexes, and that address leads to one shared model data object. Writes to the
 * field stay pending until processChanges or a successful loadFromFile reports them to the
 * observers. Objects can outlive the core and then answer as unbound, so the tests remove their
 * observers before they release an object.
 */
#include "CoreFixture.h"

#include "ModelFramework/TempModelData.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using ModelFramework::IModelData;
using ModelFramework::ModelCore;
using ModelFramework::TempModelData;
using namespace ModelTest;

namespace {

// The codes have the top bit set and are negative as int32_t: 0x80000002 becomes -2147483646. The
// cast keeps the comparisons with the signed results in one type.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000002u);
constexpr int32_t kTooSmall = static_cast<int32_t>(0x80000005u);
constexpr int32_t kRefused = static_cast<int32_t>(0x8000000Bu);
constexpr int32_t kUnbound = static_cast<int32_t>(0x8000000Cu);
constexpr int32_t kOutOfRange = static_cast<int32_t>(0x8000000Du);
constexpr int32_t kFileNotOpened = static_cast<int32_t>(0x800000FFu);
// The text has 26 characters, the length passed along with it in the calls; the terminating zero
// is not counted.
constexpr const char* kSelectedBank = "FaderBank:0/SelectedBank:0";
const uint32_t kNoIndexes[5] = {};

// The process id in the name keeps test programs that run at the same time from overwriting each
// other's images.
std::string tempPath(const std::string& name)
{
    return testing::TempDir() + "modelcore_" + std::to_string(getpid()) + "_" + name;
}

using ModelCoreTest = CoreFixture;

// One core has no facade, the other asks for a root called "Nothing". Both can be constructed, and
// the failure shows only in the calls: lookups and writes answer kUnbound, while processChanges
// still returns 0 and loadFromFile returns kFailed.
TEST_F(ModelCoreTest, UnusableCoreAnswersUnboundEverywhere)
{
    for (ModelCore* core :
        { new ModelCore(nullptr, 1, nullptr, kGuiKey), new ModelCore(m_facade.get(), 1, "Nothing", kGuiKey) }) {
        IModelData* modelData = nullptr;
        const uint32_t address[7] = {};
        uint32_t words[7] = {};
        int32_t err = 0;
        EXPECT_EQ(core->getModelData(&modelData, address, 7), kUnbound);
        EXPECT_EQ(core->getModelDataByPath(&modelData, kSelectedBank, 26), kUnbound);
        EXPECT_EQ(core->pathToAddress(words, 7, kSelectedBank, 26), kUnbound);
        EXPECT_EQ(core->setValue(address, 7, KVariant(int32_t(1)), 0), kUnbound);
        // The return value is the KVariant itself, so the reason for an invalid one travels
        // through err, which starts at 0 to prove that it was written.
        EXPECT_FALSE(core->getValue(address, 7, 0, nullptr, &err).isValid());
        EXPECT_EQ(err, kUnbound);
        EXPECT_EQ(core->processChanges(), 0);
        EXPECT_EQ(core->loadFromFile("x"), kFailed);
        delete core;
    }
}

// Names one parameter in three ways and expects the same pointer each time. The second path has
// the root name but no indexes; missing indexes count as 0, and getPath gives the full form with
// root and indexes.
TEST_F(ModelCoreTest, OneObjectPerAddressWithItsPathText)
{
    EXPECT_STREQ(m_core->getName(), "ConsoleSetup");
    EXPECT_EQ(m_core->getAddressLength(nullptr), 7u);
    IModelData* first = lookUp(kSelectedBank);
    IModelData* second = lookUp("/ConsoleSetup/FaderBank/SelectedBank");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first->getPath(nullptr), "/ConsoleSetup/FaderBank:0/SelectedBank:0");
    EXPECT_EQ(first->getType(), IModelData::kTypeParameter);

    // Depth 2, ids 0 and 0, one unused id, indexes 0 and 0, one unused index. The array has seven
    // words although this address needs only five of them.
    const uint32_t address[7] = { 2, 0, 0, 0, 0, 0, 0 };
    IModelData* byAddress = nullptr;
    ASSERT_EQ(m_core->getModelData(&byAddress, address, 7), 0);
    EXPECT_EQ(byAddress, first);
    first->release();

    IModelData* bank = lookUp("FaderBank:0/Bank:6");
    ASSERT_NE(bank, nullptr);
    EXPECT_STREQ(bank->getPath(nullptr), "/ConsoleSetup/FaderBank:0/Bank:6");
    EXPECT_EQ(bank->getType(), IModelData::kTypeCollection);
    EXPECT_EQ(bank->setValue(KVariant(int32_t(1)), 0), static_cast<int32_t>(0x80000004u));
    bank->release();

    // Depth 0 stands for the root itself, so an address of zeros is valid and gives a collection.
    const uint32_t rootCollection[7] = {};
    IModelData* root = nullptr;
    ASSERT_EQ(m_core->getModelData(&root, rootCollection, 7), 0);
    EXPECT_STREQ(root->getPath(nullptr), "/ConsoleSetup");
    EXPECT_EQ(root->getType(), IModelData::kTypeCollection);
    root->release();

    IModelData* none = nullptr;
    // The length is checked against the core's seven words, not against the two levels that this
    // address uses.
    EXPECT_EQ(m_core->getModelData(&none, address, 6), kOutOfRange) << "shorter than L";
    EXPECT_EQ(m_core->getModelData(&none, nullptr, 7), kRefused);
}

// Turns path text into address words and checks the index of each level. Bank has 7 elements, so 6
// passes and 7 fails. Ids count siblings from 0: "FaderBank:0/Bank:6/SelectedCH:0" has ids 0, 1, 0
// and then indexes 0, 6, 0.
TEST_F(ModelCoreTest, PathIndexesAreCheckedAgainstArraySizes)
{
    struct Row {
        const char* path;
        int32_t result;
        // Empty for the failing rows, whose output words are not compared.
        std::vector<uint32_t> address;
    };
    // Two rows aim at overflow: 4294967296 is 2^32 and would turn into the valid index 0 if cut to
    // 32 bits, and 99999999999999999999 does not fit in 64 bits either. An unknown name gives
    // another code than a bad index.
    const std::vector<Row> rows = {
        { "FaderBank:0/Bank:6/SelectedCH:0", 0, { 3, 0, 1, 0, 0, 6, 0 } },
        { "Meter:1/Peak:2", 0, { 2, 1, 0, 0, 1, 2, 0 } },
        { "FaderBank:0/Bank:7/SelectedCH:0", kOutOfRange, {} },
        { "FaderBank:0/Bank:99999999999999999999/SelectedCH:0", kOutOfRange, {} },
        { "FaderBank:0/Bank:4294967296/SelectedCH:0", kOutOfRange, {} },
        { "FaderBank:0/Bank:-1/SelectedCH:0", kOutOfRange, {} },
        { "FaderBank:0/Nothing:0", static_cast<int32_t>(0x80000002u), {} },
    };
    for (const Row& row : rows) {
        uint32_t address[9] = {};
        EXPECT_EQ(m_core->pathToAddress(address, 9, row.path, static_cast<uint32_t>(std::strlen(row.path))), row.result)
            << row.path;
        if (!row.address.empty()) {
            EXPECT_EQ(std::vector<uint32_t>(address, address + 7), row.address) << row.path;
        }
    }
    // Six words are one short of an address. A path length of 0 is reported as out of range, not
    // as a buffer that is too small.
    uint32_t small[6] = {};
    EXPECT_EQ(m_core->pathToAddress(small, 6, kSelectedBank, 26), kTooSmall);
    EXPECT_EQ(m_core->pathToAddress(small, 7, kSelectedBank, 0), kOutOfRange);

    // The 0xAB filling exposes words that were not written. Words 0 to 3 are depth and ids, so the
    // comparison starts at the first index: 1, 2 and 3 are kept, the 4 of the fourth level is
    // dropped, and words 7 to 11 must have been set to zero.
    uint32_t roomy[12];
    std::memset(roomy, 0xAB, sizeof roomy);
    const char* tooMany = "FaderBank:1/Bank:2/SelectedCH:3/Extra:4";
    m_core->pathToAddress(roomy, 12, tooMany, static_cast<uint32_t>(std::strlen(tooMany)));
    EXPECT_EQ(std::vector<uint32_t>(roomy + 4, roomy + 12), (std::vector<uint32_t> { 1, 2, 3, 0, 0, 0, 0, 0 }))
        << "only D indexes are stored";
}

// Changes are flagged, not queued. The writes of 1 to 5 mark the same parameter, and the drain
// makes one call with reason 1; whoever reads the value then gets 5, and the values 1 to 4 are not
// reported.
TEST_F(ModelCoreTest, FiveWritesBetweenTwoDrainsGiveOneCall)
{
    TempModelData selected(lookUp(kSelectedBank));
    RecordingObserver observer;
    selected.addObserver(&observer);
    RecordingNodeObserver nodeObserver;
    const uint32_t address[7] = { 2, 0, 0, 0, 0, 0, 0 };
    ASSERT_EQ(m_core->addNodeObserver(&nodeObserver, address, 7), 0);

    for (int32_t value = 1; value <= 5; ++value)
        ASSERT_EQ(writeElsewhere("FaderBank/SelectedBank", kNoIndexes, 2, KVariant(value)), 0x100);
    EXPECT_EQ(m_core->processChanges(), 0);
    EXPECT_EQ(observer.reasons, std::vector<int32_t> { 1 });
    // The node observer is told the address as well: reason 1, followed by the seven address
    // words.
    EXPECT_EQ(nodeObserver.changes, std::vector<std::string> { "1 2 0 0 0 0 0 0" });
    EXPECT_EQ(selected.getValue(0, nullptr, nullptr).getInteger(), 5);

    EXPECT_EQ(m_core->processChanges(), 0);
    EXPECT_EQ(observer.reasons.size(), 1u) << "the drain cleared the flags";
    selected.removeObserver(&observer);
    EXPECT_EQ(m_core->removeNodeObserver(&nodeObserver, address, 7), 0);
}

// A write through model data reaches the field at once, but its observer is called only by
// processChanges. The 500 is cut to the maximum of 10. Both writes wake the GUI key, hence two
// wakes, yet one drain makes one call.
TEST_F(ModelCoreTest, TheGuiSeesItsOwnWritesAtTheNextDrain)
{
    TempModelData peak(lookUp("Meter:1/Peak:2"));
    RecordingObserver observer;
    peak.addObserver(&observer);
    EXPECT_EQ(peak.setValue(KVariant(int32_t(-55)), 3), 0);
    EXPECT_EQ(peak.setValue(KVariant(int32_t(500)), 3), 0) << "the field clamps";
    const uint32_t indexes[] = { 1, 2 };
    EXPECT_EQ(readField("Meter/Peak", indexes, 2).getInteger(), 10);
    EXPECT_EQ(m_wakes.wakeCount(kGuiKey), 2);
    EXPECT_TRUE(observer.reasons.empty());
    m_core->processChanges();
    EXPECT_EQ(observer.reasons, std::vector<int32_t> { 1 });
    peak.removeObserver(&observer);
}

// Peak and Name have different types and attributes, so the answers must come from the addressed
// parameter. The -1 in err shows that a successful getter writes 0.
TEST_F(ModelCoreTest, AttributesComeFromTheField)
{
    TempModelData peak(lookUp("Meter:0/Peak:1"));
    int32_t err = -1;
    EXPECT_EQ(peak.getParameterInfo(&err), 0x0002u);
    EXPECT_EQ(peak.getMinimum(&err).getInteger(), -100);
    EXPECT_EQ(peak.getMaximum(&err).getInteger(), 10);
    EXPECT_EQ(peak.getDefault(&err).getInteger(), -20);
    EXPECT_EQ(peak.getScaling(&err), 10);
    EXPECT_EQ(peak.getKind(&err), 4);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(peak.getValue(0, nullptr, &err).getInteger(), -20);
    // A missing nominal is an error; the default of -20 does not take its place.
    EXPECT_FALSE(peak.getNominal(&err).isValid());
    EXPECT_EQ(err, kFailed) << "the parameter has no nominal";

    TempModelData name(lookUp("Meter:1/Name:0"));
    EXPECT_EQ(name.getParameterInfo(&err), 0x0040u);
    EXPECT_STREQ(name.getValue(0, nullptr, &err).getString(), "abc");
    // One index comes back for each level of the path, so two here and not the three that the
    // address has room for.
    std::vector<uint32_t> indexes;
    name.getIndexes(indexes);
    EXPECT_EQ(indexes, (std::vector<uint32_t> { 1, 0 }));
}

// The queries by path take names without indexes and count children from 0, while the queries by
// address count levels from 1.
TEST_F(ModelCoreTest, TreeQuestions)
{
    int32_t err = -1;
    EXPECT_EQ(m_core->getChildCount("FaderBank", 9, &err), 2u);
    uint32_t nameLength = 0;
    EXPECT_STREQ(m_core->getChildName("FaderBank", 9, 1, &nameLength, &err), "Bank");
    // The length includes the terminating zero, so the four letters of "Bank" give 5.
    EXPECT_EQ(nameLength, 5u);
    EXPECT_STREQ(m_core->getChildName("FaderBank", 0, 1, &nameLength, &err), "");
    EXPECT_EQ(err, kTooSmall);
    EXPECT_EQ(m_core->getChildArraySize("FaderBank", 9, 1, &err), 7u);
    EXPECT_EQ(m_core->getChildArraySize("FaderBank/", 10, 1, &err), 7u) << "no second '/'";
    EXPECT_EQ(m_core->getChildArraySize("Meter", 5, 0, &err), 3u);
    EXPECT_EQ(m_core->getChildArraySize("", 0, 0, &err), 0u);
    EXPECT_EQ(err, kFailed);
    EXPECT_TRUE(m_core->isIndexFreePath("Meter/Peak", 10));
    EXPECT_FALSE(m_core->isIndexFreePath("Meter:1/Peak", 12));

    // The index of level 2 is word 5, after the depth, three ids and the index of level 1.
    // setIndex therefore turns the 4 into 5. Level 0 and level 4 are refused because the depth is
    // 3.
    uint32_t address[7] = { 3, 0, 1, 0, 0, 4, 0 };
    EXPECT_EQ(m_core->getDepth(address, 7), 3u);
    EXPECT_EQ(m_core->getArraySize(address, 7, 2, &err), 7u);
    EXPECT_EQ(m_core->getArraySize(address, 7, 0, &err), 0u);
    EXPECT_EQ(err, kFailed);
    EXPECT_EQ(m_core->setIndex(address, 7, 2, 5), 0);
    EXPECT_EQ(m_core->getIndex(address, 7, 2, &err), 5u);
    EXPECT_EQ(m_core->setIndex(address, 7, 4, 5), kFailed);
    EXPECT_EQ(m_core->setIndex(address, 6, 2, 5), kOutOfRange);
    // Nodes are compared by depth and ids, and indexes do not count: address now has 5 where
    // sameNode has 1. otherNode has the same ids and differs in the depth.
    const uint32_t sameNode[7] = { 3, 0, 1, 0, 0, 1, 0 };
    const uint32_t otherNode[7] = { 2, 0, 1, 0, 0, 1, 0 };
    EXPECT_TRUE(m_core->isSameNode(address, sameNode));
    EXPECT_FALSE(m_core->isSameNode(address, otherNode));
    EXPECT_FALSE(m_core->isSameNode(address, nullptr));
}

// The object stays allocated when its core goes. Its observer gets reason 16, and the holder of
// the pointer still has to remove the observer and release the object.
TEST_F(ModelCoreTest, DestroyingTheCoreUnbindsItsObjects)
{
    IModelData* selected = lookUp(kSelectedBank);
    RecordingObserver observer;
    selected->addObserver(&observer);
    m_core.reset();
    EXPECT_EQ(observer.reasons, std::vector<int32_t> { 16 });
    EXPECT_EQ(selected->getType(), IModelData::kTypeUnbound);
    EXPECT_EQ(selected->setValue(KVariant(int32_t(1)), 0), kUnbound);
    selected->removeObserver(&observer);
    selected->release();
}

TEST_F(ModelCoreTest, SaveAndLoadRoundTrip)
{
    const uint32_t peakIndexes[] = { 1, 2 };
    ASSERT_EQ(writeElsewhere("FaderBank/SelectedBank", kNoIndexes, 2, KVariant(int32_t(6))), 0x100);
    ASSERT_EQ(writeElsewhere("Meter/Peak", peakIndexes, 2, KVariant(int32_t(-7))), 0x100);
    const std::string path = tempPath("roundtrip.img");
    ASSERT_EQ(m_core->saveToFile(path.c_str()), 0);
    m_core->processChanges();

    // The load has to replace these values, otherwise the checks below would pass without any
    // import. Their changes are still pending when the observer is added, so the write and the
    // load together end in one call.
    ASSERT_EQ(writeElsewhere("FaderBank/SelectedBank", kNoIndexes, 2, KVariant(int32_t(1))), 0x100);
    ASSERT_EQ(writeElsewhere("Meter/Peak", peakIndexes, 2, KVariant(int32_t(-90))), 0x100);
    TempModelData selected(lookUp(kSelectedBank));
    RecordingObserver observer;
    selected.addObserver(&observer);

    EXPECT_EQ(m_core->loadFromFile(path.c_str()), 0);
    EXPECT_EQ(readField("FaderBank/SelectedBank", kNoIndexes, 2).getInteger(), 6);
    EXPECT_EQ(readField("Meter/Peak", peakIndexes, 2).getInteger(), -7);
    EXPECT_EQ(observer.reasons, std::vector<int32_t> { 1 }) << "the load drains the changes";
    selected.removeObserver(&observer);
    std::remove(path.c_str());
}

// The good image holds -7 and the field is then set to -8, so a partly imported file would show up
// as a value other than -8.
TEST_F(ModelCoreTest, UnusableFilesChangeNothing)
{
    const uint32_t peakIndexes[] = { 1, 2 };
    ASSERT_EQ(writeElsewhere("Meter/Peak", peakIndexes, 2, KVariant(int32_t(-7))), 0x100);
    EXPECT_EQ(m_core->saveToFile("/nonexistent-folder/x.img"), kFileNotOpened);
    EXPECT_EQ(m_core->loadFromFile("/nonexistent-folder/x.img"), kFileNotOpened);
    EXPECT_EQ(m_core->saveToFile(nullptr), kFailed);

    const std::string saved = tempPath("good.img");
    ASSERT_EQ(m_core->saveToFile(saved.c_str()), 0);
    std::ifstream in(saved, std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Makes sure that the 88 bytes kept by the last case below are a real cut.
    ASSERT_GT(image.size(), 88u);
    ASSERT_EQ(writeElsewhere("Meter/Peak", peakIndexes, 2, KVariant(int32_t(-8))), 0x100);

    const std::string bad = tempPath("bad.img");
    // The cases are plain text, an image without its last 3 bytes, an empty file and the first 88
    // bytes of an image.
    for (const std::string& content : { std::string("not a root image at all"), image.substr(0, image.size() - 3),
             std::string(), image.substr(0, 88) }) {
        // The temporary stream closes at the end of this statement, so the content is in the file
        // before loadFromFile opens it.
        std::ofstream(bad, std::ios::binary | std::ios::trunc) << content;
        EXPECT_EQ(m_core->loadFromFile(bad.c_str()), kFailed) << content.size();
        EXPECT_EQ(readField("Meter/Peak", peakIndexes, 2).getInteger(), -8);
    }
    std::remove(saved.c_str());
    std::remove(bad.c_str());
}

// The other field stores 8 in SelectedBank, so the 0 expected at the end proves that the value
// already copied did not remain.
TEST_F(ModelCoreTest, AnImageThatFailsPartWayChangesNothing)
{
    // The same root, but "Bank" is a parameter: the import copies SelectedBank, then stops there.
    std::string clash = kConsoleSetupDefinition;
    const std::string bankCollection = "<collection name=\"Bank\" arraysize=\"7\">"
                                       "<parameter name=\"SelectedCH\" type=\"uint32_t\"><default>0</default>"
                                       "</parameter></collection>";
    // If find does not succeed, replace throws std::out_of_range, so the definition must contain
    // this collection letter for letter.
    clash.replace(clash.find(bankCollection), bankCollection.size(),
        "<parameter name=\"Bank\" type=\"uint8_t\"><default>0</default></parameter>");
    // One of the four collections became a parameter, so the declared count goes down with it.
    const std::string counts = "collections=\"4\"";
    clash.replace(clash.find(counts), counts.size(), "collections=\"3\"");
    auto other = DevctrlTest::buildField(clash, "ConsoleSetup", nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->setValueByPath(KVariant(int32_t(8)), "ConsoleSetup", "FaderBank/SelectedBank", 22, kNoIndexes, 2,
                  0, 1, 0, 0, 0, nullptr),
        0x100);
    // The order of declaration matters: the core is destroyed before the facade it points to, and
    // the facade before the field.
    DeviceControl::ReadwriteFacade otherFacade(other.get(), kGuiKey, nullptr, nullptr, 0);
    ModelCore otherCore(&otherFacade, 1, nullptr, kGuiKey);
    const std::string path = tempPath("clash.img");
    ASSERT_EQ(otherCore.saveToFile(path.c_str()), 0);

    EXPECT_EQ(m_core->loadFromFile(path.c_str()), kFailed);
    EXPECT_EQ(readField("FaderBank/SelectedBank", kNoIndexes, 2).getInteger(), 0);
    std::remove(path.c_str());
}

} // namespace
