#pragma once

#include <cstdint>

class KVariant;

namespace Expression {

class IExpression;

// The frame table and sample expression the delay widgets use now (initially 30 fps and
// 48000 Hz). They live for the whole run.
const IExpression& selectedDelayFrameExpression();
const IExpression& selectedDelaySampleExpression();

} // namespace Expression

// The frame-rate setting: 0 or 1 selects 30 fps, 2 or 3 29.97 fps, 4 25 fps, 5 24 fps; 0, or
// 0x80000000 for anything else (the selection stays).
int32_t selectDelayFrameExpression(const KVariant& frameRateSetting);
// The word-clock source text: one containing "48000" selects 48000 Hz, else one containing
// "96000" 96000 Hz; 0, or 0x80000000 for anything else (the selection stays).
int32_t selectDelaySampleExpression(const KVariant& wordClockSource);
