/*
 * Holds two constant matrices, one per console family, that decide which channels can exchange a
 * copied item and which parameter paths make up that item. copyItemClassMatrix picks the family,
 * copyColumnOf turns a channel kind into an index into a row's classes, and copyNodeWordOf
 * supplies the word for "#TYPE" in the row's templates. Rows, columns and words are tied together
 * by position and number alone, so a new channel kind needs an entry in kColumnKinds, in
 * kNodeWords and in each row. The tables are constant and have static storage, so pointers to them
 * stay valid while the program runs.
 */
#include "ZephraCoreServices/ZephraCopyItemClasses.h"

#include <iterator>

namespace ZEPHRA {

namespace {

    // Path templates: "#TYPE", "#CH", "#SEND", "#SNDCH", "#FXCAT", "#FXID", "#DEST" and "#PORT" are
    // filled per channel before a template is resolved; "*" covers every element of its level.
    constexpr const char* kLabel[] = {
        "/Mixing/#TYPE:#CH/Label:0/Category:0",
        "/Mixing/#TYPE:#CH/Label:0/Name:0",
        "/Mixing/#TYPE:#CH/Label:0/Color:0",
        "/Mixing/#TYPE:#CH/Label:0/Icon:0",
    };
    // The first two leaves sit under the channel, the two HeadAmp leaves under /Processing, where
    // "#DEST" and "#PORT" address them instead of "#TYPE" and "#CH". Filling only the channel
    // placeholders would leave half of this list unresolved.
    constexpr const char* kInput[] = {
        "/Mixing/#TYPE:#CH/Input:0/Phase:0",
        "/Mixing/#TYPE:#CH/Input:0/Gain:0",
        "/Processing/#DEST:0/InputPort:#PORT/HeadAmp:0/48V:0",
        "/Processing/#DEST:0/InputPort:#PORT/HeadAmp:0/Gain:0",
    };
    // Bank and OneKnobBackup list the same 20 filter leaves (HPF 3, LPF 3, BandL 5, Band 4, BandH
    // 5), so a leaf added to one block needs its twin in the other to keep them matched. With the
    // four switches at the top and the OneKnob Depth at the very end that makes 45 templates, and
    // both families take all of them.
    constexpr const char* kPEQ[] = {
        "/Mixing/#TYPE:#CH/PEQ:0/On:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/Type:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/OneKnob:0/On:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/OneKnob:0/Mode:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/HPF:0/On:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/HPF:0/Frequency:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/HPF:0/Slope:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/LPF:0/On:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/LPF:0/Frequency:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/LPF:0/Slope:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/BandL:0/Type:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/BandL:0/HPFOn:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/BandL:0/Frequency:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/BandL:0/Gain:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/BandL:0/Q:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/Band:*/Type:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/Band:*/Frequency:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/Band:*/Gain:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/Band:*/Q:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/BandH:0/Type:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/BandH:0/LPFOn:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/BandH:0/Frequency:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/BandH:0/Gain:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/BandH:0/Q:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/HPF:0/On:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/HPF:0/Frequency:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/HPF:0/Slope:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/LPF:0/On:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/LPF:0/Frequency:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/LPF:0/Slope:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/BandL:0/Type:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/BandL:0/HPFOn:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/BandL:0/Frequency:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/BandL:0/Gain:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/BandL:0/Q:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/Band:*/Type:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/Band:*/Frequency:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/Band:*/Gain:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/Band:*/Q:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/BandH:0/Type:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/BandH:0/LPFOn:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/BandH:0/Frequency:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/BandH:0/Gain:0",
        "/Mixing/#TYPE:#CH/PEQ:0/OneKnobBackup:0/BandH:0/Q:0",
        "/Mixing/#TYPE:#CH/PEQ:0/Bank:0/OneKnob:0/Depth:0",
    };
    // The other family's gate is this console's without the ducking.
    constexpr const char* kGate[] = {
        "/Mixing/#TYPE:#CH/Gate:0/On:0",
        "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Type:0",
        "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Gate:0/Threshold:0",
        "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Gate:0/Attack:0",
        "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Gate:0/Range:0",
        "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Gate:0/Hold:0",
        "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Gate:0/Decay:0",
        "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Ducking:0/Threshold:0",
        "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Ducking:0/Attack:0",
        "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Ducking:0/Range:0",
        "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Ducking:0/Hold:0",
        "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Ducking:0/Decay:0",
    };
    // This console's compressor takes the list without the de-esser.
    constexpr const char* kComp[] = {
        "/Mixing/#TYPE:#CH/Comp:0/On:0",
        "/Mixing/#TYPE:#CH/Comp:0/Bank:0/Type:0",
        "/Mixing/#TYPE:#CH/Comp:0/Bank:0/OneKnob:0/On:0",
        "/Mixing/#TYPE:#CH/Comp:0/Bank:0/OneKnob:0/Depth:0",
        "/Mixing/#TYPE:#CH/Comp:0/Bank:0/Compressor:0/Threshold:0",
        "/Mixing/#TYPE:#CH/Comp:0/Bank:0/Compressor:0/Attack:0",
        "/Mixing/#TYPE:#CH/Comp:0/Bank:0/Compressor:0/Release:0",
        "/Mixing/#TYPE:#CH/Comp:0/Bank:0/Compressor:0/Ratio:0",
        "/Mixing/#TYPE:#CH/Comp:0/Bank:0/Compressor:0/Knee:0",
        "/Mixing/#TYPE:#CH/Comp:0/Bank:0/Compressor:0/Gain:0",
        "/Mixing/#TYPE:#CH/Comp:0/Bank:0/DeEsser:0/Threshold:0",
        "/Mixing/#TYPE:#CH/Comp:0/Bank:0/DeEsser:0/Frequency:0",
        "/Mixing/#TYPE:#CH/Comp:0/Bank:0/DeEsser:0/Q:0",
        "/Mixing/#TYPE:#CH/Comp:0/Bank:0/DeEsser:0/Type:0",
    };
    // A prefix length into kGate: On, Type and the five Gate leaves are entries 0 to 6, and entry
    // 7 starts the Ducking leaves. kOtherRows uses this count while kOwnRows takes all 12, so a
    // leaf shared by both families must go in before the Ducking block and raise this number.
    constexpr uint32_t kOtherGateCount = 7;
    // Works the same way for kComp: the first 10 of its 14 entries end with the Compressor Gain,
    // and the four DeEsser leaves follow. Reordering the array would silently change what the
    // shorter list covers.
    constexpr uint32_t kOwnCompCount = 10;
    // The strict comparison keeps each prefix inside its array and also makes sure that a tail is
    // really cut off. If the DeEsser leaves were deleted, 10 < 10 would fail the build.
    static_assert(kOtherGateCount < std::size(kGate) && kOwnCompCount < std::size(kComp));
    // Kind 8 exists in kOtherRows alone, with class 0x71 in the stin column and 0 elsewhere. These
    // leaves can therefore pass only between channels of that one column.
    constexpr const char* kOtherLeveler[] = {
        "/Mixing/#TYPE:#CH/Leveler:0/On:0",
        "/Mixing/#TYPE:#CH/Leveler:0/Threshold:0",
        "/Mixing/#TYPE:#CH/Leveler:0/Gain:0",
    };
    // Used by kind 9 of kOtherRows, again for the stin column alone (class 0x81). It is separate
    // from the Ducking leaves in kGate, which hang under Gate:0/Bank:0 and belong to kind 6.
    constexpr const char* kOtherDucker[] = {
        "/Mixing/#TYPE:#CH/Ducker:0/On:0",
        "/Mixing/#TYPE:#CH/Ducker:0/Threshold:0",
        "/Mixing/#TYPE:#CH/Ducker:0/Range:0",
        "/Mixing/#TYPE:#CH/Ducker:0/Release:0",
        "/Mixing/#TYPE:#CH/Ducker:0/Gain:0",
    };
    // Addressed through "#FXCAT" and "#FXID", so "#TYPE" and "#CH" play no part here. In
    // kOtherRows fxrtn and stmix share class 0x95 and can exchange these leaves, while daw has
    // 0x92 and matches only itself; in kOwnRows only fxbus has a class.
    constexpr const char* kFX[] = {
        "/FX/#FXCAT:#FXID/Bypass:0",
        "/FX/#FXCAT:#FXID/MixBalance:0",
        "/FX/#FXCAT:#FXID/Param:0/PluginName:0",
        "/FX/#FXCAT:#FXID/Param:0/LibraryName:0",
        "/FX/#FXCAT:#FXID/Param:0/Bank:0/Value:*",
    };
    // Both matrices give mix and st the class 0xA6 and every other column 0, so a GEQ can go from
    // a mix to a stereo channel and back. The wildcard takes in every band, so no band count is
    // needed here.
    constexpr const char* kGEQ[] = {
        "/Mixing/#TYPE:#CH/GEQ:0/On:0",
        "/Mixing/#TYPE:#CH/GEQ:0/Band:*/Gain:0",
    };
    // The sends as seen from the sending channel: "#CH" fixes the source and the wildcard runs
    // over the destinations. ToFX has no Pan entry, which gives 4 + 3 + 4 = 11 templates.
    // kSendFrom lists sends from the receiving side.
    constexpr const char* kSends[] = {
        "/Mixing/#TYPE:#CH/ToMix:*/Level:0",
        "/Mixing/#TYPE:#CH/ToMix:*/Pan:0",
        "/Mixing/#TYPE:#CH/ToMix:*/On:0",
        "/Mixing/#TYPE:#CH/ToMix:*/Pre:0",
        "/Mixing/#TYPE:#CH/ToFX:*/Level:0",
        "/Mixing/#TYPE:#CH/ToFX:*/On:0",
        "/Mixing/#TYPE:#CH/ToFX:*/Pre:0",
        "/Mixing/#TYPE:#CH/ToMatrix:*/Level:0",
        "/Mixing/#TYPE:#CH/ToMatrix:*/Pan:0",
        "/Mixing/#TYPE:#CH/ToMatrix:*/On:0",
        "/Mixing/#TYPE:#CH/ToMatrix:*/Pre:0",
    };
    // Beyond kSends this list has ToStMix and ToMono destinations, the latter with Level and On
    // only, and its ToMatrix sends have no Pre. That gives 4 + 4 + 3 + 2 + 3 = 16 templates, so
    // the two lists can't be merged by cutting one short as is done for kGate.
    constexpr const char* kOtherSends[] = {
        "/Mixing/#TYPE:#CH/ToMix:*/Level:0",
        "/Mixing/#TYPE:#CH/ToMix:*/Pan:0",
        "/Mixing/#TYPE:#CH/ToMix:*/On:0",
        "/Mixing/#TYPE:#CH/ToMix:*/Pre:0",
        "/Mixing/#TYPE:#CH/ToStMix:*/Level:0",
        "/Mixing/#TYPE:#CH/ToStMix:*/Pan:0",
        "/Mixing/#TYPE:#CH/ToStMix:*/On:0",
        "/Mixing/#TYPE:#CH/ToStMix:*/Pre:0",
        "/Mixing/#TYPE:#CH/ToFX:*/Level:0",
        "/Mixing/#TYPE:#CH/ToFX:*/On:0",
        "/Mixing/#TYPE:#CH/ToFX:*/Pre:0",
        "/Mixing/#TYPE:#CH/ToMono:*/Level:0",
        "/Mixing/#TYPE:#CH/ToMono:*/On:0",
        "/Mixing/#TYPE:#CH/ToMatrix:*/Level:0",
        "/Mixing/#TYPE:#CH/ToMatrix:*/Pan:0",
        "/Mixing/#TYPE:#CH/ToMatrix:*/On:0",
    };
    constexpr const char* kSendFrom[] = {
        "/Mixing/InputChannel:*/To#SEND:#SNDCH/Level:0",
        "/Mixing/InputChannel:*/To#SEND:#SNDCH/Pan:0",
        "/Mixing/InputChannel:*/To#SEND:#SNDCH/On:0",
        "/Mixing/InputChannel:*/To#SEND:#SNDCH/Pre:0",
        "/Mixing/StInChannel:*/To#SEND:#SNDCH/Level:0",
        "/Mixing/StInChannel:*/To#SEND:#SNDCH/Pan:0",
        "/Mixing/StInChannel:*/To#SEND:#SNDCH/On:0",
        "/Mixing/StInChannel:*/To#SEND:#SNDCH/Pre:0",
        "/Mixing/FxRtnChannel:*/To#SEND:#SNDCH/Level:0",
        "/Mixing/FxRtnChannel:*/To#SEND:#SNDCH/Pan:0",
        "/Mixing/FxRtnChannel:*/To#SEND:#SNDCH/On:0",
        "/Mixing/FxRtnChannel:*/To#SEND:#SNDCH/Pre:0",
        "/Mixing/Mix:*/To#SEND:#SNDCH/Level:0",
        "/Mixing/Mix:*/To#SEND:#SNDCH/Pan:0",
        "/Mixing/Mix:*/To#SEND:#SNDCH/On:0",
        "/Mixing/Mix:*/To#SEND:#SNDCH/Pre:0",
        "/Mixing/Stereo:*/To#SEND:#SNDCH/Level:0",
        "/Mixing/Stereo:*/To#SEND:#SNDCH/Pan:0",
        "/Mixing/Stereo:*/To#SEND:#SNDCH/On:0",
        "/Mixing/Stereo:*/To#SEND:#SNDCH/Pre:0",
    };
    // InputChannel, StInChannel, FxRtnChannel and Group sources have four leaves each, while Mix,
    // StMix, Stereo and Mono sources have three, without Pre. The total is 16 + 12 = 28 templates.
    // In kSendFrom, Mix and Stereo sources do carry Pre, so the shared source types differ between
    // the families too.
    constexpr const char* kOtherSendFrom[] = {
        "/Mixing/InputChannel:*/To#SEND:#SNDCH/Level:0",
        "/Mixing/InputChannel:*/To#SEND:#SNDCH/Pan:0",
        "/Mixing/InputChannel:*/To#SEND:#SNDCH/On:0",
        "/Mixing/InputChannel:*/To#SEND:#SNDCH/Pre:0",
        "/Mixing/StInChannel:*/To#SEND:#SNDCH/Level:0",
        "/Mixing/StInChannel:*/To#SEND:#SNDCH/Pan:0",
        "/Mixing/StInChannel:*/To#SEND:#SNDCH/On:0",
        "/Mixing/StInChannel:*/To#SEND:#SNDCH/Pre:0",
        "/Mixing/FxRtnChannel:*/To#SEND:#SNDCH/Level:0",
        "/Mixing/FxRtnChannel:*/To#SEND:#SNDCH/Pan:0",
        "/Mixing/FxRtnChannel:*/To#SEND:#SNDCH/On:0",
        "/Mixing/FxRtnChannel:*/To#SEND:#SNDCH/Pre:0",
        "/Mixing/Group:*/To#SEND:#SNDCH/Level:0",
        "/Mixing/Group:*/To#SEND:#SNDCH/Pan:0",
        "/Mixing/Group:*/To#SEND:#SNDCH/On:0",
        "/Mixing/Group:*/To#SEND:#SNDCH/Pre:0",
        "/Mixing/Mix:*/To#SEND:#SNDCH/Level:0",
        "/Mixing/Mix:*/To#SEND:#SNDCH/Pan:0",
        "/Mixing/Mix:*/To#SEND:#SNDCH/On:0",
        "/Mixing/StMix:*/To#SEND:#SNDCH/Level:0",
        "/Mixing/StMix:*/To#SEND:#SNDCH/Pan:0",
        "/Mixing/StMix:*/To#SEND:#SNDCH/On:0",
        "/Mixing/Stereo:*/To#SEND:#SNDCH/Level:0",
        "/Mixing/Stereo:*/To#SEND:#SNDCH/Pan:0",
        "/Mixing/Stereo:*/To#SEND:#SNDCH/On:0",
        "/Mixing/Mono:*/To#SEND:#SNDCH/Level:0",
        "/Mixing/Mono:*/To#SEND:#SNDCH/Pan:0",
        "/Mixing/Mono:*/To#SEND:#SNDCH/On:0",
    };
    // In kOwnRows the columns in, stin and fxrtn share class 0xD1, so routing can be exchanged
    // freely among these three.
    constexpr const char* kRouting[] = {
        "/Mixing/#TYPE:#CH/ToStereo:0/Pan:0",
        "/Mixing/#TYPE:#CH/ToStereo:0/Assign:0",
    };
    // Adds ToMono and the SubGroup and DCAGroup assignments to the two ToStereo leaves of
    // kRouting. The group wildcards carry the whole membership of a channel, not one group.
    constexpr const char* kOtherRouting[] = {
        "/Mixing/#TYPE:#CH/ToMono:0/Level:0",
        "/Mixing/#TYPE:#CH/ToMono:0/On:0",
        "/Mixing/#TYPE:#CH/ToStereo:0/Pan:0",
        "/Mixing/#TYPE:#CH/ToStereo:0/Assign:0",
        "/Mixing/#TYPE:#CH/SubGroup:*/Assign:0",
        "/Mixing/#TYPE:#CH/DCAGroup:*/Assign:0",
    };
    // This console's output takes the list without phase and gain.
    constexpr const char* kOutput[] = {
        "/Mixing/#TYPE:#CH/ToStereo:0/Assign:0",
        "/Mixing/#TYPE:#CH/Output:0/Balance:0",
        "/Mixing/#TYPE:#CH/Output:0/Phase:0",
        "/Mixing/#TYPE:#CH/Output:0/Gain:0",
    };
    // Cuts kOutput after ToStereo Assign and Output Balance, so Phase and Gain must stay at the
    // end of the array. kOtherRows takes all four.
    constexpr uint32_t kOwnOutputCount = 2;
    // Fails the build if kOutput shrinks to two entries or fewer, where the count would no longer
    // cut anything off or would run past the end.
    static_assert(kOwnOutputCount < std::size(kOutput));
    constexpr const char* kOtherDCAAssign[] = {
        "/Mixing/InputChannel:*/DCAGroup:#CH/Assign:0",
        "/Mixing/FxRtnChannel:*/DCAGroup:#CH/Assign:0",
    };
    // The list is the same for both families but the classes are not. In kOwnRows the input
    // columns have 0x101 and mix, mtx and st have 0x106, so delays stay within each group; in
    // kOtherRows stin and mtx share 0x100 and can exchange them.
    constexpr const char* kDelay[] = {
        "/Mixing/#TYPE:#CH/Delay:0/On:0",
        "/Mixing/#TYPE:#CH/Delay:0/Time:0",
    };

    // Rows by copy kind 0 to 22; columns as copyColumnOf. One row a line, so the columns line up.
    // clang-format off
    constexpr CopyItemClassRow kOwnRows[] = {
        //   in    in2   stin  fxrtn daw   mix   stmix mtx   st    mono  fxbus dca
        { 0, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
        { 1, { 0x01, 0x00, 0x03, 0x03, 0x00, 0x06, 0x00, 0x08, 0x09, 0x00, 0x0B, 0x00 }, nullptr, 0 },
        { 2, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x16, 0x00, 0x18, 0x00, 0x00, 0x1B, 0x00 }, nullptr, 0 },
        { 3, { 0x21, 0x00, 0x21, 0x21, 0x00, 0x26, 0x00, 0x26, 0x26, 0x00, 0x2B, 0x00 }, kLabel, std::size(kLabel) },
        { 4, { 0x31, 0x00, 0x31, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, kInput, std::size(kInput) },
        { 5, { 0x41, 0x00, 0x43, 0x43, 0x00, 0x46, 0x00, 0x46, 0x46, 0x00, 0x00, 0x00 }, kPEQ, std::size(kPEQ) },
        { 6, { 0x51, 0x00, 0x51, 0x51, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, kGate, std::size(kGate) },
        { 7, { 0x61, 0x00, 0x61, 0x61, 0x00, 0x66, 0x00, 0x66, 0x66, 0x00, 0x00, 0x00 }, kComp, kOwnCompCount },
        { 8, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
        { 9, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
        { 10, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9B, 0x00 }, kFX, std::size(kFX) },
        { 11, { 0x00, 0x00, 0x00, 0x00, 0x00, 0xA6, 0x00, 0x00, 0xA6, 0x00, 0x00, 0x00 }, kGEQ, std::size(kGEQ) },
        { 12, { 0xB1, 0x00, 0xB1, 0xB1, 0x00, 0xB6, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, kSends, std::size(kSends) },
        { 13, { 0x00, 0x00, 0x00, 0x00, 0x00, 0xC6, 0x00, 0xC8, 0x00, 0x00, 0xCB, 0x00 }, kSendFrom, std::size(kSendFrom) },
        { 14, { 0xD1, 0x00, 0xD1, 0xD1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, kRouting, std::size(kRouting) },
        { 15, { 0x00, 0x00, 0x00, 0x00, 0x00, 0xE6, 0x00, 0xE6, 0xE6, 0x00, 0x00, 0x00 }, kOutput, kOwnOutputCount },
        { 16, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
        { 17, { 0x101, 0x00, 0x101, 0x101, 0x00, 0x106, 0x00, 0x106, 0x106, 0x00, 0x00, 0x00 }, kDelay, std::size(kDelay) },
        { 18, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
        { 19, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
        { 20, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
        { 21, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
        { 22, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
    };

    // Class numbers compare only within one row of one matrix: for kind 1, 0x0B marks fxbus in
    // kOwnRows but dca here. Likewise stin and fxrtn share 0x03 there, while here they have 0x03
    // and 0x04 and can't exchange whole channels. Each row's position equals its kind, so kinds
    // without any class keep a row of zeros. Kinds 1 and 2 have classes but no templates, so a
    // non-zero class doesn't promise a template list.
    constexpr CopyItemClassRow kOtherRows[] = {
        //   in    in2   stin  fxrtn daw   mix   stmix mtx   st    mono  fxbus dca
        { 0, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
        { 1, { 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x00, 0x0B }, nullptr, 0 },
        { 2, { 0x00, 0x00, 0x00, 0x10, 0x00, 0x11, 0x12, 0x13, 0x00, 0x14, 0x00, 0x00 }, nullptr, 0 },
        { 3, { 0x21, 0x21, 0x21, 0x21, 0x22, 0x26, 0x26, 0x26, 0x26, 0x26, 0x00, 0x21 }, kLabel, std::size(kLabel) },
        { 4, { 0x31, 0x31, 0x31, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, kInput, std::size(kInput) },
        { 5, { 0x41, 0x42, 0x43, 0x43, 0x44, 0x46, 0x46, 0x46, 0x46, 0x47, 0x00, 0x00 }, kPEQ, std::size(kPEQ) },
        { 6, { 0x51, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, kGate, kOtherGateCount },
        { 7, { 0x61, 0x00, 0x00, 0x00, 0x62, 0x66, 0x66, 0x00, 0x66, 0x66, 0x00, 0x00 }, kComp, std::size(kComp) },
        { 8, { 0x00, 0x00, 0x71, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, kOtherLeveler, std::size(kOtherLeveler) },
        { 9, { 0x00, 0x00, 0x81, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, kOtherDucker, std::size(kOtherDucker) },
        { 10, { 0x00, 0x00, 0x00, 0x95, 0x92, 0x00, 0x95, 0x00, 0x00, 0x00, 0x00, 0x00 }, kFX, std::size(kFX) },
        { 11, { 0x00, 0x00, 0x00, 0x00, 0x00, 0xA6, 0x00, 0x00, 0xA6, 0x00, 0x00, 0x00 }, kGEQ, std::size(kGEQ) },
        { 12, { 0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB6, 0xB6, 0x00, 0x00, 0x00, 0x00, 0x00 }, kOtherSends, std::size(kOtherSends) },
        { 13, { 0x00, 0x00, 0x00, 0xC0, 0x00, 0xC1, 0xC1, 0xC2, 0x00, 0xC3, 0x00, 0x00 }, kOtherSendFrom, std::size(kOtherSendFrom) },
        { 14, { 0xD1, 0xD1, 0xD1, 0xD1, 0xD1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, kOtherRouting, std::size(kOtherRouting) },
        { 15, { 0x00, 0x00, 0x00, 0x00, 0x00, 0xE6, 0xE6, 0xE6, 0xE6, 0xE6, 0x00, 0x00 }, kOutput, std::size(kOutput) },
        { 16, { 0xF1, 0xF1, 0x00, 0xF1, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, kOtherDCAAssign, std::size(kOtherDCAAssign) },
        { 17, { 0x00, 0x00, 0x100, 0x00, 0x00, 0x00, 0x00, 0x100, 0x00, 0x00, 0x00, 0x00 }, kDelay, std::size(kDelay) },
        { 18, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
        { 19, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
        { 20, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
        { 21, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
        { 22, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, nullptr, 0 },
    };

    // clang-format on

    constexpr int32_t kColumnKinds[CopyItemClassRow::kColumnCount] = { 3, 4, 5, 6, 8, 9, 10, 14, 13, 12, 15, 7 };

    // Ties a channel kind, in the same numbering as kColumnKinds, to its node name in the
    // parameter paths.
    struct NodeWord {
        int32_t channelKind;
        const char* word;
    };
    // Covers the same 12 kinds as kColumnKinds. Kinds 3 and 4 both map to "InputChannel", so a
    // word can't be turned back into one kind.
    constexpr NodeWord kNodeWords[] = {
        { 3, "InputChannel" },
        { 4, "InputChannel" },
        { 5, "StInChannel" },
        { 6, "FxRtnChannel" },
        { 7, "DCA" },
        { 8, "DAW" },
        { 9, "Mix" },
        { 10, "StMix" },
        { 12, "Mono" },
        { 13, "Stereo" },
        { 14, "Matrix" },
        { 15, "FxBus" },
    };

} // namespace

// The caller decides the family; nothing here looks at the mixer type. The reference points to a
// static object that nobody has to free.
const CopyItemClassMatrix& copyItemClassMatrix(bool otherFamily)
{
    // Stores a pointer to the rows, not a copy, and takes the count (23) from the array, so it
    // follows when a row is added.
    static const CopyItemClassMatrix own { kOwnRows, static_cast<uint32_t>(std::size(kOwnRows)) };
    static const CopyItemClassMatrix other { kOtherRows, static_cast<uint32_t>(std::size(kOtherRows)) };
    return otherFamily ? other : own;
}

// The position in kColumnKinds is the result, so that array must keep the column order of both
// matrices. Kind 9 gives column 5, kind 14 gives 7 and kind 7 gives 11.
int32_t copyColumnOf(int32_t channelKind)
{
    for (int32_t column = 0; column < CopyItemClassRow::kColumnCount; ++column) {
        if (kColumnKinds[column] == channelKind)
            return column;
    }
    // Must be tested before it is used as an index, since classes[-1] lies outside the row. Kind
    // 11, for example, ends up here.
    return -1;
}

// Searches by kind because the numbers have a gap at 11 and start at 3, so they can't index the
// table directly. The result is a string literal, which the caller must not free.
const char* copyNodeWordOf(int32_t channelKind)
{
    for (const NodeWord& entry : kNodeWords) {
        if (entry.channelKind == channelKind)
            return entry.word;
    }
    // Callers have to check for this before building a path, as a null pointer can't be put in
    // place of "#TYPE".
    return nullptr;
}

} // namespace ZEPHRA
