#pragma once

#include <cstdint>

class KVariant;

namespace R2D {

class R2dParameterDataBlock;

enum class R2dLatchChoice { Replace, Keep, Refuse };

// For an element written again before it was read: whether the new value takes the place of
// the current one (1 smaller, 2 larger, 4 larger magnitude, any other kind always). Magnitudes
// compare as unsigned, that of -2147483648 included; text refuses a magnitude.
R2dLatchChoice chooseLatched(uint32_t latchKind, uint32_t valueType, const KVariant& current, const KVariant& candidate);

// Writes a value into one item copy: plain set while the element is unread; once it changed,
// the latch kind decides (1 smaller, 2 larger, 4 larger magnitude, 5 and 6 column 0 smaller,
// column 1 larger, column 2 plain; any other kind plain) and the raw value waits in the pending
// copy with its changed flag until the latched one has been read.
int32_t latchValue(R2dParameterDataBlock& block, uint32_t latchKind, uint32_t valueType, uint8_t attribute,
                   uint32_t row, uint32_t column, const KVariant& value);

// Folds a logged value into a sensor block by the item's latch kind, judging the block's own
// changed flags: 1, 2 and 4 as chooseLatched, 3 the time integral, 5 and 6 column 0 minimum,
// column 1 maximum and column 2 the time integral (other columns refused), any other kind plain.
// The time integral adds value x (upTimeNow - lastStamp) to the element (to 0 when it is not
// changed) in wrapping 32-bit arithmetic; a zero stamp writes nothing.
int32_t foldSensorValue(R2dParameterDataBlock& block, uint32_t latchKind, uint32_t valueType, uint8_t attribute,
                        uint32_t row, uint32_t column, const KVariant& value, uint32_t upTimeNow, uint32_t lastStamp);

} // namespace R2D
