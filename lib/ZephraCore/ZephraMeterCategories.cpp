/*
 * Derives the settings of a meter category from its name instead of keeping them in a table. The
 * id selects the name, the channel word after the prefix gives the number of points, and the rest
 * of the name decides kind, falloff and hold time. Renaming a category can therefore change how it
 * is metered.
 */
#include "ZephraCore/ZephraMeterCategories.h"

#include "meterpool/MeterGroup.h"

#include <cstring>

namespace ZEPHRA {

namespace {

    // The position is the category id, and the maps in ZephraMeterPool.cpp use these ids as plain
    // numbers. Moving or inserting a name means changing those maps too.
    constexpr const char* kNames[] = {
        "METERCAT_IN_PRE_DG",
        "METERCAT_IN_PRE_HPF",
        "METERCAT_IN_EQ_OUT",
        "METERCAT_IN_GATE_KEYIN",
        "METERCAT_IN_GATE_GR",
        "METERCAT_IN_GATE_OUT",
        "METERCAT_IN_COMP_KEYIN",
        "METERCAT_IN_COMP_GR",
        "METERCAT_IN_COMP_OUT",
        "METERCAT_IN_PRE_FADER",
        "METERCAT_IN_POST_ON",
        "METERCAT_STIN_PRE_DG",
        "METERCAT_STIN_PRE_EQ",
        "METERCAT_STIN_EQ_OUT",
        "METERCAT_STIN_GATE_KEYIN",
        "METERCAT_STIN_GATE_GR",
        "METERCAT_STIN_GATE_OUT",
        "METERCAT_STIN_COMP_KEYIN",
        "METERCAT_STIN_COMP_GR",
        "METERCAT_STIN_COMP_OUT",
        "METERCAT_STIN_PRE_FADER",
        "METERCAT_STIN_POST_ON",
        "METERCAT_FXRTN_PRE_DG",
        "METERCAT_FXRTN_PRE_EQ",
        "METERCAT_FXRTN_EQ_OUT",
        "METERCAT_FXRTN_GATE_KEYIN",
        "METERCAT_FXRTN_GATE_GR",
        "METERCAT_FXRTN_GATE_OUT",
        "METERCAT_FXRTN_COMP_KEYIN",
        "METERCAT_FXRTN_COMP_GR",
        "METERCAT_FXRTN_COMP_OUT",
        "METERCAT_FXRTN_PRE_FADER",
        "METERCAT_FXRTN_POST_ON",
        "METERCAT_MIX_PRE_EQ",
        "METERCAT_MIX_EQ_OUT",
        "METERCAT_MIX_GEQ_OUT",
        "METERCAT_MIX_COMP_KEYIN",
        "METERCAT_MIX_COMP_GR",
        "METERCAT_MIX_COMP_OUT",
        "METERCAT_MIX_PRE_FADER",
        "METERCAT_MIX_POST_ON",
        "METERCAT_MTRX_PRE_EQ",
        "METERCAT_MTRX_EQ_OUT",
        "METERCAT_MTRX_COMP_KEYIN",
        "METERCAT_MTRX_COMP_GR",
        "METERCAT_MTRX_COMP_OUT",
        "METERCAT_MTRX_PRE_FADER",
        "METERCAT_MTRX_POST_ON",
        "METERCAT_FXBUS_PRE_FADER",
        "METERCAT_FXBUS_POST_ON",
        "METERCAT_STEREO_PRE_EQ",
        "METERCAT_STEREO_EQ_OUT",
        "METERCAT_STEREO_GEQ_OUT",
        "METERCAT_STEREO_COMP_KEYIN",
        "METERCAT_STEREO_COMP_GR",
        "METERCAT_STEREO_COMP_OUT",
        "METERCAT_STEREO_PRE_FADER",
        "METERCAT_STEREO_POST_ON",
        "METERCAT_RACK_METER1",
        "METERCAT_RACK_METER2",
        "METERCAT_RACK_METER3",
        "METERCAT_RACK_METER4",
        "METERCAT_RACK_INPUT_L",
        "METERCAT_RACK_INPUT_R",
        "METERCAT_RACK_OUTPUT_L",
        "METERCAT_RACK_OUTPUT_R",
        "METERCAT_MONITOR_PRE_FADER",
        "METERCAT_CUE",
        "METERCAT_OSCILLATOR",
        "METERCAT_RECIN_POST_PB_LEVEL",
        "METERCAT_RECOUT_POST_REC_LEVEL",
        "METERCAT_RTA",
        "METERCAT_LOCAL_INPUT",
        "METERCAT_USB_INPUT",
        "METERCAT_DANTE_INPUT",
        "METERCAT_IN_GAINFINDER_PRE_DG",
        "METERCAT_IN_GAINFINDER_PRE_HPF",
        "METERCAT_STIN_GAINFINDER_PRE_DG",
        "METERCAT_STIN_GAINFINDER_PRE_EQ",
        "METERCAT_FXRTN_GAINFINDER_PRE_DG",
        "METERCAT_FXRTN_GAINFINDER_PRE_EQ",
        "METERCAT_IN_EQ_OUT_M18dB",
        "METERCAT_IN_GATE_OUT_M18dB",
        "METERCAT_STIN_EQ_OUT_M18dB",
        "METERCAT_STIN_GATE_OUT_M18dB",
        "METERCAT_FXRTN_EQ_OUT_M18dB",
        "METERCAT_FXRTN_GATE_OUT_M18dB",
        "METERCAT_MIX_GEQ_OUT_M18dB",
        "METERCAT_MTRX_EQ_OUT_M18dB",
        "METERCAT_STEREO_GEQ_OUT_M18dB",
        "METERCAT_DAW",
    };
    constexpr int32_t kCount = sizeof kNames / sizeof kNames[0];
    // Catches an added or lost name, but not two names that changed places.
    static_assert(kCount == 91, "one name per meter category");

    // sizeof counts the terminating zero, so 10 - 1 leaves the 9 characters of the prefix.
    constexpr size_t kPrefixLength = sizeof "METERCAT_" - 1;

    // Meter points by the channel word that follows "METERCAT_".
    struct PointCount {
        const char* word;
        uint32_t points;
    };
    // Each word must be complete up to the next underscore: LOCAL_INPUT is found as LOCAL. A
    // channel word missing here gets 0 points.
    constexpr PointCount kPointCounts[] = {
        { "IN", 16 },
        { "STIN", 2 },
        { "FXRTN", 4 },
        { "MIX", 6 },
        { "MTRX", 2 },
        { "FXBUS", 2 },
        { "STEREO", 2 },
        { "RACK", 2 },
        { "MONITOR", 2 },
        { "CUE", 2 },
        { "RECIN", 2 },
        { "RECOUT", 2 },
        { "OSCILLATOR", 1 },
        { "RTA", 31 },
        { "LOCAL", 16 },
        { "USB", 18 },
        { "DANTE", 16 },
        { "DAW", 16 },
    };

    constexpr uint32_t kStandardFalloff = 6;
    constexpr uint32_t kImmediateFalloff = 127;
    constexpr uint32_t kStandardHoldMs = 1000;

    bool endsWith(const char* text, const char* tail)
    {
        const size_t length = std::strlen(text);
        const size_t tailLength = std::strlen(tail);
        // Without the length test a tail longer than the text would put the pointer before its
        // start.
        return length >= tailLength && std::strcmp(text + length - tailLength, tail) == 0;
    }

    uint32_t pointsOf(const char* word)
    {
        // IN_PRE_DG is looked up with length 2, while a word without an underscore, such as CUE,
        // runs to the end of the name.
        const size_t length = std::strcspn(word, "_");
        for (const PointCount& count : kPointCounts) {
            // Both lengths must agree, so a table word that merely begins with the same letters
            // does not match.
            if (std::strlen(count.word) == length && std::strncmp(count.word, word, length) == 0)
                return count.points;
        }
        return 0;
    }

} // namespace

MeterCategory meterCategory(int32_t id)
{
    using Group = METERPOOL::MeterGroup;
    if (id < 0 || id >= kCount)
        return { nullptr, 0, 0, 0, 0 };
    const char* name = kNames[id];
    const char* word = name + kPrefixLength;
    // Starts from the common case, a level meter with falloff 6 and a hold of 1000 ms; the
    // branches below change only what differs.
    MeterCategory category { name, Group::kLevel, pointsOf(word), kStandardFalloff, kStandardHoldMs };
    // The first matching branch wins. Id 4, METERCAT_IN_GATE_GR, becomes gain reduction with 16
    // points, falloff 127 and no hold.
    if (endsWith(name, "_GR")) {
        category.kind = Group::kGainReduction;
        category.falloff = kImmediateFalloff;
        category.holdTimeMs = 0;
    } else if (std::strncmp(word, "RACK_METER", sizeof "RACK_METER" - 1) == 0) {
        // These names do not end in _GR, so they need their own test. They keep the standard
        // falloff and hold: id 58 has 2 points, falloff 6 and 1000 ms.
        category.kind = Group::kGainReduction;
    } else if (endsWith(name, "_M18dB")) {
        // Only the kind differs here; falloff and hold stay standard.
        category.kind = Group::kLevelMinus18;
    } else if (std::strcmp(word, "DAW") == 0) {
        // Shares the falloff of gain reduction but keeps the hold of 1000 ms.
        category.kind = Group::kRaw;
        category.falloff = kImmediateFalloff;
    } else if (std::strcmp(word, "OSCILLATOR") == 0) {
        category.holdTimeMs = 0;
    } else if (std::strcmp(word, "RTA") == 0) {
        // Falls at half the standard value and keeps the standard hold.
        category.falloff = 3;
    } else if (std::strstr(word, "GAINFINDER")) {
        // The word stands in the middle of the name, as in IN_GAINFINDER_PRE_DG, so neither end
        // can be tested. Id 75 is a level meter with 16 points and falloff 1.
        category.falloff = 1;
    }
    return category;
}

} // namespace ZEPHRA
