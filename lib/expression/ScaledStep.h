#pragma once

#include <cstdint>

class KVariant;

namespace Expression {

class IExpression;
struct ValueInfo;

// Stepping in shown units (EQ gain, dynamics gain): a fine step moves by the parameter's
// step, a normal one to the next whole shown unit (value / scaling) in the direction of the
// move and on by whole units. The expression normalizes the result; a clamped result counts
// as success. 0x80000003 for a normal step with a scaling of 0.
int32_t stepInShownUnits(const IExpression& expression, KVariant& out, const KVariant& value, const ValueInfo& info,
    int32_t delta, uint32_t accelerationIndex, uint32_t stepKind);

} // namespace Expression
