/*
 * Supplies the checks and arithmetic that linked writes rest on: matching a written address
 * against a record, finding an element's slot in a row-major value list, and converting between
 * variants and doubles. The conversions work as a pair: numberOf widens a variant so differences
 * can be computed without integer wraparound, and make rounds and clamps the result back to the
 * parameter's type.
 */
#include "MMSFunc/ChannelLink/mmsf_LinkRecords_p.h"

#include <cmath>
#include <limits>

namespace MMSFUNC {

bool KindAddress::isPrefixOf(const uint32_t* writtenIds, uint32_t writtenDepth) const
{
    if (depth == 0 || depth > writtenDepth || writtenIds == nullptr)
        return false;
    for (uint32_t level = 0; level < depth; ++level) {
        if (ids[level] != writtenIds[level])
            return false;
    }
    return true;
}

int64_t ReferenceRecord::position(const uint32_t* indexes) const
{
    int64_t at = 0;
    for (uint32_t level = 0; level < depth; ++level) {
        if (indexes[level] > levelMax[level])
            return -1;
        // Row-major step: with levelMax {3, 1}, indexes {2, 1} give 0 * 4 + 2 = 2, then 2 * 2 + 1
        // = 5.
        at = at * (static_cast<int64_t>(levelMax[level]) + 1) + indexes[level];
    }
    // The list may be shorter than the levels imply, so a result that isn't negative can index
    // values directly.
    return at < static_cast<int64_t>(values.size()) ? at : -1;
}

namespace LinkValues {

    double numberOf(const KVariant& value)
    {
        switch (value.getType()) {
        case KVariant::TypeInt32:
            return static_cast<double>(value.getInteger());
        case KVariant::TypeUInt32:
            return static_cast<double>(static_cast<uint32_t>(value.getInteger()));
        case KVariant::TypeFloat:
            return static_cast<double>(value.toFloat());
        default:
            return 0;
        }
    }

    KVariant make(double value, uint32_t valueType)
    {
        // fmax drops a NaN operand, so without this a NaN would become the lowest int32, while a
        // float would keep it.
        if (std::isnan(value))
            value = 0;
        switch (valueType) {
        case KVariant::TypeUInt32: {
            // Clamped while still a double, because casting an out-of-range double to an integer
            // is undefined; -3.2 comes out as 0.
            const double held = std::fmin(
                std::fmax(std::round(value), 0.0), static_cast<double>(std::numeric_limits<uint32_t>::max()));
            return KVariant(static_cast<uint32_t>(held));
        }
        case KVariant::TypeFloat:
            return KVariant(static_cast<float>(value));
        default: {
            const double held = std::fmin(std::fmax(std::round(value), double { std::numeric_limits<int32_t>::min() }),
                double { std::numeric_limits<int32_t>::max() });
            return KVariant(static_cast<int32_t>(held));
        }
        }
    }

    bool isNumberType(uint32_t valueType)
    {
        return valueType == KVariant::TypeInt32 || valueType == KVariant::TypeUInt32
            || valueType == KVariant::TypeFloat;
    }

} // namespace LinkValues

} // namespace MMSFUNC
