#pragma once

#include "R2DServer/module/R2dDataAccess.h"
#include "R2DServer/module/R2dFaultStatusHistoryInfoTable.h"
#include "R2DServer/module/R2dParameterDataBlock.h"
#include "R2DServer/module/R2dStatisticsExportDataTable.h"

#include <array>
#include <mutex>
#include <vector>

namespace R2D {

struct R2dItemInfo;
struct R2dStatisticsSlot;

// One fault history entry (172 bytes).
struct R2dHistoryEntry {
    uint8_t inUse = 0;
    uint32_t code = 0xFFFFFFFF;
    uint32_t value = 0;
    uint32_t count = 0;
    uint32_t kind = 0;  // 1 raised, 2 cleared, 3 event
    R2dFaultStamp stamp = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, {}, {}, 0};
};
static_assert(sizeof(R2dHistoryEntry) == 172, "a history entry is 172 bytes");

enum R2dHistoryKind : uint32_t { R2dFaultRaised = 1, R2dFaultCleared = 2, R2dFaultEvent = 3 };

struct R2dActiveFault {
    uint8_t inUse = 0;
    uint32_t code = 0;
    uint32_t lastValue = 0;
};

struct R2dItemSlot {
    uint32_t itemIndex = 161;  // free
    uint32_t reserved = 0;
    R2dParameterDataBlock* copies[2] = {nullptr, nullptr};
    R2dParameterDataBlock* sensor = nullptr;
};

// The diagnostics value store: two value copies per item with latching, sensor logging, the
// fault history, the statistics rules and the statistics image. Its owner attaches the item
// blocks and makes it ready; until then (state 3) the value operations answer 0x80000001.
class R2dParameterInfo : public IR2dParameterAccess
{
public:
    enum State : uint32_t { Idle0 = 0, Idle = 1, Running = 2, NotReady = 3 };
    static constexpr uint32_t kValueBlocks = 199;
    static constexpr uint32_t kSensorBlocks = 38;
    static constexpr uint32_t kHistoryEntries = 128;

    R2dParameterInfo();
    ~R2dParameterInfo() override;

    int32_t importStatistics(const uint8_t* data, uint32_t length) override;
    int32_t exportStatistics(uint8_t* buffer, uint32_t length) override;
    uint32_t statisticsSize() override;
    int32_t startStatistics() override;
    int32_t stopStatistics() override;
    int32_t getValue(uint8_t selector, uint32_t item, uint32_t row, uint32_t column, KVariant& out) override;
    int32_t setValue(uint8_t selector, uint32_t item, uint32_t row, uint32_t column, const KVariant& value) override;
    int32_t recordFault(uint8_t selector, uint32_t item, uint32_t row, uint32_t column, const KVariant& value,
                        const R2dFaultStamp& stamp) override;
    int32_t getSensorChannel(R2dSensorChannel& out, uint32_t channel) override;

    // The statistics update of a write of the item (what setValue does for items with 0x40).
    int32_t updateStatistics(uint8_t selector, uint32_t item, uint32_t row, uint32_t column, const KVariant& value);

    // Owner side. An item gets copy 0, with two copies copy 1 too, and a sensor block; blocks
    // take the item's type and shape (text cells the item's maximum, integers 4 bytes; a sensor
    // block has the item's sensor columns). 0x80000000 for an unknown item, one attached already,
    // a bad copy count, a sensor block for an item without sensor columns, or no block left.
    int32_t attachItem(uint32_t item, uint32_t copies, bool withSensorBlock);
    int32_t setActiveFaultCapacity(uint32_t entries);
    // Counts the sensor channels, sizes their stamp list and leaves state 3 for state 0.
    int32_t makeReady();
    uint32_t state();
    uint32_t sensorChannelCount();
    int32_t getHistoryEntry(uint32_t position, R2dHistoryEntry& out);

private:
    // 0x80000001 while not ready, 0x80000000 for an item outside the table.
    int32_t readyItem(uint32_t item, const R2dItemInfo*& info);
    R2dItemSlot* slotOf(uint32_t item);
    R2dParameterDataBlock* blockOf(uint32_t item, uint8_t selector);
    int32_t logSensor(uint8_t selector, const R2dItemInfo& item, uint32_t row, uint32_t column, const KVariant& value);
    int32_t sensorChannelOf(const R2dItemInfo& item, uint32_t row, uint32_t column, uint32_t& channel);
    int32_t recordEventFault(uint32_t code, const KVariant& value, const R2dFaultStamp& stamp);
    int32_t recordStateFault(uint32_t code, const KVariant& value, const R2dFaultStamp& stamp);
    int32_t addHistory(uint32_t code, uint32_t value, uint32_t previous, const R2dFaultStamp& stamp);
    int32_t addHistoryEntry(const R2dHistoryEntry& filled);
    R2dHistoryEntry* lastHistoryOf(uint32_t code);

    int32_t applyStatisticsRule(const R2dStatisticsSlot& rule, const R2dItemInfo& item, uint32_t row, uint32_t column,
                                const KVariant& value);
    int32_t countInto(uint32_t target, uint32_t row, uint32_t column);
    int32_t accumulateInto(uint32_t target, uint32_t row, uint32_t column, const KVariant& value);
    int32_t raiseExtreme(uint32_t target, uint32_t row, uint32_t column, const KVariant& value, bool maximum);
    int32_t histogramInto(uint32_t target, uint32_t row, const KVariant& value);

    int32_t exportBlock(uint32_t block, uint8_t* out, uint32_t room);
    int32_t importBlock(uint32_t block, const uint8_t* data, uint32_t length);
    R2dParameterDataBlock* imageBlockOf(uint32_t item);

    std::recursive_mutex m_lock;
    std::array<R2dParameterDataBlock, kValueBlocks> m_valueBlocks;
    std::array<R2dParameterDataBlock, kSensorBlocks> m_sensorBlocks;
    uint32_t m_valueBlocksUsed = 0;
    uint32_t m_sensorBlocksUsed = 0;
    std::vector<R2dActiveFault> m_activeFaults;
    std::vector<R2dHistoryEntry> m_history;
    std::array<R2dItemSlot, 161> m_slots;
    R2dStatisticsExportDataTable m_exportTable;
    R2dFaultStatusHistoryInfoTable m_faultRules;
    uint32_t m_state = NotReady;
    std::vector<uint32_t> m_sensorStamps;
    uint32_t m_sensorChannelCount = 0;
};

} // namespace R2D
