/*
 * Sets up the shared distance expression for metres, with a unit factor of 1.
 */
#include "expression/DelayTimeMeterExpression.h"

namespace Expression {

namespace {

    constexpr double kTenthMetreMicroseconds = 291.044558921971;

} // namespace

DelayTimeMeterExpression::DelayTimeMeterExpression()
    : DelayDistanceExpression(1.0, kTenthMetreMicroseconds)
{
}

} // namespace Expression
