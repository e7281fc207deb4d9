#pragma once

#include <cstdint>

namespace ZEPHRA {
class ZephraChInfo;
}

namespace FaderBank {

// "/ConsoleSetup/FaderBank:0/SelectedBank:0" holds banks 0 to 8; any other value reads as bank 0
// and a bank outside 0..8 is written as 0.
int32_t bankFromSelectedBankValue(int32_t value);
int32_t selectedBankValueFromBank(int32_t bank);

// The row of a default strip table for a mixer type: 4 -> 0, 1 -> 1, 2 -> 2, 3 -> 3, 6 -> 5,
// every other type (5 and 0 included) -> 4. Not the channel-count table's order.
uint32_t stripTableRowOfMixerType(int32_t mixerType);

// The channel shown on the last strip for a sends-on-fader target bus code on a mixer type;
// none (kind 0, number -1) for a code without channel.
ZEPHRA::ZephraChInfo sendsOnFaderTargetChannel(int32_t bus, int32_t mixerType);

// Kind 0, number -1, attributes 0.
ZEPHRA::ZephraChInfo noChannel();

} // namespace FaderBank
