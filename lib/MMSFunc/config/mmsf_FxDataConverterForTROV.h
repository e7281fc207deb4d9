#pragma once

#include <cstdint>

namespace MMS {
class IField;
}

extern "C" {

// On a temporary FX field of the other console family, per effect rack: effects this console
// lacks are replaced by a default reverb and bypassed, reverbs become their counterparts, and
// the parameters of the effects both families share are mapped and clamped into this
// console's ranges. An effect found in no table stays as imported. 0, or 0x80000000 for a null
// field or when a rack could not be converted.
int32_t fxDataConverterForTROV(MMS::IField* field);
}
