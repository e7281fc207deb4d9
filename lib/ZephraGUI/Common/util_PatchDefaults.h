#pragma once

#include <cstdint>

namespace MMSFUNC {
class FieldCollection;
}

namespace ZEPHRA {

class ZephraChInfo;

// Returns the console's patching, or part of it, to its defaults through the fields of a
// collection. Every write passes the current user's permission check.

// Every input, stereo-input and effect-return channel's patch source. 0.
int32_t resetInputPatches(const MMSFUNC::FieldCollection& fields);
// The patch source of one input, stereo-input or effect-return channel; 0x80000000 for another
// kind of channel or one the model does not have.
int32_t resetInputPatch(const MMSFUNC::FieldCollection& fields, const ZephraChInfo& channel);
// Every omni, USB and Dante output port's patch source (not the recorder's). 0.
int32_t resetOutputPatches(const MMSFUNC::FieldCollection& fields);
// The output ports a mix, stereo or matrix bus feeds by default are patched to it again, every
// other port it feeds is unpatched, ports of other sources stay; the recorder outputs too.
// 0x80000000 for a channel that is no such bus (nothing written).
int32_t routeBusToDefault(const MMSFUNC::FieldCollection& fields, const ZephraChInfo& bus);

} // namespace ZEPHRA
