/*
 * Checks the explorer's model data adapter and its collection from two sides. A mocked IModelData
 * shows which calls the adapter makes on what it is bound to, and the test fires notices into the
 * adapter directly. The fixture's collections then resolve addresses to adapters, report types and
 * count children. An adapter obtained from getModelData is the caller's to end, by delete or by
 * release() once its observers are gone.
 */
#include "ExplorerTestSupport.h"

#include "MMSExplorer/ExplorerModelData.h"
#include "MMSExplorer/ExplorerModelDataCollection.h"
#include "MMSExplorer/ExplorerTypes.h"
#include "MMSExplorer/IExplorerModelDataObserver.h"
#include "ModelFramework/IModelData.h"

#include <gmock/gmock.h>

#include <functional>

namespace ExplorerTest {
namespace {

using testing::_;
using testing::NiceMock;
using testing::Return;

// Stands in for the bound model data. Methods without an expectation return default values such as
// 0 or nullptr.
class MockModelData : public ModelFramework::IModelData {
public:
    MOCK_METHOD(int32_t, getType, (), (override));
    MOCK_METHOD(bool, isWritable, (uint32_t), (override));
    MOCK_METHOD(uint32_t, getParameterInfo, (int32_t*), (override));
    MOCK_METHOD(const char*, getPath, (int32_t*), (override));
    MOCK_METHOD(uint32_t, getPathLength, (int32_t*), (override));
    MOCK_METHOD(int32_t, getIndexes, (std::vector<uint32_t>&), (override));
    MOCK_METHOD(int32_t, setValue, (const KVariant&, uint32_t), (override));
    MOCK_METHOD(KVariant, getValue, (uint8_t, uint8_t*, int32_t*), (override));
    MOCK_METHOD(KVariant, getDefault, (int32_t*), (override));
    MOCK_METHOD(KVariant, getNominal, (int32_t*), (override));
    MOCK_METHOD(KVariant, getMinimum, (int32_t*), (override));
    MOCK_METHOD(KVariant, getMaximum, (int32_t*), (override));
    MOCK_METHOD(int32_t, getScaling, (int32_t*), (override));
    MOCK_METHOD(KVariant, getStep, (int32_t*), (override));
    MOCK_METHOD(int32_t, getKind, (int32_t*), (override));
    MOCK_METHOD(int32_t, addObserver, (ModelFramework::IModelDataObserver*), (override));
    MOCK_METHOD(int32_t, removeObserver, (ModelFramework::IModelDataObserver*), (override));
    MOCK_METHOD(int32_t, release, (), (override));
    MOCK_METHOD(int32_t, hold, (), (override));
    MOCK_METHOD(int32_t, unhold, (), (override));
};

// Logs the reason first and then runs the optional hook, so a test can act on the adapter while it
// is still telling its observers.
class Recorder : public UI::IExplorerModelDataObserver {
public:
    int32_t onExplorerModelDataChanged(UI::IExplorerModelData* modelData, int32_t reason) override
    {
        reasons.push_back(reason);
        if (during)
            during(modelData);
        return 0;
    }
    std::vector<int32_t> reasons;
    std::function<void(UI::IExplorerModelData*)> during;
};

TEST(ExplorerModelDataTest, ObserversAreKeptOnceCannotLeaveWhileToldAndTheLastReleaseLetsGo)
{
    // NiceMock keeps calls without an expectation from producing warnings; the calls that matter
    // are expected explicitly.
    NiceMock<MockModelData> bound;
    ModelFramework::IModelDataObserver* registered = nullptr;
    // Captures the pointer the adapter registers during construction. The test later calls it to
    // play the part of the model data announcing a change.
    EXPECT_CALL(bound, addObserver(_)).WillOnce([&](ModelFramework::IModelDataObserver* o) {
        registered = o;
        return 0;
    });
    auto* data = new UI::ExplorerModelData(&bound);
    ASSERT_EQ(registered, static_cast<ModelFramework::IModelDataObserver*>(data));

    Recorder first;
    Recorder second;
    EXPECT_EQ(data->addObserver(&first), 0);
    // Adding the same observer again succeeds but leaves one entry. With two entries, the first
    // notice would have logged { 1, 1 }.
    EXPECT_EQ(data->addObserver(&first), 0);
    EXPECT_EQ(data->addObserver(nullptr), kFailed);
    EXPECT_EQ(data->addObserver(&second), 0);
    EXPECT_EQ(data->removeObserver(&second), 0);
    EXPECT_EQ(data->removeObserver(&second), 0) << "removing an unknown observer changes nothing";
    int32_t removedInside = 0;
    // Tries to leave from inside the notice. The call must fail, since the adapter is then in the
    // middle of telling its observers.
    first.during = [&](UI::IExplorerModelData* told) { removedInside = told->removeObserver(&first); };
    registered->onModelDataChanged(&bound, 1);
    registered->onModelDataChanged(&bound, 3);
    EXPECT_EQ(first.reasons, std::vector<int32_t> { 1 }) << "one entry; reason 3 is no notice";
    EXPECT_EQ(removedInside, kFailed);
    // Without clearing the hook, the next notice would try the removal again. Reason 16 arriving
    // shows that the refused removal left the entry in place.
    first.during = nullptr;
    registered->onModelDataChanged(&bound, 16);
    EXPECT_EQ(first.reasons, (std::vector<int32_t> { 1, 16 })) << "still registered";

    // release() reports success although an observer is still registered, but the bound data must
    // not be released yet.
    EXPECT_CALL(bound, release()).Times(0);
    EXPECT_EQ(data->release(), 0) << "an observer keeps it";
    // Checks the "no release" expectation at this point and removes it, so that the single release
    // expected next is judged on its own.
    testing::Mock::VerifyAndClearExpectations(&bound);
    // The adapter has to withdraw the same pointer it registered at construction, or the bound
    // data would keep an observer that no longer exists.
    EXPECT_CALL(bound, removeObserver(registered)).WillOnce(Return(0));
    EXPECT_CALL(bound, release()).WillOnce(Return(0));
    EXPECT_EQ(data->removeObserver(&first), 0);
    EXPECT_EQ(data->release(), 0);
}

TEST(ExplorerModelDataTest, WithoutModelDataEveryQueryFails)
{
    // With nothing bound, queries report failure through the result pointer and return a neutral
    // value: no type, an invalid variant, kind 0.
    UI::ExplorerModelData data(nullptr);
    int32_t result = 0;
    EXPECT_EQ(data.getType(&result), UI::ExplorerType::kNone);
    EXPECT_EQ(result, kFailed);
    EXPECT_FALSE(data.getValue(&result).isValid());
    EXPECT_EQ(data.getNodeKind(), 0);
    EXPECT_EQ(data.setValue(KVariant(int32_t(1))), kFailed);
    UI::ExplorerModelDataCollection collection(nullptr);
    UI::IExplorerModelData* modelData = nullptr;
    EXPECT_EQ(collection.getModelData("InputChannel:0", &modelData), kFailed);
    EXPECT_EQ(collection.getChildCount("", &result), 0u);
    EXPECT_EQ(result, kFailed);
    // The name is an empty string and not null, so it can be used as text without a check.
    EXPECT_STREQ(collection.getName(), "");
}

using BindingTest = ExplorerFixture;

// One node and what is expected of it: code from getType, nodeKind from getNodeKind, and name as
// the text explorerTypeName gives for that code.
struct TypeRow {
    const char* address;
    uint32_t code;
    int32_t nodeKind;
    const char* name;
};

TEST_F(BindingTest, TypeCodesOfEveryKindOfNode)
{
    // The eight named codes are single bits from 1 to 128. The last two rows have no name for
    // different reasons: On:0 is a node of kind 3 with code 0, while Fader:0 has code 256 and kind
    // 19.
    const TypeRow rows[] = {
        { "Setting:0/Trim:0", 1, 3, "Signed BYTE" },
        { "InputChannel:1/Fader:0/Level:0", 2, 3, "Signed Short" },
        { "Setting:0/Delay:0", 4, 3, "Signed Long" },
        { "Setting:0/Pan:0", 8, 3, "Unsigned BYTE" },
        { "Setting:0/Gain:0", 16, 3, "Unsigned Short" },
        { "Setting:0/Source:0", 32, 3, "Unsigned Long" },
        { "InputChannel:0/Name:0", 64, 3, "String" },
        { "Setting:0/Ratio:0", 128, 3, "float" },
        { "InputChannel:0/Fader:0/On:0", 0, 3, "" },
        { "InputChannel:0/Fader:0", 256, 19, "" },
    };
    for (const TypeRow& row : rows) {
        UI::IExplorerModelData* data = nullptr;
        // Results of 0 and above count as success, so the check is for the sign and not for
        // equality with 0.
        ASSERT_GE(m_mixingCollection->getModelData(row.address, &data), 0) << row.address;
        EXPECT_EQ(data->getType(nullptr), row.code) << row.address;
        EXPECT_EQ(data->getNodeKind(), row.nodeKind) << row.address;
        EXPECT_EQ(UI::explorerTypeName(row.code), QString::fromUtf8(row.name)) << row.address;
        delete data;
    }
}

TEST_F(BindingTest, FullAndRelativeAddressesReachOneModelDataAndAForeignRootIsRefused)
{
    UI::IExplorerModelData* full = nullptr;
    UI::IExplorerModelData* relative = nullptr;
    ASSERT_GE(m_mixingCollection->getModelData("/Mixing/InputChannel:3/Fader:0/Level:0", &full), 0);
    ASSERT_GE(m_mixingCollection->getModelData("InputChannel:3/Fader:0/Level:0", &relative), 0);
    EXPECT_NE(full, relative) << "every call makes its own adapter";
    EXPECT_EQ(full->getPath(nullptr), "/Mixing/InputChannel:3/Fader:0/Level:0");
    EXPECT_EQ(relative->getPath(nullptr), full->getPath(nullptr));
    Recorder fullObserver;
    Recorder relativeObserver;
    full->addObserver(&fullObserver);
    relative->addObserver(&relativeObserver);
    // The index list { 3, 0, 0 } gives one index for each part of the path and so names
    // InputChannel:3/Fader:0/Level:0, the node both adapters are bound to.
    ASSERT_GE(m_mixing->writeElsewhere("InputChannel/Fader/Level", { 3, 0, 0 }, KVariant(int16_t(-5))), 0);
    // The notices need not have arrived when the write returns, so the test waits until both
    // observers have logged one.
    EXPECT_TRUE(spinUntil([&] { return !fullObserver.reasons.empty() && !relativeObserver.reasons.empty(); }));
    EXPECT_EQ(full->getValue(nullptr).getInteger(), -5);
    for (UI::IExplorerModelData* data : { full, relative }) {
        // The observer leaves before release(), because an adapter that still has an observer is
        // kept.
        data->removeObserver(data == full ? &fullObserver : &relativeObserver);
        data->release();
    }

    UI::IExplorerModelData* foreign = nullptr;
    // The same address is accepted by the other collection below, so the refusal is due to the
    // root name and not to a missing node.
    EXPECT_LT(m_mixingCollection->getModelData("/Processing/InputChannel:0/Fader:0/Level:0", &foreign), 0);
    EXPECT_EQ(foreign, nullptr);
    EXPECT_GE(m_processingCollection->getModelData("/Processing/InputChannel:0/Fader:0/Level:0", &foreign), 0);
    delete foreign;
}

TEST_F(BindingTest, NavigationCountsChildrenNamesAndArraySizes)
{
    int32_t result = 0;
    EXPECT_STREQ(m_mixingCollection->getName(), "Mixing");
    EXPECT_EQ(m_mixingCollection->getChildCount("", &result), 2u);
    EXPECT_EQ(m_mixingCollection->getChildCount("InputChannel/", &result), 3u);
    std::string name;
    std::vector<std::string> names;
    for (uint32_t i = 0; i < 3; ++i) {
        // The trailing slash asks for what lies below InputChannel without choosing an index. The
        // names are compared unordered, so their order is not part of the check.
        EXPECT_GE(m_mixingCollection->getChildName("InputChannel/", i, &name), 0);
        names.push_back(name);
    }
    EXPECT_THAT(names, testing::UnorderedElementsAre("Fader", "ToMix", "Name"));
    // Three children have indexes 0 to 2. Index 3 fails and also empties name, which still held
    // the last child's name.
    EXPECT_LT(m_mixingCollection->getChildName("InputChannel/", 3, &name), 0);
    EXPECT_EQ(name, "");

    // The second argument picks the part of the path whose array size is wanted, counting from 1:
    // here InputChannel with 4 entries, and with 2 in the next call ToMix with 16.
    EXPECT_EQ(m_mixingCollection->getIndexCount("InputChannel:0", 1, &result), 4u);
    EXPECT_EQ(m_mixingCollection->getIndexCount("/Mixing/InputChannel:0/ToMix:0", 2, &result), 16u);
    EXPECT_EQ(result, 0);
    // Four channels have indexes 0 to 3, so 4 is the first one outside. The count is then 0 and
    // the failure shows in result.
    EXPECT_EQ(m_mixingCollection->getIndexCount("InputChannel:4", 1, &result), 0u);
    EXPECT_LT(result, 0) << "an index beyond its array";
}

} // namespace
} // namespace ExplorerTest
