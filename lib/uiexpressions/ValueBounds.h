#pragma once

#include "klib/KVariant.h"

#include <cstdint>

namespace UIExpressions {

// The range of a default expression. Bounds may be given either way round; equal bounds
// hold every value at that one value.
class ValueBounds {
public:
    ValueBounds(const KVariant& low, const KVariant& high);

    // The value held to the range, in the value's own kind: 0, 1 when it moved, 0x80000002
    // for an empty value. Texts and blocks pass unchanged (0).
    int32_t clamp(KVariant& stored, const KVariant& value) const;
    // The integer bounds in order (false when either is no integer).
    bool integerRange(int64_t& lowest, int64_t& highest) const;

    const KVariant& low() const { return m_low; }
    const KVariant& high() const { return m_high; }

private:
    KVariant m_low;
    KVariant m_high;
};

} // namespace UIExpressions
