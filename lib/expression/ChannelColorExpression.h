#pragma once

#include "expression/StringTableExpression.h"

namespace Expression {

// The channel colour: a string table of colour names that also gives each name's colour.
class ChannelColorExpression : public StringTableExpression {
public:
    ChannelColorExpression();

    // The colour of a text value equal to a name (exact case); 0 for anything else.
    int32_t toColor(ColorBytes& colour, const KVariant& value) const override;
};

} // namespace Expression
