/*
 * Checks how the broker registers fields under path names and lends them out, directly or through
 * facades. Each BrokerTest case starts with a fresh mutex, a field built on that mutex, and a
 * broker initialised with the mutex and a notifier that records its events. A case usually
 * registers the field, opens a facade or borrows the field, gives it back and unregisters the
 * name, checking result codes, states and events on the way. Unregistering depends on that order:
 * it is refused while a facade or a borrowed field is still out. The tree of composite items is
 * also tested by itself, without a broker.
 */
#include "TestFields.h"

#include "devctrl/CompositeMmsItem.h"
#include "devctrl/IBrokerNotifier.h"
#include "devctrl/IFacadeInterceptor.h"
#include "devctrl/MMSBroker.h"
#include "devctrl/ReadwriteFacade.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "klib/KVariant.h"
#include "mms/Field.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using DeviceControl::IBrokerNotifier;
using DeviceControl::IFacade;
using DeviceControl::MMSBroker;
using DeviceControl::ReadonlyFacade;
using DeviceControl::ReadwriteFacade;
using namespace DevctrlTest;

namespace {

// As int32_t these codes are large negative numbers, so they cannot be confused with success (0),
// the leaf states 1 and 2, or the composite state -1.
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000002u);
constexpr int32_t kWrongState = static_cast<int32_t>(0x80000004u);
constexpr int32_t kNoField = static_cast<int32_t>(0x80000005u);
constexpr int32_t kNoSuchName = static_cast<int32_t>(0x80000006u);
constexpr int32_t kNameTaken = static_cast<int32_t>(0x80000008u);
constexpr int32_t kNotInitialized = static_cast<int32_t>(0x80000009u);
constexpr int32_t kNotSupported = static_cast<int32_t>(0x8000000Au);
// Wider than 16 bits, so it can never equal a task id, which is a uint16_t.
constexpr uint32_t kKey = 0x10021;

// Keeps the events in order of arrival and has no lock of its own. The tests read the list only
// after any other thread has been joined.
class RecordingNotifier : public IBrokerNotifier {
public:
    void onBrokerEvent(uint16_t task, int32_t event) override { events.emplace_back(task, event); }
    std::vector<std::pair<uint16_t, int32_t>> events;
};

// The id starts at 0, so 0 is what the caller sees if osGetTaskId writes nothing.
uint16_t callingTask()
{
    uint16_t task = 0;
    osGetTaskId(&task);
    return task;
}

// Runs the code on a thread of its own, so the broker sees another task.
void onOtherTask(const std::function<void()>& code)
{
    std::thread other(code);
    // Joining before the return keeps the caller's locals alive for code that captures them by
    // reference, and makes its results visible to the caller.
    other.join();
}

class BrokerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(osInitialize(), OS_OK); }
    static void TearDownTestSuite() { EXPECT_EQ(osFinalize(), OS_OK); }

    void SetUp() override
    {
        m_lock = std::make_unique<DeviceControl::MMSMutex>();
        m_field = buildField(kMainDefinition, "Main", m_lock.get(), &m_wakes);
        ASSERT_NE(m_field, nullptr);
        // The broker gets the same mutex the field was built on, so both work under one lock.
        ASSERT_EQ(m_broker.initialize(m_lock.get(), &m_notifier), 0);
    }

    // Folds the result code and the state into one number: the state when the call succeeds, else
    // the negative code. A registered leaf gives 1, a group -1, and an unknown name kNoSuchName.
    int32_t state(const char* name)
    {
        int32_t value = 0;
        const int32_t result = m_broker.getFieldState(&value, name);
        return result == 0 ? value : result;
    }

    // Members are destroyed in reverse order: the broker goes first, then the notifier and the
    // field, while the mutex and the wake recorder they were given still exist. Keep this order
    // when adding members.
    WakeRecorder m_wakes;
    std::unique_ptr<DeviceControl::MMSMutex> m_lock;
    std::unique_ptr<MMS::Field> m_field;
    RecordingNotifier m_notifier;
    MMSBroker m_broker;
};

TEST_F(BrokerTest, EveryOperationNeedsInitialisationFirst)
{
    // A broker of its own, because SetUp has already initialised the fixture's.
    MMSBroker broker;
    MMS::IField* field = m_field.get();
    IFacade* facade = nullptr;
    int32_t value = 0;
    EXPECT_EQ(broker.registerField(field, "Mixing", 0, 0), kNotInitialized);
    EXPECT_EQ(broker.unregisterField(&field, "Mixing"), kNotInitialized);
    EXPECT_EQ(broker.getField(&field, "Mixing"), kNotInitialized);
    EXPECT_EQ(broker.releaseField(&field, "Mixing"), kNotInitialized);
    EXPECT_EQ(broker.getFieldState(&value, "Mixing"), kNotInitialized);
    EXPECT_EQ(broker.openFacade(&facade, "Mixing", 0, 0, 1, 0), kNotInitialized);
    EXPECT_EQ(broker.closeFacade(&facade, "Mixing"), kNotInitialized);
    // A null notifier is accepted. The second call is refused although its arguments are the same.
    EXPECT_EQ(broker.initialize(m_lock.get(), nullptr), 0);
    EXPECT_EQ(broker.initialize(m_lock.get(), nullptr), kWrongState);
    EXPECT_EQ(MMSBroker::getInstance(), MMSBroker::getInstance());
}

TEST_F(BrokerTest, FinalizeWaitsForAnEmptyRegistryAndAllowsANewModel)
{
    MMSBroker broker;
    EXPECT_EQ(broker.finalize(), kNotInitialized);
    ASSERT_EQ(broker.initialize(m_lock.get(), &m_notifier), 0);
    ASSERT_EQ(broker.registerField(m_field.get(), "Mixing", 0, 0), 0);
    EXPECT_EQ(broker.finalize(), kWrongState) << "a field is still registered";
    MMS::IField* field = nullptr;
    ASSERT_EQ(broker.unregisterField(&field, "Mixing"), 0);
    // Drops the events of the first registration and removal, so that the check for emptiness
    // below covers only what happens after finalize.
    m_notifier.events.clear();
    EXPECT_EQ(broker.finalize(), 0);
    // After finalize the broker answers as it did before its first initialize.
    EXPECT_EQ(broker.registerField(m_field.get(), "Mixing", 0, 0), kNotInitialized);

    RecordingNotifier next;
    ASSERT_EQ(broker.initialize(m_lock.get(), &next), 0) << "a second model after the first";
    ASSERT_EQ(broker.registerField(m_field.get(), "Mixing", 0, 0), 0);
    EXPECT_EQ(next.events.size(), 1u);
    EXPECT_TRUE(m_notifier.events.empty()) << "the first notifier is forgotten";
    ASSERT_EQ(broker.unregisterField(&field, "Mixing"), 0);

    // A field of a group: the group goes with its last field.
    ASSERT_EQ(broker.registerField(m_field.get(), "Console/Mixing", 0, 0), 0);
    ASSERT_EQ(broker.unregisterField(&field, "Console/Mixing"), 0);
    // This succeeds only with an empty registry, so a leftover \"Console\" group would show up
    // here as kWrongState.
    EXPECT_EQ(broker.finalize(), 0);
}

TEST_F(BrokerTest, NamesAreRegisteredOnceAndCheckedPerComponent)
{
    EXPECT_EQ(m_broker.registerField(m_field.get(), "Mixing", 0, 0), 0);
    // The name decides, not the field: even the very same field is refused under a name in use.
    EXPECT_EQ(m_broker.registerField(m_field.get(), "Mixing", 0, 0), kNameTaken);
    EXPECT_EQ(state("Mixing"), 1);
    // One event for two attempts, so the refused registration raised none.
    EXPECT_EQ(m_notifier.events, (std::vector<std::pair<uint16_t, int32_t>> { { 0, 0 } }));

    // The limit is 23 characters for a component; 24 is refused as a name, not cut to fit.
    const std::string name23(23, 'n');
    const std::string name24(24, 'n');
    EXPECT_EQ(m_broker.registerField(m_field.get(), name24.c_str(), 0, 0), kNoSuchName);
    EXPECT_EQ(m_broker.registerField(m_field.get(), name23.c_str(), 0, 0), 0);
    EXPECT_EQ(m_broker.registerField(m_field.get(), "Mixing/Sub", 0, 0), kNotSupported) << "a leaf has no children";
    EXPECT_EQ(m_broker.registerField(m_field.get(), nullptr, 0, 0), kBadArgument);

    IFacade* facade = nullptr;
    // An empty component at the end or the front makes the name invalid. A well-formed name that
    // nobody registered gets the same code.
    EXPECT_EQ(m_broker.openFacade(&facade, "Mixing/", 0, 0, 1, kKey), kNoSuchName);
    EXPECT_EQ(m_broker.openFacade(&facade, "/Mixing", 0, 0, 1, kKey), kNoSuchName);
    EXPECT_EQ(m_broker.openFacade(&facade, "Processing", 0, 0, 1, kKey), kNoSuchName);
    EXPECT_EQ(facade, nullptr);
}

TEST_F(BrokerTest, CompositeNamesGiveTheFacadeItsClientPrefix)
{
    ASSERT_EQ(m_broker.registerField(m_field.get(), "Engine00/Mixing", 0, 0), 0);
    // Only the leaf was registered; the broker made the group \"Engine00\" on the way, and -1
    // marks it as a composite.
    EXPECT_EQ(state("Engine00"), -1);
    EXPECT_EQ(state("Engine00/Mixing"), 1);
    EXPECT_EQ(state("Engine00//Mixing"), 1) << "a run of '/' is one separator";

    IFacade* facade = nullptr;
    // A group has no field behind it, so there is nothing to open a facade on.
    EXPECT_EQ(m_broker.openFacade(&facade, "Engine00", 0, 0, 1, kKey), kWrongState);
    ASSERT_EQ(m_broker.openFacade(&facade, "Engine00/Mixing", 0, 0, 1, kKey), 0);
    // Access mode 0 gives a writable facade. The cast also reaches the client name, which is the
    // path in front of the leaf name.
    auto* opened = dynamic_cast<ReadwriteFacade*>(facade);
    ASSERT_NE(opened, nullptr);
    EXPECT_STREQ(opened->getClientName(), "Engine00");
    EXPECT_EQ(opened->getSubscriberKey(), kKey);

    MMS::IField* field = nullptr;
    EXPECT_EQ(m_broker.unregisterField(&field, "Engine00"), kWrongState) << "it still has a child";
    EXPECT_EQ(m_broker.closeFacade(&facade, "Engine00/Mixing"), 0);
    // Closing sets the caller's pointer to null, so the facade cannot be used again through it.
    EXPECT_EQ(facade, nullptr);
    EXPECT_EQ(m_broker.unregisterField(&field, "Engine00/Mixing"), 0);
    // Unregistering hands back the registered pointer. The field still belongs to the fixture's
    // unique_ptr.
    EXPECT_EQ(field, m_field.get());
}

// Declines every request. The composite test needs just two distinct addresses to tell one
// interceptor from another.
class SilentInterceptor : public DeviceControl::IFacadeInterceptor {
public:
    int32_t interceptSetValue(const KVariant&, const char*, const char*, const char*, const uint32_t*, const uint32_t*,
        uint32_t, uint8_t, uint8_t, uint8_t, uint8_t, uint32_t, MMS::ISetChecker*) override
    {
        return kDeclined;
    }
    int32_t interceptGetValue(KVariant*, uint8_t*, const char*, const char*, const char*, const uint32_t*,
        const uint32_t*, uint32_t, uint8_t, uint32_t) override
    {
        return kDeclined;
    }
    int32_t interceptGetMinimum(KVariant*, const char*, const char*, const char*, const uint32_t*, uint32_t) override
    {
        return kDeclined;
    }
    int32_t interceptGetMaximum(KVariant*, const char*, const char*, const char*, const uint32_t*, uint32_t) override
    {
        return kDeclined;
    }
};

TEST(CompositeItemTest, KeepsOneInterceptorAndRefusesTheRecordOperations)
{
    DeviceControl::CompositeMmsItem item;
    SilentInterceptor first;
    SilentInterceptor second;
    EXPECT_EQ(item.setInterceptor(&first), 0);
    // A second interceptor is refused while one is set; the slot has to be emptied with nullptr
    // first.
    EXPECT_EQ(item.setInterceptor(&second), kWrongState);
    EXPECT_EQ(item.getInterceptor(), &first);
    EXPECT_EQ(item.setInterceptor(nullptr), 0);
    EXPECT_EQ(item.setInterceptor(&second), 0);
    EXPECT_EQ(item.getItemState(), -1);
    EXPECT_EQ(item.getAccessMode(), -1);
    EXPECT_EQ(item.addReference(), kNotSupported);
    EXPECT_EQ(item.setItemField(nullptr), kNotSupported);

    // Length 0 takes the whole text. The missing composites \"A\" and \"A/B\" are created along
    // with the leaf \"C\", which is why adding \"A/B\" next finds the name taken.
    EXPECT_EQ(item.addItem("A/B/C", 0, 0), 0);
    EXPECT_EQ(item.addItem("A/B", 0, 0), kNameTaken);
    // \"A/B/C\" already exists, yet the answer is kBadArgument: the last argument is checked
    // before the name.
    EXPECT_EQ(item.addItem("A/B/C", 0, 2), kBadArgument);
    EXPECT_EQ(item.addItem("A/B/C/D", 0, 0), kNotSupported);
    EXPECT_EQ(item.addItem("/A", 0, 0), kNoSuchName);
    EXPECT_NE(item.findItem("A/B/C", 0), nullptr);
    ASSERT_NE(item.findItem("A/B/C", 3), nullptr);
    EXPECT_TRUE(item.findItem("A/B/C", 3)->isComposite()) << "the length cuts the path to \"A/B\"";
    EXPECT_EQ(item.removeItem("A/X", 0), kNoSuchName);
    EXPECT_EQ(item.removeItem("A/B", 0), 0) << "a composite goes with its subtree";
    EXPECT_EQ(item.findItem("A/B/C", 0), nullptr);
    // Removing \"A/B\" leaves its parent \"A\" in place although it is now empty, so one child
    // remains.
    EXPECT_EQ(item.countChildren(), 1u);
}

TEST_F(BrokerTest, RemovalWaitsForTheLastFacade)
{
    // Taken on the registering thread, because the event sent at the last close is addressed to
    // this task.
    const uint16_t registrar = callingTask();
    ASSERT_EQ(m_broker.registerField(m_field.get(), "Mixing", 0, 0), 0);
    IFacade* facade = nullptr;
    // The 1 after the name makes the facade subscribe under kKey while it is opened.
    ASSERT_EQ(m_broker.openFacade(&facade, "Mixing", 1, 0, 1, kKey), 0);
    ASSERT_NE(facade, nullptr);
    m_notifier.events.clear();

    MMS::IField* field = nullptr;
    int32_t foreignResult = 0;
    onOtherTask([&] { foreignResult = m_broker.unregisterField(&field, "Mixing"); });
    EXPECT_EQ(foreignResult, kNotSupported) << "only the registering task removes";

    // The refused removal still has an effect: the state goes from 1 to 2, one event 1 is raised,
    // and from then on the name gives out no new facades or fields.
    EXPECT_EQ(m_broker.unregisterField(&field, "Mixing"), kWrongState);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(state("Mixing"), 2);
    EXPECT_EQ(m_notifier.events, (std::vector<std::pair<uint16_t, int32_t>> { { 0, 1 } }));

    IFacade* late = nullptr;
    // Uses another key, so the refusal comes from the pending removal and not from a key already
    // in use.
    EXPECT_EQ(m_broker.openFacade(&late, "Mixing", 0, 0, 1, kKey + 1), kWrongState);
    EXPECT_EQ(m_broker.getField(&field, "Mixing"), kWrongState);

    EXPECT_EQ(m_broker.closeFacade(&facade, "Mixing"), 0);
    // Closing the last facade does not remove the field by itself. It sends event 2 to the
    // registering task, which then has to call unregisterField again.
    EXPECT_EQ(m_notifier.events.back(), std::make_pair(registrar, int32_t(2)));
    EXPECT_EQ(m_field->subscribe(0, kKey, 1, 0), 0) << "closing ended the facade's subscription";
    EXPECT_EQ(m_broker.unregisterField(&field, "Mixing"), 0);
    EXPECT_EQ(field, m_field.get());
    EXPECT_EQ(m_notifier.events.back(), std::make_pair(uint16_t(0), int32_t(0)));
    EXPECT_EQ(state("Mixing"), kNoSuchName);
}

TEST_F(BrokerTest, BorrowedFieldsAreCounted)
{
    ASSERT_EQ(m_broker.registerField(m_field.get(), "Mixing", 0, 0), 0);
    MMS::IField* first = nullptr;
    MMS::IField* second = nullptr;
    ASSERT_EQ(m_broker.getField(&first, "Mixing"), 0);
    ASSERT_EQ(m_broker.getField(&second, "Mixing"), 0);
    EXPECT_EQ(first, m_field.get());
    MMS::IField* none = nullptr;
    // Two borrowed references block the removal just as an open facade does, and they can still be
    // released afterwards.
    EXPECT_EQ(m_broker.unregisterField(&none, "Mixing"), kWrongState);

    EXPECT_EQ(m_broker.releaseField(&first, "Mixing"), 0);
    // The release that leaves a reference out keeps the caller's pointer; the one that brings the
    // count to 0 sets it to null. Releasing through that null pointer is then a bad argument.
    EXPECT_EQ(first, m_field.get()) << "one reference is still out";
    EXPECT_EQ(m_broker.releaseField(&second, "Mixing"), 0);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(m_broker.releaseField(&second, "Mixing"), kBadArgument);
    EXPECT_EQ(m_broker.unregisterField(&none, "Mixing"), 0);
}

TEST_F(BrokerTest, FailedSubscriptionCountsNothing)
{
    ASSERT_EQ(m_broker.registerField(m_field.get(), "Mixing", 0, 0), 0);
    IFacade* first = nullptr;
    ASSERT_EQ(m_broker.openFacade(&first, "Mixing", 1, 0, 1, kKey), 0);
    // A non-null start value that is never dereferenced. It shows that a failed open writes null
    // instead of leaving the pointer alone.
    IFacade* second = reinterpret_cast<IFacade*>(&m_notifier);
    EXPECT_EQ(m_broker.openFacade(&second, "Mixing", 1, 0, 1, kKey), kNameTaken) << "the key is taken";
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(m_broker.closeFacade(&first, "Mixing"), 0);
    MMS::IField* field = nullptr;
    EXPECT_EQ(m_broker.unregisterField(&field, "Mixing"), 0) << "no reference was left behind";
}

TEST_F(BrokerTest, OwnerWritesUnderAccessMode1)
{
    // In this mode the registering task gets a ReadwriteFacade and any other task a
    // ReadonlyFacade, so the same call is made from two threads.
    ASSERT_EQ(m_broker.registerField(m_field.get(), "Mixing", MMSBroker::kAccessOwnerWrites, 0), 0);
    IFacade* mine = nullptr;
    ASSERT_EQ(m_broker.openFacade(&mine, "Mixing", 0, 0, 1, kKey), 0);
    EXPECT_NE(dynamic_cast<ReadwriteFacade*>(mine), nullptr);

    onOtherTask([&] {
        IFacade* theirs = nullptr;
        // A failing ASSERT here leaves only the lambda; the test body goes on after the join.
        ASSERT_EQ(m_broker.openFacade(&theirs, "Mixing", 0, 0, 1, 0), 0);
        EXPECT_EQ(dynamic_cast<ReadwriteFacade*>(theirs), nullptr);
        EXPECT_EQ(dynamic_cast<ReadonlyFacade*>(theirs)->getSubscriberKey(), callingTask())
            << "subscriber 0 stands for the calling task";
        EXPECT_EQ(theirs->setValue(KVariant(uint32_t(1)), "Main", kIdsA, kZeroIndexes, 1, 0, 1, 0, 0, nullptr),
            kNotSupported);
        EXPECT_EQ(m_broker.closeFacade(&theirs, "Mixing"), 0);
    });
    EXPECT_EQ(m_broker.closeFacade(&mine, "Mixing"), 0);

    // Mode 2 passes registration unnoticed and is turned down only when a facade is opened.
    ASSERT_EQ(m_broker.registerField(m_field.get(), "Odd", 2, 0), 0);
    IFacade* odd = nullptr;
    EXPECT_EQ(m_broker.openFacade(&odd, "Odd", 0, 0, 1, kKey), kNoField);
    EXPECT_EQ(odd, nullptr);
}

TEST_F(BrokerTest, ClosingUnderAnotherNameIsRefusedAndChangesNothing)
{
    // Both names need a live field of their own. This local one is unregistered before the test
    // ends, so the broker keeps no pointer to it.
    auto other = buildField(kMainDefinition, "Main", m_lock.get(), &m_wakes);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(m_broker.registerField(m_field.get(), "Mixing", 0, 0), 0);
    ASSERT_EQ(m_broker.registerField(other.get(), "Processing", 0, 0), 0);
    IFacade* facade = nullptr;
    ASSERT_EQ(m_broker.openFacade(&facade, "Mixing", 0, 0, 1, kKey), 0);
    EXPECT_EQ(m_broker.closeFacade(&facade, "Processing"), kBadArgument);
    // The refused close leaves the pointer set, so the facade can still be closed under its right
    // name.
    EXPECT_NE(facade, nullptr);
    MMS::IField* field = nullptr;
    EXPECT_EQ(m_broker.unregisterField(&field, "Processing"), 0) << "Processing's count was not lowered below 0";
    EXPECT_EQ(m_broker.unregisterField(&field, "Mixing"), kWrongState) << "Mixing's facade still counts";
    EXPECT_EQ(m_broker.closeFacade(&facade, "Mixing"), 0);
}

} // namespace
