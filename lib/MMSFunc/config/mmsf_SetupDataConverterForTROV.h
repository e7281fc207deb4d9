#pragma once

#include <cstdint>

namespace MMS {
class IField;
}

extern "C" {

// On a temporary Setup field of the other console family: converts the recall-safe target bits
// (bit 0x40 becomes the bits 0x300) and switches every mute master off with its name reset to
// the default. Every step runs; 0, or 0x80000000 for a null field or when a step failed.
int32_t setupDataConverterForTROV(MMS::IField* field);
}
