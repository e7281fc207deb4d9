/*
 * Runs the whole chain with three threads: the test thread builds and registers nineteen fields
 * with a broker, a GUI thread reads and writes through cores joined in one collection, and a sync
 * thread uses plain facades. Promises force the order of the phases, while the writes in the
 * middle overlap freely. The main claim is that many writes to one value collapse into a single
 * notification carrying the last value. Both threads must close their facades before the test
 * thread unregisters the fields.
 */
#include "ModelTestSupport.h"

#include "ModelFramework/IModelNodeObserver.h"
#include "ModelFramework/ModelCore.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "ModelFramework/TempModelData.h"
#include "devctrl/IBrokerNotifier.h"
#include "devctrl/IFacade.h"
#include "devctrl/MMSBroker.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "klib/KVariant.h"
#include "lib/devctrl/TestFields.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using DeviceControl::IFacade;
using DeviceControl::MMSBroker;
using ModelFramework::IModelData;
using ModelFramework::ModelCore;
using ModelFramework::ModelCoreCollection;
using ModelFramework::TempModelData;
using namespace ModelTest;

namespace {

constexpr uint32_t kGuiKey = 0x80000000u;
// A thread's key is this base plus its task id, so task 5 would write with 0x10005, well away from
// the GUI key.
constexpr uint32_t kThreadKeyBase = 0x10000;
// One less than the number of names: the last one, "Fading", is registered with the broker but
// gets no facade or core on the GUI side.
constexpr uint32_t kGuiFieldCount = 18;
// The order matters, because GuiSide opens the first kGuiFieldCount names and its entry numbers
// equal the positions here.
const std::array<const char*, 19> kFieldNames = { "Mixing", "Processing", "FX", "Setup", "StaticSetup", "Security",
    "Volatile", "Status", "Calibration", "Property", "SceneList", "SceneStatus", "SceneInfo", "PresetInfo",
    "ProjectInfo", "ConsoleSetup", "Diagnostics", "ConsoleStatus", "Fading" };

uint32_t length(const char* text)
{
    return static_cast<uint32_t>(std::strlen(text));
}

// A step of the other thread; a thread that stopped early must not leave this one waiting forever.
bool arrives(const std::shared_future<void>& step)
{
    return step.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
}

class CountingNodeObserver : public ModelFramework::IModelNodeObserver {
public:
    void onModelNodeChanged(ModelFramework::IModelDataCollection*, const uint32_t*, uint32_t, int32_t reason) override
    {
        reasons.push_back(reason);
    }
    std::vector<int32_t> reasons;
};

// The GUI thread's side: one facade and one core per field 0..17, joined in one collection.
class GuiSide {
public:
    // Uses EXPECT checks because the fatal ASSERT macros return from the function, which a
    // constructor does not allow. A failure here is reported and the loop goes on.
    explicit GuiSide(MMSBroker& broker)
        : m_broker(broker)
    {
        for (uint32_t i = 0; i < kGuiFieldCount; ++i) {
            IFacade* facade = nullptr;
            EXPECT_EQ(m_broker.openFacade(&facade, kFieldNames[i], 1, 0, 1, kGuiKey), 0) << kFieldNames[i];
            m_facades.push_back(facade);
            m_cores.push_back(std::make_unique<ModelCore>(facade, 1, nullptr, kGuiKey));
            const std::string entry = std::string("/") + kFieldNames[i];
            EXPECT_EQ(m_collection.addName(entry.c_str()), 0);
            EXPECT_EQ(m_collection.addModelCore(m_cores.back().get(), entry.c_str()), 0);
        }
    }

    // For each field the core is detached from the collection, then destroyed, and only then is
    // its facade closed, because the core works on that facade until its end.
    ~GuiSide()
    {
        for (uint32_t i = 0; i < kGuiFieldCount; ++i) {
            EXPECT_EQ(m_collection.removeModelCore(m_cores[i].get()), 0);
            m_cores[i].reset();
            EXPECT_EQ(m_broker.closeFacade(&m_facades[i], kFieldNames[i]), 0);
        }
    }

    IModelData* bind(const char* path)
    {
        IModelData* modelData = nullptr;
        EXPECT_EQ(m_collection.getModelDataByPath(&modelData, path, length(path)), 0) << path;
        return modelData;
    }

    // Observers are called from inside processChanges, hence on the thread that drains.
    void drain()
    {
        for (const auto& core : m_cores)
            EXPECT_EQ(core->processChanges(), 0);
    }

    ModelCoreCollection& collection() { return m_collection; }

private:
    MMSBroker& m_broker;
    std::vector<IFacade*> m_facades;
    std::vector<std::unique_ptr<ModelCore>> m_cores;
    ModelCoreCollection m_collection;
};

// A thread that lives for the whole test program and runs the jobs given to it: the operating-system
// layer keeps an id for every thread it has seen, so repeated tests must not make new threads.
class Worker {
public:
    Worker()
        : m_thread([this] { loop(); })
    {
    }
    // An empty job is the stop signal. It queues behind the jobs already posted, so those still
    // run before the join returns.
    ~Worker()
    {
        post(nullptr);
        m_thread.join();
    }

    std::future<void> run(std::function<void()> job)
    {
        // A packaged_task can only be moved, while std::function needs a copyable target, so the
        // task is held by a shared pointer. An exception thrown by the job is stored and comes out
        // of the future's get().
        auto task = std::make_shared<std::packaged_task<void()>>(std::move(job));
        std::future<void> done = task->get_future();
        post([task] { (*task)(); });
        return done;
    }

private:
    void post(std::function<void()> job)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_jobs.push_back(std::move(job));
        m_ready.notify_one();
    }

    void loop()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> guard(m_mutex);
                // The condition covers both spurious wake-ups and a job that was posted before the
                // thread began to wait.
                m_ready.wait(guard, [this] { return !m_jobs.empty(); });
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            if (!job)
                return;
            // Runs after the inner block has released the mutex, so a long job does not block
            // post().
            job();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<std::function<void()>> m_jobs;
    // Must stay the last member: the thread starts in the constructor and uses the mutex, the
    // condition and the queue at once, so they have to be constructed before it.
    std::thread m_thread;
};

Worker& guiThread()
{
    // Created on first use and joined at program exit, so repeated runs of the test reuse the same
    // thread.
    static Worker worker;
    return worker;
}

Worker& syncThread()
{
    static Worker worker;
    return worker;
}

class NullNotifier : public DeviceControl::IBrokerNotifier {
public:
    void onBrokerEvent(uint16_t, int32_t) override { }
};

TEST(IntegrationTest, NineteenFieldsThroughTheBrokerToTheGuiAndASyncFacade)
{
    // The fields get pointers to the lock and the wake recorder. Both are declared before the
    // fields and so outlive them.
    DeviceControl::MMSMutex lock;
    DevctrlTest::WakeRecorder wakes;
    NullNotifier notifier;
    MMSBroker broker;
    ASSERT_EQ(broker.initialize(&lock, &notifier), 0);

    // This thread builds and registers the model, as the device-control thread does.
    std::vector<std::unique_ptr<MMS::Field>> fields;
    for (const char* name : kFieldNames) {
        auto field = std::make_unique<MMS::Field>(&wakes, &lock);
        const std::string file = std::string("mms_") + name + ".xml";
        // The lengths passed here include the terminating null, hence the + 1.
        ASSERT_EQ(
            mmsBuildFieldFromXmlFile(field.get(), name, length(name) + 1, name, length(name) + 1, MODEL_FIXTURE_DIR,
                length(MODEL_FIXTURE_DIR) + 1, file.c_str(), length(file.c_str()) + 1, kMmsDefinitionModeActivate),
            0)
            << name;
        ASSERT_EQ(broker.registerField(field.get(), name, MMSBroker::kAccessReadWrite, 0), 0);
        fields.push_back(std::move(field));
    }

    // The steps run in this order: the GUI has bound and observes, the sync thread has subscribed,
    // the GUI has written, the sync thread has checked and closed. Each promise is set by one
    // thread and awaited by the other.
    std::promise<void> guiReady;
    std::promise<void> syncSubscribed;
    std::promise<void> guiWrote;
    std::promise<void> syncDone;
    std::shared_future<void> guiReadyFuture = guiReady.get_future().share();
    std::shared_future<void> syncSubscribedFuture = syncSubscribed.get_future().share();
    std::shared_future<void> guiWroteFuture = guiWrote.get_future().share();
    std::shared_future<void> syncDoneFuture = syncDone.get_future().share();

    // A failed ASSERT in this lambda leaves only the lambda. The promises after it are then never
    // set, and the GUI thread goes on when its timed wait runs out.
    std::future<void> sync = syncThread().run([&] {
        EXPECT_TRUE(arrives(guiReadyFuture));
        uint16_t task = 0;
        ASSERT_EQ(osGetTaskId(&task), 0);
        const uint32_t key = task + kThreadKeyBase;
        IFacade* consoleSetup = nullptr;
        IFacade* mixing = nullptr;
        ASSERT_EQ(broker.openFacade(&consoleSetup, "ConsoleSetup", 1, 0, 1, key), 0);
        ASSERT_EQ(broker.openFacade(&mixing, "Mixing", 1, 0, 1, key), 0);
        // Set only after both facades are open, so the GUI's writes cannot come before the
        // subscription that must report them.
        syncSubscribed.set_value();
        const uint32_t noIndexes[3] = {};
        // One index for each part of "DCA/Fader/Level"; this is the value the GUI binds as
        // "/Mixing/DCA:3/Fader:0/Level:0".
        const uint32_t dca3[3] = { 3, 0, 0 };
        for (int32_t round = 0; round < 200; ++round) {
            // The bank cycles through 0 to 8 while the level falls from 0 to -199, giving the GUI
            // thread something to read during the writes.
            EXPECT_GE(consoleSetup->setValueByPath(KVariant(uint8_t(round % 9)), "ConsoleSetup",
                          "FaderBank/SelectedBank", 22, noIndexes, 2, 0, 0, 0, 0, nullptr),
                0);
            EXPECT_GE(mixing->setValueByPath(
                          KVariant(int16_t(-round)), "Mixing", "DCA/Fader/Level", 15, dca3, 3, 0, 0, 0, 0, nullptr),
                0);
        }
        // The loop ends with 199 % 9 = 1 and -199. These last writes set 6 and -100 instead, so
        // the GUI's final check proves that the latest value arrived.
        EXPECT_GE(consoleSetup->setValueByPath(KVariant(uint8_t(6)), "ConsoleSetup", "FaderBank/SelectedBank", 22,
                      noIndexes, 2, 0, 0, 0, 0, nullptr),
            0);
        EXPECT_GE(mixing->setValueByPath(
                      KVariant(int16_t(-100)), "Mixing", "DCA/Fader/Level", 15, dca3, 3, 0, 0, 0, 0, nullptr),
            0);
        EXPECT_TRUE(arrives(guiWroteFuture));
        // The GUI writes this value 21 times, yet one change is listed. Its closing "2,1" are the
        // indexes of Item:2 and Level:1.
        EXPECT_EQ(DevctrlTest::drainChanges(*mixing, "Mixing"), std::vector<std::string> { "2:1,0/2,1" })
            << "the GUI's write reaches the sync thread, its own writes do not";
        EXPECT_EQ(DevctrlTest::drainChanges(*consoleSetup, "ConsoleSetup"), std::vector<std::string>());
        EXPECT_EQ(broker.closeFacade(&consoleSetup, "ConsoleSetup"), 0);
        EXPECT_EQ(broker.closeFacade(&mixing, "Mixing"), 0);
        syncDone.set_value();
    });

    std::future<void> gui = guiThread().run([&] {
        GuiSide side(broker);
        // Declared after side, so these are destroyed before the cores and facades they depend on.
        TempModelData selectedBank(side.bind("/ConsoleSetup/FaderBank:0/SelectedBank:0"));
        TempModelData dcaLevel(side.bind("/Mixing/DCA:3/Fader:0/Level:0"));
        TempModelData itemLevel(side.bind("/Mixing/Item:2/Level:1"));
        TempModelData untouched(side.bind("/Status/Value:0"));
        RecordingObserver selectedObserver;
        RecordingObserver dcaObserver;
        RecordingObserver itemObserver;
        RecordingObserver untouchedObserver;
        selectedBank.addObserver(&selectedObserver);
        dcaLevel.addObserver(&dcaObserver);
        itemLevel.addObserver(&itemObserver);
        untouched.addObserver(&untouchedObserver);
        CountingNodeObserver dcaNode;
        // The collection's longest address has to fit in these 16 words, because that length, not
        // the size of the array, is passed to the calls below.
        uint32_t dcaAddress[16] = {};
        const char* dcaPath = "/Mixing/DCA:3/Fader:0/Level:0";
        const uint32_t addressLength = side.collection().getAddressLength(nullptr);
        EXPECT_EQ(side.collection().pathToAddress(dcaAddress, addressLength, dcaPath, length(dcaPath)), 0);
        EXPECT_EQ(side.collection().addNodeObserver(&dcaNode, dcaAddress, addressLength), 0);
        // Everything is bound and observed by now, so no write of the sync thread can be missed.
        guiReady.set_value();
        EXPECT_TRUE(arrives(syncSubscribedFuture));

        for (uint16_t value = 480; value <= 500; ++value) {
            EXPECT_EQ(itemLevel.setValue(KVariant(value), 1), 0);
            // The sync thread may be writing this value at the same moment, so only the validity
            // of the reading can be checked, not its number.
            EXPECT_TRUE(selectedBank.getValue(0, nullptr, nullptr).isValid());
        }
        guiWrote.set_value();
        EXPECT_TRUE(arrives(syncDoneFuture));

        EXPECT_GT(wakes.wakeCount(kGuiKey), 0);
        // The first drain of the test, made once all writes are finished. The 201 writes to each
        // of the two sync values are therefore still pending as one change for each.
        side.drain();
        EXPECT_EQ(selectedObserver.reasons, std::vector<int32_t> { 1 });
        EXPECT_EQ(dcaObserver.reasons, std::vector<int32_t> { 1 });
        EXPECT_EQ(itemObserver.reasons, std::vector<int32_t> { 1 }) << "the GUI sees its own writes";
        EXPECT_TRUE(untouchedObserver.reasons.empty());
        // The node observer is registered on the collection, separately from the observer on the
        // value, and also hears the change just once.
        EXPECT_EQ(dcaNode.reasons, std::vector<int32_t> { 1 });
        EXPECT_EQ(selectedBank.getValue(0, nullptr, nullptr).getInteger(), 6);
        EXPECT_EQ(dcaLevel.getValue(0, nullptr, nullptr).getInteger(), -100);
        EXPECT_EQ(itemLevel.getValue(0, nullptr, nullptr).getInteger(), 500);

        side.drain();
        EXPECT_EQ(selectedObserver.reasons.size(), 1u) << "one drain took every change";
        EXPECT_EQ(side.collection().removeNodeObserver(&dcaNode, dcaAddress, addressLength), 0);
        // The observers were declared after the model data and are destroyed first, so they have
        // to be taken off before the lambda ends.
        selectedBank.removeObserver(&selectedObserver);
        dcaLevel.removeObserver(&dcaObserver);
        itemLevel.removeObserver(&itemObserver);
        untouched.removeObserver(&untouchedObserver);
    });
    // Both jobs use this function's locals by reference, so they must have finished before the
    // fields are unregistered and destroyed.
    sync.get();
    gui.get();

    for (size_t i = 0; i < fields.size(); ++i) {
        MMS::IField* field = nullptr;
        // Unregistering hands back the pointer that was registered under the name, which shows
        // that the broker kept each name with its own field.
        EXPECT_EQ(broker.unregisterField(&field, kFieldNames[i]), 0) << kFieldNames[i];
        EXPECT_EQ(field, fields[i].get());
    }
}

} // namespace
