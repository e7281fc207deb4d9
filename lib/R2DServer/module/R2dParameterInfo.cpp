/*
 * Holds item values in up to two copies taken from fixed block pools, and sends each write through
 * the stages its item flags select: latched storage, sensor folding, then statistics or a plain
 * write. The owner attaches items and calls makeReady, which numbers the sensor channels and opens
 * the value operations. recordFault follows its own path, from clamping and rule lookup to a fault
 * code that updates the history and the active fault list. The private helpers here take no lock
 * and rely on the caller holding m_lock.
 */
#include "R2DServer/module/R2dParameterInfo.h"

#include "R2DServer/module/R2dItemInfo.h"
#include "R2DServer/module/R2dLatch.h"
#include "R2DServer/module/R2dStringHeap.h"
#include "klib/KString.h"
#include "klib/KVariant.h"

#include <cstring>

namespace R2D {
namespace {

using Guard = std::lock_guard<std::recursive_mutex>;
// logSensor reads element 0, 0 of this item as its clock.
constexpr uint32_t kUpTimeLatestItem = 123;
// History counts stop here instead of growing further.
constexpr uint32_t kMaxCount = 255;
constexpr uint32_t kSensorNameLength = 200;

bool isCopySelector(uint8_t selector)
{
    return selector == 0 || selector == 1;
}

} // namespace

R2dParameterInfo::R2dParameterInfo()
    : m_history(kHistoryEntries)
{
}

R2dParameterInfo::~R2dParameterInfo() = default;

R2dItemSlot* R2dParameterInfo::slotOf(uint32_t item)
{
    // Passing kR2dNoItem finds a free slot, which is how attachItem gets one.
    for (R2dItemSlot& slot : m_slots) {
        if (slot.itemIndex == item)
            return &slot;
    }
    return nullptr;
}

R2dParameterDataBlock* R2dParameterInfo::blockOf(uint32_t item, uint8_t selector)
{
    R2dItemSlot* slot = slotOf(item);
    if (slot == nullptr)
        return nullptr;
    // A reader that names both copies is served from copy 0. The result can still be null, as an
    // item may be attached with one copy.
    if (selector == kBothCopies)
        return slot->copies[0];
    return isCopySelector(selector) ? slot->copies[selector] : nullptr;
}

int32_t R2dParameterInfo::readyItem(uint32_t item, const R2dItemInfo*& info)
{
    // The state is tested before the item, so an unknown item also answers kR2dNotReady until
    // makeReady has run.
    if (m_state == NotReady)
        return kR2dNotReady;
    info = findR2dItem(item);
    return info != nullptr ? 0 : kR2dFailure;
}

int32_t R2dParameterInfo::getValue(uint8_t selector, uint32_t item, uint32_t row, uint32_t column, KVariant& out)
{
    Guard guard(m_lock);
    const R2dItemInfo* info = nullptr;
    if (const int32_t result = readyItem(item, info))
        return result;
    if (info->flags == 0)
        return kR2dFailure;
    R2dParameterDataBlock* block = blockOf(item, selector);
    // An item without this copy counts as success, and out keeps what the caller had in it.
    if (block == nullptr)
        return 0;
    if (block->read(R2dParameterDataBlock::Current, row, column, out) != 0)
        return kR2dFailure;
    // Acknowledging comes after the read, so the caller gets the value that was current and a
    // promoted pending value shows up on the next read. A read with kBothCopies acknowledges
    // nothing, leaving the changed flags for the readers of the single copies.
    if (isCopySelector(selector))
        block->acknowledge(row, column);
    return 0;
}

int32_t R2dParameterInfo::setValue(uint8_t selector, uint32_t item, uint32_t row, uint32_t column,
                                   const KVariant& value)
{
    Guard guard(m_lock);
    const R2dItemInfo* info = nullptr;
    if (const int32_t result = readyItem(item, info))
        return result;
    int32_t result = 0;
    if ((info->flags & R2dFlagsStored) != 0) {
        // Leaving here also skips the sensor, statistics and plain stages below.
        if (!value.isValid())
            return kR2dFailure;
        const KVariant clamped = clampR2dValue(*info, value);
        if (selector == kBothCopies) {
            R2dItemSlot* slot = slotOf(item);
            // Copies that were not attached are skipped without an error, unlike the single-copy
            // branch. Results are joined with OR, so a failure in copy 0 is kept even when copy 1
            // succeeds.
            for (int copy = 0; slot != nullptr && copy < 2; ++copy) {
                if (slot->copies[copy] != nullptr)
                    result |= latchValue(*slot->copies[copy], info->latchKind, info->valueType, selector, row, column,
                                         clamped);
            }
        } else {
            R2dParameterDataBlock* block = blockOf(item, selector);
            if (block == nullptr)
                return kR2dFailure;
            result = latchValue(*block, info->latchKind, info->valueType, selector, row, column, clamped);
        }
    }
    if ((info->flags & R2dFlagSensorLog) != 0)
        result |= logSensor(selector, *info, row, column, value);
    // Statistics take precedence: an item with both flags does not get the plain write. Both
    // branches receive the value as passed in, not the clamped one.
    if ((info->flags & R2dFlagStatistics) != 0) {
        result |= updateStatistics(selector, item, row, column, value);
    } else if ((info->flags & R2dFlagImageOnly) != 0) {
        R2dParameterDataBlock* block = blockOf(item, kBothCopies);
        result |= block != nullptr ? block->plainSet(kBothCopies, row, column, value) : kR2dFailure;
    }
    return result;
}

int32_t R2dParameterInfo::sensorChannelOf(const R2dItemInfo& item, uint32_t row, uint32_t column, uint32_t& channel)
{
    if (row >= item.rows || column >= item.sensorColumns)
        return kR2dFailure;
    // The channel number is the total of all logging items earlier in the table plus the offset in
    // this item. With 10 channels before it and 3 sensor columns, row 1, column 2 is channel 10 +
    // 3 + 2 = 15. getSensorChannel undoes this and makeReady counts by the same rule, so the three
    // must change together.
    uint32_t base = 0;
    const R2dItemInfo* table = r2dItemTable();
    for (uint32_t index = 0; index < item.index; ++index) {
        if ((table[index].flags & R2dFlagSensorLog) != 0)
            base += table[index].rows * table[index].sensorColumns;
    }
    channel = base + row * item.sensorColumns + column;
    // The stamp list is sized by makeReady; the check keeps logSensor from indexing past it.
    return channel < m_sensorStamps.size() ? 0 : kR2dFailure;
}

int32_t R2dParameterInfo::logSensor(uint8_t selector, const R2dItemInfo& item, uint32_t row, uint32_t column,
                                    const KVariant& value)
{
    const KVariant clamped = clampR2dValue(item, value);
    R2dItemSlot* slot = slotOf(item.index);
    R2dParameterDataBlock* sensor = slot != nullptr ? slot->sensor : nullptr;
    R2dParameterDataBlock* upTime = blockOf(kUpTimeLatestItem, selector);
    if (sensor == nullptr || sensor->type() == R2dParameterDataBlock::None || upTime == nullptr)
        return kR2dFailure;
    KVariant now;
    uint32_t channel = 0;
    if (upTime->read(R2dParameterDataBlock::Current, 0, 0, now) != 0 || sensorChannelOf(item, row, column, channel) != 0)
        return kR2dFailure;
    const uint32_t upTimeNow = static_cast<uint32_t>(now.getInteger());
    // The fold receives both the present up time and the one of the channel's last successful
    // fold.
    const int32_t result = foldSensorValue(*sensor, item.latchKind, item.valueType, selector, row, column, clamped,
                                           upTimeNow, m_sensorStamps[channel]);
    // The stamp moves on success alone, so after a failed fold the next one still measures from
    // the last value that was taken in.
    if (result == 0)
        m_sensorStamps[channel] = upTimeNow;
    return result;
}

int32_t R2dParameterInfo::getSensorChannel(R2dSensorChannel& out, uint32_t channel)
{
    Guard guard(m_lock);
    if (m_state == NotReady)
        return kR2dNotReady;
    if (channel >= m_sensorChannelCount)
        return kR2dFailure;
    const R2dItemInfo* table = r2dItemTable();
    uint32_t position = 0;
    for (uint32_t index = 0; index < kR2dItemCount; ++index) {
        const R2dItemInfo& item = table[index];
        if ((item.flags & R2dFlagSensorLog) == 0)
            continue;
        const uint32_t channels = item.rows * item.sensorColumns;
        // Not in this item, so step over its channels. An item with no channels is always stepped
        // over here, which keeps the division below from meeting zero sensor columns.
        if (channel >= position + channels) {
            position += channels;
            continue;
        }
        const uint32_t local = channel - position;
        std::memset(&out, 0, sizeof out);
        out.itemIndex = item.index;
        out.itemId = item.id;
        KLIB::KString<KLIB::KUnicode> name(kSensorNameLength, scpStringDefault());
        name.assignWide(reinterpret_cast<const uint16_t*>(item.name), kSensorNameLength);
        uint32_t written = 0;
        name.toAscii(out.name, sizeof out.name, ' ', &written);
        // A non-empty name is counted with one extra, so 5 written characters give 6, while an
        // empty name stays 0.
        out.nameSize = written == 0 ? 0 : written + 1;
        out.row = local / item.sensorColumns;
        out.column = local % item.sensorColumns;
        return 0;
    }
    return kR2dFailure;
}

R2dHistoryEntry* R2dParameterInfo::lastHistoryOf(uint32_t code)
{
    // addHistoryEntry fills from the front, so the search from the back meets the latest entry of
    // the code first.
    for (auto entry = m_history.rbegin(); entry != m_history.rend(); ++entry) {
        if (entry->inUse != 0 && entry->code == code)
            return &*entry;
    }
    return nullptr;
}

int32_t R2dParameterInfo::addHistory(uint32_t code, uint32_t value, uint32_t previous, const R2dFaultStamp& stamp)
{
    uint32_t kind = R2dFaultRaised;
    if (value == 0) {
        // Zero after zero is no change, so it succeeds without an entry.
        if (previous == 0)
            return 0;
        kind = R2dFaultCleared;
        // A cleared entry keeps the value that went away: going from 5 to 0 records kind
        // R2dFaultCleared with value 5.
        value = previous;
    }
    return addHistoryEntry(R2dHistoryEntry{1, code, value, 1, kind, stamp});
}

int32_t R2dParameterInfo::addHistoryEntry(const R2dHistoryEntry& filled)
{
    for (R2dHistoryEntry& entry : m_history) {
        if (entry.inUse == 0) {
            entry = filled;
            return 0;
        }
    }
    // A full history refuses new entries; older ones are not overwritten.
    return kR2dFailure;
}

int32_t R2dParameterInfo::recordEventFault(uint32_t code, const KVariant& value, const R2dFaultStamp& stamp)
{
    if (R2dHistoryEntry* last = lastHistoryOf(code)) {
        // A repeated event raises the count of its existing entry, which keeps the value and stamp
        // of the first occurrence.
        if (last->count < kMaxCount)
            ++last->count;
        return 0;
    }
    return addHistoryEntry(R2dHistoryEntry{1, code, static_cast<uint32_t>(value.getInteger()), 1, R2dFaultEvent, stamp});
}

int32_t R2dParameterInfo::recordStateFault(uint32_t code, const KVariant& value, const R2dFaultStamp& stamp)
{
    const uint32_t newValue = static_cast<uint32_t>(value.getInteger());
    R2dActiveFault* active = nullptr;
    for (R2dActiveFault& fault : m_activeFaults) {
        if (fault.inUse != 0 && fault.code == code) {
            active = &fault;
            break;
        }
    }
    if (active == nullptr) {
        if (addHistory(code, newValue, 0, stamp) != 0)
            return kR2dFailure;
        for (R2dActiveFault& fault : m_activeFaults) {
            if (fault.inUse == 0) {
                fault = R2dActiveFault{1, code, newValue};
                break;
            }
        }
        return 0;
    }
    R2dHistoryEntry* last = lastHistoryOf(code);
    // A new history entry is made when the value changes, otherwise the last entry's count goes
    // up. The values 5, 5, 0 give a raised entry with value 5 and count 2, then a cleared entry
    // with value 5.
    if (last == nullptr || active->lastValue != newValue) {
        if (addHistory(code, newValue, active->lastValue, stamp) != 0)
            return kR2dFailure;
    } else if (last->count < kMaxCount) {
        ++last->count;
    }
    // Updated after the history accepted the change, so a refused change is still seen as one on
    // the next call.
    active->lastValue = newValue;
    return 0;
}

int32_t R2dParameterInfo::recordFault(uint8_t selector, uint32_t item, uint32_t row, uint32_t column,
                                      const KVariant& value, const R2dFaultStamp& stamp)
{
    Guard guard(m_lock);
    const R2dItemInfo* info = nullptr;
    if (const int32_t result = readyItem(item, info))
        return result;
    bool isInteger = false;
    // The number is discarded; the call just finds out whether the value is an integer.
    value.getInteger(&isInteger);
    if (!isInteger)
        return kR2dFailure;
    const KVariant clamped = clampR2dValue(*info, value);
    // Items without the flag succeed with nothing recorded, but a value that is not an integer has
    // already failed above.
    if ((info->flags & R2dFlagFaultEvent) == 0)
        return 0;
    const R2dFaultRule* rule = m_faultRules.find(item);
    uint32_t code = 0;
    if (rule == nullptr || R2dFaultStatusHistoryInfoTable::faultCode(*rule, row, column, code) != 0)
        return kR2dFailure;
    if (row >= info->rows || column >= info->columns)
        return kR2dFailure;
    if (rule->kind == R2dFaultStatusHistoryInfoTable::kEventFault)
        return recordEventFault(code, clamped, stamp);
    return recordStateFault(code, clamped, stamp);
}

int32_t R2dParameterInfo::startStatistics()
{
    Guard guard(m_lock);
    if (m_state == Idle0 || m_state == Idle) {
        m_state = Running;
        return 0;
    }
    // Starting twice is harmless, whereas a store that is not ready answers kR2dFailure here, not
    // kR2dNotReady.
    return m_state == Running ? 0 : kR2dFailure;
}

int32_t R2dParameterInfo::stopStatistics()
{
    Guard guard(m_lock);
    if (m_state == Running) {
        m_state = Idle;
        return 0;
    }
    return m_state == Idle0 || m_state == Idle ? 0 : kR2dFailure;
}

uint32_t R2dParameterInfo::statisticsSize()
{
    return m_exportTable.imageSize();
}

int32_t R2dParameterInfo::attachItem(uint32_t item, uint32_t copies, bool withSensorBlock)
{
    Guard guard(m_lock);
    const R2dItemInfo* info = findR2dItem(item);
    if (info == nullptr || slotOf(item) != nullptr || copies < 1 || copies > 2)
        return kR2dFailure;
    if (withSensorBlock && (info->sensorColumns == 0 || m_sensorBlocksUsed == kSensorBlocks))
        return kR2dFailure;
    R2dItemSlot* slot = slotOf(kR2dNoItem);
    if (slot == nullptr || m_valueBlocksUsed + copies > kValueBlocks)
        return kR2dFailure;
    const bool text = info->valueType == R2dValueText;
    const uint32_t elementSize = text ? static_cast<uint32_t>(info->maximum.getInteger()) : 4;
    R2dItemSlot filled;
    filled.itemIndex = item;
    for (uint32_t copy = 0; copy < copies; ++copy) {
        // The used counters move after all allocations have succeeded. After a failure the slot
        // stays free and the same blocks are offered to the next call, where allocate releases
        // their old buffers first.
        R2dParameterDataBlock& block = m_valueBlocks[m_valueBlocksUsed + copy];
        if (block.allocate(info->valueType, info->rows, info->columns, elementSize) != 0)
            return kR2dFailure;
        filled.copies[copy] = &block;
    }
    if (withSensorBlock) {
        R2dParameterDataBlock& block = m_sensorBlocks[m_sensorBlocksUsed];
        if (block.allocate(info->valueType, info->rows, info->sensorColumns, elementSize) != 0)
            return kR2dFailure;
        filled.sensor = &block;
        ++m_sensorBlocksUsed;
    }
    m_valueBlocksUsed += copies;
    *slot = filled;
    return 0;
}

int32_t R2dParameterInfo::setActiveFaultCapacity(uint32_t entries)
{
    Guard guard(m_lock);
    // Replaces the whole list, so faults tracked so far are forgotten.
    m_activeFaults.assign(entries, R2dActiveFault{});
    return 0;
}

int32_t R2dParameterInfo::makeReady()
{
    Guard guard(m_lock);
    // Works once: a second call would reset the sensor stamps under a store in use.
    if (m_state != NotReady)
        return kR2dFailure;
    uint32_t channels = 0;
    const R2dItemInfo* table = r2dItemTable();
    for (uint32_t index = 0; index < kR2dItemCount; ++index) {
        if ((table[index].flags & R2dFlagSensorLog) != 0)
            channels += table[index].rows * table[index].sensorColumns;
    }
    m_sensorChannelCount = channels;
    m_sensorStamps.assign(channels, 0);
    m_state = Idle0;
    return 0;
}

uint32_t R2dParameterInfo::state()
{
    Guard guard(m_lock);
    return m_state;
}

uint32_t R2dParameterInfo::sensorChannelCount()
{
    Guard guard(m_lock);
    return m_sensorChannelCount;
}

int32_t R2dParameterInfo::getHistoryEntry(uint32_t position, R2dHistoryEntry& out)
{
    Guard guard(m_lock);
    if (position >= m_history.size())
        return kR2dFailure;
    out = m_history[position];
    return 0;
}

} // namespace R2D
