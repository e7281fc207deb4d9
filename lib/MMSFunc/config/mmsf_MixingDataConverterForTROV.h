#pragma once

#include <cstdint>

namespace MMS {
class IField;
}

// Importers of the other console family's scene and project data (product "PZ"): they work on
// a raw image or a temporary field only, never on the live model. 0, or 0x80000000 for a null
// argument or a step that failed.
extern "C" {

// Clamps the head-amp gains of the 16 built-in inputs of a "Process" block's raw root image
// into 0 .. 6400, in place. The image comes from a file: a malformed or foreign image fails and
// stays as it was.
int32_t headAmpGainClampForTROV(uint8_t* image, uint32_t size);

// On a temporary Mixing field: clears the stereo relations of the input channels and gives each
// effect bus's label (name, icon, colour) to the first channel of its effect-return pair.
int32_t mixingDataConverterForTROV(MMS::IField* field);
}
