#pragma once

#include "expression/LevelExpression.h"

namespace Expression {

// The level as the editor's channel strip shows and takes it: the minimum reads -140.0 and
// typed levels are taken as they are, without snapping to the fader's stops.
class EditorLevelExpression : public LevelExpression {
public:
    int32_t toText(char* buffer, uint32_t& length, uint32_t capacity, const KVariant& value, const ValueInfo& info,
        uint32_t flags) const override;
    // Below -138 dB the typed level becomes the minimum.
    int32_t fromText(KVariant& out, const char* text, uint32_t length, const ValueInfo& info) const override;
};

} // namespace Expression
