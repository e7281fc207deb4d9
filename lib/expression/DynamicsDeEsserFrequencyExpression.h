#pragma once

#include "expression/FrequencyExpression.h"

namespace Expression {

// Frequency of the de-esser from 800 Hz to 16 kHz; values outside the range have no text.
class DynamicsDeEsserFrequencyExpression : public FrequencyExpression {
public:
    DynamicsDeEsserFrequencyExpression();

    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
};

} // namespace Expression
