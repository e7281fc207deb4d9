/*
 * Connects a ServerUnit and a TestConsole over a loopback stream socket and checks that the models
 * behind them become and stay equal. SetUp binds each unit to the fields of its own model; a test
 * then connects, synchronises whole fields in one direction, and after that writes single values,
 * which are sent on sendModelChanges. The test drives both units from its own thread through
 * pumpUntil, so an effect on the other side has to be waited for with a condition. Events and
 * failed connections are checked over the same fixture.
 */
#include "support/ShippedModel.h"
#include "support/TestConsole.h"

#include "../../vcom/VsockTestSupport.h"
#include "comctrl/Core/comctrl_EventMessenger.h"
#include "comctrl/Core/comctrl_ServerUnit.h"
#include "devctrl/IFacade.h"
#include "klib/ConsoleCapture.h"
#include "klib/KVariant.h"
#include "mms/SelectionMapFunctions.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace {

using ComctrlTest::kChannelCodes;
using ComctrlTest::kFieldNames;
using ComctrlTest::kSynchronisedFields;
using ComctrlTest::ShippedModel;

constexpr uint32_t kLargestMessage = 0x100000;
// The same number as the 0xF0 expected below: a value that arrives from the peer is stored with
// the receiving unit's origin as its writer.
constexpr uint32_t kEditorOrigin = 240;
constexpr uint32_t kConsoleOrigin = 7;
constexpr int32_t kMixing = 0;
constexpr int32_t kConsoleSetup = 15;

// Keeps the callbacks by name in the order they came and ignores their arguments. The 0 from
// record is what each callback returns to the unit.
class RecordingObserver : public ComControl::IUnitConnectObserver {
public:
    int32_t onConnected(int32_t) override { return record("connected"); }
    int32_t onConnectFailed(int32_t) override { return record("failed"); }
    int32_t onDisconnected(int32_t) override { return record("disconnected"); }
    int32_t onUnitEvent(int32_t) override { return record("event"); }
    int count(const std::string& name) const
    {
        int n = 0;
        for (const std::string& call : calls)
            n += call == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> calls;

private:
    int32_t record(const char* name)
    {
        calls.emplace_back(name);
        return 0;
    }
};

std::vector<int32_t> synchronisedFieldIndexes()
{
    std::vector<int32_t> indexes;
    for (int32_t i = 0; i < static_cast<int32_t>(kSynchronisedFields); ++i)
        indexes.push_back(i);
    return indexes;
}

// The path length passed on includes the terminator, so "Tap/Interval" goes in as 13. The writer
// number is stored with the value and comes back through getByPath.
int32_t setByPath(DeviceControl::IFacade* facade, const char* path, std::vector<uint32_t> indexes,
    const KVariant& value, uint8_t writer)
{
    return facade->setValueByPath(value, nullptr, path, static_cast<uint32_t>(std::strlen(path) + 1),
        indexes.data(), static_cast<uint32_t>(indexes.size()), writer, 0, 0, 0, nullptr);
}

// The result of the read is not passed on: if the call leaves its outputs alone, the caller gets a
// default KVariant and writer 0. Comparing with a value that was set before therefore also covers
// the read.
KVariant getByPath(DeviceControl::IFacade* facade, const char* path, std::vector<uint32_t> indexes,
    uint8_t* writer = nullptr)
{
    KVariant value;
    uint8_t status = 0;
    facade->getValueByPath(&value, &status, nullptr, path, static_cast<uint32_t>(std::strlen(path) + 1),
        indexes.data(), static_cast<uint32_t>(indexes.size()), 0);
    if (writer != nullptr)
        *writer = status;
    return value;
}

class LinkTest : public VsockTest::ServiceFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the sockets used below depend on it. Both units are
        // initialised before they are bound, and the console listens last, when its fields are in
        // place.
        ServiceFixture::SetUp();
        ASSERT_TRUE(m_editorModel.ready());
        ASSERT_TRUE(m_consoleModel.ready());
        ASSERT_EQ(m_loopback.setAddress(VSOCK_FAMILY_IPV4, "127.0.0.1"), 0);
        m_port = VsockTest::freeLoopbackPort(SOCK_STREAM);
        ASSERT_NE(m_port, 0);
        ASSERT_EQ(m_console.initialize(1, 1, kSynchronisedFields, &m_consoleObserver, kLargestMessage), 0);
        ASSERT_EQ(m_editor.initialize(0, 1, kSynchronisedFields, 0, 0, m_loopback, nullptr, &m_editorObserver,
                      kLargestMessage),
            0);
        bindUnit(m_editor, m_editorModel, kEditorOrigin);
        bindUnit(m_console, m_consoleModel, kConsoleOrigin);
        ASSERT_EQ(m_console.listen(m_loopback, m_port), 1);
    }

    void TearDown() override
    {
        m_editor.disconnect();
        // The console learns of the disconnection only while it is pumped, so this has to happen
        // before the base fixture is torn down. In a test that never connected the condition holds
        // after the first round.
        EXPECT_TRUE(pumpUntil([&] { return !m_console.isConnected(); }, std::chrono::seconds(5)));
        ServiceFixture::TearDown();
    }

    // Hook for a derived fixture to supply a filter for one field of one unit; null with size 0
    // means none. It is called from SetUp and not from a constructor, so an override is reached.
    virtual const uint8_t* filterOf(int32_t, ComControl::AbstractUnit&, uint32_t* size)
    {
        *size = 0;
        return nullptr;
    }

    // Gives each slot its channel code and then binds it to the field with the same index, for
    // both units alike, so a slot number means the same field on either side.
    void bindUnit(ComControl::AbstractUnit& unit, ShippedModel& model, uint32_t origin)
    {
        ASSERT_EQ(unit.setEventMessengerName(0, "EVT"), 0);
        for (uint32_t i = 0; i < kSynchronisedFields; ++i) {
            uint32_t filterSize = 0;
            const uint8_t* filter = filterOf(static_cast<int32_t>(i), unit, &filterSize);
            ASSERT_EQ(unit.setModelSynchronizerName(i, kChannelCodes[i]), 0) << i;
            ASSERT_EQ(unit.bindModelSynchronizer(i, kFieldNames[i], model.facade(static_cast<int32_t>(i)), filter,
                          filterSize, origin),
                0)
                << i;
        }
    }

    // Serves both units once per round before it tests the condition, then sleeps 1 ms so as not
    // to spin. With a condition that is never true it simply lets the link run for the given time,
    // which is how the tests check that something does not arrive.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds patience = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (std::chrono::steady_clock::now() < deadline) {
            m_editor.processSocketEvents();
            m_console.processSocketEvents();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    void connect()
    {
        // A result of 0 only says that the attempt has begun; a closed port gives 0 as well. The
        // outcome comes through the observer, and the count of exactly 1 allows one connection per
        // test.
        ASSERT_EQ(m_editor.connect(m_loopback, m_port), 0);
        ASSERT_TRUE(pumpUntil([&] { return m_editorObserver.count("connected") == 1 && m_console.isConnected(); }));
    }

    bool allSynchronized()
    {
        for (uint32_t i = 0; i < kSynchronisedFields; ++i) {
            if (!m_editor.isModelSynchronized(i) || !m_console.isModelSynchronized(i))
                return false;
        }
        return true;
    }

    // Direction 1 copies the editor's model to the console and 2 the console's to the editor. Only
    // the editor starts the synchronisation, yet both units must report each field as
    // synchronised.
    void synchronizeAll(int32_t direction)
    {
        for (uint32_t i = 0; i < kSynchronisedFields; ++i)
            ASSERT_EQ(m_editor.startModelSync(i, direction), 0) << i;
        ASSERT_TRUE(pumpUntil([&] { return allSynchronized(); }));
    }

    // The models and observers are declared before the units, so they are destroyed after them and
    // outlive the units that hold their addresses.
    ShippedModel m_editorModel { "", 0x10001, synchronisedFieldIndexes() };
    ShippedModel m_consoleModel { "Console/", 0x10002, synchronisedFieldIndexes() };
    RecordingObserver m_editorObserver;
    RecordingObserver m_consoleObserver;
    ComControl::ServerUnit m_editor;
    ComctrlTest::TestConsole m_console;
    VCOM::VComSocketAddress m_loopback;
    uint16_t m_port = 0;
};

TEST_F(LinkTest, EveryFieldSynchronizesInBothDirectionsWithEqualDigests)
{
    connect();
    struct Case {
        int32_t direction;
        ShippedModel* source;
        const char* name;
    };
    const Case cases[] = { { 1, &m_editorModel, "from the editor" }, { 2, &m_consoleModel, "from the console" } };
    int32_t round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string label = std::string("Label ") + c.name;
        ASSERT_GE(setByPath(c.source->writer(kMixing), "InputChannel/Label/Name", { 3, 0, 0 }, KVariant(label.c_str(), 64),
                      5),
            0);
        ASSERT_GE(setByPath(c.source->writer(2), "FX/MixBalance", { 1, 0 }, KVariant(uint32_t(50 + round)), 5), 0);
        // In the second round the fields are still synchronised from the first. Each one is closed
        // and its state awaited as 0 before the same slots are started in the other direction.
        if (round > 0) {
            for (uint32_t i = 0; i < kSynchronisedFields; ++i) {
                ASSERT_EQ(m_editor.closeModelSync(i), 0);
            }
            ASSERT_TRUE(pumpUntil([&] {
                int32_t state = -1;
                for (uint32_t i = 0; i < kSynchronisedFields; ++i) {
                    m_editor.getModelSyncState(i, &state);
                    if (state != 0)
                        return false;
                }
                return true;
            }));
        }
        synchronizeAll(c.direction);
        for (uint32_t i = 0; i < kSynchronisedFields; ++i) {
            const std::string digest = m_editorModel.digest(static_cast<int32_t>(i));
            // Two empty digests would compare equal, so an empty one is ruled out first.
            EXPECT_FALSE(digest.empty()) << kFieldNames[i];
            EXPECT_EQ(digest, m_consoleModel.digest(static_cast<int32_t>(i))) << kFieldNames[i];
        }
        // Equal digests alone would also result if the source had been overwritten with the other
        // side's old value. The label, set only at the source, shows that the copy went the right
        // way.
        EXPECT_STREQ(getByPath(m_editorModel.facade(kMixing), "InputChannel/Label/Name", { 3, 0, 0 }).getString(),
            label.c_str());
        EXPECT_STREQ(getByPath(m_consoleModel.facade(kMixing), "InputChannel/Label/Name", { 3, 0, 0 }).getString(),
            label.c_str());
        ++round;
    }
}

TEST_F(LinkTest, LiveValuesFlowBothWaysAndEchoesAreNotWritten)
{
    connect();
    synchronizeAll(1);
    DeviceControl::IFacade* editor = m_editorModel.writer(kMixing);
    DeviceControl::IFacade* console = m_consoleModel.writer(kMixing);

    // Editor to console: written there under the console unit's own origin id.
    ASSERT_GE(setByPath(editor, "InputChannel/Input/GainOffset", { 2, 0, 0 }, KVariant(int32_t { -42 }), 9), 0);
    ASSERT_EQ(m_editor.sendModelChanges(), 0);
    uint8_t writer = 0;
    ASSERT_TRUE(pumpUntil([&] {
        return getByPath(console, "InputChannel/Input/GainOffset", { 2, 0, 0 }, &writer).getInteger() == -42;
    }));
    // The value was written with 9 at the editor but is stored with 7 here, so the writer number
    // does not travel with the value.
    EXPECT_EQ(writer, kConsoleOrigin);

    struct Case {
        uint8_t consoleWriter;
        bool reachesEditor;
        const char* name;
    };
    // The console sends 0xA0 for what its own unit wrote (the editor's echo), 0xA1 for the rest.
    const Case cases[] = { { kConsoleOrigin, false, "0xA0" }, { 5, true, "0xA1" } };
    int32_t value = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use 101 and 102, so the value left by the first case cannot satisfy the
        // second.
        ++value;
        ASSERT_GE(setByPath(console, "InputChannel/Patch/Source", { 4, 0, 0 }, KVariant(uint32_t(value)),
                      c.consoleWriter),
            0);
        ASSERT_EQ(m_console.sendModelChanges(), 0);
        if (c.reachesEditor) {
            ASSERT_TRUE(pumpUntil([&] {
                return getByPath(editor, "InputChannel/Patch/Source", { 4, 0, 0 }, &writer).getInteger() == value;
            }));
            EXPECT_EQ(writer, 0xF0);
        } else {
            // Absence can only be checked by waiting: the link runs for 200 ms, and the editor
            // must still not hold the value.
            pumpUntil([] { return false; }, std::chrono::milliseconds(200));
            EXPECT_NE(getByPath(editor, "InputChannel/Patch/Source", { 4, 0, 0 }).getInteger(), value);
        }
    }
}

TEST_F(LinkTest, ManyChangesAllArrive)
{
    connect();
    synchronizeAll(1);
    DeviceControl::IFacade* editor = m_editorModel.writer(kMixing);
    const char* paths[] = { "InputChannel/Patch/Source", "InputChannel/Input/GainOffset" };
    for (int32_t change = 0; change < 200; ++change) {
        const char* path = paths[change % 2];
        // Two successive changes, one for each path, share a channel, and the channels repeat
        // after 16. Change 34 thus writes the same parameter as change 2, and the later value has
        // to win.
        const uint32_t channel = static_cast<uint32_t>(change / 2) % 16;
        const KVariant value = change % 2 == 0 ? KVariant(uint32_t(change)) : KVariant(int32_t(-change));
        ASSERT_GE(setByPath(editor, path, { channel, 0, 0 }, value, 9), 0);
        if (change % 7 == 0)
            m_editor.sendModelChanges();
    }
    // The last call in the loop is at change 196, so 197 to 199 are still unsent. Sending in each
    // round picks up these and whatever could not go out earlier.
    ASSERT_TRUE(pumpUntil([&] {
        m_editor.sendModelChanges();
        return m_editorModel.digest(kMixing) == m_consoleModel.digest(kMixing);
    }));
}

// The console setup goes with its communication filter: only the listed paths are sent live.
class FilteredLinkTest : public LinkTest {
protected:
    // Only the editor's console setup gets a filter. An image of the whole field is written, each
    // entry is set, which blocks it, and then the one path that may be sent live is cleared. A
    // step that fails returns null with size 0, leaving the field unfiltered.
    const uint8_t* filterOf(int32_t field, ComControl::AbstractUnit& unit, uint32_t* size) override
    {
        *size = 0;
        if (field != kConsoleSetup || &unit != &m_editor)
            return nullptr;
        DeviceControl::IFacade* facade = m_editorModel.facade(kConsoleSetup);
        char root[25] = {};
        uint32_t imageSize = 0;
        if (facade->getRootName(root, 0) < 0 || facade->getNodeImageSize(&imageSize, root, nullptr, 0, 1) < 0)
            return nullptr;
        m_filter.resize(imageSize);
        uint32_t written = 0;
        if (facade->writeNodeImage(m_filter.data(), &written, imageSize, root, nullptr, nullptr, 0, 1, 0, 0, 0, nullptr)
                < 0
            || mmsFilterSetAll(m_filter.data(), written, nullptr) < 0)
            return nullptr;
        const char* live = "Tap/Interval";
        const uint32_t indexes[2] = {};
        mmsFilterClearPath(m_filter.data(), written, nullptr, live, static_cast<uint32_t>(std::strlen(live) + 1),
            indexes, 2);
        *size = written;
        // The image lives in a member, so the pointer stays valid after this function returns.
        return m_filter.data();
    }
    std::vector<uint8_t> m_filter;
};

TEST_F(FilteredLinkTest, AFilteredParameterIsNeverSentAndItsFlagIsConsumed)
{
    connect();
    synchronizeAll(1);
    DeviceControl::IFacade* editor = m_editorModel.writer(kConsoleSetup);
    DeviceControl::IFacade* console = m_consoleModel.writer(kConsoleSetup);
    // The flag is read through the facade that bindUnit gave to the unit, since the unit works on
    // the change flags of that one and not on those of the writer.
    DeviceControl::IFacade* synchroniser = m_editorModel.facade(kConsoleSetup);
    const KVariant before = getByPath(console, "Preference/Delay/Frame", { 0, 0, 0 });
    ASSERT_GE(setByPath(editor, "Preference/Delay/Frame", { 0, 0, 0 }, KVariant(uint32_t { 1 }), 9), 0);
    ASSERT_GE(setByPath(editor, "Tap/Interval", { 0, 0 }, KVariant(uint32_t { 777 }), 9), 0);
    ASSERT_EQ(m_editor.sendModelChanges(), 0);
    ASSERT_TRUE(pumpUntil([&] { return getByPath(console, "Tap/Interval", { 0, 0 }).getInteger() == 777; }));
    // The permitted value has arrived by now; the extra 100 ms give the blocked one, which was
    // written first, time to show up if it had been sent.
    pumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_TRUE(getByPath(console, "Preference/Delay/Frame", { 0, 0, 0 }) == before);
    // Starts at 1 so that a call that leaves it untouched fails the check. The flag must be
    // cleared even though nothing was sent, or the parameter would stay pending.
    uint8_t changed = 1;
    const uint32_t kZeros[3] = {};
    const char* path = "Preference/Delay/Frame";
    synchroniser->isChangedByPath(&changed, nullptr, path, static_cast<uint32_t>(std::strlen(path) + 1), kZeros, 3, 0);
    EXPECT_EQ(changed, 0);
}

TEST_F(LinkTest, EventsRunOnceAndAreAnswered)
{
    struct Executor : ComControl::IEventExecutor {
        int32_t execute(uint32_t origin, const char* name, const char* text) override
        {
            runs.push_back(std::string(name) + "|" + text + "|" + std::to_string(origin));
            return 0;
        }
        std::vector<std::string> runs;
    } consoleExecutor;
    ASSERT_EQ(m_console.bindEventMessenger(0, "EVT", &consoleExecutor, kConsoleOrigin), 0);
    ASSERT_EQ(m_editor.bindEventMessenger(0, "EVT", nullptr, kEditorOrigin), 0);
    connect();
    ASSERT_EQ(m_editor.sendEvent(0, 0, "KeepAlive", ""), 0);
    ASSERT_TRUE(pumpUntil([&] { return consoleExecutor.runs.size() == 1; }));
    // The executor is given the origin bound at the console, 7, and not the editor's 240.
    EXPECT_EQ(consoleExecutor.runs[0], "KeepAlive||7");
    ASSERT_EQ(m_editor.sendEvent(0, 0, "RecallScene", "NUMBER:5"), 0);
    ASSERT_TRUE(pumpUntil([&] { return consoleExecutor.runs.size() == 2; }));
    EXPECT_EQ(consoleExecutor.runs[1], "RecallScene|NUMBER:5|7");
    struct Refused {
        const char* name;
        std::string text;
    };
    // An empty name, a name of 24 characters and a text of 1024 characters are each refused by the
    // call itself, without waiting for the console.
    const Refused refused[] = { { "", "x" }, { "NameOfTwentyFourLetters4", "" }, { "Long", std::string(1024, 'a') } };
    for (const Refused& r : refused)
        // the messenger's 0x80000002 as the unit maps it
        EXPECT_EQ(m_editor.sendEvent(0, 0, r.name, r.text.c_str()), static_cast<int32_t>(0x80000005u)) << r.name;
}

TEST_F(LinkTest, AFailedConnectionReportsFailureThenDisconnection)
{
    const uint16_t closed = VsockTest::freeLoopbackPort(SOCK_STREAM);
    ASSERT_EQ(m_editor.connect(m_loopback, closed), 0);
    ASSERT_TRUE(pumpUntil([&] { return m_editorObserver.count("disconnected") == 1; }));
    EXPECT_EQ(m_editorObserver.calls, (std::vector<std::string> { "failed", "disconnected" }));
}

TEST_F(LinkTest, InitializeTwiceAndTheClockUntilTheFirstByte)
{
    // A second initialize is refused by the editor with an error and answered by the console with
    // 1. The connect that follows shows that the first settings are still in force.
    EXPECT_EQ(m_editor.initialize(0, 1, 1, 0, 0, m_loopback, nullptr, nullptr, 0), static_cast<int32_t>(0x80000003u));
    EXPECT_EQ(m_console.initialize(1, 1, 1, nullptr, 0), 1);
    connect();
    uint32_t now = 0;
    osGetTime(&now);
    // The time is taken after connecting and before the call, so a value fixed when the connection
    // was made could fall behind it.
    EXPECT_GE(m_editor.getLastReceiveTime(), now);
    EXPECT_EQ(m_editor.setModelSynchronizerName(0, "MIXX"), static_cast<int32_t>(0x80000002u));
    // The slots run from 0 to kSynchronisedFields - 1, so the count itself is the first invalid
    // index. In the next line the slot is valid and the direction, 3, is not.
    EXPECT_EQ(m_editor.startModelSync(kSynchronisedFields, 1), static_cast<int32_t>(0x80000002u));
    EXPECT_EQ(m_editor.startModelSync(0, 3), static_cast<int32_t>(0x80000002u));
}

} // namespace
