#pragma once

#include "klib/KVariant.h"

#include <cstdint>

namespace UIExpressions {
class AbstractExpression;
}

namespace R2D {

constexpr uint32_t kR2dItemCount = 161;
// The item index that names no item (a free slot, a rule without target).
constexpr uint32_t kR2dNoItem = 161;
constexpr uint32_t kR2dNoStatisticsSlot = 38;

constexpr int32_t kR2dFailure = static_cast<int32_t>(0x80000000);
constexpr int32_t kR2dNotReady = static_cast<int32_t>(0x80000001);

enum R2dItemCategory : uint32_t {
    R2dCategoryProfile = 0,
    R2dCategoryDevStatus = 1,
    R2dCategoryMon = 2,
    R2dCategoryFault = 3,
    R2dCategoryStats = 4,
};

// How repeated writes between two reads are folded.
enum R2dLatchKind : uint32_t {
    R2dLatchPlain = 0,
    R2dLatchMinimum = 1,
    R2dLatchMaximum = 2,
    R2dLatchTimeIntegral = 3,
    R2dLatchMagnitude = 4,
    R2dLatchMinMaxLatest = 5,
    R2dLatchMinMaxLatestSigned = 6,
};

enum R2dValueType : uint32_t {
    R2dValueSigned = 0,
    R2dValueUnsigned = 1,
    R2dValueText = 2,
};

enum R2dItemFlag : uint32_t {
    R2dFlagProfile = 0x01,
    R2dFlagDevStatus = 0x02,
    R2dFlagMonitor = 0x04,
    R2dFlagFaultState = 0x08,
    R2dFlagSensorLog = 0x10,
    R2dFlagFaultEvent = 0x20,
    R2dFlagStatistics = 0x40,
    R2dFlagImageOnly = 0x80,
    R2dFlagsStored = 0x0F,
};

// One diagnostics item: fixed for the life of the process.
struct R2dItemInfo {
    const char16_t* name;  // empty for reserved rows
    uint32_t id;
    uint32_t rows;
    uint32_t columns;
    const UIExpressions::AbstractExpression* expression;
    uint32_t latchKind;
    uint32_t valueType;
    KVariant minimum;
    KVariant maximum;  // the cell size with terminator for text items
    KVariant defaultValue;
    const char* unit;
    uint32_t display[4];  // format word, 0, 1, scale divisor
    uint32_t index;
    uint32_t category;
    uint32_t flags;
    uint32_t statisticsSlot;
    uint32_t sensorColumns;
};

// The 161 items in index order, built on first use.
const R2dItemInfo* r2dItemTable();
// The item whose index field equals the index, by scanning the table; null when none has it.
const R2dItemInfo* findR2dItem(uint32_t index);

// Values as the item's type reads them: no comparison when either is empty, not an integer,
// or the item holds text.
enum class R2dOrder { Below, Equal, Above, None };
R2dOrder compareR2dValues(uint32_t valueType, const KVariant& a, const KVariant& b);
// Below the minimum gives the minimum, else above the maximum the maximum; text stays as it is.
KVariant clampR2dValue(const R2dItemInfo& item, const KVariant& value);

}  // namespace R2D
