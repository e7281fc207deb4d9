/*
 * Turns a source parameter value into the number this console stores. Table conversions first
 * scale the value to a physical quantity and then search the matching effect table for a step,
 * while the others work on the integer directly. No parameter range is applied here, so callers
 * clamp where they need to.
 */
#include "MMSFunc/config/mmsf_FxValueConverterForTROV.h"

#include "FxAPI/fxapi_FxValueInfo.h"
#include "FxAPI/fxapi_FxValueTables.h"
#include "FxAPI/fxapi_GetFxValueInfo_Table.h"
#include "klib/KVariant.h"

#include <cstdint>

namespace MMSFUNC {

namespace {

    double stepNumber(const FXAPI::GetFxValueInfo_Table& table, uint32_t step)
    {
        FXAPI::FxValueInfo info;
        table.getValueInfo(info, KVariant(static_cast<int32_t>(step)));
        return info.number;
    }

    // Bisection over the ascending step numbers; the answer is the middle step of the last
    // comparison. A quantity beyond either end thus lands on the first or the last step.
    int32_t stepOf(const FXAPI::GetFxValueInfo_Table& table, double quantity)
    {
        if (table.count() == 0)
            return 0;
        int32_t low = 0;
        // The bounds are signed so that high can drop to -1 when the quantity lies below step 0,
        // which ends the loop.
        int32_t high = static_cast<int32_t>(table.count()) - 1;
        int32_t middle = 0;
        while (low <= high) {
            middle = low + (high - low) / 2;
            const double number = stepNumber(table, static_cast<uint32_t>(middle));
            if (quantity < number)
                high = middle - 1;
            else if (quantity > number)
                low = middle + 1;
            else
                break;
        }
        // With steps 1, 2, 3, 4 and a quantity of 1.9, the search compares step 1 (2), then step 0
        // (1), and returns 0 although step 1 is nearer.
        return middle;
    }

    double tenths(int32_t value)
    {
        return value / 10.0;
    }

    // Saturates instead of wrapping; the caller clamps into the parameter's range anyway.
    int32_t timesTwoPlusTwo(int32_t value)
    {
        // The sum is formed in 64 bits because 1073741823 already gives 2147483648, one more than
        // an int32_t holds. A value of 3 gives 8.
        const int64_t result = 2 * static_cast<int64_t>(value) + 2;
        if (result > INT32_MAX)
            return INT32_MAX;
        if (result < INT32_MIN)
            return INT32_MIN;
        return static_cast<int32_t>(result);
    }

} // namespace

int32_t convertFxValueForTROV(FxValueConversion conversion, int32_t value)
{
    switch (conversion) {
    case FxValueConversion::RateTable:
        // A value of 19 stands for 1.0 Hz, and 0 for 0.05 Hz.
        return stepOf(FXAPI::modulationFrequencyTable(), value * 0.05 + 0.05);
    case FxValueConversion::ZeroTo50Table:
        return stepOf(FXAPI::modulationDelayTable(), tenths(value));
    case FxValueConversion::TenthTo400Table:
        return stepOf(FXAPI::pitchDelayTable(), tenths(value));
    case FxValueConversion::TenthTo20Table:
        return stepOf(FXAPI::roomSizeTable(), tenths(value));
    case FxValueConversion::TenthTo200Table:
        return stepOf(FXAPI::initialDelayTable(), tenths(value));
    case FxValueConversion::TimesTwoPlusTwo:
        return timesTwoPlusTwo(value);
    case FxValueConversion::Unchanged:
        break;
    }
    return value;
}

} // namespace MMSFUNC
