/*
 * Wraps the output-parameter calls of an expression so that a test gets the result code and the
 * output together in one small struct. makeInfo supplies the value information that the helpers
 * pass on. Outputs start from known contents, and some of these are markers that show whether the
 * expression wrote anything. The helpers judge nothing themselves; refusals reach the test as
 * result codes.
 */
#pragma once

#include "expression/IExpression.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace ExpressionTest {

// Value information of a parameter with the given range, step and scaling.
inline Expression::ValueInfo makeInfo(int32_t minimum, int32_t maximum, int32_t step = 1, uint32_t scaling = 1)
{
    Expression::ValueInfo info;
    // Nominal and default are set to 0 whatever the range is, so for 1..9 they lie outside it.
    info.minimum.setInt32(minimum);
    info.maximum.setInt32(maximum);
    info.step.setInt32(step);
    info.nominal.setInt32(0);
    info.defaultValue.setInt32(0);
    info.scaling = scaling;
    return info;
}

struct TextResult {
    int32_t result;
    std::string text;
    uint32_t length;
};

// The capacity must not exceed the 256 bytes of the local buffer, because both the expression and
// strnlen rely on it.
inline TextResult textOf(const Expression::IExpression& expression, const KVariant& value,
    const Expression::ValueInfo& info, uint32_t flags = 0, uint32_t capacity = 64)
{
    char buffer[256];
    // The filler makes a missing terminating zero visible as extra characters in the text, while
    // the zero in front lets an untouched buffer read as empty. The length starts at 0xFFFF so
    // that an unwritten length stands out.
    std::memset(buffer, 0x7F, sizeof buffer);
    buffer[0] = '\0';
    uint32_t length = 0xFFFF;
    const int32_t result = expression.toText(buffer, length, capacity, value, info, flags);
    return { result, std::string(buffer, strnlen(buffer, capacity)), length };
}

inline TextResult textOf(const Expression::IExpression& expression, int32_t value, const Expression::ValueInfo& info,
    uint32_t flags = 0, uint32_t capacity = 64)
{
    return textOf(expression, KVariant(value), info, flags, capacity);
}

struct ValueResult {
    int32_t result;
    KVariant value;
};

inline ValueResult fromText(
    const Expression::IExpression& expression, const char* text, const Expression::ValueInfo& info)
{
    ValueResult out { 0, KVariant() };
    out.result
        = expression.fromText(out.value, text, text == nullptr ? 0 : static_cast<uint32_t>(std::strlen(text)), info);
    return out;
}

inline ValueResult fromPosition(
    const Expression::IExpression& expression, uint32_t position, const Expression::ValueInfo& info)
{
    ValueResult out { 0, KVariant() };
    out.result = expression.fromPosition(out.value, position, info);
    return out;
}

inline ValueResult normalized(const Expression::IExpression& expression, int32_t value,
    const Expression::ValueInfo& info, uint32_t stepKind = Expression::StepFine)
{
    ValueResult out { 0, KVariant() };
    out.result = expression.normalize(out.value, KVariant(value), info, stepKind);
    return out;
}

// Delta and step kind come before the acceleration index here, unlike in stepValue. The default
// index 1 keeps DefaultExpression from multiplying the clicks.
inline ValueResult stepped(const Expression::IExpression& expression, int32_t value, const Expression::ValueInfo& info,
    int32_t delta, uint32_t stepKind, uint32_t accelerationIndex = 1)
{
    ValueResult out { 0, KVariant() };
    out.result = expression.stepValue(out.value, KVariant(value), info, delta, accelerationIndex, stepKind);
    return out;
}

struct PositionResult {
    int32_t result;
    uint32_t position;
};

inline PositionResult positionOf(
    const Expression::IExpression& expression, int32_t value, const Expression::ValueInfo& info)
{
    // The marker lies far outside the position ranges in use, so a test can tell an untouched
    // output from a written one.
    PositionResult out { 0, 0xDEADBEEF };
    out.result = expression.toPosition(out.position, KVariant(value), info);
    return out;
}

constexpr const char* kInfinity = "\xE2\x88\x9E";

} // namespace ExpressionTest
