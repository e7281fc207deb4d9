/*
 * Tests SimpleModelCore, which presents a flat list of parameters as model data, on top of a fake
 * access with three parameters. An address is a single index, and a path is just the parameter's
 * name. Attaching an access registers the core as its callback; from then on values are read and
 * written through the access, and onParameterChanged passes changes on to observers directly.
 * Detaching clears the callback and unbinds the objects already handed out.
 */
#include "ModelTestSupport.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/ISimpleModelAccess.h"
#include "ModelFramework/ISimpleModelAccessCallback.h"
#include "ModelFramework/SimpleModelCore.h"
#include "klib/ConsoleCapture.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using ModelFramework::IModelData;
using ModelFramework::SimpleModelCore;
using namespace ModelTest;

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000002u);
constexpr int32_t kRefused = static_cast<int32_t>(0x8000000Bu);
constexpr int32_t kUnbound = static_cast<int32_t>(0x8000000Cu);
constexpr int32_t kOutOfRange = static_cast<int32_t>(0x8000000Du);

// Three effect parameters: "Time" (index 0), "Feedback", "Mix"; only "Mix" has a nominal.
class FakeAccess : public ModelFramework::ISimpleModelAccess {
public:
    void setCallback(ModelFramework::ISimpleModelAccessCallback* newCallback) override { callback = newCallback; }
    const char* getName() override { return "Delay"; }
    // A name that is not found leaves *index untouched and returns a failure code; the core turns
    // that into kOutOfRange for its own callers.
    int32_t indexOf(uint32_t* index, const char* name) override
    {
        for (uint32_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                *index = i;
                return 0;
            }
        }
        return static_cast<int32_t>(0x80000000u);
    }
    uint32_t getCount() override { return static_cast<uint32_t>(names.size()); }
    const char* getParameterName(uint32_t index) override { return names[index].c_str(); }
    uint32_t getParameterType(uint32_t) override { return 0x104; }
    int32_t getMinimum(uint32_t, KVariant* value) override { return store(value, 0); }
    int32_t getMaximum(uint32_t, KVariant* value) override { return store(value, 1000); }
    int32_t getDefault(uint32_t, KVariant* value) override { return store(value, 10); }
    // Fails for "Time" and "Feedback", which lets the tests check how the core passes on a missing
    // attribute.
    int32_t getNominal(uint32_t index, KVariant* value) override
    {
        return index == 2 ? store(value, 50) : static_cast<int32_t>(0x80000000u);
    }
    int32_t getScaling(uint32_t, int32_t* scaling) override
    {
        *scaling = 100;
        return 0;
    }
    int32_t getStep(uint32_t, KVariant* value) override { return store(value, 1); }
    const char* getUnit(uint32_t) override { return "ms"; }
    int32_t getKind(uint32_t, int32_t* kind) override
    {
        *kind = 3;
        return 0;
    }
    // Records index, value and rule flag as text, such as "1=9 rule", before storing the value.
    // The origin is not recorded.
    int32_t setValue(uint32_t index, const KVariant& value, uint32_t, bool applyRule) override
    {
        writes.push_back(std::to_string(index) + "=" + std::to_string(value.getInteger()) + (applyRule ? " rule" : ""));
        values[index] = value;
        return 0;
    }
    int32_t getValue(uint32_t index, KVariant* value, uint32_t) override
    {
        *value = values[index];
        return 0;
    }

    static int32_t store(KVariant* value, int32_t number)
    {
        *value = number;
        return 0;
    }

    // names and values run in parallel, and the methods do not check the index, so the core has to
    // stop anything above 2.
    std::vector<std::string> names { "Time", "Feedback", "Mix" };
    std::vector<KVariant> values { KVariant(int32_t(1)), KVariant(int32_t(2)), KVariant(int32_t(3)) };
    std::vector<std::string> writes;
    ModelFramework::ISimpleModelAccessCallback* callback = nullptr;
};

// Before an access is attached, lookups, reads and writes fail with kFailed. Answers that need no
// access still come: the address length is 1 and the scaling falls back to 1. isSameNode is false
// even for one and the same address.
TEST(SimpleModelCoreTest, WithoutAccessEveryLookupFails)
{
    SimpleModelCore core;
    IModelData* modelData = nullptr;
    const uint32_t address[] = { 0 };
    int32_t err = 0;
    EXPECT_EQ(core.getModelData(&modelData, address, 1), kFailed);
    EXPECT_EQ(core.getModelDataByPath(&modelData, "Time", 4), kFailed);
    EXPECT_EQ(core.setValue(address, 1, KVariant(int32_t(1)), 0), kFailed);
    EXPECT_FALSE(core.getValue(address, 1, 0, nullptr, &err).isValid());
    EXPECT_EQ(err, kFailed);
    EXPECT_EQ(core.getAddressLength(nullptr), 1u);
    EXPECT_EQ(core.getScaling(address, 1, nullptr), 1);
    EXPECT_FALSE(core.isSameNode(address, address));
}

// Name and index lead to the same object, whose getters pass on what the access reports for "Mix"
// at index 2.
TEST(SimpleModelCoreTest, ParametersAreFoundByIndexAndName)
{
    FakeAccess access;
    SimpleModelCore core;
    core.attachAccess(&access);
    EXPECT_EQ(access.callback, &core);
    EXPECT_STREQ(core.getName(), "Delay");

    IModelData* byName = nullptr;
    IModelData* byIndex = nullptr;
    const uint32_t address[] = { 2 };
    ASSERT_EQ(core.getModelDataByPath(&byName, "Mix", 3), 0);
    ASSERT_EQ(core.getModelData(&byIndex, address, 1), 0);
    EXPECT_EQ(byName, byIndex);
    EXPECT_STREQ(byName->getPath(nullptr), "Mix");
    EXPECT_EQ(byName->getValue(0, nullptr, nullptr).getInteger(), 3);
    EXPECT_EQ(byName->getParameterInfo(nullptr), 0x104u) << "the type code itself";
    EXPECT_EQ(byName->getNominal(nullptr).getInteger(), 50);
    EXPECT_EQ(byName->getScaling(nullptr), 100);

    IModelData* missing = nullptr;
    EXPECT_EQ(core.getModelDataByPath(&missing, "Depth", 5), kOutOfRange);
    EXPECT_EQ(core.getModelDataByPath(&missing, nullptr, 5), kRefused);
    const uint32_t beyond[] = { 3 };
    EXPECT_EQ(core.getModelData(&missing, beyond, 1), kOutOfRange);
    // Failed lookups leave the output pointer as it was, here null.
    EXPECT_EQ(missing, nullptr);

    int32_t err = 0;
    const uint32_t time[] = { 0 };
    EXPECT_FALSE(core.getNominal(time, 1, &err).isValid());
    EXPECT_EQ(err, kFailed) << "the access has no nominal for Time";
    uint32_t nameLength = 0;
    EXPECT_STREQ(core.getChildName("Feedback", 8, 0, &nameLength, &err), "Feedback");
    // Eight letters and the terminating zero.
    EXPECT_EQ(nameLength, 9u);
    EXPECT_EQ(core.getChildArraySize("Feedback", 8, 1, &err), 0u);
    EXPECT_EQ(err, kOutOfRange);
    // The sevens show that both words are written: "Feedback" has index 1, and the unused second
    // word is set to 0.
    uint32_t words[2] = { 7, 7 };
    EXPECT_EQ(core.pathToAddress(words, 2, "Feedback", 8), 0);
    EXPECT_EQ(words[0], 1u);
    EXPECT_EQ(words[1], 0u);
    // Level 1 is the only level, and its index selects the parameter, so 2 is the highest value
    // allowed for three parameters.
    EXPECT_EQ(core.setIndex(words, 2, 1, 3), kOutOfRange);
    EXPECT_EQ(core.setIndex(words, 2, 1, 2), 0);
    EXPECT_EQ(core.getIndex(words, 2, 1, &err), 2u);
    core.detachAccess();
}

// Parameter 1 already holds 2, so writing 2 succeeds without a call to the access. Writing 9 gets
// through, and the core asks for the rule to be applied.
TEST(SimpleModelCoreTest, WritingTheCurrentValueDoesNotReachTheAccess)
{
    FakeAccess access;
    SimpleModelCore core;
    core.attachAccess(&access);
    const uint32_t address[] = { 1 };
    EXPECT_EQ(core.setValue(address, 1, KVariant(int32_t(2)), 4), 0);
    EXPECT_TRUE(access.writes.empty());
    EXPECT_EQ(core.setValue(address, 1, KVariant(int32_t(9)), 4), 0);
    EXPECT_EQ(access.writes, std::vector<std::string> { "1=9 rule" });
    core.detachAccess();
}

// Observers are called inside onParameterChanged, with no drain in between. A valid index without
// an object is accepted silently, while an index past the end is an error.
TEST(SimpleModelCoreTest, ChangesReachObserversAndDetachUnbindsEveryObject)
{
    FakeAccess access;
    SimpleModelCore core;
    core.attachAccess(&access);
    IModelData* time = nullptr;
    ASSERT_EQ(core.getModelDataByPath(&time, "Time", 4), 0);
    RecordingObserver observer;
    time->addObserver(&observer);

    EXPECT_EQ(core.onParameterChanged(0), 0);
    EXPECT_EQ(core.onParameterChanged(1), 0) << "no object made for it yet";
    EXPECT_EQ(core.onParameterChanged(3), kOutOfRange);
    EXPECT_EQ(observer.reasons, std::vector<int32_t> { 1 });

    // Detaching sends reason 16 to the observer, so the list becomes 1, 16. The object remains
    // allocated until the test removes its observer and releases it.
    core.detachAccess();
    EXPECT_EQ(access.callback, nullptr);
    EXPECT_EQ(observer.reasons, (std::vector<int32_t> { 1, 16 }));
    EXPECT_EQ(time->getType(), IModelData::kTypeUnbound);
    EXPECT_EQ(time->setValue(KVariant(int32_t(1)), 0), kUnbound);
    EXPECT_EQ(core.onParameterChanged(0), kFailed);
    time->removeObserver(&observer);
    time->release();
}

// Both calls return 0 even for a null observer and only leave a trace on the console. That text is
// compared exactly, bracketed numbers included, so it must change together with the core's output.
TEST(SimpleModelCoreTest, NodeObserversAreNotSupported)
{
    DBGC::ConsoleCapture console;
    SimpleModelCore core;
    const uint32_t address[] = { 0 };
    EXPECT_EQ(core.addNodeObserver(nullptr, address, 1), 0);
    EXPECT_EQ(core.removeNodeObserver(nullptr, address, 1), 0);
    EXPECT_EQ(console.text(),
        "****** K_DBGBRK lib/ModelFramework/SimpleModelCore:[415]\n"
        "****** K_DBGBRK lib/ModelFramework/SimpleModelCore:[428]\n");
}

} // namespace
