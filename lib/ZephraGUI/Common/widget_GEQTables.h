#pragma once

#include <array>
#include <cstdint>

namespace ZEPHRA {

// One bank of the graphic EQ's fader-assign mode: the first band on the console's faders and the
// part of the band strip (in band units) the bank covers, with its bar's x in the overview.
struct GEQBank {
    uint32_t startBand;
    double left;
    double right;
    double barX;
};

// The banks of one mixer type: how many faders the console has for bands and where each bank
// starts. Constant data.
struct GEQBankTable {
    uint32_t bankCount;
    const char* barImage;
    uint32_t fadersPerBank;
    const GEQBank* banks;

    const GEQBank* bank(uint32_t index) const { return index < bankCount ? &banks[index] : nullptr; }
};

namespace GEQTables {

    constexpr uint32_t kBandCount = 31;
    constexpr uint32_t kRTALevels = 127;

    // Types 1 and 4 the first table, 2 the second, 3 the third, every other type the fourth.
    const GEQBankTable& bankTable(int32_t mixerType);
    // The bank that covers the most of the visible bands [left, right]: the walk from the first
    // bank stops at the first cover smaller than the one before; of equal covers the later wins.
    uint32_t coveringBank(const GEQBankTable& table, double left, double right);
    // From `current`, one step at a time towards the visible bands until they fit the bank's
    // edges or the table ends.
    uint32_t steppedBank(const GEQBankTable& table, uint32_t current, double left, double right);
    // Centre frequency of band 0..30 in 0.1 Hz (the ISO third-octave bands 20 Hz .. 20 kHz).
    uint32_t bandCentre(uint32_t band);
    constexpr uint32_t kFrequencyMarks = 11;
    // Frequency in 0.1 Hz of the overview's frequency mark with tag 1..11 (20 Hz, 40 Hz .. 20 kHz,
    // octaves); 0 for any other tag.
    uint32_t frequencyMark(uint32_t tag);
    // Height in pixels of an analyser bar for a level 0..126 (126 for anything above).
    int32_t rtaHeight(uint32_t level);

} // namespace GEQTables

} // namespace ZEPHRA
