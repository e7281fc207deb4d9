#pragma once

#include <cstdint>

namespace ModelFramework {
class ISimpleModelAccess;
}

namespace FXAPI {

// The effects whose note values and tempo drive other parameters while "SyncOn" is set.
enum class FxTempoEffect {
    MonoDelay,
    StereoDelay,
    DelayLCR,
    Echo,
    Chorus,
    Flange,
    Symphonic,
    Phaser,
    DualPitch,
    PingPongDelay,
};

// The tempo rule of one effect (see FxTempoRuleFunction). With the sync switch off the change
// is written alone. A tempo change rewrites every target from its note; a note change rewrites
// its target from the tempo and is itself refused when that fails.
template <FxTempoEffect Effect>
bool fxTempoRule(ModelFramework::ISimpleModelAccess& access, uint32_t changedIndex, int32_t newValue, uint32_t origin);

} // namespace FXAPI
