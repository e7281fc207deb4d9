// The two initial-value tables and their providers.

#include "ZephraCoreServices/ZephraInitialValues.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraCoreServices/ZephraFxDefaultStrategy.h"
#include "ZephraCoreServices/ZephraHUIFaderBanks.h"
#include "klib/KVariant.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace ZEPHRA {

namespace {

    using MMSFUNC::MMSAddress;

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kPanLeft = -63;
    constexpr int32_t kPanRight = 63;

    // ---- output helpers --------------------------------------------------------------------------

    void setText(KVariant& out, const char* text)
    {
        // The length passed on leaves out the terminating zero. text must not be null, because
        // strlen reads it at once; itemText therefore checks its column for null texts first.
        out.setString(text, static_cast<uint32_t>(std::strlen(text)));
    }

    void setNumber(KVariant& out, uint32_t value)
    {
        // The uint32_t parameter gives ids, flags and frequencies one unsigned type, whatever
        // literal the caller writes. Signed values such as pan positions do not go through here:
        // -63 would arrive as 4294967233.
        out = KVariant(value);
    }

    // The index of a level; -1 when the address has no such level.
    int32_t indexAt(const MMSAddress& address, uint32_t level)
    {
        return address.getIndex(level);
    }

    // Guards the array accesses of the providers. The -1 that indexAt gives for a missing level
    // fails the first test, and an index equal to count is refused, so with count 2 only 0 and 1
    // pass.
    bool inList(int32_t index, uint32_t count)
    {
        return index >= 0 && static_cast<uint32_t>(index) < count;
    }

    // Converts a constant to the units of the addressed parameter. scaling starts at 1, so the
    // constant passes unchanged if getScaling leaves it alone; a scaling of 10 turns 125 into
    // 1250.
    uint32_t scaled(const MMSAddress& address, uint32_t constant)
    {
        int32_t scaling = 1;
        address.getScaling(scaling);
        return constant * static_cast<uint32_t>(scaling);
    }

    // Takes the array by reference, so passing a plain pointer does not compile and a list's count
    // follows its initialiser.
    template <size_t N>
    constexpr uint32_t countOf(const char* const (&)[N])
    {
        return static_cast<uint32_t>(N);
    }

    // ---- label lists: the text at the index, "???" beyond the list -------------------------------

    struct TextList {
        const char* const* texts;
        uint32_t count;
        // The address level whose index picks the text, counted along the path from 0: 0 for
        // "Mix/Label/Name", 2 for the Account part of "UserAccount/TZ8/Account/UserName".
        uint32_t level;
    };

    // The list is a template argument, not a parameter, so that each list yields its own function
    // with the two-parameter signature a table row points to. The argument needs static storage,
    // which the constexpr lists below have.
    template <const TextList& List>
    int32_t labelList(KVariant& out, const MMSAddress& address)
    {
        const int32_t index = indexAt(address, List.level);
        if (!inList(index, List.count)) {
            setText(out, "???");
            return kFailed;
        }
        setText(out, List.texts[index]);
        return 0;
    }

    // A label made of a text and a number from the level-0 index: "ch%2d", "Mix %d" ...; the
    // number is index / divisor + 1.
    struct NumberedLabel {
        // Must consume exactly one int, since numberedLabel passes snprintf a single number.
        const char* format;
        uint32_t count;
        // How many neighbouring elements share a number. Must not be 0, as numberedLabel divides
        // by it.
        uint32_t divisor;
    };

    template <const NumberedLabel& Label>
    int32_t numberedLabel(KVariant& out, const MMSAddress& address)
    {
        const int32_t index = indexAt(address, 0);
        if (!inList(index, Label.count)) {
            setText(out, "???");
            return kFailed;
        }
        char text[32];
        // The cast keeps the division in int32_t, which suits %d; an unsigned divisor would make
        // the whole expression unsigned. The +1 comes after the division, so with divisor 2 the
        // indices 4 and 5 both give 3.
        std::snprintf(text, sizeof(text), Label.format, index / static_cast<int32_t>(Label.divisor) + 1);
        setText(out, text);
        return 0;
    }

    constexpr NumberedLabel kInputLabels16 { "ch%2d", 16, 1 };
    constexpr NumberedLabel kInputLabels40 { "ch%2d", 40, 1 };
    constexpr NumberedLabel kMixLabels { "Mix %d", 6, 1 };
    constexpr NumberedLabel kMatrixLabels2 { "Matrix %d", 2, 1 };
    constexpr NumberedLabel kMatrixLabels4 { "Matrix %d", 4, 1 };
    // Sixteen elements make eight names: 0 and 1 are "Group 1", 14 and 15 are "Group 8".
    constexpr NumberedLabel kGroupLabels { "Group %d", 16, 2 };
    constexpr NumberedLabel kAuxLabels { "Aux %d", 8, 1 };
    constexpr NumberedLabel kDCALabels { "DCA %d", 8, 1 };
    // Four elements, two names: indices 2 and 3 give "StIn 2".
    constexpr NumberedLabel kStInLabelsPZ { "StIn %d", 4, 2 };
    constexpr NumberedLabel kMuteMasterNames { "MUTE %d", 6, 1 };

    // Lists with paired elements repeat the text, one entry per element, because labelList uses
    // the index as it is and does no pairing of its own.
    constexpr const char* kPlaybackTexts[] = { "Playback", "Playback" };
    constexpr TextList kPlaybackLabels { kPlaybackTexts, countOf(kPlaybackTexts), 0 };
    constexpr const char* kFxRtnTexts[] = { "FX1 RTN", "FX1 RTN", "FX2 RTN", "FX2 RTN" };
    constexpr TextList kFxRtnLabels { kFxRtnTexts, countOf(kFxRtnTexts), 0 };
    constexpr const char* kFxBusTexts[] = { "FX1", "FX2" };
    constexpr TextList kFxBusLabels { kFxBusTexts, countOf(kFxBusTexts), 0 };
    constexpr const char* kStereoTexts[] = { "Stereo", "Stereo" };
    constexpr TextList kStereoLabels { kStereoTexts, countOf(kStereoTexts), 0 };
    constexpr const char* kStInIconTexts[] = { "Media3", "Media3" };
    constexpr TextList kStInIcons { kStInIconTexts, countOf(kStInIconTexts), 0 };
    constexpr const char* kAccountTexts[] = { "Administrator", "Guest" };
    // Fills both UserName and UserType in kOwnTable, so a changed text here changes the two
    // parameters together.
    constexpr TextList kAccountNames { kAccountTexts, countOf(kAccountTexts), 2 };

    constexpr const char* kFxRtnTextsPZ[] = { "Rev", "Rev", "Delay", "Delay" };
    constexpr TextList kFxRtnLabelsPZ { kFxRtnTextsPZ, countOf(kFxRtnTextsPZ), 0 };
    // Carries on from kAuxLabels, which ends at "Aux 8": element i belongs to the pair starting at
    // 9 + 2 * (i / 2), so element 5 is "Aux13/14". The space in "Aux 9/10" brings it to the same
    // eight characters as the others.
    constexpr const char* kStMixTextsPZ[] = { "Aux 9/10", "Aux 9/10", "Aux11/12", "Aux11/12", "Aux13/14", "Aux13/14",
        "Aux15/16", "Aux15/16", "Aux17/18", "Aux17/18", "Aux19/20", "Aux19/20" };
    constexpr TextList kStMixLabelsPZ { kStMixTextsPZ, countOf(kStMixTextsPZ), 0 };
    constexpr const char* kMonoTextsPZ[] = { "Sub" };
    constexpr TextList kMonoLabelsPZ { kMonoTextsPZ, countOf(kMonoTextsPZ), 0 };
    constexpr const char* kStInIconTextsPZ[] = { "Media3", "Media3", "Media2", "Media2" };
    constexpr TextList kStInIconsPZ { kStInIconTextsPZ, countOf(kStInIconTextsPZ), 0 };
    constexpr const char* kAccountNameTextsPZ[] = { "Administrator", "Guest", "User1", "User2", "User3" };
    constexpr TextList kAccountNamesPZ { kAccountNameTextsPZ, countOf(kAccountNameTextsPZ), 2 };
    // Parallel to kAccountNameTextsPZ and read at the same index, so account 3 is named "User2"
    // and has type "User". An account added to one array needs an entry in the other.
    constexpr const char* kAccountTypeTextsPZ[] = { "Administrator", "Guest", "User", "User", "User" };
    constexpr TextList kAccountTypesPZ { kAccountTypeTextsPZ, countOf(kAccountTypeTextsPZ), 2 };

    int32_t muteMasterName(KVariant& out, const MMSAddress& address)
    {
        if (numberedLabel<kMuteMasterNames>(out, address) != 0)
            setText(out, "");
        return 0;
    }

    // The address is ignored. Both the last and the selected scene use this provider, so they
    // start on the same scene.
    int32_t sceneA00(KVariant& out, const MMSAddress&)
    {
        setText(out, "A00");
        return 0;
    }

    int32_t accountCommentPZ(KVariant& out, const MMSAddress& address)
    {
        // Index 0 is the "Administrator" of kAccountNameTextsPZ. Any other index gets an empty
        // comment and still returns success.
        setText(out, indexAt(address, 2) == 0 ? "All Operations are Permitted." : "");
        return 0;
    }

    // ---- patch-source and channel lists: packed values, 0 beyond the list ------------------------

    struct ListPoint {
        // Read as a patch-source kind by patchList and as a ZephraChInfo kind by channelList. The
        // point itself does not say which, so a list has to be used with the provider it was
        // written for.
        int32_t kind;
        int32_t number;
    };
    // patchList compares only the kind, so the number of such a point has no effect.
    constexpr ListPoint kNoPatch { 0, 0 };

    struct PointList {
        const ListPoint* points;
        uint32_t count;
        // Same meaning as in TextList: 0 for channel elements, 1 for ports directly under "Omni",
        // "Dante" or "USBToHost", 2 for ports under "Recorder/Record" and for custom-bank strips.
        uint32_t level;
    };

    template <size_t N>
    constexpr uint32_t countOf(const ListPoint (&)[N])
    {
        return static_cast<uint32_t>(N);
    }

    template <const PointList& List>
    int32_t patchList(KVariant& out, const MMSAddress& address)
    {
        const int32_t index = indexAt(address, List.level);
        // A 0 in the output has two meanings that only the return value separates. Dante port 12
        // is a kNoPatch entry and gives 0 with success; port 16 is beyond the sixteen entries and
        // gives 0 with kFailed.
        if (!inList(index, List.count)) {
            setNumber(out, 0);
            return kFailed;
        }
        const ListPoint& point = List.points[index];
        const bool none = point.kind == kNoPatch.kind;
        setNumber(out, none ? 0 : PatchValue(0, point.kind, 0, 0, point.number).toId());
        return 0;
    }

    template <const PointList& List>
    int32_t channelList(KVariant& out, const MMSAddress& address)
    {
        const int32_t index = indexAt(address, List.level);
        if (!inList(index, List.count)) {
            setNumber(out, 0);
            return kFailed;
        }
        // No entry is special here: a { kUnspecified, -1 } point is packed like any channel,
        // unlike the kNoPatch points of patchList.
        setNumber(out, ZephraChInfo(List.points[index].kind, List.points[index].number).toId());
        return 0;
    }

    constexpr int32_t kPatchInput = 10;
    constexpr int32_t kPatchMix = 33;
    constexpr int32_t kPatchMatrix = 34;
    constexpr int32_t kPatchStereo = 35;
    constexpr int32_t kPatchMonitor = 41;
    constexpr int32_t kPatchEffect = 50;
    constexpr int32_t kPatchPlayback = 60;

    // Source numbers count from 0, so channel index 15, labelled "ch16", starts on source 15.
    constexpr ListPoint kInputPatches[] = { { kPatchInput, 0 }, { kPatchInput, 1 }, { kPatchInput, 2 },
        { kPatchInput, 3 }, { kPatchInput, 4 }, { kPatchInput, 5 }, { kPatchInput, 6 }, { kPatchInput, 7 },
        { kPatchInput, 8 }, { kPatchInput, 9 }, { kPatchInput, 10 }, { kPatchInput, 11 }, { kPatchInput, 12 },
        { kPatchInput, 13 }, { kPatchInput, 14 }, { kPatchInput, 15 } };
    constexpr PointList kInputPatchList { kInputPatches, countOf(kInputPatches), 0 };
    constexpr ListPoint kStInPatches[] = { { kPatchPlayback, 0 }, { kPatchPlayback, 1 } };
    constexpr PointList kStInPatchList { kStInPatches, countOf(kStInPatches), 0 };
    // The second pair starts at number 16, not 2, so the source number is not the element index:
    // element 2 takes 16 and element 3 takes 17.
    constexpr ListPoint kFxRtnPatches[] = { { kPatchEffect, 0 }, { kPatchEffect, 1 }, { kPatchEffect, 16 },
        { kPatchEffect, 17 } };
    constexpr PointList kFxRtnPatchList { kFxRtnPatches, countOf(kFxRtnPatches), 0 };
    constexpr ListPoint kOmniPatches[] = { { kPatchMix, 0 }, { kPatchMix, 1 }, { kPatchMix, 2 }, { kPatchMix, 3 },
        { kPatchMix, 4 }, { kPatchMix, 5 }, { kPatchStereo, 0 }, { kPatchStereo, 1 } };
    constexpr PointList kOmniPatchList { kOmniPatches, countOf(kOmniPatches), 1 };
    // Eighteen ports: 0 to 15 take the same sources as the input channels, and 16 and 17 take
    // kPatchStereo 0 and 1.
    constexpr ListPoint kUSBPatches[] = { { kPatchInput, 0 }, { kPatchInput, 1 }, { kPatchInput, 2 },
        { kPatchInput, 3 }, { kPatchInput, 4 }, { kPatchInput, 5 }, { kPatchInput, 6 }, { kPatchInput, 7 },
        { kPatchInput, 8 }, { kPatchInput, 9 }, { kPatchInput, 10 }, { kPatchInput, 11 }, { kPatchInput, 12 },
        { kPatchInput, 13 }, { kPatchInput, 14 }, { kPatchInput, 15 }, { kPatchStereo, 0 }, { kPatchStereo, 1 } };
    constexpr PointList kUSBPatchList { kUSBPatches, countOf(kUSBPatches), 1 };
    // Twelve sources, then four explicit kNoPatch entries. Without these, ports 12 to 15 would
    // fall past the list and return kFailed instead of a valid unpatched state.
    constexpr ListPoint kDantePatches[] = { { kPatchMix, 0 }, { kPatchMix, 1 }, { kPatchMix, 2 }, { kPatchMix, 3 },
        { kPatchMix, 4 }, { kPatchMix, 5 }, { kPatchStereo, 0 }, { kPatchStereo, 1 }, { kPatchMatrix, 0 },
        { kPatchMatrix, 1 }, { kPatchMonitor, 0 }, { kPatchMonitor, 1 }, kNoPatch, kNoPatch, kNoPatch, kNoPatch };
    constexpr PointList kDantePatchList { kDantePatches, countOf(kDantePatches), 1 };
    constexpr ListPoint kRecorderPatches[] = { { kPatchStereo, 0 }, { kPatchStereo, 1 } };
    constexpr PointList kRecorderPatchList { kRecorderPatches, countOf(kRecorderPatches), 2 };

    // Channel kinds for ZephraChInfo, a separate set from the kPatch constants above. Both are
    // plain int32_t, so the compiler does not notice one used in place of the other.
    constexpr int32_t kChInput = ZephraChInfo::kInput;
    constexpr int32_t kChStIn = ZephraChInfo::kStereoInput;
    constexpr int32_t kChFxRtn = ZephraChInfo::kFxReturn;
    constexpr int32_t kChMix = ZephraChInfo::kMix;
    constexpr int32_t kChStMix = ZephraChInfo::kStereoMix;
    constexpr int32_t kChMonitor = ZephraChInfo::kMonitor;
    constexpr int32_t kChMono = ZephraChInfo::kMono;
    constexpr int32_t kChStereo = ZephraChInfo::kStereo;

    // Only the fourth strip has a channel. The first three are filled in explicitly so that stereo
    // lands on index 3 and the strips before it still return success.
    constexpr ListPoint kMasterStrips[] = { { ZephraChInfo::kUnspecified, -1 }, { ZephraChInfo::kUnspecified, -1 },
        { ZephraChInfo::kUnspecified, -1 }, { kChStereo, 0 } };
    constexpr PointList kMasterStripList { kMasterStrips, countOf(kMasterStrips), 1 };

    // Both built-in lists have sixteen ports and differ from port 6 on: here 6 and 7 carry stereo
    // and 8 to 13 stereo mixes 0 to 5, while kBuiltInOutputs puts mixes 6 and 7 there, then four
    // stereo mixes, the monitor pair and stereo last.
    constexpr ListPoint kBuiltInOutputsType4[] = { { kChMix, 0 }, { kChMix, 1 }, { kChMix, 2 }, { kChMix, 3 },
        { kChMix, 4 }, { kChMix, 5 }, { kChStereo, 0 }, { kChStereo, 1 }, { kChStMix, 0 }, { kChStMix, 1 },
        { kChStMix, 2 }, { kChStMix, 3 }, { kChStMix, 4 }, { kChStMix, 5 }, { kChMonitor, 0 }, { kChMonitor, 1 } };
    constexpr PointList kBuiltInOutputListType4 { kBuiltInOutputsType4, countOf(kBuiltInOutputsType4), 1 };
    constexpr ListPoint kBuiltInOutputs[] = { { kChMix, 0 }, { kChMix, 1 }, { kChMix, 2 }, { kChMix, 3 },
        { kChMix, 4 }, { kChMix, 5 }, { kChMix, 6 }, { kChMix, 7 }, { kChStMix, 0 }, { kChStMix, 1 },
        { kChStMix, 2 }, { kChStMix, 3 }, { kChMonitor, 0 }, { kChMonitor, 1 }, { kChStereo, 0 }, { kChStereo, 1 } };
    constexpr PointList kBuiltInOutputList { kBuiltInOutputs, countOf(kBuiltInOutputs), 1 };

    int32_t builtInOutputPZ(KVariant& out, const MMSAddress& address)
    {
        // The mixer type is read on each call, so the answer follows the type in force. Port 6
        // gives stereo 0 for type 4 and mix 6 otherwise.
        return readCurrentMixerType() == 4 ? channelList<kBuiltInOutputListType4>(out, address)
                                           : channelList<kBuiltInOutputList>(out, address);
    }

    // 32 strips: 24 inputs, two stereo inputs, two effect returns and four mixes. Stereo inputs
    // and returns step by 2 because two elements share a name; strip 25 holds stereo input 2,
    // which kStInLabelsPZ labels "StIn 2". Only the strip level is read, so the index at level 1
    // has no influence.
    constexpr ListPoint kCustomBankPZ6[] = { { kChInput, 0 }, { kChInput, 1 }, { kChInput, 2 }, { kChInput, 3 },
        { kChInput, 4 }, { kChInput, 5 }, { kChInput, 6 }, { kChInput, 7 }, { kChInput, 8 }, { kChInput, 9 },
        { kChInput, 10 }, { kChInput, 11 }, { kChInput, 12 }, { kChInput, 13 }, { kChInput, 14 }, { kChInput, 15 },
        { kChInput, 16 }, { kChInput, 17 }, { kChInput, 18 }, { kChInput, 19 }, { kChInput, 20 }, { kChInput, 21 },
        { kChInput, 22 }, { kChInput, 23 }, { kChStIn, 0 }, { kChStIn, 2 }, { kChFxRtn, 0 }, { kChFxRtn, 2 },
        { kChMix, 0 }, { kChMix, 1 }, { kChMix, 2 }, { kChMix, 3 } };
    constexpr PointList kCustomBankPZ6List { kCustomBankPZ6, countOf(kCustomBankPZ6), 2 };
    // 24 strips: 20 inputs, then one entry for each stereo-input and effect-return pair. Strip 24
    // is already beyond this list and fails, while kCustomBankPZ6 still answers it.
    constexpr ListPoint kCustomBankPZ4[] = { { kChInput, 0 }, { kChInput, 1 }, { kChInput, 2 }, { kChInput, 3 },
        { kChInput, 4 }, { kChInput, 5 }, { kChInput, 6 }, { kChInput, 7 }, { kChInput, 8 }, { kChInput, 9 },
        { kChInput, 10 }, { kChInput, 11 }, { kChInput, 12 }, { kChInput, 13 }, { kChInput, 14 }, { kChInput, 15 },
        { kChInput, 16 }, { kChInput, 17 }, { kChInput, 18 }, { kChInput, 19 }, { kChStIn, 0 }, { kChStIn, 2 },
        { kChFxRtn, 0 }, { kChFxRtn, 2 } };
    constexpr PointList kCustomBankPZ4List { kCustomBankPZ4, countOf(kCustomBankPZ4), 2 };
    // 16 strips: 12 inputs and the same four paired entries as kCustomBankPZ4, which here begin at
    // strip 12.
    constexpr ListPoint kCustomBankPZ2[] = { { kChInput, 0 }, { kChInput, 1 }, { kChInput, 2 }, { kChInput, 3 },
        { kChInput, 4 }, { kChInput, 5 }, { kChInput, 6 }, { kChInput, 7 }, { kChInput, 8 }, { kChInput, 9 },
        { kChInput, 10 }, { kChInput, 11 }, { kChStIn, 0 }, { kChStIn, 2 }, { kChFxRtn, 0 }, { kChFxRtn, 2 } };
    constexpr PointList kCustomBankPZ2List { kCustomBankPZ2, countOf(kCustomBankPZ2), 2 };
    // 32 strips without stereo inputs or effect returns: 16 inputs, eight mixes, six stereo mixes
    // by the even number of their pair, then monitor and mono. Strip 29 holds stereo mix 10,
    // labelled "Aux19/20".
    constexpr ListPoint kCustomBankPZRack[] = { { kChInput, 0 }, { kChInput, 1 }, { kChInput, 2 }, { kChInput, 3 },
        { kChInput, 4 }, { kChInput, 5 }, { kChInput, 6 }, { kChInput, 7 }, { kChInput, 8 }, { kChInput, 9 },
        { kChInput, 10 }, { kChInput, 11 }, { kChInput, 12 }, { kChInput, 13 }, { kChInput, 14 }, { kChInput, 15 },
        { kChMix, 0 }, { kChMix, 1 }, { kChMix, 2 }, { kChMix, 3 }, { kChMix, 4 }, { kChMix, 5 }, { kChMix, 6 },
        { kChMix, 7 }, { kChStMix, 0 }, { kChStMix, 2 }, { kChStMix, 4 }, { kChStMix, 6 }, { kChStMix, 8 },
        { kChStMix, 10 }, { kChMonitor, 0 }, { kChMono, 0 } };
    constexpr PointList kCustomBankPZRackList { kCustomBankPZRack, countOf(kCustomBankPZRack), 2 };

    // Level 1 the custom bank 0 or 1, level 2 the strip 0 to 7: input channels 1-8 and 9-16.
    int32_t customBankStrip(KVariant& out, const MMSAddress& address)
    {
        const int32_t bank = indexAt(address, 1);
        const int32_t strip = indexAt(address, 2);
        // The strip has a limit of its own; otherwise bank 0, strip 9 would pass as the second
        // strip of bank 1.
        if (!inList(bank, 2) || !inList(strip, 8)) {
            setNumber(out, 0);
            return kFailed;
        }
        // Bank 1, strip 3 gives 8 * 1 + 3 = 11, the channel labelled "ch12". The result has to
        // agree with kCustomStrips and kCustom2Strips in ZephraHUIFaderBanks.cpp, which list the
        // same strips one by one.
        setNumber(out, ZephraChInfo(kChInput, 8 * bank + strip).toId());
        return 0;
    }

    int32_t firstInputChannel(KVariant& out, const MMSAddress&)
    {
        setNumber(out, ZephraChInfo(kChInput, 0).toId());
        return 0;
    }

    // ---- EQ frequencies --------------------------------------------------------------------------

    // The input channels' EQ record: the first for channels 0 to 31, the second above.
    struct InputEQ {
        uint32_t oneKnobOn;
        const char* oneKnobMode;
        uint32_t oneKnobDepth;
        // The frequencies from here down are unscaled constants that pass through scaled; the
        // one-knob values above go out as they stand.
        uint32_t hpf;
        uint32_t bandL;
        // Applies to element 0 of the Band level, bandN to the elements after it.
        uint32_t band0;
        uint32_t bandN;
        uint32_t bandH;
    };
    // The records differ in the one-knob mode, its depth and the two middle bands, which are 0 in
    // the second. The HPF, low-band and high-band values are repeated, so a change meant for all
    // channels has to be made in both.
    constexpr InputEQ kInputEQ[2] = {
        { 0, "Vocal", 0, 80, 125, 1000, 4000, 10000 },
        { 0, "Intensity", 50, 80, 125, 0, 0, 10000 },
    };
    constexpr int32_t kFirstEQRecordChannels = 32;

    const InputEQ& inputEQ(const MMSAddress& address)
    {
        // Index 31 is the last to use the first record and index 32 the first to use the second.
        // An address without level 0 gives -1 and lands in the first record, so the subscript
        // stays within the array.
        return kInputEQ[indexAt(address, 0) < kFirstEQRecordChannels ? 0 : 1];
    }

    int32_t oneKnobOn(KVariant& out, const MMSAddress& address)
    {
        setNumber(out, inputEQ(address).oneKnobOn);
        return 0;
    }

    int32_t oneKnobMode(KVariant& out, const MMSAddress& address)
    {
        setText(out, inputEQ(address).oneKnobMode);
        return 0;
    }

    int32_t oneKnobDepth(KVariant& out, const MMSAddress& address)
    {
        setNumber(out, inputEQ(address).oneKnobDepth);
        return 0;
    }

    // The member pointer selects the field at compile time, so one template supplies separate
    // providers for hpf, bandL and bandH. The HPF of channel 0 starts at 80 times the parameter's
    // scaling.
    template <uint32_t InputEQ::*Item>
    int32_t inputEQFrequency(KVariant& out, const MMSAddress& address)
    {
        setNumber(out, scaled(address, inputEQ(address).*Item));
        return 0;
    }

    // The level of Band in both "InputChannel/PEQ/Bank/Band" and
    // "InputChannel/PEQ/OneKnobBackup/Band", which lets one provider serve either path.
    constexpr uint32_t kBandLevel = 3;

    int32_t inputBandFrequency(KVariant& out, const MMSAddress& address)
    {
        const InputEQ& eq = inputEQ(address);
        // Before scaling, channel 0 starts band 0 at 1000 and the bands after it at 4000; channel
        // 32 uses the second record, where both are 0.
        setNumber(out, scaled(address, indexAt(address, kBandLevel) == 0 ? eq.band0 : eq.bandN));
        return 0;
    }

    int32_t bandFrequency(KVariant& out, const MMSAddress& address)
    {
        // The same 1000 and 4000 as in the first kInputEQ record, but written out, so a change
        // there does not reach the channels served here.
        setNumber(out, scaled(address, indexAt(address, kBandLevel) == 0 ? 1000 : 4000));
        return 0;
    }

    // ---- pairs -----------------------------------------------------------------------------------

    int32_t panByParity(KVariant& out, const MMSAddress& address)
    {
        // Even elements start at the left end and odd ones at the right: element 2 gets -63,
        // element 3 gets 63. The KVariant is built directly to keep the value signed.
        out = KVariant(indexAt(address, 0) % 2 != 0 ? kPanRight : kPanLeft);
        return 0;
    }

    // 1 when the bus at the same index is related to its neighbour in the live model, else 0.
    template <const char* const& RelationPath>
    int32_t panLinkFromRelation(KVariant& out, const MMSAddress& address)
    {
        // relation is given a pointer to this collection, so the collection is declared first and
        // destroyed last.
        MMSFUNC::FieldCollectionForPZ collection;
        MMSAddress relation(&collection, MMSFUNC::FieldCollectionForPZ::kMixingRow, nullptr, RelationPath);
        // setIndex is tried only when the path has resolved, and the value is read only when
        // setIndex succeeded. A failure at any of these steps gives 0 in the output and still
        // returns success, so such a bus starts unlinked.
        int32_t result = relation.depth() == 0 ? kFailed : relation.setIndex(0, indexAt(address, 0));
        const KVariant value = result == 0 ? relation.value(&result) : KVariant();
        // result is tested again because value was handed its address. Any nonzero relation
        // becomes 1, so the output stays a flag. It reflects the relation at the moment of the
        // call, not a later change.
        setNumber(out, result == 0 && value.getInteger() != 0 ? 1 : 0);
        return 0;
    }

    // Named variables, because panLinkFromRelation takes a reference to the pointer as its
    // template argument and a string literal cannot be one.
    constexpr const char* kMixRelation = "Mix/Signal/Relation";
    constexpr const char* kMatrixRelation = "Matrix/Signal/Relation";

    // ---- fader banks -----------------------------------------------------------------------------

    // The first strip of a bank showing a real channel (a kind above the roll-out placeholder).
    uint32_t firstQualifyingChannel(const FaderBank::IChStripCollection& bank)
    {
        // The loop returns at the first match, so strip order decides. A bank without a match
        // gives the id of a default-constructed ZephraChInfo, the same value faderBankSelectedCh
        // uses for an unknown bank.
        for (uint32_t strip = 0; strip < bank.getStripCount(); ++strip) {
            const ZephraChInfo channel = bank.getStripChInfo(strip);
            if (channel.isValid() && channel.getKind() > ZephraChInfo::kRollOut)
                return channel.toId();
        }
        return ZephraChInfo().toId();
    }

    template <typename Bank>
    uint32_t firstChannelOf()
    {
        // The bank lives only for this call, and the id is returned by value. Wrapping the
        // construction in a template gives each bank class a function of the one type BankReader
        // that the arrays below need.
        const Bank bank;
        return firstQualifyingChannel(bank);
    }

    using BankReader = uint32_t (*)();

    // Count is written by hand in the table rows, 7 for kOwnBanks and 5 for kOtherFamilyBanks. It
    // must not exceed the array length, as inList is the only bound before the call.
    template <const BankReader* Banks, uint32_t Count>
    int32_t faderBankSelectedCh(KVariant& out, const MMSAddress& address)
    {
        const int32_t bank = indexAt(address, 1);
        // A bank past the array gets the empty channel id with success, not kFailed. Only the bank
        // asked for is constructed.
        setNumber(out, inList(bank, Count) ? Banks[bank]() : ZephraChInfo().toId());
        return 0;
    }

    // The position is the bank index at level 1 and equals the number each class passes to
    // AbstractFaderBank, 0 to 6. Inserting a bank shifts those after it.
    constexpr BankReader kOwnBanks[] = { &firstChannelOf<ZephraHUIFaderBankInput1>,
        &firstChannelOf<ZephraHUIFaderBankInput2>, &firstChannelOf<ZephraHUIFaderBankStIn>,
        &firstChannelOf<ZephraHUIFaderBankOutput>, &firstChannelOf<ZephraHUIFaderBankCustom>,
        &firstChannelOf<ZephraHUIFaderBankCustom2>, &firstChannelOf<ZephraHUIFaderBankRemote> };
    // Here the position need not equal the class's own number: ZephraHUIFaderBankOutput passes 3
    // to its base but answers for bank 2, and bank 3 is the group bank.
    constexpr BankReader kOtherFamilyBanks[] = { &firstChannelOf<ZephraHUIFaderBankInput1>,
        &firstChannelOf<ZephraHUIFaderBankInput2>, &firstChannelOf<ZephraHUIFaderBankOutput>,
        &firstChannelOf<ZephraHUIFaderBankGroup>, &firstChannelOf<ZephraHUIFaderBankCustom> };

    // ---- user-defined controls -------------------------------------------------------------------

    // One column of keys, knobs or foot-switch ports: the text of each item at the level (null
    // texts: every item empty). bankLevel >= 0 allows only bank 0 there. Beyond the items the
    // output stays unset.
    struct ItemTexts {
        const char* const* texts;
        uint32_t count;
        uint32_t level;
        // Signed so that -1 can switch the bank test off, in which case each bank gets the same
        // texts.
        int32_t bankLevel;
    };

    bool isItemOf(const ItemTexts& column, const MMSAddress& address)
    {
        // The sign is tested before the cast to an unsigned level. With bankLevel 1, key 2 of bank
        // 1 is refused although the key index itself is in range.
        if (column.bankLevel >= 0 && indexAt(address, static_cast<uint32_t>(column.bankLevel)) != 0)
            return false;
        return inList(indexAt(address, column.level), column.count);
    }

    template <const ItemTexts& Column>
    int32_t itemText(KVariant& out, const MMSAddress& address)
    {
        if (!isItemOf(Column, address))
            return kFailed;
        // A column with null texts, such as kKeyEmpty, keeps this empty text; the others overwrite
        // it.
        setText(out, "");
        if (Column.texts != nullptr)
            setText(out, Column.texts[indexAt(address, Column.level)]);
        return 0;
    }

    // Uses the column for its limits only and does not look at the texts, so kKeyEmpty can serve
    // both the empty texts and the numeric FileHash of a key.
    template <const ItemTexts& Column>
    int32_t itemZero(KVariant& out, const MMSAddress& address)
    {
        if (!isItemOf(Column, address))
            return kFailed;
        setNumber(out, 0);
        return 0;
    }

    // Read at the same key index as kKeyParameters1: keys 0 to 4 pair "PAGE CHANGE" with
    // "BOOKMARK", and key 5 pairs "TAP TEMPO" with an empty parameter. Reordering one array means
    // reordering the other.
    constexpr const char* kKeyFunctions[] = { "PAGE CHANGE", "PAGE CHANGE", "PAGE CHANGE", "PAGE CHANGE",
        "PAGE CHANGE", "TAP TEMPO" };
    constexpr const char* kKeyParameters1[] = { "BOOKMARK", "BOOKMARK", "BOOKMARK", "BOOKMARK", "BOOKMARK", "" };
    // The 6 must not exceed the array length, because isItemOf checks against it before itemText
    // reads the array. Level 2 is the key and level 1 the bank in "UserDefinedKeys/Bank/Key".
    constexpr ItemTexts kKeyFunction { kKeyFunctions, 6, 2, 1 };
    constexpr ItemTexts kKeyParameter1 { kKeyParameters1, 6, 2, 1 };
    constexpr ItemTexts kKeyEmpty { nullptr, 6, 2, 1 };

    constexpr const char* kKeyFunctionsPZ[] = { "SCENE", "SCENE", "SCENE", "SCENE", "SCENE", "SCENE" };
    constexpr const char* kKeyParameters1PZ[] = { "D RECALL STORE", "D RECALL STORE", "D RECALL STORE",
        "D RECALL STORE", "D RECALL STORE", "D RECALL STORE" };
    // The last key breaks the sequence: keys 0 to 4 get "A01" to "A05", and key 5 gets "A00".
    constexpr const char* kKeyParameters2PZ[] = { "A01", "A02", "A03", "A04", "A05", "A00" };
    // The -1 drops the bank test of kKeyFunction, so key 0 of bank 1 gets "SCENE" here while the
    // other column refuses it.
    constexpr ItemTexts kKeyFunctionPZ { kKeyFunctionsPZ, 6, 2, -1 };
    constexpr ItemTexts kKeyParameter1PZ { kKeyParameters1PZ, 6, 2, -1 };
    constexpr ItemTexts kKeyParameter2PZ { kKeyParameters2PZ, 6, 2, -1 };
    constexpr ItemTexts kKeyEmptyPZ { nullptr, 6, 2, -1 };

    constexpr const char* kKnobFunctionsPZ[] = { "SELECTED CH", "SELECTED CH", "SELECTED CH", "SELECTED CH" };
    // Paired by index with kKnobFunctionsPZ. The four knobs share one function and differ only in
    // this parameter: knob 2 is "SELECTED CH" with "GATE THRESHOLD".
    constexpr const char* kKnobParameters1PZ[] = { "INPUT GAIN", "EQ 1-KNOB/GAIN", "GATE THRESHOLD",
        "COMP 1-KNOB/THR" };
    constexpr ItemTexts kKnobFunctionPZ { kKnobFunctionsPZ, 4, 2, -1 };
    constexpr ItemTexts kKnobParameter1PZ { kKnobParameters1PZ, 4, 2, -1 };
    constexpr ItemTexts kKnobEmptyPZ { nullptr, 4, 2, -1 };

    constexpr const char* kFootFunctionsPZ[] = { "MUTE MASTER" };
    constexpr const char* kFootParameters1PZ[] = { "FX" };
    // Only port 0 has a default; port 1 makes isItemOf fail.
    constexpr ItemTexts kFootFunctionPZ { kFootFunctionsPZ, 1, 2, -1 };
    constexpr ItemTexts kFootParameter1PZ { kFootParameters1PZ, 1, 2, -1 };
    constexpr ItemTexts kFootEmptyPZ { nullptr, 1, 2, -1 };

    // ---- MIDI ------------------------------------------------------------------------------------

    constexpr int32_t kLastProgram = 127;
    // The first program number without an assignment. Programs 0 to 99 use up the two digits of
    // "%02d", so 100 to 127 exist but have type 0.
    constexpr int32_t kUnassignedPrograms = 100;

    // Level 2 the bank, level 3 the program number. False for a program beyond the table.
    bool programAssignment(const MMSAddress& address, uint32_t& type, char (&number)[8])
    {
        const int32_t bank = indexAt(address, 2);
        const int32_t program = indexAt(address, 3);
        // A refusal leaves type and number untouched. The callers' number buffer is uninitialised
        // at that point, so they have to return before reading it.
        if (program < 0 || program > kLastProgram)
            return false;
        type = 0;
        number[0] = '\0';
        // Programs 100 to 127, and those of banks other than 0 and 1, are valid but unassigned:
        // type 0, empty number, true.
        if (bank < 0 || bank > 1 || program >= kUnassignedPrograms)
            return true;
        type = 1;
        // The number runs one ahead of the program and wraps at the end: bank 1, program 4 gives
        // "B05", and program 99 gives (99 + 1) % 100 = 0, hence "B00". Three characters and the
        // terminator fit the eight bytes.
        std::snprintf(number, sizeof(number), "%c%02d", bank == 0 ? 'A' : 'B', (program + 1) % 100);
        return true;
    }

    // Shares programAssignment with programAssignedNumber, so for one address type 1 goes with a
    // non-empty number and type 0 with an empty one.
    int32_t programAssignedType(KVariant& out, const MMSAddress& address)
    {
        uint32_t type = 0;
        char number[8];
        if (!programAssignment(address, type, number))
            return kFailed;
        setNumber(out, type);
        return 0;
    }

    int32_t programAssignedNumber(KVariant& out, const MMSAddress& address)
    {
        uint32_t type = 0;
        char number[8];
        if (!programAssignment(address, type, number))
            return kFailed;
        setText(out, number);
        return 0;
    }

    constexpr int32_t kControlEvents = 120;
    constexpr int32_t kControlParams = 3;

    struct ControlRange {
        // The distance of an event from this one is added to firstChannel, so each further event
        // in the range names the next channel.
        int32_t firstEvent;
        int32_t firstChannel;
        const char* control;
    };
    // Each range spans kChannelsPerRange events: 1 to 16, 33 to 48 and 64 to 79. The starts must
    // stay at least 16 apart, since controlChangeParam does not stop at the first match and a
    // later range would overwrite an earlier one.
    constexpr ControlRange kControlRanges[] = { { 1, 1, "Fader H" }, { 33, 1, "Fader L" }, { 64, 1, "CH ON" } };
    constexpr int32_t kChannelsPerRange = 16;

    // Level 2 the event, level 3 the parameter (control, channel group, channel).
    int32_t controlChangeParam(KVariant& out, const MMSAddress& address)
    {
        const int32_t event = indexAt(address, 2);
        const int32_t param = indexAt(address, 3);
        if (!inList(event, kControlEvents) || !inList(param, kControlParams))
            return kFailed;
        // Remains the answer for events outside the ranges, such as 0 or 50, which are valid but
        // have no control.
        setText(out, "");
        for (const ControlRange& range : kControlRanges) {
            // Event 35 is offset 2 in the range starting at 33, so parameters 0 to 2 read "Fader
            // L", "Input" and "CH 3".
            const int32_t offset = event - range.firstEvent;
            if (offset < 0 || offset >= kChannelsPerRange)
                continue;
            char channel[16];
            std::snprintf(channel, sizeof(channel), "CH %d", range.firstChannel + offset);
            const char* texts[kControlParams] = { range.control, "Input", channel };
            setText(out, texts[param]);
        }
        return 0;
    }

    // ---- the other family's selections -----------------------------------------------------------

    int32_t inputPatchSelectPZ(KVariant& out, const MMSAddress& address)
    {
        // Of the forty inputs that kInputLabels40 names, indices 0 to 31 get 0 and 32 to 39 get 1.
        setNumber(out, indexAt(address, 0) >= 32 ? 1 : 0);
        return 0;
    }

    int32_t stInPatchSelectPZ(KVariant& out, const MMSAddress& address)
    {
        const int32_t index = indexAt(address, 0);
        // Both conditions must hold: on type 4, elements 0 and 1 give 1 and the others 0; on other
        // types the answer is 0 throughout.
        setNumber(out, readCurrentMixerType() == 4 && (index == 0 || index == 1) ? 1 : 0);
        return 0;
    }

    // ---- effect racks: the selected strategies ---------------------------------------------------

    template <int32_t (IFxDefaultStrategy::*Operation)(KVariant&, const MMSAddress&) const>
    int32_t fxDefault(KVariant& out, const MMSAddress& address)
    {
        // The strategy is looked up on each call and the member pointer dispatches virtually, so a
        // switch by selectFxDefaultStrategy takes effect from the next row read while the tables
        // stay unchanged.
        return (currentFxDefaultStrategy().*Operation)(out, address);
    }

    template <int32_t (IInsFxDefaultStrategy::*Operation)(KVariant&, const MMSAddress&) const>
    int32_t insFxDefault(KVariant& out, const MMSAddress& address)
    {
        // The insert racks have a selection of their own, so they can be in a different mode from
        // the effect racks.
        return (currentInsFxDefaultStrategy().*Operation)(out, address);
    }

    // ---- the tables ------------------------------------------------------------------------------

    constexpr int32_t kMixing = MMSFUNC::FieldCollectionForPZ::kMixingRow;
    constexpr int32_t kProcessing = MMSFUNC::FieldCollectionForPZ::kProcessingRow;
    constexpr int32_t kFx = MMSFUNC::FieldCollectionForPZ::kFxRow;
    constexpr int32_t kSetup = MMSFUNC::FieldCollectionForPZ::kSetupRow;
    constexpr int32_t kStaticSetup = MMSFUNC::FieldCollectionForPZ::kStaticSetupRow;
    constexpr int32_t kSecurity = MMSFUNC::FieldCollectionForPZ::kSecurityRow;
    constexpr int32_t kConsoleSetup = MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow;

    using Fx = IFxDefaultStrategy;
    using InsFx = IInsFxDefaultStrategy;

// Eleven rows shared by both tables, so an edit here reaches either family. The last row has no
// comma of its own; the table supplies it after the macro.
#define TZ8_INPUT_EQ_ROWS                                                                                              \
    { kMixing, "InputChannel/PEQ/Bank/OneKnob/On", &oneKnobOn },                                                      \
        { kMixing, "InputChannel/PEQ/Bank/OneKnob/Mode", &oneKnobMode },                                              \
        { kMixing, "InputChannel/PEQ/Bank/OneKnob/Depth", &oneKnobDepth },                                            \
        { kMixing, "InputChannel/PEQ/Bank/HPF/Frequency", &inputEQFrequency<&InputEQ::hpf> },                         \
        { kMixing, "InputChannel/PEQ/Bank/BandL/Frequency", &inputEQFrequency<&InputEQ::bandL> },                     \
        { kMixing, "InputChannel/PEQ/Bank/Band/Frequency", &inputBandFrequency },                                     \
        { kMixing, "InputChannel/PEQ/Bank/BandH/Frequency", &inputEQFrequency<&InputEQ::bandH> },                     \
        { kMixing, "InputChannel/PEQ/OneKnobBackup/HPF/Frequency", &inputEQFrequency<&InputEQ::hpf> },                \
        { kMixing, "InputChannel/PEQ/OneKnobBackup/BandL/Frequency", &inputEQFrequency<&InputEQ::bandL> },            \
        { kMixing, "InputChannel/PEQ/OneKnobBackup/Band/Frequency", &inputBandFrequency },                            \
        { kMixing, "InputChannel/PEQ/OneKnobBackup/BandH/Frequency", &inputEQFrequency<&InputEQ::bandH> }

// channel has to be a string literal, because it is joined to the rest of the path at compile
// time. Each use adds two rows to the totals asserted below.
#define TZ8_BAND_ROWS(channel)                                                                                         \
    { kMixing, channel "/PEQ/Bank/Band/Frequency", &bandFrequency },                                                  \
        { kMixing, channel "/PEQ/OneKnobBackup/Band/Frequency", &bandFrequency }

// Five rows per rack. provider must be a template over a member pointer of Strategy, so fxDefault
// goes with Fx and insFxDefault with InsFx; a crossed pair does not compile.
#define TZ8_FX_ROWS(rack, Strategy, provider)                                                                          \
    { kFx, rack "/Bypass", &provider<&Strategy::bypass> }, { kFx, rack "/MixBalance", &provider<&Strategy::mixBalance> }, \
        { kFx, rack "/Param/PluginName", &provider<&Strategy::pluginName> },                                          \
        { kFx, rack "/Param/LibraryName", &provider<&Strategy::libraryName> },                                        \
        { kFx, rack "/Param/Bank/Value", &provider<&Strategy::bankValue> }

    // ZephraInitialValueIndex::build skips a row whose path does not resolve in its field and
    // reports nothing, so a mistyped path shows only as a parameter that find does not know. Row
    // order matters to that index only when two rows name one parameter.
    const InitialValueEntry kOwnTable[] = {
        { kMixing, "InputChannel/Label/Name", &numberedLabel<kInputLabels16> },
        { kMixing, "StInChannel/Label/Name", &labelList<kPlaybackLabels> },
        { kMixing, "FxRtnChannel/Label/Name", &labelList<kFxRtnLabels> },
        { kMixing, "Mix/Label/Name", &numberedLabel<kMixLabels> },
        { kMixing, "Matrix/Label/Name", &numberedLabel<kMatrixLabels2> },
        { kMixing, "FxBus/Label/Name", &labelList<kFxBusLabels> },
        { kMixing, "Stereo/Label/Name", &labelList<kStereoLabels> },
        { kMixing, "StInChannel/Label/Icon", &labelList<kStInIcons> },
        { kMixing, "InputChannel/Patch/Source", &patchList<kInputPatchList> },
        { kMixing, "StInChannel/Patch/Source", &patchList<kStInPatchList> },
        { kMixing, "FxRtnChannel/Patch/Source", &patchList<kFxRtnPatchList> },
        TZ8_INPUT_EQ_ROWS,
        TZ8_BAND_ROWS("StInChannel"),
        TZ8_BAND_ROWS("FxRtnChannel"),
        TZ8_BAND_ROWS("Mix"),
        TZ8_BAND_ROWS("Matrix"),
        TZ8_BAND_ROWS("Stereo"),
        { kMixing, "Mix/Signal/PanLink", &panLinkFromRelation<kMixRelation> },
        { kMixing, "Mix/GEQ/LRLink", &panLinkFromRelation<kMixRelation> },
        { kMixing, "Matrix/Signal/PanLink", &panLinkFromRelation<kMatrixRelation> },
        { kProcessing, "Omni/OutputPort/Patch/Source", &patchList<kOmniPatchList> },
        { kProcessing, "USBToHost/OutputPort/Patch/Source", &patchList<kUSBPatchList> },
        { kProcessing, "Dante/OutputPort/Patch/Source", &patchList<kDantePatchList> },
        { kSetup, "Recorder/Record/OutputPort/Patch/Source", &patchList<kRecorderPatchList> },
        TZ8_FX_ROWS("FX", Fx, fxDefault),
        { kConsoleSetup, "Common/SelectedCH", &firstInputChannel },
        { kSetup, "Scene/LastScene", &sceneA00 },
        { kConsoleSetup, "Scene/SelectedScene", &sceneA00 },
        { kSetup, "MuteMaster/Name", &muteMasterName },
        { kConsoleSetup, "UserDefinedKeys/Bank/Key/Function", &itemText<kKeyFunction> },
        { kConsoleSetup, "UserDefinedKeys/Bank/Key/Parameter1", &itemText<kKeyParameter1> },
        { kConsoleSetup, "UserDefinedKeys/Bank/Key/Parameter2", &itemText<kKeyEmpty> },
        { kConsoleSetup, "UserDefinedKeys/Bank/Key/Option", &itemText<kKeyEmpty> },
        { kConsoleSetup, "UserDefinedKeys/Bank/Key/FileName", &itemText<kKeyEmpty> },
        { kConsoleSetup, "UserDefinedKeys/Bank/Key/FileHash", &itemZero<kKeyEmpty> },
        { kConsoleSetup, "FaderBank/MasterStrip/Source", &channelList<kMasterStripList> },
        { kConsoleSetup, "FaderBank/CustomBank/ChStrip/Source", &customBankStrip },
        { kConsoleSetup, "FaderBank/Bank/SelectedCH", &faderBankSelectedCh<kOwnBanks, 7> },
        { kSecurity, "UserAccount/TZ8/Account/UserName", &labelList<kAccountNames> },
        { kSecurity, "UserAccount/TZ8/Account/UserType", &labelList<kAccountNames> },
        { kSetup, "MIDI/ProgramChange/Bank/ProgramNumber/AssignedType", &programAssignedType },
        { kSetup, "MIDI/ProgramChange/Bank/ProgramNumber/AssignedNumber", &programAssignedNumber },
        { kSetup, "MIDI/ControlChange/Event/Param", &controlChangeParam },
    };

    // A path found in both tables can have different providers: element 0 of "Mix/Label/Name" is
    // "Mix 1" there and "Aux 1" here. Only this table has rows for the insert racks, knobs and
    // foot switches.
    const InitialValueEntry kOtherFamilyTable[] = {
        { kMixing, "InputChannel/Label/Name", &numberedLabel<kInputLabels40> },
        { kMixing, "StInChannel/Label/Name", &numberedLabel<kStInLabelsPZ> },
        { kMixing, "FxRtnChannel/Label/Name", &labelList<kFxRtnLabelsPZ> },
        { kMixing, "Group/Label/Name", &numberedLabel<kGroupLabels> },
        { kMixing, "Mix/Label/Name", &numberedLabel<kAuxLabels> },
        { kMixing, "StMix/Label/Name", &labelList<kStMixLabelsPZ> },
        { kMixing, "Matrix/Label/Name", &numberedLabel<kMatrixLabels4> },
        { kMixing, "Stereo/Label/Name", &labelList<kStereoLabels> },
        { kMixing, "Mono/Label/Name", &labelList<kMonoLabelsPZ> },
        { kMixing, "DCA/Label/Name", &numberedLabel<kDCALabels> },
        { kMixing, "StInChannel/Label/Icon", &labelList<kStInIconsPZ> },
        { kMixing, "InputChannel/Patch/Select", &inputPatchSelectPZ },
        { kMixing, "StInChannel/Patch/Select", &stInPatchSelectPZ },
        TZ8_INPUT_EQ_ROWS,
        TZ8_BAND_ROWS("Group"),
        TZ8_BAND_ROWS("Mix"),
        TZ8_BAND_ROWS("StMix"),
        TZ8_BAND_ROWS("Matrix"),
        TZ8_BAND_ROWS("Stereo"),
        { kMixing, "StInChannel/ToStMix/Pan", &panByParity },
        { kMixing, "FxRtnChannel/ToStMix/Pan", &panByParity },
        { kMixing, "Group/ToStereo/Pan", &panByParity },
        { kMixing, "Mix/Signal/PanLink", &panLinkFromRelation<kMixRelation> },
        { kMixing, "Mix/GEQ/LRLink", &panLinkFromRelation<kMixRelation> },
        { kProcessing, "BuiltIn/OutputPort/Patch/Source", &builtInOutputPZ },
        TZ8_FX_ROWS("FX", Fx, fxDefault),
        TZ8_FX_ROWS("InsFX", InsFx, insFxDefault),
        { kConsoleSetup, "Common/SelectedCH", &firstInputChannel },
        { kConsoleSetup, "FaderBank/Bank/SelectedCH", &faderBankSelectedCh<kOtherFamilyBanks, 5> },
        { kSetup, "Scene/LastScene", &sceneA00 },
        { kConsoleSetup, "Scene/SelectedScene", &sceneA00 },
        { kSetup, "MuteMaster/Name", &muteMasterName },
        { kConsoleSetup, "UserDefinedKeys/Bank/Key/Function", &itemText<kKeyFunctionPZ> },
        { kConsoleSetup, "UserDefinedKeys/Bank/Key/Parameter1", &itemText<kKeyParameter1PZ> },
        { kConsoleSetup, "UserDefinedKeys/Bank/Key/Parameter2", &itemText<kKeyParameter2PZ> },
        { kConsoleSetup, "UserDefinedKeys/Bank/Key/Option", &itemText<kKeyEmptyPZ> },
        { kConsoleSetup, "UserDefinedKeys/Bank/Key/FileName", &itemText<kKeyEmptyPZ> },
        { kConsoleSetup, "UserDefinedKeys/Bank/Key/FileHash", &itemZero<kKeyEmptyPZ> },
        { kConsoleSetup, "UserDefinedKnobs/Bank/Knob/Function", &itemText<kKnobFunctionPZ> },
        { kConsoleSetup, "UserDefinedKnobs/Bank/Knob/Parameter1", &itemText<kKnobParameter1PZ> },
        { kConsoleSetup, "UserDefinedKnobs/Bank/Knob/Parameter2", &itemText<kKnobEmptyPZ> },
        { kConsoleSetup, "UserDefinedKnobs/Bank/Knob/Option", &itemText<kKnobEmptyPZ> },
        { kConsoleSetup, "FootSwitch/Bank/Port/Function", &itemText<kFootFunctionPZ> },
        { kConsoleSetup, "FootSwitch/Bank/Port/Parameter1", &itemText<kFootParameter1PZ> },
        { kConsoleSetup, "FootSwitch/Bank/Port/Parameter2", &itemText<kFootEmptyPZ> },
        { kConsoleSetup, "FootSwitch/Bank/Port/Option", &itemText<kFootEmptyPZ> },
        { kConsoleSetup, "FootSwitch/Bank/Port/FileName", &itemText<kFootEmptyPZ> },
        { kConsoleSetup, "FootSwitch/Bank/Port/FileHash", &itemZero<kFootEmptyPZ> },
        { kConsoleSetup, "FaderBank/CustomBankPZ6/ChStrip/Source", &channelList<kCustomBankPZ6List> },
        { kConsoleSetup, "FaderBank/CustomBankPZ4/ChStrip/Source", &channelList<kCustomBankPZ4List> },
        { kConsoleSetup, "FaderBank/CustomBankPZ2/ChStrip/Source", &channelList<kCustomBankPZ2List> },
        { kConsoleSetup, "FaderBank/CustomBankPZ-RACK/ChStrip/Source", &channelList<kCustomBankPZRackList> },
        { kSecurity, "UserAccount/PZ/Account/UserName", &labelList<kAccountNamesPZ> },
        { kSecurity, "UserAccount/PZ/Account/UserType", &labelList<kAccountTypesPZ> },
        { kSecurity, "UserAccount/PZ/Account/Comment", &accountCommentPZ },
        { kStaticSetup, "Preference/HomeKey/Mode", &ZephraInitialValues::homeKeyModeInitial },
        { kStaticSetup, "Brightness/Bank/ScreenBrightness", &ZephraInitialValues::screenBrightnessInitial },
    };

#undef TZ8_INPUT_EQ_ROWS
#undef TZ8_BAND_ROWS
#undef TZ8_FX_ROWS

    // Counts the rows after macro expansion: 36 written out plus 11, 5 x 2 and 5 from the macros.
    // Adding or removing a row means updating the number here.
    static_assert(sizeof(kOwnTable) / sizeof(kOwnTable[0]) == 62, "this console's table has 62 rows");
    // Made up of 49 rows written out, 11 for the input EQ, 5 x 2 band rows and 5 x 2 effect-rack
    // rows.
    static_assert(sizeof(kOtherFamilyTable) / sizeof(kOtherFamilyTable[0]) == 80, "the other table has 80 rows");

    // Mixer type 4 starts these two StaticSetup values of its own; the others take the definition's.
    int32_t mixerTypeRule(KVariant& out, const MMSAddress& address, uint32_t type4Value)
    {
        // Type 4 does not use the address; the other types hand it to getDefinitionDefault to
        // identify the parameter.
        if (readCurrentMixerType() == 4)
            setNumber(out, type4Value);
        else
            ZephraInitialValues::getDefinitionDefault(out, address);
        return 0;
    }

} // namespace

InitialValueTable ZephraInitialValues::ownTable()
{
    // The pointer refers to a static array, so ZephraInitialValueIndex can keep pointers to its
    // rows after this returned struct is gone.
    return { kOwnTable, static_cast<uint32_t>(sizeof(kOwnTable) / sizeof(kOwnTable[0])) };
}

InitialValueTable ZephraInitialValues::otherFamilyTable()
{
    return { kOtherFamilyTable, static_cast<uint32_t>(sizeof(kOtherFamilyTable) / sizeof(kOtherFamilyTable[0])) };
}

InitialValueTable ZephraInitialValues::currentTable()
{
    // Decided by the mixer type at the time of the call. A table obtained earlier, or an index
    // built from it, does not follow a later change of type.
    return isThisConsoleMixerType(readCurrentMixerType()) ? ownTable() : otherFamilyTable();
}

// Has the two-parameter signature a table row needs, which mixerTypeRule with its third argument
// lacks. Mixer type 4 gets 2.
int32_t ZephraInitialValues::homeKeyModeInitial(KVariant& out, const MMSAddress& address)
{
    return mixerTypeRule(out, address, 2);
}

// Same arrangement as homeKeyModeInitial, with 13 for mixer type 4.
int32_t ZephraInitialValues::screenBrightnessInitial(KVariant& out, const MMSAddress& address)
{
    return mixerTypeRule(out, address, 13);
}

} // namespace ZEPHRA
