/*
 * Holds the constant data behind recall safe: where each channel kind's settings are stored, which
 * parameters each category of a kind covers, and where the temporary switches are. The settings
 * are indexed by kind and setting, the category lists by kind. Their rows repeat those numbers,
 * which lets the code that loads them detect a row out of place. Category lists have no stored
 * length and end at a row with a null path, so each list needs that last row. Adding a kind means
 * extending the settings and the list of lists in the same order.
 */
#include "MMSFunc/config/mmsf_RecallSafeTablesForPZ.h"

namespace MMSFUNC {

namespace {

    // Field kinds.
    constexpr uint32_t kMix = 0;
    // These numbers are passed on to the addresses and filters as field kinds, so they have to
    // agree with the collection's numbering.
    constexpr uint32_t kPrc = 1;
    constexpr uint32_t kFx = 2;

    // Each entry is kind, setting, path and has to stand at [kind][setting]: the entry 5, 2 with
    // "RecallSafe/PZ/Mix/WithSend" is found at [5][2]. A null path means the kind lacks the
    // setting, which then reads as 0. Without a path in the first column the kind is passed over
    // entirely. Kinds 16 to 20 have a switch but no target, so switching one on marks its
    // whole-channel category.
    const RecallSafeSettingTable kSettings = {
        { { 0, 0, nullptr }, { 0, 1, nullptr }, { 0, 2, nullptr } },
        { { 1, 0, "RecallSafe/PZ/InputChannel/SafeOn" }, { 1, 1, "RecallSafe/PZ/InputChannel/Target" },
          { 1, 2, nullptr } },
        { { 2, 0, "RecallSafe/PZ/StInChannel/SafeOn" }, { 2, 1, "RecallSafe/PZ/StInChannel/Target" },
          { 2, 2, nullptr } },
        { { 3, 0, "RecallSafe/PZ/FxRtnChannel/SafeOn" }, { 3, 1, "RecallSafe/PZ/FxRtnChannel/Target" },
          { 3, 2, nullptr } },
        { { 4, 0, nullptr }, { 4, 1, nullptr }, { 4, 2, nullptr } },
        { { 5, 0, "RecallSafe/PZ/Mix/SafeOn" }, { 5, 1, "RecallSafe/PZ/Mix/Target" },
          { 5, 2, "RecallSafe/PZ/Mix/WithSend" } },
        { { 6, 0, nullptr }, { 6, 1, nullptr }, { 6, 2, nullptr } },
        { { 7, 0, "RecallSafe/PZ/Stereo/SafeOn" }, { 7, 1, "RecallSafe/PZ/Stereo/Target" }, { 7, 2, nullptr } },
        { { 8, 0, nullptr }, { 8, 1, nullptr }, { 8, 2, nullptr } },
        { { 9, 0, nullptr }, { 9, 1, nullptr }, { 9, 2, nullptr } },
        { { 10, 0, nullptr }, { 10, 1, nullptr }, { 10, 2, nullptr } },
        { { 11, 0, nullptr }, { 11, 1, nullptr }, { 11, 2, nullptr } },
        { { 12, 0, nullptr }, { 12, 1, nullptr }, { 12, 2, nullptr } },
        { { 13, 0, nullptr }, { 13, 1, nullptr }, { 13, 2, nullptr } },
        { { 14, 0, "RecallSafe/PZ/Matrix/SafeOn" }, { 14, 1, "RecallSafe/PZ/Matrix/Target" },
          { 14, 2, "RecallSafe/PZ/Matrix/WithSend" } },
        { { 15, 0, "RecallSafe/PZ/FxBus/SafeOn" }, { 15, 1, "RecallSafe/PZ/FxBus/Target" },
          { 15, 2, "RecallSafe/PZ/FxBus/WithSend" } },
        { { 16, 0, "RecallSafe/PZ/InputPatch/SafeOn" }, { 16, 1, nullptr }, { 16, 2, nullptr } },
        { { 17, 0, "RecallSafe/PZ/OutputPatch/SafeOn" }, { 17, 1, nullptr }, { 17, 2, nullptr } },
        { { 18, 0, "RecallSafe/PZ/ChannelLink/SafeOn" }, { 18, 1, nullptr }, { 18, 2, nullptr } },
        { { 19, 0, "RecallSafe/PZ/MixSetup/SafeOn" }, { 19, 1, nullptr }, { 19, 2, nullptr } },
        { { 20, 0, "RecallSafe/PZ/MatrixSetup/SafeOn" }, { 20, 1, nullptr }, { 20, 2, nullptr } },
        { { 21, 0, nullptr }, { 21, 1, nullptr }, { 21, 2, nullptr } },
        { { 22, 0, "Dante/RemoteDevice/WithRecall" }, { 22, 1, nullptr }, { 22, 2, nullptr } },
    };

    // Holds just the end row, so a kind without categories gives a valid pointer and a loop that
    // stops at once.
    const RecallSafeCategoryRow kNoRows[] = { { 0, 0, 0, nullptr, 0 } };

// The rows every input-side channel kind shares, for the collection X.
#define TZ8_INPUT_SIDE_ROWS(K, X)                                                                                  \
    { K, 0, kMix, X "/Label", 1 }, { K, 0, kMix, X "/Patch", 1 }, { K, 0, kMix, X "/Input", 1 },                   \
        { K, 0, kMix, X "/PEQ", 1 }, { K, 0, kMix, X "/Gate", 1 }, { K, 0, kMix, X "/Comp", 1 },                   \
        { K, 0, kMix, X "/Delay", 1 }, { K, 0, kMix, X "/MuteGroup", 1 }, { K, 0, kMix, X "/Fader", 1 },           \
        { K, 0, kMix, X "/ToMix", 3 }, { K, 0, kMix, X "/ToMatrix", 3 }, { K, 0, kMix, X "/ToFX", 3 },             \
        { K, 0, kMix, X "/ToStereo", 3 }, { K, 1, kMix, X "/Label", 1 }, { K, 2, kMix, X "/Input", 1 },             \
        { K, 3, kMix, X "/Patch", 1 }, { K, 5, kMix, X "/PEQ", 1 }, { K, 5, kMix, X "/Gate", 1 },                  \
        { K, 5, kMix, X "/Comp", 1 }, { K, 5, kMix, X "/Delay", 1 }, { K, 6, kMix, X "/ToMix/Level", 3 },          \
        { K, 6, kMix, X "/ToMix/On", 3 }, { K, 6, kMix, X "/ToMix/Pre", 3 },                                       \
        { K, 6, kMix, X "/ToMatrix/Level", 3 }, { K, 6, kMix, X "/ToMatrix/On", 3 },                               \
        { K, 6, kMix, X "/ToMatrix/Pre", 3 }, { K, 6, kMix, X "/ToFX", 3 }, { K, 11, kMix, X "/Fader/Level", 1 },  \
        { K, 12, kMix, X "/Fader/On", 1 }, { K, 0, 0, nullptr, 0 }

    // A row is kind, category, field kind, path, index mode. Signal is listed for this kind only,
    // not for the other two input-side kinds. It has to stand before the macro, because the macro
    // ends with the null-path row and anything after that would not be read.
    const RecallSafeCategoryRow kInputChannelRows[] = {
        { 1, 0, kMix, "InputChannel/Signal", 1 },
        TZ8_INPUT_SIDE_ROWS(1, "InputChannel"),
    };
    // The macro joins the prefix to each path: with "StInChannel", the row for "/Fader/Level"
    // becomes "StInChannel/Fader/Level". In these shared rows MuteGroup and ToStereo stand only
    // under category 0, so marking single categories leaves them open to the recall.
    const RecallSafeCategoryRow kStInChannelRows[] = { TZ8_INPUT_SIDE_ROWS(2, "StInChannel") };
    const RecallSafeCategoryRow kFxRtnChannelRows[] = { TZ8_INPUT_SIDE_ROWS(3, "FxRtnChannel") };

#undef TZ8_INPUT_SIDE_ROWS

    // The category 9 rows address the sending side: their paths begin at the input channels
    // although the index is that of the mix, hence an index mode different from the mix's own
    // blocks. Category 0 does not repeat them, so protecting the mix alone leaves the sends into
    // it open. Category 8 names only Phase and Gain, while category 0 takes all of Mix/Output.
    const RecallSafeCategoryRow kMixRows[] = {
        { 5, 9, kMix, "InputChannel/ToMix", 4 },
        { 5, 9, kMix, "StInChannel/ToMix", 4 },
        { 5, 9, kMix, "FxRtnChannel/ToMix", 4 },
        { 5, 0, kMix, "Mix/Label", 1 },
        { 5, 0, kMix, "Mix/PEQ", 1 },
        { 5, 0, kMix, "Mix/GEQ", 1 },
        { 5, 0, kMix, "Mix/Comp", 1 },
        { 5, 0, kMix, "Mix/Delay", 1 },
        { 5, 0, kMix, "Mix/Fader", 1 },
        { 5, 0, kMix, "Mix/Output", 1 },
        { 5, 0, kMix, "Mix/ToStereo", 3 },
        { 5, 1, kMix, "Mix/Label", 1 },
        { 5, 4, kMix, "Mix/GEQ", 1 },
        { 5, 5, kMix, "Mix/PEQ", 1 },
        { 5, 5, kMix, "Mix/Comp", 1 },
        { 5, 5, kMix, "Mix/Delay", 1 },
        { 5, 8, kMix, "Mix/Output/Phase", 1 },
        { 5, 8, kMix, "Mix/Output/Gain", 1 },
        { 5, 11, kMix, "Mix/Fader/Level", 1 },
        { 5, 12, kMix, "Mix/Fader/On", 1 },
        { 5, 0, 0, nullptr, 0 },
    };

    // There are no category 9 rows, in step with the missing with-send path of kind 7 in the
    // settings. The sends from stereo to matrix are listed under the matrix, kind 14.
    const RecallSafeCategoryRow kStereoRows[] = {
        { 7, 0, kMix, "Stereo/Label", 1 },
        { 7, 0, kMix, "Stereo/PEQ", 1 },
        { 7, 0, kMix, "Stereo/GEQ", 1 },
        { 7, 0, kMix, "Stereo/Comp", 1 },
        { 7, 0, kMix, "Stereo/Delay", 1 },
        { 7, 0, kMix, "Stereo/Fader", 1 },
        { 7, 0, kMix, "Stereo/Output", 1 },
        { 7, 1, kMix, "Stereo/Label", 1 },
        { 7, 4, kMix, "Stereo/GEQ", 1 },
        { 7, 5, kMix, "Stereo/PEQ", 1 },
        { 7, 5, kMix, "Stereo/Comp", 1 },
        { 7, 5, kMix, "Stereo/Delay", 1 },
        { 7, 8, kMix, "Stereo/Output/Phase", 1 },
        { 7, 8, kMix, "Stereo/Output/Gain", 1 },
        { 7, 11, kMix, "Stereo/Fader/Level", 1 },
        { 7, 12, kMix, "Stereo/Fader/On", 1 },
        { 7, 0, 0, nullptr, 0 },
    };

    // The sends into a matrix also come from the mixes and the stereo, so category 9 has two more
    // sources than in the mix rows. No GEQ row exists, so marking category 4 has no effect for
    // this kind.
    const RecallSafeCategoryRow kMatrixRows[] = {
        { 14, 9, kMix, "InputChannel/ToMatrix", 4 },
        { 14, 9, kMix, "StInChannel/ToMatrix", 4 },
        { 14, 9, kMix, "FxRtnChannel/ToMatrix", 4 },
        { 14, 9, kMix, "Mix/ToMatrix", 4 },
        { 14, 9, kMix, "Stereo/ToMatrix", 4 },
        { 14, 0, kMix, "Matrix/Label", 1 },
        { 14, 0, kMix, "Matrix/PEQ", 1 },
        { 14, 0, kMix, "Matrix/Comp", 1 },
        { 14, 0, kMix, "Matrix/Delay", 1 },
        { 14, 0, kMix, "Matrix/Fader", 1 },
        { 14, 0, kMix, "Matrix/Output", 1 },
        { 14, 1, kMix, "Matrix/Label", 1 },
        { 14, 5, kMix, "Matrix/PEQ", 1 },
        { 14, 5, kMix, "Matrix/Comp", 1 },
        { 14, 5, kMix, "Matrix/Delay", 1 },
        { 14, 8, kMix, "Matrix/Output/Phase", 1 },
        { 14, 8, kMix, "Matrix/Output/Gain", 1 },
        { 14, 11, kMix, "Matrix/Fader/Level", 1 },
        { 14, 12, kMix, "Matrix/Fader/On", 1 },
        { 14, 0, 0, nullptr, 0 },
    };

    // The "FX" rows belong to field kind 2, unlike the rest of the list, so protecting one FX bus
    // can mark two different filters. Categories 5 and 8 have no rows here and mark nothing.
    const RecallSafeCategoryRow kFxBusRows[] = {
        { 15, 9, kMix, "InputChannel/ToFX", 4 },
        { 15, 9, kMix, "StInChannel/ToFX", 4 },
        { 15, 9, kMix, "FxRtnChannel/ToFX", 4 },
        { 15, 0, kMix, "FxBus/Label", 1 },
        { 15, 0, kMix, "FxBus/Fader", 1 },
        { 15, 0, kFx, "FX", 2 },
        { 15, 1, kMix, "FxBus/Label", 1 },
        { 15, 4, kFx, "FX", 2 },
        { 15, 11, kMix, "FxBus/Fader/Level", 1 },
        { 15, 12, kMix, "FxBus/Fader/On", 1 },
        { 15, 0, 0, nullptr, 0 },
    };

    // The same Patch blocks appear in the input-side lists, but there with index mode 1 for a
    // single channel; this kind reaches them with mode 6.
    const RecallSafeCategoryRow kInputPatchRows[] = {
        { 16, 0, kMix, "InputChannel/Patch", 6 },
        { 16, 0, kMix, "StInChannel/Patch", 6 },
        { 16, 0, kMix, "FxRtnChannel/Patch", 6 },
        { 16, 0, 0, nullptr, 0 },
    };

    // These rows use field kind 1, so they take effect when the Processing field is recalled, not
    // the Mixing field.
    const RecallSafeCategoryRow kOutputPatchRows[] = {
        { 17, 0, kPrc, "Omni/OutputPort", 7 },
        { 17, 0, kPrc, "USBToHost/OutputPort", 7 },
        { 17, 0, kPrc, "Dante/OutputPort", 7 },
        { 17, 0, 0, nullptr, 0 },
    };

    // The first three rows cover the link values kept with the channels, the fourth the separate
    // ChannelLink/Input block, which needs its own index mode.
    const RecallSafeCategoryRow kChannelLinkRows[] = {
        { 18, 0, kMix, "InputChannel/ChannelLink", 6 },
        { 18, 0, kMix, "StInChannel/ChannelLink", 6 },
        { 18, 0, kMix, "FxRtnChannel/ChannelLink", 6 },
        { 18, 0, kMix, "ChannelLink/Input", 8 },
        { 18, 0, 0, nullptr, 0 },
    };

    // None of these blocks is listed under kind 5, so making a mix safe does not protect its
    // setup; this kind has to be switched on as well.
    const RecallSafeCategoryRow kMixSetupRows[] = {
        { 19, 0, kMix, "Mix/BusType", 9 },
        { 19, 0, kMix, "Mix/Signal", 9 },
        { 19, 0, kMix, "Mix/SendPoint/Pre", 9 },
        { 19, 0, 0, nullptr, 0 },
    };

    // As with the mixes, the matrix list under kind 14 leaves these blocks out. There is no
    // BusType row here.
    const RecallSafeCategoryRow kMatrixSetupRows[] = {
        { 20, 0, kMix, "Matrix/Signal", 9 },
        { 20, 0, kMix, "Matrix/SendPoint/Pre", 9 },
        { 20, 0, 0, nullptr, 0 },
    };

    // The single row is under category 13, so marking category 0 for this kind selects nothing.
    // The path equals kDanteInputPortPath, but the row takes its index from the kind's own channel
    // index rather than from a patch.
    const RecallSafeCategoryRow kDanteRemoteRows[] = {
        { 22, 13, kPrc, "Dante/InputPort", 5 },
        { 22, 0, 0, nullptr, 0 },
    };

    // The position is the kind number: kMatrixRows stands at 14 and kDanteRemoteRows at 22. If a
    // list slips to another position, its rows carry the wrong kind and setAddresses leaves them
    // out.
    const RecallSafeCategoryRow* const kCategoryRowsByKind[kRecallSafeKindCount] = {
        kNoRows, kInputChannelRows, kStInChannelRows, kFxRtnChannelRows, kNoRows, kMixRows, kNoRows,
        kStereoRows, kNoRows, kNoRows, kNoRows, kNoRows, kNoRows, kNoRows, kMatrixRows, kFxBusRows,
        kInputPatchRows, kOutputPatchRows, kChannelLinkRows, kMixSetupRows, kMatrixSetupRows, kNoRows,
        kDanteRemoteRows,
    };

} // namespace

const RecallSafeSettingTable& recallSafeSettingTable()
{
    return kSettings;
}

uint32_t recallSafeSwitchChannelLevel(uint32_t kind)
{
    // Levels count the parts of the path from 0. In "RecallSafe/PZ/Mix/SafeOn" the channel belongs
    // to "Mix", part 2; in "Dante/RemoteDevice/WithRecall" the device is part 1.
    return kind == kRefDanteInputPort ? 1 : 2;
}

const RecallSafeCategoryRow* recallSafeCategoryRows(uint32_t kind)
{
    // An unknown kind gets the empty list, so callers can read the first row without a null check.
    return kind < kRecallSafeKindCount ? kCategoryRowsByKind[kind] : kNoRows;
}

// The order is not that of the kinds, as 7 comes last; users therefore take the kind from the row
// and use the position only to pair a row with its resolved address.
const TemporaryRecallSafeRow kTemporaryRecallSafeRows[kTemporaryRecallSafeRowCount] = {
    { 1, "TemporaryRecallSafe/InputChannel/On" }, { 2, "TemporaryRecallSafe/StInChannel/On" },
    { 3, "TemporaryRecallSafe/FxRtnChannel/On" }, { 5, "TemporaryRecallSafe/Mix/On" },
    { 14, "TemporaryRecallSafe/Matrix/On" },      { 15, "TemporaryRecallSafe/FxBus/On" },
    { 7, "TemporaryRecallSafe/Stereo/On" },
};

// The paths carry no port number; markInputPort puts it in at kInputPortLevel.
const char* const kBuiltInInputPortPath = "BuiltIn/InputPort";
const char* const kDanteInputPortPath = "Dante/InputPort";

} // namespace MMSFUNC
