/*
 * Supplies the texts for parameters that choose from a fixed list. Each constructor hands its
 * table, the table's entry count and the common position range to StringTableExpression, which
 * does all the converting. The tables carry no explicit numbers, so an entry is identified by its
 * place alone: moving or inserting a row renumbers the rows after it. The tables are compile-time
 * constants, so the expressions can be constructed during static initialization in any order.
 */
#include "expression/EnumExpressions.h"

#include <iterator>

namespace Expression {

namespace {

    // Both ends are shared by all the constructors below, so a change here moves the position
    // range of every enumeration at once.
    constexpr uint32_t kLow = 30;
    constexpr uint32_t kHigh = 330;

    // Entry 0 is A and entry 1 is B. A nullptr means that the row supplies no separate text in
    // that place.
    constexpr StringTableEntry kABSelect[] = { { "A", nullptr, nullptr }, { "B", nullptr, nullptr } };

    constexpr StringTableEntry kBusTypes[] = { { "VARI", nullptr, nullptr }, { "FIXED", nullptr, nullptr } };

    // Only the shelf has a text in the third place; the second place is empty in both rows.
    constexpr StringTableEntry kDeEsserFilterTypes[]
        = { { "BELL", nullptr, nullptr }, { "HIGH SHELF", nullptr, "HSLF" } };

    // Rows run in groups: two for the channel itself, then three each for channel, mix, matrix and
    // stereo. Mix Pre EQ is therefore entry 5 and Stereo Pre EQ entry 11. The second texts are
    // shortened by hand (MTX in two matrix rows, MT in the third), so they cannot be derived from
    // the first ones.
    constexpr StringTableEntry kKeyinSources[] = {
        { "Self Pre EQ", "SELF PRE EQ", nullptr },
        { "Self Post EQ", "SELF POST EQ", nullptr },
        { "Ch Pre EQ", "CH PRE EQ", nullptr },
        { "Ch Pre Dynamics1", "CH PRE DYNA", nullptr },
        { "Ch Post Dynamics2", "CH POST DYNA", nullptr },
        { "Mix Pre EQ", "MIX PRE EQ", nullptr },
        { "Mix Pre Dynamics1", "MIX PRE DYNA", nullptr },
        { "Mix Post Dynamics2", "MIX POST DYNA", nullptr },
        { "Matrix Pre EQ", "MTX PRE EQ", nullptr },
        { "Matrix Pre Dynamics1", "MTX PRE DYNA", nullptr },
        { "Matrix Post Dynamics2", "MT POST DYNA", nullptr },
        { "Stereo Pre EQ", "ST PRE EQ", nullptr },
        { "Stereo Pre Dynamics1", "ST PRE DYNA", nullptr },
        { "Stereo Post Dynamics2", "ST POST DYNA", nullptr },
    };

    // These are texts, not numbers: "5" is entry 1 and "2+2" is entry 3.
    constexpr StringTableEntry kSurroundLinks[] = { { "5.1", nullptr, nullptr }, { "5", nullptr, nullptr },
        { "3+2", nullptr, nullptr }, { "2+2", nullptr, nullptr } };

    // Hard comes first, so the entry number equals the softness number: Soft-3 is entry 3. Every
    // row here fills all three texts.
    constexpr StringTableEntry kKnees[] = {
        { "Hard", "HARD", "Hrd" },
        { "Soft-1", "SOFT-1", "S-1" },
        { "Soft-2", "SOFT-2", "S-2" },
        { "Soft-3", "SOFT-3", "S-3" },
        { "Soft-4", "SOFT-4", "S-4" },
        { "Soft-5", "SOFT-5", "S-5" },
    };

    // Only the two compressors have a separate second text; the other four rows are already in
    // capitals in the first.
    constexpr StringTableEntry kDynamicsTypes[] = {
        { "PM Comp", "PM COMP", nullptr },
        { "Classic Comp", "CLASSIC COMP", nullptr },
        { "EXPANDER", nullptr, nullptr },
        { "GATE", nullptr, nullptr },
        { "DUCKING", nullptr, nullptr },
        { "DE-ESSER", nullptr, nullptr },
    };

    // Entries run from 0 (RevHDHall) to 17 (DualPitch). A new effect has to go at the end to leave
    // these numbers as they are, and the size check below must follow.
    constexpr StringTableEntry kEffectTypes[] = {
        { "RevHDHall", nullptr, nullptr },
        { "RevHDRoom", nullptr, nullptr },
        { "RevHDPlate", nullptr, nullptr },
        { "R3Hall", nullptr, nullptr },
        { "R3Room", nullptr, nullptr },
        { "R3Plate", nullptr, nullptr },
        { "EarlyRef", nullptr, nullptr },
        { "GateReverb", nullptr, nullptr },
        { "MonoDelay", nullptr, nullptr },
        { "StereoDelay", nullptr, nullptr },
        { "DelayLCR", nullptr, nullptr },
        { "Echo", nullptr, nullptr },
        { "PingPongDelay", nullptr, nullptr },
        { "Chorus", nullptr, nullptr },
        { "Flange", nullptr, nullptr },
        { "Symphonic", nullptr, nullptr },
        { "Phaser", nullptr, nullptr },
        { "DualPitch", nullptr, nullptr },
    };

    // Entries run from 0 (Kick) to 55 (Blank). Blank is an ordinary last row, not an end marker,
    // since the length is passed separately; appending after it is possible but gives the new icon
    // number 56.
    constexpr StringTableEntry kIconNames[] = {
        { "Kick", nullptr, nullptr },
        { "Snare", nullptr, nullptr },
        { "Hi-Hat", nullptr, nullptr },
        { "TomTom", nullptr, nullptr },
        { "FloorTom", nullptr, nullptr },
        { "Cymbal", nullptr, nullptr },
        { "Drumkit", nullptr, nullptr },
        { "Perc.", nullptr, nullptr },
        { "Mallets", nullptr, nullptr },
        { "A.Bass", nullptr, nullptr },
        { "E.Bass", nullptr, nullptr },
        { "BassAmp", nullptr, nullptr },
        { "A.Guitar", nullptr, nullptr },
        { "E.Guitar", nullptr, nullptr },
        { "GuitarAmp", nullptr, nullptr },
        { "Trumpet", nullptr, nullptr },
        { "Trombone", nullptr, nullptr },
        { "Saxophone", nullptr, nullptr },
        { "Flute", nullptr, nullptr },
        { "Strings", nullptr, nullptr },
        { "Piano", nullptr, nullptr },
        { "Organ", nullptr, nullptr },
        { "Keyboard", nullptr, nullptr },
        { "Male", nullptr, nullptr },
        { "Female", nullptr, nullptr },
        { "Choir", nullptr, nullptr },
        { "DynamicMic", nullptr, nullptr },
        { "CondenserMic", nullptr, nullptr },
        { "InstMic", nullptr, nullptr },
        { "WirelessMic", nullptr, nullptr },
        { "Headset", nullptr, nullptr },
        { "SpeechMic", nullptr, nullptr },
        { "DirectBox", nullptr, nullptr },
        { "Foh", nullptr, nullptr },
        { "Speaker", nullptr, nullptr },
        { "SubWoofer", nullptr, nullptr },
        { "Wedge", nullptr, nullptr },
        { "In-Ear", nullptr, nullptr },
        { "Monitor", nullptr, nullptr },
        { "Effect", nullptr, nullptr },
        { "Processor", nullptr, nullptr },
        { "Media1", nullptr, nullptr },
        { "Media2", nullptr, nullptr },
        { "Media3", nullptr, nullptr },
        { "Video", nullptr, nullptr },
        { "Mixer", nullptr, nullptr },
        { "PC", nullptr, nullptr },
        { "Audience", nullptr, nullptr },
        { "ArrowLeft", nullptr, nullptr },
        { "ArrowRight", nullptr, nullptr },
        { "Exclamation", nullptr, nullptr },
        { "Smile", nullptr, nullptr },
        { "Money", nullptr, nullptr },
        { "Star1", nullptr, nullptr },
        { "Star2", nullptr, nullptr },
        { "Blank", nullptr, nullptr },
    };

    constexpr StringTableEntry kPanModes[] = { { "Stereo/Mono", "ST/M", "ST/M" }, { "Mono", "LCR", "LCR" } };

    constexpr StringTableEntry kPEQTypes[]
        = { { "Normal", "NORMAL", nullptr }, { "Shelving EQ", "SHELF", nullptr }, { "Untitled", "BOLD", nullptr } };

    // Only the last row has a second text, a shortened form of its first one.
    constexpr StringTableEntry kStereoInputTypes[] = {
        { "Stereo", nullptr, nullptr },
        { "L Mono", nullptr, nullptr },
        { "R Mono", nullptr, nullptr },
        { "LR Mono", nullptr, nullptr },
        { "LR Invert", "LR Inv", nullptr },
    };

    constexpr StringTableEntry kSignalTypes[]
        = { { "Mono", nullptr, nullptr }, { "Stereo", nullptr, nullptr }, { "5.1", nullptr, nullptr } };

    // Stops the build when a row is added to or lost from one of the three longest tables. It
    // compares sizes only, so two swapped rows still compile, and the shorter tables are not
    // covered.
    static_assert(std::size(kKeyinSources) == 14 && std::size(kEffectTypes) == 18 && std::size(kIconNames) == 56,
        "string table sizes");

    // Takes the array by reference so that the compiler deduces N. A plain pointer does not
    // compile here, which rules out a count that disagrees with the table; for kKnees the result
    // is 6.
    template <size_t N> constexpr uint32_t countOf(const StringTableEntry (&)[N])
    {
        return static_cast<uint32_t>(N);
    }

} // namespace

// The table has static storage, so the pointer handed to the base stays valid for the whole run.
// The same holds for the constructors that follow.
ABSelectExpression::ABSelectExpression()
    : StringTableExpression(kLow, kHigh, kABSelect, countOf(kABSelect))
{
}

BusTypeExpression::BusTypeExpression()
    : StringTableExpression(kLow, kHigh, kBusTypes, countOf(kBusTypes))
{
}

DynamicsDeEsserFilterTypeExpression::DynamicsDeEsserFilterTypeExpression()
    : StringTableExpression(kLow, kHigh, kDeEsserFilterTypes, countOf(kDeEsserFilterTypes))
{
}

// Passes a count of 14, so the last entry is number 13.
DynamicsKeyinSourceExpression::DynamicsKeyinSourceExpression()
    : StringTableExpression(kLow, kHigh, kKeyinSources, countOf(kKeyinSources))
{
}

DynamicsKeyinSurroundLinkExpression::DynamicsKeyinSurroundLinkExpression()
    : StringTableExpression(kLow, kHigh, kSurroundLinks, countOf(kSurroundLinks))
{
}

DynamicsKneeExpression::DynamicsKneeExpression()
    : StringTableExpression(kLow, kHigh, kKnees, countOf(kKnees))
{
}

DynamicsTypeExpression::DynamicsTypeExpression()
    : StringTableExpression(kLow, kHigh, kDynamicsTypes, countOf(kDynamicsTypes))
{
}

EffectTypeExpression::EffectTypeExpression()
    : StringTableExpression(kLow, kHigh, kEffectTypes, countOf(kEffectTypes))
{
}

// The count comes from the array itself, so a longer icon table needs no change here, only in the
// size check above.
IconNameExpression::IconNameExpression()
    : StringTableExpression(kLow, kHigh, kIconNames, countOf(kIconNames))
{
}

PanModeExpression::PanModeExpression()
    : StringTableExpression(kLow, kHigh, kPanModes, countOf(kPanModes))
{
}

PEQTypeExpression::PEQTypeExpression()
    : StringTableExpression(kLow, kHigh, kPEQTypes, countOf(kPEQTypes))
{
}

SignalStereoInputTypeExpression::SignalStereoInputTypeExpression()
    : StringTableExpression(kLow, kHigh, kStereoInputTypes, countOf(kStereoInputTypes))
{
}

// Three entries over the common range; the surround format is entry 2 here, whereas in the
// surround link table the same text is entry 0.
SignalTypeExpression::SignalTypeExpression()
    : StringTableExpression(kLow, kHigh, kSignalTypes, countOf(kSignalTypes))
{
}

} // namespace Expression
