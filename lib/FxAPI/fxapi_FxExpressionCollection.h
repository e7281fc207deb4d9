#pragma once

#include <cstdint>

namespace Expression {
class ExpressionCollection;
}

namespace FXAPI {

// Ids of the effect expressions: the kind of an effect parameter names one of them.
enum FxExpressionId : int32_t {
    FxExprInteger = 0,
    FxExprTenths = 1,
    FxExprHundredths = 2,
    FxExprTwentieths = 3,
    FxExprFives = 4,
    FxExprReverbTime = 5,
    FxExprFilterFrequency = 6,
    FxExprEarlyReflectionType = 7,
    FxExprGateType = 8,
    FxExprNote = 9,
    FxExprRoomSize = 10,
    FxExprModulationFrequency = 11,
    FxExprModulationDelay = 12,
    FxExprInitialDelay = 13,
    FxExprPitchDelay = 14,
    FxExprHighDampFrequency = 15,
    FxExprOnOff = 16,
    FxExprEvenNumber = 17,
    FxExprPan = 18,
    FxExprBalance = 19,
    FxExprDelayTenthMs = 20,
    FxExprDelayCoarse = 21,
    FxExpressionCount = 22,
};

// The process-wide collection of the 22 effect expressions, made on the first call (safe
// when two threads ask first at once) and kept until exit; read-only afterwards.
Expression::ExpressionCollection* getFxExpressionCollection();

} // namespace FXAPI
