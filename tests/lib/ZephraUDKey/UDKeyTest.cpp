/*
 * Runs the user-defined key registry, its manager and the key base class against the parameter
 * tree of one shared SurfaceModel. The fixture registers a recording key class under numbers 3, 18
 * and 20, so keys built from Function and Parameter1 texts report what reaches them instead of
 * driving a console. Tests write texts or values into the model, drain it so that the manager
 * reacts, then send panel events or read the LED entries. Events go to g_events, which press()
 * clears before each press. The counters g_serial and g_destroyed run on from test to test, so
 * only differences between their values mean anything.
 */
#include "lib/FaderBank/support/SurfaceModel.h"

#include "UI/GUISystem/gui_PanelId.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraUDKey/ZephraUDKey.h"
#include "ZephraUDKey/ZephraUDKeyManager.h"
#include "ZephraUDKey/ZephraUDKeyRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using SurfaceTest::kFailed;
using SurfaceTest::SurfaceModel;
using UIWidgets::PanelId;
using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraUDKey;
using ZEPHRA::ZephraUDKeyManager;

const std::string kSelectedBank = "/ConsoleSetup/FaderBank:0/SelectedBank:0";
const std::string kDAWEnable = "/ConsoleSetup/DAWRemote:0/DAWRemoteKeys:0/Enable:0";
const std::string kKeyMode = "/ConsoleSetup/DAWRemote:0/DAWRemoteKeys:0/KeyMode1_2:0";

// Keys count from 0: keyPath(2, "Function") ends in "Key:2/Function:0", the entry behind panel(11,
// 2).
std::string keyPath(int32_t key, const char* leaf)
{
    return "/ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:" + std::to_string(key) + "/" + leaf + ":0";
}

std::string ledPath(int32_t key)
{
    return "/ConsoleStatus/PanelLEDState:0/Bank:0/UserDefinedKey:" + std::to_string(key);
}

// Only two of the five indexes vary in these tests. An index1 of 11 reaches the key row and 15 the
// foot switches, while index3 picks the key within it.
PanelId panel(int32_t index1, int32_t index3)
{
    PanelId id;
    id.set(0, 0, index1, 0, index3);
    return id;
}

// What the recording keys did, in order: "<class>/<sub-mode>@<panel key>:<event>".
std::vector<std::string> g_events;
// Source of RecordingKey::serial. A rebuilt key may be allocated at the address of the old one, so
// tests compare serials, not pointers, to tell them apart.
int g_serial = 0;
int g_destroyed = 0;
// Called from inside onPress, which lets a test act while the manager is still dispatching. A
// stored lambda may capture the test object, so both SetUp and TearDown clear it.
std::function<void(ZephraUDKey&)> g_onPress;

// A key class that writes down what reaches it. Scene keys light their LED; channel keys are
// available only for a channel of this console named in Parameter2; transport keys remember
// their entry.
class RecordingKey : public ZephraUDKey {
public:
    RecordingKey(const PanelId& id, int32_t subMode, int32_t classNumber)
        : ZephraUDKey(id, subMode)
        , classNumber(classNumber)
        , serial(++g_serial)
    {
    }
    ~RecordingKey() override { ++g_destroyed; }

    // Changes of entries other than the bound one are dropped here, so "changed" in g_events
    // proves that the binding works.
    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t) override
    {
        if (modelData == boundModelData())
            note("changed");
    }
    // Initialising counts as one LED refresh, so a newly built key stands at 1 and tests count on
    // from there.
    int32_t initialize() override { return refreshLED(); }
    int32_t onPress() override
    {
        // Noted before the callback runs, so whatever the callback records comes after "press" in
        // g_events.
        note("press");
        if (g_onPress)
            g_onPress(*this);
        return 0;
    }
    int32_t onRelease() override { return note("release"); }
    int32_t onHold() override { return note("hold"); }
    int32_t onRepeat() override { return note("repeat"); }
    // The count rises for all classes, but only class 18 touches the LED. The other classes return
    // 0 and leave the LED entry as it is.
    int32_t refreshLED() override
    {
        ++ledRefreshes;
        return classNumber == 18 ? setLED(1) : 0;
    }
    // Class 3 reads Parameter2 from the model at the time of the call, so that text must be in
    // place before the key is created.
    bool isAvailable() override
    {
        if (classNumber != 3)
            return true;
        const uint32_t id = channelIdFromText(parameter2Address().value().getString());
        return ZephraChInfo(id).isAvailable();
    }
    // Dropping the flag brings the entry back to -1, the value of a key that was never made a
    // transport key.
    int32_t setTransportKey(bool flag, int32_t entry) override
    {
        transportEntry = flag ? entry : -1;
        return 0;
    }

    // Class 18 with sub-mode 2 on panel key 0 gives "18/2@0:press". The result is 0 so that the
    // handlers can return this call directly.
    int32_t note(const char* what)
    {
        g_events.push_back(std::to_string(classNumber) + "/" + std::to_string(getSubMode()) + "@"
            + std::to_string(getPanelId().index3()) + ":" + what);
        return 0;
    }

    const int32_t classNumber;
    const int serial;
    int ledRefreshes = 0;
    int32_t transportEntry = -1;
};

// The registry takes a plain function whose arguments carry no class number, so the number is
// fixed at compile time and each class gets its own instantiation.
template <int32_t ClassNumber> std::unique_ptr<ZephraUDKey> makeRecordingKey(const PanelId& id, int32_t subMode)
{
    return std::make_unique<RecordingKey>(id, subMode, ClassNumber);
}

// Gives null for a null key as well as for a key of another class, so one ASSERT_NE covers both.
RecordingKey* recording(ZephraUDKey* key)
{
    return dynamic_cast<RecordingKey*>(key);
}

class UDKeyTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ZEPHRA::registerUDKeyClass(3, &makeRecordingKey<3>), 0);
        ASSERT_EQ(ZEPHRA::registerUDKeyClass(18, &makeRecordingKey<18>), 0);
        ASSERT_EQ(ZEPHRA::registerUDKeyClass(20, &makeRecordingKey<20>), 0);
        model().reset();
        g_events.clear();
        g_onPress = nullptr;
    }
    // The manager goes first, while the collection its keys were built on is still as the test
    // left it. Null factories then replace the recording ones, because the registry outlives the
    // fixture.
    void TearDown() override
    {
        m_manager.reset();
        for (int32_t classNumber : { 3, 18, 20 })
            ZEPHRA::registerUDKeyClass(classNumber, nullptr);
        model().reset();
        g_onPress = nullptr;
    }
    static SurfaceModel& model() { return SurfaceModel::get(); }

    // Both texts are written before the single drain, so the manager reacts with the pair
    // complete. An origin of 0 counts as a change from elsewhere, which makes an existing manager
    // rebuild the key.
    void assign(int32_t key, const char* function, const char* parameter1, uint32_t origin = 0)
    {
        model().setText(keyPath(key, "Function"), function, origin);
        model().setText(keyPath(key, "Parameter1"), parameter1, origin);
        model().drain();
    }
    // Built on first use, so a test can put assignments in the model beforehand and have the
    // manager start with them. Where the first call stands therefore decides whether an assignment
    // is read at construction or arrives as a change.
    ZephraUDKeyManager& manager()
    {
        if (!m_manager)
            m_manager = std::make_unique<ZephraUDKeyManager>(&model().collection());
        return *m_manager;
    }
    // Expects 0 even where no key answers: a press without a target gives an empty list, not an
    // error.
    std::vector<std::string> press(int32_t index1, int32_t index3)
    {
        g_events.clear();
        EXPECT_EQ(manager().onPanelPress(panel(index1, index3)), 0);
        return g_events;
    }

    std::unique_ptr<ZephraUDKeyManager> m_manager;
};

using Events = std::vector<std::string>;

TEST_F(UDKeyTest, TheRegistryEndsWithTenSendsOnFaderRowsOnThisConsole)
{
    const auto& rows = ZEPHRA::udKeyRegistry();
    // Asserted, not just expected, because the loop below reads up to row 37 + 9 = 46.
    ASSERT_EQ(rows.size(), 47u);
    EXPECT_EQ(rows[22].functionName, "SCENE");
    EXPECT_EQ(rows[22].parameter1Name, "STORE");
    EXPECT_EQ(rows[36].parameter1Name, "DAW REMOTE");
    const struct {
        int32_t kind;
        int32_t number;
        int32_t subMode;
    } buses[] = { { 9, 0, 1 }, { 9, 1, 2 }, { 9, 2, 3 }, { 9, 3, 4 }, { 9, 4, 5 }, { 9, 5, 6 }, { 14, 0, 17 },
        { 14, 1, 18 }, { 15, 0, 15 }, { 15, 1, 16 } };
    // Parameter1 of these rows is the decimal text of a channel id, not a word. The sub-modes
    // don't simply count up with the rows: those of kind 14 carry 17 and 18 and stand before those
    // of kind 15 with 15 and 16.
    for (size_t i = 0; i < 10; ++i) {
        const ZEPHRA::UDKeyRegistryEntry& row = rows[37 + i];
        EXPECT_EQ(row.functionName, "SENDS ON FADER");
        EXPECT_EQ(row.parameter1Name, std::to_string(ZephraChInfo(buses[i].kind, buses[i].number).toId()));
        EXPECT_EQ(row.classNumber, 19);
        EXPECT_EQ(row.subMode, buses[i].subMode) << i;
    }
}

TEST_F(UDKeyTest, AssignmentsBuildTheKeyOfTheirRowOrNone)
{
    const struct {
        const char* function;
        const char* parameter1;
        std::string parameter2;
        int32_t classNumber; // 0: no key
        int32_t subMode;
    } cases[] = {
        { "SCENE", "STORE", "", 18, 2 }, { "SCENE", "D RECALL STORE", "", 18, 6 },
        { "SCENE", "store", "", 0, 0 }, // exact case
        { "TAP TEMPO", "", "", 0, 0 }, { "", "", "", 0, 0 }, { "EQ", "BAND SELECT", "", 0, 0 }, // no class registered
        { "CH ON", "SPECIFIC CH", std::to_string(ZephraChInfo(3, 15).toId()), 3, 0 },
        { "CH ON", "SPECIFIC CH", std::to_string(ZephraChInfo(3, 16).toId()), 0, 0 }, // this console has 16
    };
    for (const auto& c : cases) {
        // Written for each case, empty or not, so that no case inherits the channel of the one
        // before.
        model().setText(keyPath(0, "Parameter2"), c.parameter2.c_str());
        // Panel key 0 is the key whose Parameter2 was just written. Channel numbers start at 0, so
        // of 16 channels number 15 is the last and gives a key, while 16 makes isAvailable() false
        // and gives none.
        const auto key = ZEPHRA::createUDKey(
            &model().collection(), panel(11, 0), KVariant(c.function, 64), KVariant(c.parameter1, 64));
        const std::string name = std::string(c.function) + "/" + c.parameter1;
        if (c.classNumber == 0) {
            EXPECT_EQ(key, nullptr) << name;
            continue;
        }
        ASSERT_NE(recording(key.get()), nullptr) << name;
        EXPECT_EQ(recording(key.get())->classNumber, c.classNumber) << name;
        EXPECT_EQ(key->getSubMode(), c.subMode) << name;
        EXPECT_EQ(key->modelDataCollection(), &model().collection()) << name;
        EXPECT_EQ(recording(key.get())->ledRefreshes, 1) << "initialised once: " << name;
    }
    // Class 11 is refused although it lies between the accepted 3 and 20, so a range check alone
    // would not do. 0 and 21 are refused as well.
    EXPECT_EQ(ZEPHRA::registerUDKeyClass(11, &makeRecordingKey<11>), kFailed);
    EXPECT_EQ(ZEPHRA::registerUDKeyClass(21, &makeRecordingKey<21>), kFailed);
    EXPECT_EQ(ZEPHRA::registerUDKeyClass(0, &makeRecordingKey<0>), kFailed);
}

TEST_F(UDKeyTest, PanelEventsReachTheUserKeysOrTheTransportKeysInDAWMode)
{
    assign(0, "SCENE", "STORE");
    assign(2, "SCENE", "INC");
    // A transport key learns its entry through setTransportKey, and the value must match its place
    // in the manager.
    for (int32_t entry = 0; entry < ZephraUDKeyManager::kTransportKeyCount; ++entry)
        EXPECT_EQ(recording(manager().transportKey(entry))->transportEntry, entry);

    EXPECT_EQ(press(11, 0), Events { "18/2@0:press" });
    g_events.clear();
    // Sent straight to the manager because press() would clear the list. The three events must add
    // up in the order they were sent.
    manager().onPanelRelease(panel(11, 2));
    manager().onPanelHold(panel(11, 2));
    manager().onPanelRepeat(panel(11, 2));
    EXPECT_EQ(g_events, (Events { "18/0@2:release", "18/0@2:hold", "18/0@2:repeat" }));
    EXPECT_EQ(press(11, 1), Events {}) << "key B has no object";
    EXPECT_EQ(press(15, 0), Events {}) << "foot switches build no keys";
    EXPECT_EQ(press(11, 6), Events {});

    // The transport entry of a panel key: A and B follow KeyMode1_2.
    const struct {
        const char* mode;
        uint32_t bank;
        // Either condition alone hands the panel to the transport keys: bank 6 with enable 0, or
        // enable 1 with another bank.
        uint32_t enable;
        int32_t keyMode;
        // A negative number stands for a foot switch and becomes panel(15, 0) in the loop.
        int32_t panelKey;
        // The number after @ is the transport entry, not the panel key. Keys 0 and 1 give entries
        // 0 and 1 in key mode 0 but 2 and 3 in key mode 1. From key 2 on the entry is the key plus
        // 2, so key 8 gives 10, and key 9 has none.
        Events events;
    } cases[] = {
        { "bank 6", 6, 0, 0, 0, { "20/0@0:press" } },
        { "bank 6", 6, 0, 1, 0, { "20/0@2:press" } },
        { "bank 6", 6, 0, 1, 1, { "20/0@3:press" } },
        { "bank 6", 6, 0, 0, 2, { "20/0@4:press" } },
        { "bank 6", 6, 0, 0, 8, { "20/0@10:press" } },
        { "bank 6", 6, 0, 0, 9, {} },
        { "keys on", 1, 1, 0, 2, { "20/0@4:press" } },
        { "keys on", 1, 1, 0, 0, { "20/0@0:press" } },
        { "foot switch", 6, 0, 0, -15, {} },
    };
    for (const auto& c : cases) {
        model().set(kSelectedBank, KVariant(c.bank));
        model().set(kDAWEnable, KVariant(c.enable));
        model().set(kKeyMode, KVariant(c.keyMode));
        model().drain();
        const int32_t index1 = c.panelKey < 0 ? 15 : 11;
        EXPECT_EQ(press(index1, c.panelKey < 0 ? 0 : c.panelKey), c.events)
            << c.mode << ", key mode " << c.keyMode << ", panel key " << c.panelKey;
    }
}

TEST_F(UDKeyTest, AnAssignmentChangedElsewhereRebuildsTheKeyAndItsOwnWriteOnlyRefreshes)
{
    assign(2, "SCENE", "RECALL");
    const int first = recording(manager().userKey(2))->serial;

    // Written under the keys' own origin, so the manager keeps the object and only refreshes it:
    // one refresh from initialize() plus this one makes 2. A rebuild here would destroy a key
    // because of its own write.
    model().setText(keyPath(2, "Parameter2"), "A01", ZephraUDKey::kOwnOrigin);
    model().drain();
    ASSERT_EQ(recording(manager().userKey(2))->serial, first);
    EXPECT_EQ(recording(manager().userKey(2))->ledRefreshes, 2);
    EXPECT_STREQ(manager().userKey(2)->parameter2Address().value().getString(), "A01") << "key C's own Parameter2";

    // The same entry written with origin 0 replaces the key, although Function and Parameter1 are
    // unchanged.
    model().setText(keyPath(2, "Parameter2"), "A02");
    model().drain();
    ASSERT_NE(manager().userKey(2), nullptr);
    EXPECT_NE(recording(manager().userKey(2))->serial, first);

    model().setText(keyPath(2, "Function"), "");
    model().drain();
    EXPECT_EQ(manager().userKey(2), nullptr);
}

TEST_F(UDKeyTest, LEDsFollowTheSelectedBankAndTheKeys)
{
    assign(1, "SCENE", "INC");
    ZephraUDKey* keyB = manager().userKey(1);
    ASSERT_NE(keyB, nullptr);
    // The LED entry holds a coded value, not the argument: setLED(1) stores 1 and setLED(4) stores
    // 9. An argument of 5 is refused and leaves the entry alone.
    EXPECT_EQ(model().integer(ledPath(1)), 1);
    EXPECT_EQ(keyB->setLED(4), 0);
    EXPECT_EQ(model().integer(ledPath(1)), 9);
    EXPECT_EQ(keyB->setLED(5), kFailed);

    model().set(kSelectedBank, KVariant(6u));
    model().drain();
    EXPECT_EQ(keyB->setLED(0), kFailed) << "the transport keys own the LEDs";
    EXPECT_EQ(model().integer(ledPath(1)), 9);
    // Both counts are taken while bank 6 is selected, so each later bank change must add exactly
    // one refresh on the side that takes over the LEDs.
    const int transportRefreshes = recording(manager().transportKey(0))->ledRefreshes;
    const int userRefreshes = recording(keyB)->ledRefreshes;
    model().set(kSelectedBank, KVariant(1u));
    model().drain();
    EXPECT_EQ(recording(keyB)->ledRefreshes, userRefreshes + 1);
    // The refresh of key B calls setLED(1), which replaces the 9 left from before.
    EXPECT_EQ(model().integer(ledPath(1)), 1);
    model().set(kSelectedBank, KVariant(6u));
    model().drain();
    EXPECT_EQ(recording(manager().transportKey(0))->ledRefreshes, transportRefreshes + 1);
    // Bank 6 has to be left first, since a user key's setLED is refused there and the LED could
    // not go off.
    model().set(kSelectedBank, KVariant(0u));
    model().drain();

    // A key that goes turns its LED off.
    assign(1, "", "");
    model().drain();
    EXPECT_EQ(manager().userKey(1), nullptr);
    EXPECT_EQ(model().integer(ledPath(1)), 0);
}

TEST_F(UDKeyTest, AKeyRebuiltFromItsOwnPressLivesUntilThePressReturns)
{
    assign(0, "SCENE", "STORE");
    const int first = recording(manager().userKey(0))->serial;
    const int destroyed = g_destroyed;
    // The count is captured by value, so the check inside the press compares against the number
    // from before the rebuild.
    g_onPress = [this, destroyed](ZephraUDKey& key) {
        EXPECT_EQ(manager().rebuildAllKeys(), 0);
        EXPECT_EQ(g_destroyed, destroyed) << "not while its press runs";
        // Touches the old key after its slot was rebuilt, which is valid only because the manager
        // puts off its destruction until the press has returned.
        static_cast<RecordingKey&>(key).note("after rebuild");
    };
    EXPECT_EQ(press(11, 0), (Events { "18/2@0:press", "18/2@0:after rebuild" }));
    // At least one, because rebuildAllKeys replaces more than the pressed key.
    EXPECT_GE(g_destroyed, destroyed + 1);
    ASSERT_NE(manager().userKey(0), nullptr);
    EXPECT_NE(recording(manager().userKey(0))->serial, first);
    // The new key lights the LED during the rebuild and the old one is destroyed later, so its
    // switching off must not overwrite the 1.
    EXPECT_EQ(model().integer(ledPath(0)), 1) << "the new key's LED, not the old key's off";
    EXPECT_EQ(manager().rebuildKey(6), kFailed);
    EXPECT_EQ(manager().rebuildKey(-1), kFailed);
}

TEST_F(UDKeyTest, AKeyObservesAndWritesItsBoundParameter)
{
    const std::string interval = "/ConsoleSetup/Tap:0/Interval:0";
    // Built without a manager, so the test itself has to supply the collection. Until then binding
    // and writing fail.
    RecordingKey key(panel(11, 3), 0, 18);
    EXPECT_EQ(key.bindModelData(interval.c_str()), kFailed) << "no collection yet";
    EXPECT_EQ(key.writeBoundValue(1), kFailed);
    key.setModelDataCollection(&model().collection());
    // The result is 0 even though nothing was bound, so a caller has to look at boundModelData()
    // to learn whether the path resolved.
    EXPECT_EQ(key.bindModelData("/ConsoleSetup/NoSuchThing:0"), 0);
    EXPECT_EQ(key.boundModelData(), nullptr) << "a path that does not resolve leaves the key unbound";
    ASSERT_EQ(key.bindModelData(interval.c_str()), 0);
    ASSERT_NE(key.boundModelData(), nullptr);

    g_events.clear();
    EXPECT_EQ(key.writeBoundValue(700), 0);
    model().drain();
    EXPECT_EQ(model().integer(interval), 700);
    // A key is told of its own write too, once the model is drained.
    EXPECT_EQ(g_events, Events { "18/0@3:changed" });

    key.unbindModelData();
    g_events.clear();
    model().set(interval, KVariant(500u));
    model().drain();
    EXPECT_TRUE(g_events.empty());

    model().set(kSelectedBank, KVariant(4u));
    model().set(kDAWEnable, KVariant(1u));
    // Read without a drain: both getters take the value from the model, not from a delivered
    // change.
    EXPECT_EQ(key.readSelectedBank(), 4);
    EXPECT_TRUE(key.readDAWRemoteEnable());
}

TEST_F(UDKeyTest, ChannelTextsAreDecimalIdsWithinThirtyTwoBits)
{
    const struct {
        const char* text;
        uint32_t id;
    } cases[] = { { "1048576", 1048576u }, { "4294967295", 0xFFFFFFFFu }, { "4294967296", 0 }, { "", 0 }, { "CH 1", 0 },
        { nullptr, 0 } };
    // 4294967295 is the largest id that fits. One more, an empty text, other characters and null
    // all give 0.
    for (const auto& c : cases)
        EXPECT_EQ(ZephraUDKey::channelIdFromText(c.text), c.id) << (c.text != nullptr ? c.text : "null");
}

TEST_F(UDKeyTest, AManagerWithoutCollectionHasNoKeys)
{
    ZephraUDKeyManager unbound(nullptr);
    // Rebuilding fails without a collection, but a press still returns 0, as it does for any panel
    // key without an object.
    EXPECT_EQ(unbound.rebuildKey(0), kFailed);
    EXPECT_EQ(unbound.findKey(panel(11, 0)), nullptr);
    EXPECT_EQ(unbound.onPanelPress(panel(11, 0)), 0);
}

} // namespace
