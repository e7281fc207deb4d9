/*
 * Answers lookups from constant arrays indexed directly by channel kind or by count row. The
 * accessors check the index before reading and answer one out of range with null, 0 or -1. A
 * channel count takes two steps: chCountRow turns the mixer type into a row, then chCount reads
 * one column of it. The number format in a kind's record tells formatChNumber how to write the
 * text that fills the %s of the debug format.
 */
#include "ZephraCore/ZephraChTables.h"

#include "ZephraCore/ZephraChKindInfo.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kKindCount = 16;
    using F = ChNumberFormat;

    // The position is the key: chKindRecord indexes by kind and does not look at the kind field,
    // so each row must stay at its own kind's place. Rows with F::kNone carry no %s, which suits
    // the empty number text of that format.
    constexpr ZephraChKindRecord kKindRecords[kKindCount] = {
        { 0, false, false, "----", F::kNone },
        { 1, false, false, "????", F::kNone },
        { 2, false, false, "****", F::kNone },
        { 3, true, true, "CH %s", F::kDefault },
        { 4, true, true, "CH %s", F::kDefault },
        { 5, true, true, "STIN %s", F::kLeftRight },
        { 6, true, true, "FX %s", F::kRack },
        { 7, true, true, "DCA %s", F::kDefault },
        { 8, true, true, "DAW %s", F::kDefault },
        { 9, true, true, "AUX %s", F::kDefault },
        { 10, true, true, "AUX %s", F::kDefault },
        { 11, true, true, "MONITOR %s", F::kLeftRight },
        { 12, true, true, "SUB %s", F::kDefault },
        { 13, true, true, "STEREO %s", F::kLeftRight },
        { 14, true, true, "MATRIX %s", F::kDefault },
        { 15, true, true, "FXBUS %s", F::kDefault },
    };

    constexpr ZephraChKindInfo kThisConsoleNames[kKindCount] = {
        { 0, nullptr, nullptr, "----", "----" },
        { 1, nullptr, nullptr, "????", "????" },
        { 2, nullptr, nullptr, "ROLL OUT", "ROLL OUT" },
        { 3, "/Mixing/", "InputChannel", "CH", "CH" },
        { 4, "/Mixing/", "InputChannel", "CH", "CH" },
        { 5, "/Mixing/", "StInChannel", "ST IN", "STIN" },
        { 6, "/Mixing/", "FxRtnChannel", "FX RTN", "FXRTN" },
        { 7, "/Mixing/", "DCA", "DCA", "DCA" },
        { 8, "/ConsoleStatus/", "DAWRemote", "DAW", "DAW" },
        { 9, "/Mixing/", "Mix", "MIX", "MIX" },
        { 10, "/Mixing/", "StMix", "MIX", "MIX" },
        { 11, "/Setup/", "Monitor", "MONITOR", "MONI" },
        { 12, "/Mixing/", "Mono", "SUB", "SUB" },
        { 13, "/Mixing/", "Stereo", "STEREO", "ST" },
        { 14, "/Mixing/", "Matrix", "MATRIX", "MTRX" },
        { 15, "/Mixing/", "FxBus", "FX BUS", "FXBUS" },
    };

    // Differs from the table above in kind 8 (a group under /Mixing/), in kinds 9 and 10 (AUX for
    // MIX) and in the short name of kind 6.
    constexpr ZephraChKindInfo kOtherFamilyNames[kKindCount] = {
        { 0, nullptr, nullptr, "----", "----" },
        { 1, nullptr, nullptr, "????", "????" },
        { 2, nullptr, nullptr, "ROLL OUT", "ROLL OUT" },
        { 3, "/Mixing/", "InputChannel", "CH", "CH" },
        { 4, "/Mixing/", "InputChannel", "CH", "CH" },
        { 5, "/Mixing/", "StInChannel", "ST IN", "STIN" },
        { 6, "/Mixing/", "FxRtnChannel", "FX RTN", "FX" },
        { 7, "/Mixing/", "DCA", "DCA", "DCA" },
        { 8, "/Mixing/", "Group", "GROUP", "GRP" },
        { 9, "/Mixing/", "Mix", "AUX", "AUX" },
        { 10, "/Mixing/", "StMix", "AUX", "AUX" },
        { 11, "/Setup/", "Monitor", "MONITOR", "MONI" },
        { 12, "/Mixing/", "Mono", "SUB", "SUB" },
        { 13, "/Mixing/", "Stereo", "STEREO", "ST" },
        { 14, "/Mixing/", "Matrix", "MATRIX", "MTRX" },
        { 15, "/Mixing/", "FxBus", "FX BUS", "FXBUS" },
    };

    constexpr int32_t kCountRows = 6;
    // Values follow the order of ChCountColumn. A column added there needs a value in every row,
    // because a value left off the end silently becomes 0. Rows 2 and 3 differ from rows 0 and 1
    // only in having no second input range.
    constexpr int32_t kChannelCounts[kCountRows][kChCountColumns] = {
        { 32, 8, 4, 4, 8, 12, 8, 12, 2, 1, 2, 4, 16, 64, 0 },
        { 32, 8, 4, 4, 8, 12, 8, 12, 2, 1, 2, 4, 16, 64, 0 },
        { 32, 0, 4, 4, 8, 12, 8, 12, 2, 1, 2, 4, 16, 64, 0 },
        { 32, 0, 4, 4, 8, 12, 8, 12, 2, 1, 2, 4, 16, 64, 0 },
        { 16, 0, 2, 4, 0, 8, 6, 0, 2, 0, 2, 2, 8, 0, 2 },
        { 16, 0, 2, 4, 0, 8, 6, 0, 2, 0, 2, 2, 8, 0, 2 },
    };

    // By kind; kinds 0..2 have no attributes.
    constexpr int32_t kDefaultAttributes[kKindCount] = {
        -1,
        -1,
        -1,
        0x316C9,
        0x31609,
        0x77609,
        0x3110C,
        0x20002,
        0,
        0x280BC,
        0x2888C,
        0,
        0x280AC,
        0x280B8,
        0x6800C,
        0,
    };

    // Here -1 means no mask, while the 0 of kind 8 is a mask with no bits. Since -1 has every bit
    // set, rule it out before testing single bits. Unlike the default attributes, these words can
    // hold the stereo flag 0x80000: kinds 5, 6, 11 and 13 do.
    constexpr int32_t kOtherFamilyModuleMasks[kKindCount] = {
        -1,
        -1,
        -1,
        0x716C9,
        -1,
        0xF16C9,
        0xF16C9,
        -1,
        0,
        0x690BC,
        -1,
        0x80000,
        -1,
        0xE90B8,
        0x6808C,
        0x20104,
    };

    bool isKind(int32_t kind)
    {
        return kind >= 0 && kind < kKindCount;
    }

} // namespace

const ZephraChKindRecord* chKindRecord(int32_t kind)
{
    return isKind(kind) ? &kKindRecords[kind] : nullptr;
}

const ZephraChKindInfo* chKindNaming(int32_t kind, bool thisConsole)
{
    if (!isKind(kind))
        return nullptr;
    return thisConsole ? &kThisConsoleNames[kind] : &kOtherFamilyNames[kind];
}

int32_t chCountRow(int32_t mixerType)
{
    switch (mixerType) {
    case 1:
    case 2:
    case 3:
    case 4:
        return mixerType - 1;
    case 6:
        return 5;
    default:
        // Type 5 and every unlisted type, 0 included, land here. Type 3 reads row 2 and gets 32
        // inputs; type 0 reads row 4 and gets 16.
        return 4;
    }
}

int32_t chCount(int32_t row, int32_t column)
{
    // A bad row or column counts as no channels.
    if (row < 0 || row >= kCountRows || column < 0 || column >= kChCountColumns)
        return 0;
    return kChannelCounts[row][column];
}

int32_t chDefaultAttributes(int32_t kind)
{
    return isKind(kind) ? kDefaultAttributes[kind] : -1;
}

int32_t chOtherFamilyModuleMask(int32_t kind)
{
    return isKind(kind) ? kOtherFamilyModuleMasks[kind] : -1;
}

std::string formatChNumber(ChNumberFormat format, int32_t number)
{
    // Numbers are stored from 0 and shown from 1, so kDefault turns 9 into "10".
    switch (format) {
    case ChNumberFormat::kDefault:
        return number < 0 ? "??" : std::to_string(number + 1);
    case ChNumberFormat::kLeftRight:
        return number == 0 ? "L" : number == 1 ? "R" : "??";
    case ChNumberFormat::kRack:
        // Two consecutive numbers share one rack: 0 and 1 give "1", 2 and 3 give "2".
        return number == 0 || number == 1 ? "1" : number == 2 || number == 3 ? "2" : "??";
    case ChNumberFormat::kNone:
        break;
    }
    return std::string();
}

} // namespace ZEPHRA
