/*
 * Compares item values by the item's type and uses the result to hold them within the item's
 * limits. A comparison that cannot be made yields None, which clampR2dValue treats like a value in
 * range, so empty or text values pass through unchanged.
 */
#include "R2DServer/module/R2dItemInfo.h"

namespace R2D {
namespace {

template <typename Number>
R2dOrder order(Number a, Number b)
{
    if (a < b)
        return R2dOrder::Below;
    return b < a ? R2dOrder::Above : R2dOrder::Equal;
}

} // namespace

R2dOrder compareR2dValues(uint32_t valueType, const KVariant& a, const KVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return R2dOrder::None;
    bool okA = false;
    bool okB = false;
    if (valueType == R2dValueSigned || valueType == R2dValueUnsigned) {
        const int32_t first = a.getInteger(&okA);
        const int32_t second = b.getInteger(&okB);
        if (!okA || !okB)
            return R2dOrder::None;
        if (valueType == R2dValueSigned)
            return order(first, second);
        // Equal bits order differently by type: 0xFFFFFFFF is -1 as signed but 4294967295 as
        // unsigned, so without the casts large unsigned values would sort below 0.
        return order(static_cast<uint32_t>(first), static_cast<uint32_t>(second));
    }
    if (valueType == KVariant::TypeFloat) {
        const float first = a.toFloat(&okA);
        const float second = b.toFloat(&okB);
        return okA && okB ? order(first, second) : R2dOrder::None;
    }
    return R2dOrder::None;
}

KVariant clampR2dValue(const R2dItemInfo& item, const KVariant& value)
{
    if (compareR2dValues(item.valueType, value, item.minimum) == R2dOrder::Below)
        return item.minimum;
    if (compareR2dValues(item.valueType, value, item.maximum) == R2dOrder::Above)
        return item.maximum;
    return value;
}

} // namespace R2D
