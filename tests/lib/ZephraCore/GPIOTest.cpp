/*
 * Checks ports that hold a byte value, the collection that owns them by id, and the version text
 * composed from seven of them. Values enter through a port's constructor or setValue() and come
 * out through getValue() or readPort(), which fails for an id without a port. The first test looks
 * at the shared instance and needs it still empty; the other collections are local to their test,
 * so no ports carry over.
 */
#include "ZephraCore/IGPIOPortObserver.h"
#include "ZephraCore/ZephraGPIOCollection.h"
#include "ZephraCore/ZephraGPIOCollectionImpl.h"
#include "ZephraCore/ZephraGPIOPortImpl.h"
#include "ZephraCore/ZephraSheetVersion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using namespace ZEPHRA;

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

class RecordingObserver : public IGPIOPortObserver {
public:
    void onGPIOValueChanged(int32_t portId, uint8_t value) override { calls.emplace_back(portId, value); }
    std::vector<std::pair<int32_t, uint8_t>> calls;
};

// Counts its own destruction, to see that a refused port does not leak.
class CountedPort : public ZephraGPIOPortImpl {
public:
    // The value 9 differs from the 0 that port 36 of set 1 holds, so a read tells which of two
    // rival ports was kept.
    CountedPort(int32_t id, int* destroyed)
        : ZephraGPIOPortImpl(id, 0, 9)
        , m_Destroyed(destroyed)
    {
    }
    ~CountedPort() override { ++*m_Destroyed; }

private:
    int* m_Destroyed;
};

// The preset 0xEE comes back when a read fails, so the caller's comparison normally fails too.
uint8_t read(ZephraGPIOCollection& ports, int32_t id)
{
    uint8_t value = 0xEE;
    EXPECT_EQ(ports.readPort(id, &value), 0) << id;
    return value;
}

TEST(GPIOCollection, AFreshCollectionHasNoPorts)
{
    ZephraGPIOCollection& ports = ZephraGPIOCollection::getInstance();
    uint8_t value = 0xEE;
    EXPECT_EQ(ports.readPort(35, &value), kFailed);
    EXPECT_EQ(value, 0xEE);
    EXPECT_EQ(composeSheetVersion(ports), "00");
}

TEST(GPIOCollection, PortSets)
{
    ZephraGPIOCollectionImpl ports;
    EXPECT_EQ(ports.createPortSet2(), 0);
    EXPECT_EQ(read(ports, 1), 1);
    EXPECT_EQ(read(ports, 5), 0);
    EXPECT_EQ(read(ports, 34), 1);
    uint8_t value = 0;
    EXPECT_EQ(ports.readPort(35, &value), kFailed);
    EXPECT_EQ(ports.readPort(12, &value), kFailed) << "ids 12 to 15 are not in the table";

    // Id 35 is missing from set 2 and arrives with set 1, so both sets can share a collection.
    EXPECT_EQ(ports.createPortSet1(), 0);
    EXPECT_EQ(read(ports, 35), 0);
    EXPECT_EQ(ports.clear(), 0);
    EXPECT_EQ(ports.readPort(1, &value), kFailed);
}

TEST(GPIOCollection, ATakenIdKeepsTheFirstPortAndDestroysTheSecond)
{
    ZephraGPIOCollectionImpl ports;
    ASSERT_EQ(ports.createPortSet1(), 0);
    // Taken ids do not make createPortSet1() fail, whereas addPort() reports them with kFailed.
    ASSERT_EQ(ports.createPortSet1(), 0) << "creating the set twice keeps the first three";
    int destroyed = 0;
    EXPECT_EQ(ports.addPort(36, std::make_unique<CountedPort>(36, &destroyed)), kFailed);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(read(ports, 36), 0);
    EXPECT_EQ(ports.addPort(40, std::make_unique<CountedPort>(40, &destroyed)), 0);
    EXPECT_EQ(read(ports, 40), 9);
    EXPECT_EQ(ports.addPort(41, nullptr), kFailed);
    // Port 40 has to go while the counter still exists: ports is declared before destroyed, so
    // without this call its destructor would run later and write to a dead variable.
    ports.clear();
    EXPECT_EQ(destroyed, 2);
}

TEST(GPIOPort, ObserversHearChangesOfEnabledPortsOnly)
{
    // The observers are declared before the port that holds their addresses, so the port is
    // destroyed first.
    RecordingObserver first;
    RecordingObserver second;
    ZephraGPIOPortImpl port(0, 0, 0);
    port.addObserver(&first);
    port.addObserver(&second);

    EXPECT_EQ(port.setValue(1), 0);
    uint8_t value = 0;
    EXPECT_EQ(port.getValue(&value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(first.calls.empty()) << "port 0 is not enabled";

    EXPECT_EQ(port.setEnabled(1), 0);
    uint8_t enabled = 0;
    EXPECT_EQ(port.isEnabled(&enabled), 0);
    EXPECT_EQ(enabled, 1);
    // The port kept the 1 it was given while disabled, so this is no change. The 0 that follows
    // makes the first call, recorded as port id 0 and value 0.
    EXPECT_EQ(port.setValue(1), 0);
    EXPECT_TRUE(first.calls.empty()) << "an unchanged value tells nobody";
    EXPECT_EQ(port.setValue(0), 0);
    const std::vector<std::pair<int32_t, uint8_t>> expected = { { 0, 0 } };
    EXPECT_EQ(first.calls, expected);
    EXPECT_EQ(second.calls, expected);

    port.removeObserver(&first);
    EXPECT_EQ(port.setValue(1), 0);
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(second.calls.size(), 2u);
}

TEST(SheetVersion, ComposedFromTheRevisionInputs)
{
    struct Row {
        std::vector<int32_t> onInputs;
        const char* expected;
    };
    // Each input adds a bit to one hexadecimal digit: 35 to 37 feed the first, 5 to 8 the second.
    // Inputs 6 and 8 make 2 + 8 = 10, written as a capital A; 37 and 7 each add 4, giving "44".
    const std::vector<Row> rows = { { {}, "00" }, { { 35 }, "10" }, { { 36, 37 }, "60" }, { { 35, 36, 37 }, "70" },
        { { 5 }, "01" }, { { 6, 8 }, "0A" }, { { 5, 6, 7, 8 }, "0F" }, { { 37, 7 }, "44" } };
    for (const Row& row : rows) {
        // Every row needs a new board, because a taken id would keep the value of the row before.
        ZephraGPIOCollectionImpl board;
        for (int32_t id : { 35, 36, 37, 5, 6, 7, 8 }) {
            const bool on = std::find(row.onInputs.begin(), row.onInputs.end(), id) != row.onInputs.end();
            ASSERT_EQ(board.addPort(id, std::make_unique<ZephraGPIOPortImpl>(id, 0, on ? 1 : 0)), 0);
        }
        EXPECT_EQ(composeSheetVersion(board), row.expected);
    }
    // Set 1 supplies 35 to 37 with value 0 and none of 5 to 8.
    ZephraGPIOCollectionImpl partial;
    partial.createPortSet1();
    EXPECT_EQ(composeSheetVersion(partial), "00") << "unreadable inputs count as off";
}

} // namespace
