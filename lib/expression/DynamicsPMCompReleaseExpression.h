#pragma once

#include "expression/DynamicsDecayExpression.h"

namespace Expression {

// Release of the PM compressor: shown and typed as the decay, over its own table.
class DynamicsPMCompReleaseExpression : public DynamicsDecayExpression {
public:
    DynamicsPMCompReleaseExpression();
};

} // namespace Expression
