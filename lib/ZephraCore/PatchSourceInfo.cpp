/*
 * Holds one constant table of patch sources for each console family and searches the chosen one
 * from the top for a kind. The returned pointer refers to static data, so callers may keep it for
 * the life of the program.
 */
#include "ZephraCore/PatchSourceInfo.h"

#include <cstddef>

namespace ZEPHRA {

namespace {

    // "PLYABACK" is the name the console shows.
    constexpr PatchSourceInfo kThisConsoleSources[] = {
        { 0, nullptr, nullptr, nullptr, "---", "---" },
        { 10, "/Processing/", "BuiltIn", "InputPort", "INPUT", "IN" },
        { 11, "/Processing/", "USBToHost", "InputPort", "USB", "USB" },
        { 12, "/Processing/", "Dante", "InputPort", "DANTE", "DANTE" },
        { 30, "/Mixing/", nullptr, "InputChannel", "CH", "CH" },
        { 31, "/Mixing/", nullptr, "StInChannel", "STIN", "STIN" },
        { 32, "/Mixing/", nullptr, "FxRtnChannel", "FX RTN", "FXRTN" },
        { 33, "/Mixing/", nullptr, "Mix", "MIX", "MIX" },
        { 34, "/Mixing/", nullptr, "Matrix", "MATRIX", "MTRX" },
        { 35, "/Mixing/", nullptr, "Stereo", "STEREO", "ST" },
        { 40, nullptr, nullptr, nullptr, "CUE", "CUE" },
        { 41, nullptr, nullptr, nullptr, "MONITOR", "MONI" },
        { 42, nullptr, nullptr, nullptr, "OSCILLATOR", "OSC" },
        { 50, nullptr, nullptr, nullptr, "EFFECT", "FX" },
        { 60, nullptr, nullptr, nullptr, "PLYABACK", "PB" },
    };

    // The addresses match those of the other table, but some names differ: kind 33 is "AUX" here
    // and "MIX" there, and kind 32 has the short name "FX" instead of "FXRTN". Kinds such as 10 or
    // 40 have no record here, so a search for them gives null.
    constexpr PatchSourceInfo kOtherFamilySources[] = {
        { 0, nullptr, nullptr, nullptr, "---", "---" },
        { 30, "/Mixing/", nullptr, "InputChannel", "CH", "CH" },
        { 31, "/Mixing/", nullptr, "StInChannel", "STIN", "STIN" },
        { 32, "/Mixing/", nullptr, "FxRtnChannel", "FX RTN", "FX" },
        { 33, "/Mixing/", nullptr, "Mix", "AUX", "AUX" },
        { 34, "/Mixing/", nullptr, "Matrix", "MATRIX", "MTRX" },
        { 35, "/Mixing/", nullptr, "Stereo", "STEREO", "ST" },
    };

    // The array size is deduced, so a table can grow without a count to update.
    template <size_t N> const PatchSourceInfo* find(const PatchSourceInfo (&table)[N], int32_t kind)
    {
        for (const PatchSourceInfo& record : table) {
            if (record.kind == kind)
                return &record;
        }
        return nullptr;
    }

} // namespace

const PatchSourceInfo* findPatchSource(int32_t kind, bool thisConsole)
{
    return thisConsole ? find(kThisConsoleSources, kind) : find(kOtherFamilySources, kind);
}

} // namespace ZEPHRA
