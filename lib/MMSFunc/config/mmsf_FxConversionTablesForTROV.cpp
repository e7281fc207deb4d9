/*
 * Holds three lookup tables that say how a named effect is carried over to a target effect.
 * Replacements and reverbs give another effect name without a parameter map, while the third table
 * keeps the name and may list a target index and a value conversion for each source parameter. The
 * tables are built once, on the first call of instance(), and are constant from then on. The find
 * methods return a pointer into them, or null for a name that is not listed.
 */
#include "MMSFunc/config/mmsf_FxConversionTablesForTROV.h"

#include "FxAPI/fxapi_FxParamInfo.h"

#include <cstring>

namespace MMSFUNC {

namespace {

    using Conversion = FxValueConversion;
    using Entry = FxParamMapEntryForTROV;

    constexpr Entry kept(int32_t target)
    {
        return { target, Conversion::Unchanged };
    }
    constexpr Entry converted(int32_t target, Conversion conversion)
    {
        return { target, conversion };
    }
    // Marks a source parameter that has no place in the target; the entries after it then move to
    // lower target indices.
    constexpr Entry kDrop = { Entry::kDropped, Conversion::Unchanged };

    // Entry k is source parameter k.
    constexpr Entry kReflectionMap[] = { kept(0), converted(1, Conversion::TenthTo20Table), kept(2),
        converted(3, Conversion::TenthTo200Table), kept(4), kept(5), kDrop, kept(6), kept(7), kept(8), kept(9) };
    // Source parameter 3 goes to target 3 through a table, 4 to 6 are dropped, and 7 therefore
    // lands on target 4.
    constexpr Entry kChorusMap[] = { converted(0, Conversion::RateTable), kept(1), kept(2),
        converted(3, Conversion::ZeroTo50Table), kDrop, kDrop, kDrop, kept(4), kept(5), kept(6) };
    constexpr Entry kFlangeMap[] = { converted(0, Conversion::RateTable), kept(1),
        converted(2, Conversion::ZeroTo50Table), kept(3), kDrop, kDrop, kDrop, kept(4), kept(5), kept(6) };
    constexpr Entry kSymphonicMap[] = { converted(0, Conversion::RateTable), kept(1),
        converted(2, Conversion::ZeroTo50Table), kDrop, kDrop, kDrop, kept(3), kept(4), kept(5) };
    // Dropping 3 and 4 puts source parameter 5 on target 3, with its value converted, and the last
    // one, 10, on target 8.
    constexpr Entry kPhaserMap[] = { converted(0, Conversion::RateTable), kept(1), kept(2), kDrop, kDrop,
        converted(3, Conversion::TimesTwoPlusTwo), kept(4), kept(5), kept(6), kept(7), kept(8) };
    // Only source parameter 12 is dropped, so 13 to 16 become 12 to 15.
    constexpr Entry kDualPitchMap[] = { kept(0), kept(1), kept(2), kept(3), kept(4), kept(5), kept(6), kept(7),
        converted(8, Conversion::TenthTo400Table), converted(9, Conversion::TenthTo400Table), kept(10), kept(11), kDrop,
        kept(12), kept(13), kept(14), kept(15) };

    // Taking the array by reference lets N be deduced, so the stored count cannot drift from the
    // map. The row keeps only a pointer, so the map must have static lifetime.
    template <size_t N> FxConversionRowForTROV mapped(const char* name, const Entry (&map)[N])
    {
        return { name, name, FXAPI::findFxInfo(name), map, static_cast<uint32_t>(N) };
    }
    FxConversionRowForTROV unmapped(const char* name)
    {
        return { name, name, FXAPI::findFxInfo(name), nullptr, 0 };
    }
    FxConversionRowForTROV renamed(const char* sourceName, const char* targetName)
    {
        // The effect information is looked up by the target name, as that is the effect the result
        // will be.
        return { sourceName, targetName, FXAPI::findFxInfo(targetName), nullptr, 0 };
    }

    template <size_t N>
    const FxConversionRowForTROV* findRow(const std::array<FxConversionRowForTROV, N>& rows, const char* name)
    {
        // strncmp may not be given a null pointer, so a null name counts as not listed.
        if (name == nullptr)
            return nullptr;
        for (const FxConversionRowForTROV& row : rows) {
            // Only the first kFxNameCompareLength characters count; if two rows agree in those,
            // the earlier one wins.
            if (std::strncmp(row.sourceName, name, FXAPI::kFxNameCompareLength) == 0)
                return &row;
        }
        return nullptr;
    }

} // namespace

FxConversionTablesForTROV::FxConversionTablesForTROV()
    : m_replacements { renamed("ReverbStage", "RevHDHall"), renamed("ReverseGate", "RevHDHall"),
        renamed("Delay->Reverb", "RevHDHall"), renamed("SingleDelay", "RevHDHall"),
        renamed("MultiBandComp", "RevHDHall") }
    , m_reverbs { renamed("ReverbHall", "RevHDHall"), renamed("ReverbRoom", "RevHDRoom"),
        renamed("ReverbPlate", "RevHDPlate") }
    , m_paramMaps { mapped("EarlyRef", kReflectionMap), mapped("GateReverb", kReflectionMap), unmapped("MonoDelay"),
        unmapped("StereoDelay"), unmapped("DelayLCR"), unmapped("Echo"), unmapped("PingPongDelay"),
        mapped("Chorus", kChorusMap), mapped("Flange", kFlangeMap), mapped("Symphonic", kSymphonicMap),
        mapped("Phaser", kPhaserMap), mapped("DualPitch", kDualPitchMap) }
{
}

const FxConversionTablesForTROV& FxConversionTablesForTROV::instance()
{
    // Building on first use also delays the findFxInfo calls until then.
    static const FxConversionTablesForTROV tables;
    return tables;
}

const FxConversionRowForTROV* FxConversionTablesForTROV::findReplacement(const char* sourceName) const
{
    return findRow(m_replacements, sourceName);
}

const FxConversionRowForTROV* FxConversionTablesForTROV::findReverb(const char* sourceName) const
{
    return findRow(m_reverbs, sourceName);
}

const FxConversionRowForTROV* FxConversionTablesForTROV::findParamMap(const char* sourceName) const
{
    // A row with a null map is still a match: "MonoDelay" returns a row with count 0, while an
    // unlisted name returns null.
    return findRow(m_paramMaps, sourceName);
}

} // namespace MMSFUNC
