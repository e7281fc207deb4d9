/*
 * Sets up the shared distance expression for feet, passing it the feet per metre and the
 * tenth-foot delay.
 */
#include "expression/DelayTimeFeetExpression.h"

namespace Expression {

namespace {

    constexpr double kFeetPerMetre = 3.2808398950131;
    constexpr double kTenthFootMicroseconds = 88.71038155941739;

} // namespace

DelayTimeFeetExpression::DelayTimeFeetExpression()
    : DelayDistanceExpression(kFeetPerMetre, kTenthFootMicroseconds)
{
}

} // namespace Expression
