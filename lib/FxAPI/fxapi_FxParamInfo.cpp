/*
 * Holds the fixed catalogue of effect types and finds entries in it by name. The tables are built
 * at compile time in three layers: attribute sets shared by like parameters, one parameter array
 * per effect that adds names, defaults and the tempo rule, and the list of effects. Look-ups hand
 * out pointers into these constants, so the results stay valid for the whole run and need no
 * release. A parameter's position in its array is also the number of its value slot in
 * FxModelAccess, so moving a row changes which stored value it describes.
 */
#include "FxAPI/fxapi_FxParamInfo.h"

#include "FxAPI/fxapi_FxExpressionCollection.h"
#include "FxAPI/fxapi_FxResult.h"
#include "FxAPI/fxapi_FxTempoRule.h"
#include "klib/Report.h"

#include <cstring>

namespace FXAPI {

namespace {

    // Where the name look-up reports its consistency failures.
    constexpr const char* kSourceName = "lib/FxAPI/fxapi_FxParamInfo";
    constexpr int32_t kForeignLibraryLine = 126;
    constexpr int32_t kMisplacedParamLine = 146;

    // What parameters of one kind share: everything but name and default.
    struct AttributeSet {
        FxParamType type;
        int32_t minimum;
        int32_t maximum;
        bool hasNominal;
        // Has a meaning only when hasNominal is set.
        int32_t nominal;
        const char* unit;
        int32_t kind;
        bool followsTempo; // carries its effect's tempo rule
    };

    constexpr AttributeSet plain(FxParamType type, int32_t minimum, int32_t maximum, const char* unit, int32_t kind)
    {
        // The nominal 0 is a filler under a false flag, unlike in centred, where 0 can be the real
        // middle, as in kFeedback.
        return { type, minimum, maximum, false, 0, unit, kind, false };
    }
    constexpr AttributeSet centred(
        FxParamType type, int32_t minimum, int32_t maximum, int32_t nominal, const char* unit, int32_t kind)
    {
        return { type, minimum, maximum, true, nominal, unit, kind, false };
    }
    constexpr AttributeSet tempoDriven(
        FxParamType type, int32_t minimum, int32_t maximum, const char* unit, int32_t kind)
    {
        // The final true is what makes param() keep the effect's rule for parameters of this set.
        return { type, minimum, maximum, false, 0, unit, kind, true };
    }

    // The unit belongs to the shown value, not to the stored one. For kinds backed by a value
    // table the range counts table entries, so the 34 to 60 of kHighDampFreq are not hertz.
    constexpr AttributeSet kReverbTime = plain(FxTypeUInt8, 0, 69, "s", FxExprReverbTime);
    constexpr AttributeSet kFiveSteps = plain(FxTypeUInt8, 0, 4, nullptr, FxExprInteger);
    // kInitialDelay, kModDelay and kPitchDelay have the same type, range and unit and differ in
    // kind alone: each is shown through its own table, so they can't be merged.
    constexpr AttributeSet kInitialDelay = plain(FxTypeUInt8, 0, 127, "ms", FxExprInitialDelay);
    constexpr AttributeSet kHighDampFreq = plain(FxTypeUInt8, 34, 60, "Hz", FxExprHighDampFrequency);
    // Stored in tenths, so 1 to 10 is shown as 0.1 to 1.0.
    constexpr AttributeSet kHighRatio = plain(FxTypeUInt8, 1, 10, nullptr, FxExprTenths);
    // kHPF and kLPF use one frequency kind, so equal stored numbers mean equal frequencies. Their
    // ranges differ: 0 to 104 here, 16 to 117 for kLPF.
    constexpr AttributeSet kHPF = plain(FxTypeUInt8, 0, 104, "Hz", FxExprFilterFrequency);
    constexpr AttributeSet kLPF = plain(FxTypeUInt8, 16, 117, "Hz", FxExprFilterFrequency);
    constexpr AttributeSet kPlateType = plain(FxTypeUInt8, 0, 2, nullptr, FxExprInteger);
    constexpr AttributeSet kTenSteps = plain(FxTypeUInt8, 0, 10, nullptr, FxExprInteger);
    constexpr AttributeSet kBalance = plain(FxTypeUInt8, 0, 126, nullptr, FxExprBalance);
    constexpr AttributeSet kFeedback = centred(FxTypeInt8, -99, 99, 0, "%", FxExprInteger);
    constexpr AttributeSet kEarlyRefType = plain(FxTypeUInt8, 0, 5, nullptr, FxExprEarlyReflectionType);
    constexpr AttributeSet kRoomSize = plain(FxTypeUInt8, 0, 127, "m", FxExprRoomSize);
    constexpr AttributeSet kDensity = plain(FxTypeUInt8, 0, 3, nullptr, FxExprInteger);
    constexpr AttributeSet kGateType = plain(FxTypeUInt8, 0, 1, nullptr, FxExprGateType);
    // Counted in tenths of a millisecond: 10 to 27000 stands for 1.0 to 2700.0 ms, which needs 16
    // bits. kStereoDelayTime ends at half of that, and kLongDelay at 1638.3 ms.
    constexpr AttributeSet kMonoDelayTime = plain(FxTypeUInt16, 10, 27000, "ms", FxExprDelayTenthMs);
    constexpr AttributeSet kSyncOn = plain(FxTypeUInt8, 0, 1, nullptr, FxExprOnOff);
    constexpr AttributeSet kNote = tempoDriven(FxTypeUInt8, 0, 14, nullptr, FxExprNote);
    // Counted in whole milliseconds, unlike the delay times: 500 here is as long as a delay of
    // 5000.
    constexpr AttributeSet kTempo = tempoDriven(FxTypeUInt16, 100, 2000, "ms", FxExprInteger);
    constexpr AttributeSet kStereoDelayTime = plain(FxTypeUInt16, 10, 13500, "ms", FxExprDelayTenthMs);
    constexpr AttributeSet kLongDelay = plain(FxTypeUInt16, 10, 16383, "ms", FxExprDelayTenthMs);
    // Signed, while kDepth has the same range, unit and kind but is unsigned. Callers see the
    // difference through getParameterType, so the two sets can't stand in for each other.
    constexpr AttributeSet kTapLevel = plain(FxTypeInt8, 0, 100, "%", FxExprInteger);
    // Differs from kModFrequency in its 16-bit type alone.
    constexpr AttributeSet kChorusFrequency = plain(FxTypeUInt16, 0, 127, "Hz", FxExprModulationFrequency);
    constexpr AttributeSet kDepth = plain(FxTypeUInt8, 0, 100, "%", FxExprInteger);
    constexpr AttributeSet kModDelay = plain(FxTypeUInt8, 0, 127, "ms", FxExprModulationDelay);
    // Shares its kind with kNote but starts at 2, so a requested 0 is stored as 2 where this set
    // is used.
    constexpr AttributeSet kModNote = tempoDriven(FxTypeUInt8, 2, 14, nullptr, FxExprNote);
    constexpr AttributeSet kModFrequency = plain(FxTypeUInt8, 0, 127, "Hz", FxExprModulationFrequency);
    constexpr AttributeSet kStage = plain(FxTypeUInt8, 3, 11, nullptr, FxExprInteger);
    constexpr AttributeSet kPitch = centred(FxTypeInt8, -24, 24, 0, nullptr, FxExprInteger);
    constexpr AttributeSet kFine = centred(FxTypeInt8, -50, 50, 0, nullptr, FxExprInteger);
    constexpr AttributeSet kLevel = plain(FxTypeUInt8, 0, 100, nullptr, FxExprInteger);
    // 63 is the middle of 0 to 126: the set is centred although it has no negative values.
    constexpr AttributeSet kPan = centred(FxTypeInt8, 0, 126, 63, nullptr, FxExprPan);
    constexpr AttributeSet kPitchDelay = plain(FxTypeUInt8, 0, 127, "ms", FxExprPitchDelay);

    constexpr FxParamInfo param(
        uint32_t index, const char* name, const AttributeSet& set, int32_t defaultValue, FxTempoRuleFunction rule)
    {
        // The two literal 1s are step and scaling, alike for each parameter. The rule is kept for
        // tempo-driven sets and dropped for the others, so a table can pass its rule on each row:
        // in kMonoDelay it stays on Note and Tempo and is null on the other six.
        return { index, name, set.type, set.minimum, set.maximum, defaultValue, 1, set.hasNominal, set.nominal, 1,
            set.unit, set.kind, set.followsTempo ? rule : nullptr };
    }

    // Passed by the first eight tables, none of which has a row with a tempo-driven set.
    constexpr FxTempoRuleFunction kNoRule = nullptr;

    // The first argument repeats the row's position, and findFxParamIndex refuses a row where the
    // two differ. Inserting a row means renumbering those after it, and it moves them to other
    // value slots.
    constexpr FxParamInfo kRevHDHall[] = {
        param(0, "ReverbTime", kReverbTime, 19, kNoRule),
        param(1, "RoomSize", kFiveSteps, 3, kNoRule),
        param(2, "InitialDelay", kInitialDelay, 32, kNoRule),
        param(3, "HighDampFreq", kHighDampFreq, 55, kNoRule),
        param(4, "HighRatio", kHighRatio, 8, kNoRule),
        param(5, "HPF", kHPF, 35, kNoRule),
        param(6, "LPF", kLPF, 117, kNoRule),
    };

    constexpr FxParamInfo kRevHDRoom[] = {
        param(0, "ReverbTime", kReverbTime, 9, kNoRule),
        param(1, "RoomSize", kFiveSteps, 3, kNoRule),
        param(2, "InitialDelay", kInitialDelay, 3, kNoRule),
        param(3, "HighDampFreq", kHighDampFreq, 50, kNoRule),
        param(4, "HighRatio", kHighRatio, 5, kNoRule),
        param(5, "HPF", kHPF, 19, kNoRule),
        param(6, "LPF", kLPF, 99, kNoRule),
    };

    // PlateType takes the place that RoomSize has in the two tables above, value slot 1, with a
    // range of 0 to 2 instead of 0 to 4.
    constexpr FxParamInfo kRevHDPlate[] = {
        param(0, "ReverbTime", kReverbTime, 21, kNoRule),
        param(1, "PlateType", kPlateType, 0, kNoRule),
        param(2, "InitialDelay", kInitialDelay, 13, kNoRule),
        param(3, "HighDampFreq", kHighDampFreq, 47, kNoRule),
        param(4, "HighRatio", kHighRatio, 7, kNoRule),
        param(5, "HPF", kHPF, 16, kNoRule),
        param(6, "LPF", kLPF, 96, kNoRule),
    };

    // ReverbTime stays at 0, but the rows after it are arranged differently from the RevHD tables:
    // index 2 is HighRatio here and InitialDelay there. An index has a meaning only together with
    // its effect.
    constexpr FxParamInfo kR3Hall[] = {
        param(0, "ReverbTime", kReverbTime, 15, kNoRule),
        param(1, "InitialDelay", kInitialDelay, 25, kNoRule),
        param(2, "HighRatio", kHighRatio, 7, kNoRule),
        param(3, "Diffusion", kTenSteps, 7, kNoRule),
        param(4, "Density", kFiveSteps, 3, kNoRule),
        param(5, "HPF", kHPF, 24, kNoRule),
        param(6, "LPF", kLPF, 94, kNoRule),
        param(7, "ReverbDelay", kInitialDelay, 1, kNoRule),
        param(8, "ERRevBalance", kBalance, 55, kNoRule),
        param(9, "FeedbackGain", kFeedback, 0, kNoRule),
    };

    constexpr FxParamInfo kR3Room[] = {
        param(0, "ReverbTime", kReverbTime, 13, kNoRule),
        param(1, "InitialDelay", kInitialDelay, 2, kNoRule),
        param(2, "HighRatio", kHighRatio, 4, kNoRule),
        param(3, "Diffusion", kTenSteps, 7, kNoRule),
        param(4, "Density", kFiveSteps, 1, kNoRule),
        param(5, "HPF", kHPF, 34, kNoRule),
        param(6, "LPF", kLPF, 106, kNoRule),
        param(7, "ReverbDelay", kInitialDelay, 2, kNoRule),
        param(8, "ERRevBalance", kBalance, 48, kNoRule),
        param(9, "FeedbackGain", kFeedback, 0, kNoRule),
    };

    // The ERRevBalance default of 126 is the upper end of its range.
    constexpr FxParamInfo kR3Plate[] = {
        param(0, "ReverbTime", kReverbTime, 17, kNoRule),
        param(1, "InitialDelay", kInitialDelay, 12, kNoRule),
        param(2, "HighRatio", kHighRatio, 9, kNoRule),
        param(3, "Diffusion", kTenSteps, 6, kNoRule),
        param(4, "Density", kFiveSteps, 2, kNoRule),
        param(5, "HPF", kHPF, 36, kNoRule),
        param(6, "LPF", kLPF, 106, kNoRule),
        param(7, "ReverbDelay", kInitialDelay, 0, kNoRule),
        param(8, "ERRevBalance", kBalance, 126, kNoRule),
        param(9, "FeedbackGain", kFeedback, 0, kNoRule),
    };

    // RoomSize uses a table kind in metres here, 0 to 127, not the five steps that two RevHD
    // tables have under the same name. That works because names are looked up within one effect.
    constexpr FxParamInfo kEarlyRef[] = {
        param(0, "Type", kEarlyRefType, 5, kNoRule),
        param(1, "RoomSize", kRoomSize, 44, kNoRule),
        param(2, "Liveness", kTenSteps, 9, kNoRule),
        param(3, "InitialDelay", kInitialDelay, 7, kNoRule),
        param(4, "Diffusion", kTenSteps, 7, kNoRule),
        param(5, "Density", kDensity, 3, kNoRule),
        param(6, "FeedbackGain", kFeedback, 8, kNoRule),
        param(7, "HighRatio", kHighRatio, 10, kNoRule),
        param(8, "HPF", kHPF, 26, kNoRule),
        param(9, "LPF", kLPF, 99, kNoRule),
    };

    // Has the names of kEarlyRef in the same order, but Type offers two choices, 0 and 1, instead
    // of six.
    constexpr FxParamInfo kGateReverb[] = {
        param(0, "Type", kGateType, 0, kNoRule),
        param(1, "RoomSize", kRoomSize, 9, kNoRule),
        param(2, "Liveness", kTenSteps, 8, kNoRule),
        param(3, "InitialDelay", kInitialDelay, 0, kNoRule),
        param(4, "Diffusion", kTenSteps, 7, kNoRule),
        param(5, "Density", kDensity, 1, kNoRule),
        param(6, "FeedbackGain", kFeedback, 0, kNoRule),
        param(7, "HighRatio", kHighRatio, 4, kNoRule),
        param(8, "HPF", kHPF, 19, kNoRule),
        param(9, "LPF", kLPF, 108, kNoRule),
    };

    // Each tempo effect has its own instance of the rule function, picked by the template
    // argument. FxModelAccess::setValue calls it when asked to apply rules, and a false answer
    // ends the write.
    constexpr FxTempoRuleFunction kMonoDelayRule = &fxTempoRule<FxTempoEffect::MonoDelay>;
    // The default Delay of 5000 is 500.0 ms, the same length as the Tempo of 500. FxModelAccess
    // writes defaults straight to the model without running the rule, so each row has to carry its
    // own finished figure.
    constexpr FxParamInfo kMonoDelay[] = {
        param(0, "Delay", kMonoDelayTime, 5000, kMonoDelayRule),
        param(1, "FeedbackGain", kFeedback, 20, kMonoDelayRule),
        param(2, "HighRatio", kHighRatio, 6, kMonoDelayRule),
        param(3, "HPF", kHPF, 35, kMonoDelayRule),
        param(4, "LPF", kLPF, 105, kMonoDelayRule),
        param(5, "SyncOn", kSyncOn, 1, kMonoDelayRule),
        param(6, "Note", kNote, 9, kMonoDelayRule),
        param(7, "Tempo", kTempo, 500, kMonoDelayRule),
    };

    constexpr FxTempoRuleFunction kStereoDelayRule = &fxTempoRule<FxTempoEffect::StereoDelay>;
    // One Tempo serves both sides, while delay, feedback and note come in pairs. DelayR's 3750 is
    // 375.0 ms, three quarters of the Tempo.
    constexpr FxParamInfo kStereoDelay[] = {
        param(0, "DelayL", kStereoDelayTime, 2700, kStereoDelayRule),
        param(1, "DelayR", kStereoDelayTime, 3750, kStereoDelayRule),
        param(2, "FeedbackGainL", kFeedback, 40, kStereoDelayRule),
        param(3, "FeedbackGainR", kFeedback, 25, kStereoDelayRule),
        param(4, "HighRatio", kHighRatio, 5, kStereoDelayRule),
        param(5, "HPF", kHPF, 0, kStereoDelayRule),
        param(6, "LPF", kLPF, 115, kStereoDelayRule),
        param(7, "SyncOn", kSyncOn, 1, kStereoDelayRule),
        param(8, "NoteL", kNote, 6, kStereoDelayRule),
        param(9, "NoteR", kNote, 8, kStereoDelayRule),
        param(10, "Tempo", kTempo, 500, kStereoDelayRule),
    };

    constexpr FxTempoRuleFunction kDelayLCRRule = &fxTempoRule<FxTempoEffect::DelayLCR>;
    // The longest table, with 17 rows against the 64 value slots of FxModelAccess. With a Tempo of
    // 378 ms, DelayC is 378.0 ms at note 9, DelayL half of that at note 6 and DelayR two thirds at
    // note 7; keep these relations in mind when changing one of the defaults.
    constexpr FxParamInfo kDelayLCR[] = {
        param(0, "DelayL", kLongDelay, 1890, kDelayLCRRule),
        param(1, "DelayC", kLongDelay, 3780, kDelayLCRRule),
        param(2, "DelayR", kLongDelay, 2520, kDelayLCRRule),
        param(3, "DelayFeedback", kLongDelay, 3770, kDelayLCRRule),
        param(4, "FeedbackGain", kFeedback, 11, kDelayLCRRule),
        param(5, "HighRatio", kHighRatio, 4, kDelayLCRRule),
        param(6, "HPF", kHPF, 31, kDelayLCRRule),
        param(7, "LPF", kLPF, 102, kDelayLCRRule),
        param(8, "LevelL", kTapLevel, 50, kDelayLCRRule),
        param(9, "LevelC", kTapLevel, 95, kDelayLCRRule),
        param(10, "LevelR", kTapLevel, 50, kDelayLCRRule),
        param(11, "SyncOn", kSyncOn, 1, kDelayLCRRule),
        param(12, "NoteL", kNote, 6, kDelayLCRRule),
        param(13, "NoteC", kNote, 9, kDelayLCRRule),
        param(14, "NoteR", kNote, 7, kDelayLCRRule),
        param(15, "NoteFeedback", kNote, 9, kDelayLCRRule),
        param(16, "Tempo", kTempo, 378, kDelayLCRRule),
    };

    constexpr FxTempoRuleFunction kEchoRule = &fxTempoRule<FxTempoEffect::Echo>;
    // With a Tempo of 358 ms, the 1790 that goes with note 6 is 179.0 ms, one half, and the 1193
    // that goes with note 4 is 119.3 ms, one third.
    constexpr FxParamInfo kEcho[] = {
        param(0, "DelayL", kStereoDelayTime, 1790, kEchoRule),
        param(1, "DelayR", kStereoDelayTime, 1193, kEchoRule),
        param(2, "DelayFeedbackL", kStereoDelayTime, 1790, kEchoRule),
        param(3, "DelayFeedbackR", kStereoDelayTime, 1790, kEchoRule),
        param(4, "FeedbackGainL", kFeedback, 30, kEchoRule),
        param(5, "FeedbackGainR", kFeedback, -30, kEchoRule),
        param(6, "CrossFeedbackGain", kFeedback, 25, kEchoRule),
        param(7, "HighRatio", kHighRatio, 7, kEchoRule),
        param(8, "HPF", kHPF, 7, kEchoRule),
        param(9, "LPF", kLPF, 111, kEchoRule),
        param(10, "SyncOn", kSyncOn, 1, kEchoRule),
        param(11, "NoteL", kNote, 6, kEchoRule),
        param(12, "NoteR", kNote, 4, kEchoRule),
        param(13, "NoteFeedbackL", kNote, 6, kEchoRule),
        param(14, "NoteFeedbackR", kNote, 6, kEchoRule),
        param(15, "Tempo", kTempo, 358, kEchoRule),
    };

    constexpr FxTempoRuleFunction kChorusRule = &fxTempoRule<FxTempoEffect::Chorus>;
    // SyncOn defaults to 0 from here to kDualPitch, while the delay and echo tables start with 1.
    constexpr FxParamInfo kChorus[] = {
        param(0, "Frequency", kChorusFrequency, 14, kChorusRule),
        param(1, "AMDepth", kDepth, 30, kChorusRule),
        param(2, "PMDepth", kDepth, 60, kChorusRule),
        param(3, "ModDelay", kModDelay, 70, kChorusRule),
        param(4, "SyncOn", kSyncOn, 0, kChorusRule),
        param(5, "Note", kModNote, 9, kChorusRule),
        param(6, "Tempo", kTempo, 500, kChorusRule),
    };

    constexpr FxTempoRuleFunction kFlangeRule = &fxTempoRule<FxTempoEffect::Flange>;
    // A single Depth replaces the two depths of kChorus, which moves ModDelay from 3 to 2;
    // FeedbackGain fills the gap, so SyncOn is at 4 in both.
    constexpr FxParamInfo kFlange[] = {
        param(0, "Frequency", kModFrequency, 6, kFlangeRule),
        param(1, "Depth", kDepth, 62, kFlangeRule),
        param(2, "ModDelay", kModDelay, 75, kFlangeRule),
        param(3, "FeedbackGain", kFeedback, -70, kFlangeRule),
        param(4, "SyncOn", kSyncOn, 0, kFlangeRule),
        param(5, "Note", kModNote, 9, kFlangeRule),
        param(6, "Tempo", kTempo, 500, kFlangeRule),
    };

    constexpr FxTempoRuleFunction kSymphonicRule = &fxTempoRule<FxTempoEffect::Symphonic>;
    // Without a FeedbackGain row the tempo parameters begin at 3, one earlier than in kFlange.
    constexpr FxParamInfo kSymphonic[] = {
        param(0, "Frequency", kModFrequency, 16, kSymphonicRule),
        param(1, "Depth", kDepth, 70, kSymphonicRule),
        param(2, "ModDelay", kModDelay, 50, kSymphonicRule),
        param(3, "SyncOn", kSyncOn, 0, kSymphonicRule),
        param(4, "Note", kModNote, 9, kSymphonicRule),
        param(5, "Tempo", kTempo, 500, kSymphonicRule),
    };

    constexpr FxTempoRuleFunction kPhaserRule = &fxTempoRule<FxTempoEffect::Phaser>;
    // In the tempo effects the rows from SyncOn to Tempo close the table. They start at 6 here and
    // at 3 in kSymphonic, so their indexes can't be shared between effects.
    constexpr FxParamInfo kPhaser[] = {
        param(0, "Frequency", kModFrequency, 19, kPhaserRule),
        param(1, "Depth", kDepth, 30, kPhaserRule),
        param(2, "FeedbackGain", kFeedback, 55, kPhaserRule),
        param(3, "Stage", kStage, 9, kPhaserRule),
        param(4, "HPF", kHPF, 16, kPhaserRule),
        param(5, "LPF", kLPF, 117, kPhaserRule),
        param(6, "SyncOn", kSyncOn, 0, kPhaserRule),
        param(7, "Note", kModNote, 9, kPhaserRule),
        param(8, "Tempo", kTempo, 500, kPhaserRule),
    };

    constexpr FxTempoRuleFunction kDualPitchRule = &fxTempoRule<FxTempoEffect::DualPitch>;
    // The Pan defaults, 0 and 126, are the two ends of the range, and the Fine defaults, 6 and -5,
    // lie on opposite sides of the nominal 0. The notes use kNote and so may go down to 0, unlike
    // in the four tables before.
    constexpr FxParamInfo kDualPitch[] = {
        param(0, "Pitch1", kPitch, 0, kDualPitchRule),
        param(1, "Pitch2", kPitch, 0, kDualPitchRule),
        param(2, "Fine1", kFine, 6, kDualPitchRule),
        param(3, "Fine2", kFine, -5, kDualPitchRule),
        param(4, "Level1", kLevel, 100, kDualPitchRule),
        param(5, "Level2", kLevel, 100, kDualPitchRule),
        param(6, "Pan1", kPan, 0, kDualPitchRule),
        param(7, "Pan2", kPan, 126, kDualPitchRule),
        param(8, "Delay1", kPitchDelay, 1, kDualPitchRule),
        param(9, "Delay2", kPitchDelay, 2, kDualPitchRule),
        param(10, "FeedbackGain1", kFeedback, 0, kDualPitchRule),
        param(11, "FeedbackGain2", kFeedback, 0, kDualPitchRule),
        param(12, "SyncOn", kSyncOn, 0, kDualPitchRule),
        param(13, "Note1", kNote, 6, kDualPitchRule),
        param(14, "Note2", kNote, 6, kDualPitchRule),
        param(15, "Tempo", kTempo, 500, kDualPitchRule),
    };

    constexpr FxTempoRuleFunction kPingPongDelayRule = &fxTempoRule<FxTempoEffect::PingPongDelay>;
    // Has the rows of kMonoDelay in the same order but a shorter delay range: a Delay of 20000 is
    // within range there and is cut to 13500 here.
    constexpr FxParamInfo kPingPongDelay[] = {
        param(0, "Delay", kStereoDelayTime, 5000, kPingPongDelayRule),
        param(1, "FeedbackGain", kFeedback, 14, kPingPongDelayRule),
        param(2, "HighRatio", kHighRatio, 4, kPingPongDelayRule),
        param(3, "HPF", kHPF, 0, kPingPongDelayRule),
        param(4, "LPF", kLPF, 115, kPingPongDelayRule),
        param(5, "SyncOn", kSyncOn, 1, kPingPongDelayRule),
        param(6, "Note", kNote, 9, kPingPongDelayRule),
        param(7, "Tempo", kTempo, 500, kPingPongDelayRule),
    };

    template <size_t N> constexpr FxInfo effect(const char* name, const FxParamInfo (&params)[N])
    {
        // Taking the array by reference keeps its length, so the parameter count follows the table
        // by itself. The one name serves both as library name and as plugin name.
        return { name, name, params, static_cast<uint32_t>(N) };
    }

    // The position in this list is what findFxPosition answers and FxModelAccess keeps as its
    // current effect, from 0 for RevHDHall to 17 for PingPongDelay. Reordering the entries changes
    // those numbers.
    constexpr FxInfo kCatalogue[] = {
        effect("RevHDHall", kRevHDHall),
        effect("RevHDRoom", kRevHDRoom),
        effect("RevHDPlate", kRevHDPlate),
        effect("R3Hall", kR3Hall),
        effect("R3Room", kR3Room),
        effect("R3Plate", kR3Plate),
        effect("EarlyRef", kEarlyRef),
        effect("GateReverb", kGateReverb),
        effect("MonoDelay", kMonoDelay),
        effect("StereoDelay", kStereoDelay),
        effect("DelayLCR", kDelayLCR),
        effect("Echo", kEcho),
        effect("Chorus", kChorus),
        effect("Flange", kFlange),
        effect("Symphonic", kSymphonic),
        effect("Phaser", kPhaser),
        effect("DualPitch", kDualPitch),
        effect("PingPongDelay", kPingPongDelay),
    };
    constexpr uint32_t kCatalogueCount = sizeof kCatalogue / sizeof kCatalogue[0];
    // Stops the build when an entry is added or lost until the number here is changed as well.
    static_assert(kCatalogueCount == 18, "18 effect types");

    bool namesEqual(const char* first, const char* second)
    {
        // Characters past kFxNameCompareLength are ignored, so two names that agree up to there
        // count as equal. Neither pointer may be null, which is why the callers test theirs first.
        return std::strncmp(first, second, kFxNameCompareLength) == 0;
    }

} // namespace

const FxInfo* getFxCatalogue(uint32_t& count)
{
    count = kCatalogueCount;
    return kCatalogue;
}

int32_t findFxPosition(const char* pluginName)
{
    // A null name gets the same -1 as an unknown one.
    if (pluginName == nullptr)
        return -1;
    for (uint32_t i = 0; i < kCatalogueCount; ++i) {
        if (namesEqual(kCatalogue[i].pluginName, pluginName))
            return static_cast<int32_t>(i);
    }
    return -1;
}

const FxInfo* findFxInfo(const char* pluginName)
{
    const int32_t position = findFxPosition(pluginName);
    return position < 0 ? nullptr : &kCatalogue[position];
}

const FxParamInfo* getFxParamInfo(const char* pluginName, uint32_t n)
{
    const FxInfo* effect = findFxInfo(pluginName);
    // The null test has to come first because the second one reads the effect.
    if (effect == nullptr || n >= effect->paramCount)
        return nullptr;
    return &effect->params[n];
}

int32_t findFxParamIndex(const FxInfo& effect, const char* name, uint32_t& index)
{
    // Cleared before the first check, so a failure leaves 0, which is also the index of the first
    // parameter.
    index = 0;
    if (name == nullptr)
        return kFxFailed;
    const char* paramName = name;
    // The name may be plain or "library/parameter". strnlen keeps the search inside the text and
    // the compare length; a slash further on is not seen, and the whole text is then taken as the
    // parameter name.
    const void* slash = std::memchr(name, '/', strnlen(name, kFxNameCompareLength));
    if (slash != nullptr) {
        const size_t libraryLength = static_cast<const char*>(slash) - name;
        // For the effect Echo, "Echo/Tempo" gives a length of 4, both tests hold and the search
        // goes on with "Tempo". "Ec/Tempo" agrees in its 2 characters, but the library name is 4
        // long, so the last test refuses it; without it a mere beginning of the name would pass,
        // even an empty one.
        const bool sameLibrary = libraryLength <= kFxNameCompareLength
            && std::strncmp(effect.libraryName, name, libraryLength) == 0
            && strnlen(effect.libraryName, kFxNameCompareLength) == libraryLength;
        if (!sameLibrary) {
            debugBreakReport(kSourceName, kForeignLibraryLine);
            return kFxFailed;
        }
        paramName = static_cast<const char*>(slash) + 1;
    }
    for (uint32_t i = 0; i < effect.paramCount; ++i) {
        const FxParamInfo& param = effect.params[i];
        if (!namesEqual(param.name, paramName))
            continue;
        // The caller uses the index to address a value slot, so a row whose own number disagrees
        // with its place is reported and refused instead of leading to another parameter's value.
        if (param.index != i) {
            debugBreakReport(kSourceName, kMisplacedParamLine);
            return kFxFailed;
        }
        index = i;
        return kFxOk;
    }
    // An unknown parameter name fails without a report, unlike a wrong library or a misplaced row.
    return kFxFailed;
}

} // namespace FXAPI
