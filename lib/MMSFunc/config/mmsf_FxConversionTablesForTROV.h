#pragma once

#include <array>
#include <cstdint>

#include "MMSFunc/config/mmsf_FxValueConverterForTROV.h"

namespace FXAPI {
struct FxInfo;
}

namespace MMSFUNC {

// Where one source parameter of the other family's effect goes.
struct FxParamMapEntryForTROV {
    static constexpr int32_t kDropped = -1;

    int32_t target; // target parameter number, or kDropped
    FxValueConversion conversion;
};

// One row of the effect conversion tables: the other family's effect, the effect of this
// console it becomes and, for the parameter-map conversion, how the parameters move (no entries:
// every parameter stays where it is, clamped into the target's range).
struct FxConversionRowForTROV {
    const char* sourceName;
    const char* targetName;
    const FXAPI::FxInfo* target; // null when the catalogue has no effect of that name
    const FxParamMapEntryForTROV* map;
    uint32_t mapCount;
};

// The three tables of the effect import: effects replaced by a default reverb, reverbs converted
// to their counterparts, and effects whose parameters are mapped. Built on first use and
// constant afterwards (safe to use from any thread).
class FxConversionTablesForTROV {
public:
    static const FxConversionTablesForTROV& instance();

    // The row whose source name is the given effect name (at most 32 characters compared); null
    // when the table has none.
    const FxConversionRowForTROV* findReplacement(const char* sourceName) const;
    const FxConversionRowForTROV* findReverb(const char* sourceName) const;
    const FxConversionRowForTROV* findParamMap(const char* sourceName) const;

private:
    FxConversionTablesForTROV();

    const std::array<FxConversionRowForTROV, 5> m_replacements; // rack bypassed afterwards
    const std::array<FxConversionRowForTROV, 3> m_reverbs;
    const std::array<FxConversionRowForTROV, 12> m_paramMaps;
};

} // namespace MMSFUNC
