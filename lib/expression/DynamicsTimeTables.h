#pragma once

#include <array>
#include <cstdint>

namespace Expression {

// Long rising time tables of the dynamics expressions, written by generate_time_tables.py.
extern const std::array<uint32_t, 284> kClassicAttackTable;
extern const std::array<uint16_t, 301> kClassicReleaseTable;
extern const std::array<uint32_t, 169> kDecayTable;
extern const std::array<uint32_t, 214> kHoldTable;
extern const std::array<uint32_t, 168> kPMReleaseTable;

} // namespace Expression
