#pragma once

#include <cstdint>

class KVariant;

namespace Expression {

class IExpression;
struct ValueInfo;

// Straight value-of-position rules that several expressions share. Positions below low give
// the minimum, above high the maximum; 0x80000003 when high equals low.

// min + (max - min) x (p - low) / (high - low) + rounding, cut toward zero.
int32_t signedValueAtPosition(
    int64_t& value, uint32_t position, uint32_t low, uint32_t high, int64_t minimum, int64_t maximum, double rounding);

// The same rounded, in unsigned 32-bit arithmetic (the minimum taken modulo 2^32), over the
// information's range, written as an unsigned 32-bit value and normalized with step kind 1
// by the expression (dynamics gain, PM attack, delays).
int32_t normalizedValueAtPosition(const IExpression& expression, KVariant& out, uint32_t position, uint32_t low,
    uint32_t high, const ValueInfo& info);

} // namespace Expression
