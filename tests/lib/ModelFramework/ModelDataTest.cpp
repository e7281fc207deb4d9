/*
 * Tests a single model data object against a fake core that holds one value and counts the calls
 * reaching it. Queries go from the object to the core; a write must first pass the object's type
 * and the user-level filter. Release deletes the object only when no observer, hold or running
 * notification pass needs it, and the core learns of that through forgetModelData. The fake core
 * is declared before the handles because a handle's destructor releases its object, which then
 * calls the core.
 */
#include "ModelTestSupport.h"

#include "ModelFramework/IPrivate_ModelDataInterface.h"
#include "ModelFramework/Private_ModelData.h"
#include "ModelFramework/TempModelData.h"
#include "klib/ConsoleCapture.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ModelFramework::IModelData;
using ModelFramework::Private_ModelData;
using ModelFramework::TempModelData;
using namespace ModelTest;

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000002u);
constexpr int32_t kWrongKind = static_cast<int32_t>(0x80000004u);
constexpr int32_t kRefused = static_cast<int32_t>(0x8000000Bu);
constexpr int32_t kUnbound = static_cast<int32_t>(0x8000000Cu);
constexpr const char* kDenied = "WMID_PERMISSION_DENIED";

// A core with one stored value that counts what its model data asks of it.
class FakeCore : public ModelFramework::IPrivate_ModelDataInterface {
public:
    uint32_t getParameterInfo(const uint32_t*, uint32_t, int32_t*) override { return 0x20; }
    // Takes any value without comparing it with the old one, so the counter shows each write that
    // got past the model data object.
    int32_t setValue(const uint32_t*, uint32_t, const KVariant& newValue, uint32_t) override
    {
        ++writes;
        value = newValue;
        return 0;
    }
    // Leaves the error pointer alone. The 0 that a test finds in err was therefore set by the
    // model data object.
    KVariant getValue(const uint32_t*, uint32_t, uint8_t, uint8_t*, int32_t*) override { return value; }
    KVariant getDefault(const uint32_t*, uint32_t, int32_t*) override { return KVariant(int32_t(1)); }
    KVariant getNominal(const uint32_t*, uint32_t, int32_t*) override { return KVariant(int32_t(2)); }
    KVariant getMinimum(const uint32_t*, uint32_t, int32_t*) override { return KVariant(int32_t(0)); }
    KVariant getMaximum(const uint32_t*, uint32_t, int32_t*) override { return KVariant(int32_t(100)); }
    int32_t getScaling(const uint32_t*, uint32_t, int32_t*) override { return 10; }
    KVariant getStep(const uint32_t*, uint32_t, int32_t*) override { return KVariant(int32_t(5)); }
    int32_t getKind(const uint32_t*, uint32_t, int32_t*) override { return 7; }
    // A deleted object cannot be examined, so this count is how the tests notice a deletion.
    // Invalidating an object raises it too.
    int32_t forgetModelData(const uint32_t*, uint32_t, IModelData*) override
    {
        ++forgets;
        return 0;
    }

    // Shared by all objects of this core, since the address arguments are ignored.
    KVariant value { int32_t(5) };
    int writes = 0;
    int forgets = 0;
};

// {depth 3, ids 1 2 0, indexes 12 0 3} of a core with D = 3.
const uint32_t kAddress[] = { 3, 1, 2, 0, 12, 0, 3 };
// The text matches the address: 12, 0 and 3 are its indexes. "Mixing" is the root name and takes
// up no id or index.
constexpr const char* kPath = "/Mixing/DCA:12/Fader:0/Level:3";

// The caller owns the result and must release it or hand it to a TempModelData. The length 7 is
// one depth word, three ids and three indexes.
Private_ModelData* makeModelData(FakeCore* core, const char* path = kPath, int32_t type = IModelData::kTypeParameter)
{
    return new Private_ModelData(core, path, kAddress, 7, type);
}

// Registrations of one observer are counted: the second add returns 1 and uses no further table
// entry, so a pass still calls the observer once. After two adds it takes two removals to silence
// it.
TEST(ModelDataTest, AnObserverAddedTwiceIsRemovedTwice)
{
    FakeCore core;
    Private_ModelData* modelData = makeModelData(&core);
    RecordingObserver observer;
    EXPECT_EQ(modelData->addObserver(&observer), 0);
    EXPECT_EQ(modelData->addObserver(&observer), 1);
    EXPECT_EQ(modelData->removeObserver(&observer), 0);
    modelData->notifyObservers(1);
    EXPECT_EQ(observer.reasons, std::vector<int32_t> { 1 });
    modelData->removeObserver(&observer);
    modelData->notifyObservers(1);
    EXPECT_EQ(observer.reasons.size(), 1u);
    EXPECT_EQ(core.forgets, 0);
    modelData->release();
    EXPECT_EQ(core.forgets, 1) << "released without observers or holds, it left its core";
}

// Changes the observer list from inside a notification pass. The object must stay alive until the
// pass ends, skip an observer that was removed in the meantime, and leave a new one for the next
// pass.
TEST(ModelDataTest, AnObserverThatLeavesDuringThePassIsDeletedOnlyAfterIt)
{
    FakeCore core;
    Private_ModelData* modelData = makeModelData(&core);
    RecordingObserver leaving;
    RecordingObserver staying;
    RecordingObserver latecomer;
    // This runs before the turn of staying, although staying was added first, so the pass has to
    // start with the newer entry. The release comes while the pass is running and must not delete
    // the object under the caller.
    leaving.during = [&](IModelData* data) {
        data->removeObserver(&leaving);
        data->release();
        data->addObserver(&latecomer);
        data->removeObserver(&staying);
    };
    modelData->addObserver(&staying);
    modelData->addObserver(&leaving);
    modelData->notifyObservers(1);
    EXPECT_EQ(leaving.reasons.size(), 1u);
    EXPECT_TRUE(staying.reasons.empty()) << "removed before its turn in the pass";
    EXPECT_TRUE(latecomer.reasons.empty()) << "added during the pass, not armed";
    EXPECT_EQ(core.forgets, 0) << "no deletion during the pass";

    // The next pass must reach only latecomer, which also kept the object alive after the release
    // above. Deletion therefore needs another release once latecomer is removed.
    leaving.during = nullptr;
    modelData->notifyObservers(1);
    EXPECT_EQ(leaving.reasons.size(), 1u);
    EXPECT_EQ(latecomer.reasons.size(), 1u);
    modelData->removeObserver(&latecomer);
    modelData->release();
    EXPECT_EQ(core.forgets, 1);
}

// Registers nine observers and takes the fourth out, which leaves a gap in the middle that the
// pass has to skip without losing those behind it.
TEST(ModelDataTest, TheObserverTableGrowsAndReusesFreeEntries)
{
    FakeCore core;
    Private_ModelData* modelData = makeModelData(&core);
    // The vector must keep its size from here on, because the model data stores pointers to its
    // elements.
    std::vector<RecordingObserver> observers(9);
    for (RecordingObserver& observer : observers)
        EXPECT_EQ(modelData->addObserver(&observer), 0);
    modelData->removeObserver(&observers[3]);
    modelData->notifyObservers(1);
    for (size_t i = 0; i < observers.size(); ++i)
        EXPECT_EQ(observers[i].reasons.size(), i == 3 ? 0u : 1u) << i;
    // This loop removes the fourth observer a second time; the extra call must not upset the
    // others or block the deletion.
    for (RecordingObserver& observer : observers)
        modelData->removeObserver(&observer);
    modelData->release();
    EXPECT_EQ(core.forgets, 1);
}

// A release under a hold deletes nothing, and the later unhold does not make up for it: the object
// goes only with another release. The second unhold has no matching hold and must not keep that
// release from working.
TEST(ModelDataTest, HoldKeepsTheObjectUntilUnheld)
{
    FakeCore core;
    Private_ModelData* modelData = makeModelData(&core);
    modelData->hold();
    modelData->release();
    EXPECT_EQ(core.forgets, 0);
    modelData->unhold();
    modelData->unhold();
    modelData->release();
    EXPECT_EQ(core.forgets, 1);
}

// Asks objects of each type the same questions. Parameters forward them, while collections,
// read-only parameters and unbound objects each refuse a write with their own code before it
// reaches the core.
TEST(ModelDataTest, QueriesGoToTheCoreAndCollectionsRefuseThem)
{
    FakeCore core;
    TempModelData parameter(makeModelData(&core));
    int32_t err = -1;
    EXPECT_EQ(parameter.getValue(0, nullptr, &err).getInteger(), 5);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(parameter.getMaximum(&err).getInteger(), 100);
    EXPECT_EQ(parameter.getScaling(&err), 10);
    EXPECT_EQ(parameter.getParameterInfo(&err), 0x20u);
    EXPECT_STREQ(parameter.getPath(&err), kPath);
    // The length includes the terminating zero.
    EXPECT_EQ(parameter.getPathLength(&err), std::string(kPath).size() + 1);
    std::vector<uint32_t> indexes { 99 };
    EXPECT_EQ(parameter.getIndexes(indexes), 0);
    EXPECT_EQ(indexes, (std::vector<uint32_t> { 99, 12, 0, 3 })) << "appended, not replaced";

    TempModelData collection(makeModelData(&core, "/Mixing/DCA:12", IModelData::kTypeCollection));
    EXPECT_FALSE(collection.getValue(0, nullptr, &err).isValid());
    EXPECT_EQ(err, kWrongKind);
    // The core would answer 7, so the 0 shows that the collection did not ask it.
    EXPECT_EQ(collection.getKind(&err), 0);
    EXPECT_EQ(err, kWrongKind);
    EXPECT_EQ(collection.setValue(KVariant(int32_t(1)), 0), kWrongKind);

    TempModelData readOnly(makeModelData(&core, kPath, IModelData::kTypeReadOnly));
    EXPECT_EQ(readOnly.setValue(KVariant(int32_t(1)), 0), kRefused);

    // Two words cannot hold an address of depth 3, so the constructor accepts the arguments but
    // leaves the object unbound.
    TempModelData shortAddress(new Private_ModelData(&core, kPath, kAddress, 2, IModelData::kTypeParameter));
    EXPECT_EQ(shortAddress.getType(), IModelData::kTypeUnbound);
    EXPECT_EQ(shortAddress.setValue(KVariant(int32_t(1)), 0), kUnbound);
    EXPECT_EQ(core.writes, 0);
}

// Invalidation cuts the link to the core and leaves the object allocated for its holders.
// Observers get reason 16, the core is told once, and a second invalidate fails.
TEST(ModelDataTest, InvalidatedObjectTellsItsObserversAndAnswersUnbound)
{
    FakeCore core;
    Private_ModelData* modelData = makeModelData(&core);
    RecordingObserver observer;
    modelData->addObserver(&observer);
    EXPECT_EQ(modelData->invalidate(), 0);
    EXPECT_EQ(observer.reasons, std::vector<int32_t> { 16 });
    EXPECT_EQ(core.forgets, 1);
    EXPECT_EQ(modelData->getType(), IModelData::kTypeUnbound);
    int32_t err = 0;
    EXPECT_FALSE(modelData->getValue(0, nullptr, &err).isValid());
    EXPECT_EQ(err, kUnbound);
    // The path text stays readable, for instance for messages, while err still reports that the
    // object is unbound.
    EXPECT_STREQ(modelData->getPath(&err), kPath);
    EXPECT_EQ(err, kUnbound);
    EXPECT_EQ(modelData->setValue(KVariant(int32_t(1)), 0), kUnbound);
    EXPECT_EQ(modelData->invalidate(), kFailed);
    // Invalidation does not drop registrations, so the observer is removed here before the final
    // release.
    modelData->removeObserver(&observer);
    modelData->release();
    EXPECT_EQ(core.forgets, 1) << "an unbound object no longer reaches its core";
}

// Moves on by one character after a match, so overlapping matches count: "aa" occurs twice in
// "aaa".
size_t occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(ModelDataTest, WithoutFilterEveryParameterIsWritableAndThatIsLoggedOnce)
{
    DBGC::ConsoleCapture console;
    FakeCore core;
    TempModelData modelData(makeModelData(&core));
    EXPECT_TRUE(modelData.isWritable(0));
    EXPECT_EQ(modelData.setValue(KVariant(int32_t(8)), 0), 0);
    EXPECT_EQ(core.writes, 1);
    const std::string warning = "No user-level filter installed";
    // The warning comes once per process, and an earlier test may already have caused it, so 0 is
    // accepted as well as 1. Only the second write, after the console is cleared, has a fixed
    // expectation.
    EXPECT_LE(occurrences(console.text(), warning), 1u) << "the first unchecked write of the process logs it";
    console.clear();
    EXPECT_EQ(modelData.setValue(KVariant(int32_t(9)), 0), 0);
    EXPECT_EQ(occurrences(console.text(), warning), 0u);
}

// A refused write returns kRefused either way, but the user is warned only if the write would have
// changed something: 5 over 5 is silent, 6 over 5 warns once.
TEST(ModelDataTest, RefusedWritePostsTheWarningOnlyWhenTheValueWouldChange)
{
    WarningRecorder warnings;
    TestUserLevelFilter filter;
    filter.refusedRoots.insert("Mixing");
    // Declared after the filter, so the filter is uninstalled before it is destroyed.
    ScopedUserLevelFilter installed(&filter);
    FakeCore core;
    TempModelData modelData(makeModelData(&core));

    EXPECT_FALSE(modelData.isWritable(7));
    // The filter receives the root name without slashes, the depth, the three ids, the three
    // indexes and the origin 7.
    EXPECT_EQ(filter.questions.back(), "Mixing 3:1,2,0/12,0,3 7");
    EXPECT_EQ(modelData.setValue(KVariant(int32_t(5)), 7), kRefused);
    EXPECT_EQ(warnings.count(kDenied), 0) << "the parameter already holds 5";
    EXPECT_EQ(modelData.setValue(KVariant(int32_t(6)), 7), kRefused);
    EXPECT_EQ(warnings.count(kDenied), 1);
    EXPECT_EQ(core.writes, 0);
    EXPECT_EQ(core.value.getInteger(), 5);

    filter.refusedRoots.clear();
    EXPECT_EQ(modelData.setValue(KVariant(int32_t(6)), 7), 0);
    EXPECT_EQ(core.writes, 1);
}

// A root name needs a slash on both sides, as in "/Mixing/". These paths have none, so the filter
// is not even asked, although it would refuse both "" and "Gain".
TEST(ModelDataTest, PathWithoutRootNameIsAlwaysWritable)
{
    TestUserLevelFilter filter;
    filter.refusedRoots.insert("");
    filter.refusedRoots.insert("Gain");
    ScopedUserLevelFilter installed(&filter);
    FakeCore core;
    for (const char* path : { "Gain", "/Gain", "" }) {
        TempModelData modelData(makeModelData(&core, path));
        EXPECT_TRUE(modelData.isWritable(0)) << path;
    }
    EXPECT_TRUE(filter.questions.empty());
}

// A handle without an object gives neutral answers, such as scaling 1 and writable, and reports
// kUnbound where there is a result code.
TEST(TempModelDataTest, EmptyHandleAnswersAsUnbound)
{
    TempModelData handle;
    int32_t err = 0;
    EXPECT_EQ(handle.getType(), IModelData::kTypeUnbound);
    EXPECT_TRUE(handle.isWritable(0));
    EXPECT_EQ(handle.getScaling(&err), 1);
    EXPECT_EQ(err, kUnbound);
    EXPECT_EQ(handle.getPath(&err), nullptr);
    EXPECT_EQ(handle.getPathLength(&err), 0u);
    EXPECT_FALSE(handle.getDefault(&err).isValid());
    // The old entry must disappear: an empty handle clears the list, while a bound parameter
    // appends to it.
    std::vector<uint32_t> indexes { 4 };
    EXPECT_EQ(handle.getIndexes(indexes), kUnbound);
    EXPECT_TRUE(indexes.empty());
    for (int32_t result : { handle.setValue(KVariant(int32_t(1)), 0), handle.addObserver(nullptr),
             handle.removeObserver(nullptr), handle.hold(), handle.unhold(), handle.release() })
        EXPECT_EQ(result, kUnbound);
}

// A handle releases its object on reset and on destruction. That deletes the object only if nobody
// else needs it, as the observed object in the second half shows.
TEST(TempModelDataTest, ResetAndDestructionGiveTheReferenceBack)
{
    FakeCore core;
    {
        TempModelData handle(makeModelData(&core));
        handle.reset(makeModelData(&core));
        EXPECT_EQ(core.forgets, 1);
        EXPECT_EQ(handle.getType(), IModelData::kTypeParameter);
    }
    EXPECT_EQ(core.forgets, 2);

    RecordingObserver observer;
    // The raw pointer stays usable after the handle is gone only because the observer is
    // registered first.
    Private_ModelData* shared = makeModelData(&core);
    shared->addObserver(&observer);
    {
        TempModelData handle(shared);
    }
    EXPECT_EQ(core.forgets, 2) << "an observed object outlives the handle";
    shared->removeObserver(&observer);
    shared->release();
    EXPECT_EQ(core.forgets, 3);
}

} // namespace
