#pragma once

#include <cstdint>

namespace MMSFUNC {
class MMSAddress;
}

namespace Surface {

// The panel shows each key's LED state from "/ConsoleStatus/PanelLEDState:0/<key>:<index>";
// a user-defined key "UserDefinedKeyA" .. "UserDefinedKeyF" lives at
// "PanelLEDState:0/Bank:<index>/UserDefinedKey:<letter>". The index counts modulo 256.
//
// Fills the address; it stays empty for a user-defined key letter outside A..F or an index
// the model does not have, so that no other LED is written instead.
MMSFUNC::MMSAddress& makePanelLEDAddress(
    MMSFUNC::MMSAddress& address, const char* keyName, int32_t unused, int32_t index);
// Writes the state with origin 0; 0 whatever the model makes of it.
int32_t setPanelLEDState(const char* keyName, int32_t state, int32_t index);

} // namespace Surface
