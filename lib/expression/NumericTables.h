#pragma once

#include <array>
#include <cstdint>

namespace Expression {

// Allowed values of the table-driven parameter expressions, sorted ascending.
extern const std::array<int16_t, 73> kAnalogInputGainTable;
extern const std::array<int16_t, 91> kAutoMixerWeightTable;
// -96 dB to +24 dB in 1 dB steps: the channel gain and the fine EQ input level.
extern const std::array<int16_t, 121> kGainTable;
extern const std::array<int16_t, 27> kEQInputLevelCoarseTable;
extern const std::array<int16_t, 74> kDynamicsRangeTable;
// The range table entered at its fourth entry, which then stands for minus infinity.
extern const std::array<int16_t, 71> kDynamicsRangeFrom69Table;
extern const std::array<int32_t, 27> kPanCoarseTable;
extern const std::array<int32_t, 127> kPanFineTable;
extern const std::array<uint16_t, 14> kPatchPointTable;
extern const std::array<uint16_t, 4> kSlopeTable;
extern const std::array<uint32_t, 121> kFrequencyTable;
extern const std::array<uint16_t, 61> kClassicRatioCoarseTable;
extern const std::array<uint16_t, 121> kClassicRatioFineTable;
extern const std::array<uint16_t, 16> kPMRatioTable;
extern const std::array<uint16_t, 35> kDeEsserQTable;
extern const std::array<uint16_t, 45> kEQQTable;
extern const std::array<uint32_t, 105> kDeEsserFrequencyTable;

} // namespace Expression
