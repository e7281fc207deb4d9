/*
 * Builds the parameter page of an effect type as a flat array of layout records, out of constant
 * control tables. The effect type picks an entry of kPages, which names a control table and
 * whatever sets the page apart from others on the same table: a lead control, a slider name prefix
 * or a note base. The constructor turns that into a page base, three records per control and an
 * empty end record. Records hold raw pointers, so blocks and names made per control stay in the
 * object's deques, and shareable blocks are function-local statics.
 */
#include "ZephraGUI/Common/widget_FxPages.h"

#include "ZephraGUI/ZephraWidgetFactory.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_TextPainting.h"

#include <QRect>

#include <algorithm>
#include <iterator>

namespace ZEPHRA {

namespace {
    constexpr int32_t kHorizontal = 1;
    constexpr int32_t kVertical = 2;

    // Nominal and BarFromKnob double as the low two bits of the index in sliderBlock, so
    // renumbering them means reordering its table. SliderFirst lies above them and is masked off
    // there; it only swaps the last two records of a note control.
    enum ControlFlag : uint8_t {
        // The slider marks the nominal value on its groove.
        Nominal = 0x1,
        // The bar runs from the knob to the far end (the low-pass filters).
        BarFromKnob = 0x2,
        // The note base follows the slider in the table.
        SliderFirst = 0x4,
    };

    // How a horizontal control shares the width above its slider between name and value.
    enum class LabelShape : uint8_t { Standard, LongName, MediumName, BalanceName };
    // Pixels, for horizontal controls only; a vertical control has fixed label rectangles. The
    // value label starts where the name's share ends: with Standard at x + 21 + 112 = x + 133 and
    // 86 wide, with LongName at x + 172 and 46 wide.
    struct LabelWidths {
        int32_t name;
        int32_t value;
        int32_t height;
    };
    // Indexed by LabelShape.
    constexpr LabelWidths kLabelWidths[] = { { 112, 86, 24 }, { 151, 46, 23 }, { 132, 65, 24 }, { 133, 79, 24 } };

    // One slider with its labels, all placed relative to the slider's top left corner. The strings
    // are literals that the records and blocks take over as they are, except the slider name,
    // which is first joined with the page's prefix.
    struct FxControl {
        const char* title;
        // The slider's object name after the page's prefix.
        const char* slider;
        // The slider and its value label or note base get this same string, so they show one
        // value; the name label gets none.
        const char* parameter;
        int32_t orientation;
        // Counted from the left of the whole page base, not of the visible page: 629 lies 129
        // pixels into the second 500-pixel page. A slider has to end before the next page begins,
        // as with 754 + 240 = 994.
        int32_t x;
        // Top edge of the slider itself. Labels rise above it, by 44 pixels for a vertical and 16
        // for a horizontal control, so the smallest values in use, 53 and 31, still keep them
        // inside the page.
        int32_t y;
        // The note base's object name; null for a control without a note.
        const char* noteBase;
        uint8_t flags;
        LabelShape shape;
    };

    // What the constructor needs to know of one effect type. It only points at its controls, so
    // several types can share a table.
    struct FxPage {
        // A multiple of 500, because the page count comes from (width + 250) / 500: 1500 gives
        // 1750 / 500 = 3.
        int32_t width;
        // Empty where the table already spells the full slider names. For the shared delay table,
        // "MonoDelay_" and "Delay" join to "MonoDelay_Delay", which keeps the object names of the
        // two delay pages distinct.
        const char* sliderPrefix;
        // Put before the controls when not null (the reverb HD pages differ only in it).
        const FxControl* lead;
        const FxControl* controls;
        size_t count;
        // Name and value labels fill with "transparent" instead of painting no background.
        bool transparentLabels;
        // The note base ends at the slider's top edge, so a taller one starts higher: for a slider
        // at y 157, height 20 covers 137 to 157 and height 24 covers 133 to 157.
        int32_t noteHeight;
        // The note base of a control whose own name is empty (a table shared by two pages).
        const char* noteBase;
    };

    // The full path behind the Wet/Dry control of each page, where the other controls use '$'
    // names. Nothing is resolved here; both kinds of string pass into the records unchanged.
    constexpr const char* kMixBalance = "/FX/#SEL_FX/MixBalance:0";
    constexpr auto kH = kHorizontal;
    constexpr auto kV = kVertical;
    constexpr auto kStd = LabelShape::Standard;
    constexpr auto kLong = LabelShape::LongName;
    constexpr auto kMedium = LabelShape::MediumName;

    // Lead control of types 0 and 1. It fills the left edge that kReverbHD leaves free: its labels
    // run from x 0 to 124, and the table's first column starts at 129.
    constexpr FxControl kRoomSize { "Room Size", "RevHD_RoomSize", "$RoomSize", kV, 40, 54, nullptr, 0, kStd };
    // Lead control of type 2, in exactly the place of kRoomSize; a page takes one lead at most, so
    // the two never meet.
    constexpr FxControl kPlateType { "Plate Type", "RevHD_PlateType", "$PlateType", kV, 40, 54, nullptr, 0, kStd };
    // Seven controls, and the lead makes eight, so each of these pages holds 1 + 8 * 3 + 1 = 26
    // records, counting the page base and the end record.
    constexpr FxControl kReverbHD[] = {
        { "Reverb Time", "RevHD_ReverbTime", "$ReverbTime", kH, 129, 72, nullptr, 0, kStd },
        { "Initial Delay", "RevHD_InitialDelay", "$InitialDelay", kH, 129, 157, nullptr, 0, kStd },
        { "Wet/Dry", "RevHD_MixBalance", kMixBalance, kV, 416, 53, nullptr, 0, kStd },
        { "High Ratio", "RevHD_HighRatio", "$HighRatio", kH, 506, 31, nullptr, 0, kStd },
        { "HPF", "RevHD_HPF", "$HPF", kH, 509, 115, nullptr, 0, kStd },
        { "LPF", "RevHD_LPF", "$LPF", kH, 509, 200, nullptr, BarFromKnob, kStd },
        { "High Damp Freq", "RevHD_HighDampFreq", "$HighDampFreq", kH, 754, 31, nullptr, 0, kStd },
    };
    // Types 3 to 5 use this table with equal settings, so a change here reaches all three. The
    // controls from x 1006 on form the third page.
    constexpr FxControl kReverbR3[] = {
        { "Reverb Time", "RevR3_ReverbTime", "$ReverbTime", kH, 129, 72, nullptr, 0, kStd },
        { "Initial Delay", "RevR3_InitialDelay", "$InitialDelay", kH, 129, 157, nullptr, 0, kStd },
        { "Wet/Dry", "RevR3_MixBalance", kMixBalance, kV, 416, 53, nullptr, 0, kStd },
        { "High Ratio", "RevR3_HighRatio", "$HighRatio", kH, 629, 72, nullptr, 0, kStd },
        { "Diffusion", "RevR3_Diffusion", "$Diffusion", kH, 629, 157, nullptr, 0, kStd },
        { "Density", "RevR3_Density", "$Density", kH, 1006, 31, nullptr, 0, kStd },
        { "HPF", "RevR3_HPF", "$HPF", kH, 1006, 115, nullptr, 0, kStd },
        { "LPF", "RevR3_LPF", "$LPF", kH, 1006, 200, nullptr, BarFromKnob, kStd },
        { "Reverb Delay", "RevR3_ReverbDelay", "$ReverbDelay", kH, 1254, 31, nullptr, 0, kStd },
        { "ER/Rev Balance", "RevR3_ERRevBalance", "$ERRevBalance", kH, 1254, 115, nullptr, 0, LabelShape::BalanceName },
        { "Feedback Gain", "RevR3_FeedbackGain", "$FeedbackGain", kH, 1256, 200, nullptr, Nominal, kStd },
    };
    constexpr FxControl kEarlyReflections[] = {
        { "Type", "ER_Type", "$Type", kV, 40, 53, nullptr, 0, kStd },
        { "Room Size", "ER_RoomSize", "$RoomSize", kH, 129, 115, nullptr, 0, kStd },
        { "Wet/Dry", "ER_MixBalance", kMixBalance, kV, 416, 53, nullptr, 0, kStd },
        { "Liveness", "ER_Liveness", "$Liveness", kH, 506, 31, nullptr, 0, kStd },
        { "Initial Delay", "ER_InitialDelay", "$InitialDelay", kH, 506, 115, nullptr, 0, kStd },
        { "Density", "ER_Density", "$Density", kH, 506, 200, nullptr, 0, kStd },
        { "Diffusion", "ER_Diffusion", "$Diffusion", kH, 754, 31, nullptr, 0, kStd },
        { "Feedback Gain", "ER_FeedbackGain", "$FeedbackGain", kH, 754, 200, nullptr, Nominal, kMedium },
        { "High Ratio", "ER_HighRatio", "$HighRatio", kH, 1129, 31, nullptr, 0, kStd },
        { "HPF", "ER_HPF", "$HPF", kH, 1129, 115, nullptr, 0, kStd },
        { "LPF", "ER_LPF", "$LPF", kH, 1129, 200, nullptr, BarFromKnob, kStd },
    };
    // The mono and the ping-pong delay: the same controls under their own prefix and note base.
    constexpr FxControl kSimpleDelay[] = {
        { "Delay", "Delay", "$Delay", kH, 129, 72, nullptr, 0, kStd },
        { "Feedback Gain", "FeedbackGain", "$FeedbackGain", kH, 129, 157, nullptr, Nominal, kLong },
        { "Wet/Dry", "MixBalance", kMixBalance, kV, 416, 53, nullptr, 0, kStd },
        { "High Ratio", "HighRatio", "$HighRatio", kH, 506, 72, nullptr, 0, kStd },
        { "Note", "Note", "$Note", kH, 506, 157, "", 0, kStd },
        { "HPF", "HPF", "$HPF", kH, 754, 72, nullptr, 0, kStd },
        { "LPF", "LPF", "$LPF", kH, 754, 157, nullptr, BarFromKnob, kStd },
    };
    // Each note slider has the prefix "Slider_" because its note base already carries the plain
    // name, and the two objects need different names.
    constexpr FxControl kStereoDelay[] = {
        { "Delay L", "StereoDelay_DelayL", "$DelayL", kH, 129, 72, nullptr, 0, kStd },
        { "Delay R", "StereoDelay_DelayR", "$DelayR", kH, 129, 157, nullptr, 0, kStd },
        { "Wet/Dry", "StereoDelay_MixBalance", kMixBalance, kV, 416, 53, nullptr, 0, kStd },
        { "Feedback Gain L", "StereoDelay_FeedbackGainL", "$FeedbackGainL", kH, 506, 31, nullptr, Nominal, kLong },
        { "Feedback Gain R", "StereoDelay_FeedbackGainR", "$FeedbackGainR", kH, 506, 115, nullptr, Nominal, kLong },
        { "High Ratio", "StereoDelay_HighRatio", "$HighRatio", kH, 506, 200, nullptr, 0, kStd },
        { "HPF", "StereoDelay_HPF", "$HPF", kH, 754, 31, nullptr, 0, kStd },
        { "LPF", "StereoDelay_LPF", "$LPF", kH, 754, 115, nullptr, BarFromKnob, kStd },
        { "Note L", "Slider_StereoDelay_NoteL", "$NoteL", kH, 1129, 72, "StereoDelay_NoteL", 0, kStd },
        { "Note R", "Slider_StereoDelay_NoteR", "$NoteR", kH, 1129, 157, "StereoDelay_NoteR", 0, kStd },
    };
    // Four pages: the delays with Wet/Dry, feedback with the filters, the three levels, then the
    // notes. The order of the notes is also the order in which noteBaseNames lists them: L, C, R,
    // feedback.
    constexpr FxControl kDelayLcr[] = {
        { "Delay L", "DelayLcr_DelayL", "$DelayL", kH, 129, 31, nullptr, 0, kStd },
        { "Delay C", "DelayLcr_DelayC", "$DelayC", kH, 129, 115, nullptr, 0, kStd },
        { "Delay R", "DelayLcr_DelayR", "$DelayR", kH, 129, 200, nullptr, 0, kStd },
        { "Wet/Dry", "DelayLcr_MixBalance", kMixBalance, kV, 416, 53, nullptr, 0, kStd },
        { "Delay FB", "DelayLcr_DelayFeedback", "$DelayFeedback", kH, 506, 31, nullptr, 0, kStd },
        { "Feedback Gain", "DelayLcr_FeedbackGain", "$FeedbackGain", kH, 506, 115, nullptr, Nominal, kLong },
        { "High Ratio", "DelayLcr_HighRatio", "$HighRatio", kH, 506, 200, nullptr, 0, kStd },
        { "HPF", "DelayLcr_HPF", "$HPF", kH, 754, 31, nullptr, 0, kStd },
        { "LPF", "DelayLcr_LPF", "$LPF", kH, 754, 115, nullptr, BarFromKnob, kStd },
        { "Level L", "DelayLcr_LevelL", "$LevelL", kV, 1102, 53, nullptr, Nominal, kStd },
        { "Level C", "DelayLcr_LevelC", "$LevelC", kV, 1227, 53, nullptr, Nominal, kStd },
        { "Level R", "DelayLcr_LevelR", "$LevelR", kV, 1352, 53, nullptr, Nominal, kStd },
        { "Note L", "Slider_DelayLcr_NoteL", "$NoteL", kH, 1506, 72, "DelayLcr_NoteL", 0, kStd },
        { "Note C", "Slider_DelayLcr_NoteC", "$NoteC", kH, 1506, 157, "DelayLcr_NoteC", 0, kStd },
        { "Note R", "Slider_DelayLcr_NoteR", "$NoteR", kH, 1754, 72, "DelayLcr_NoteR", 0, kStd },
        { "Note FB", "Slider_DelayLcr_NoteFeedback", "$NoteFeedback", kH, 1754, 157, "DelayLcr_NoteFeedback", 0, kStd },
    };
    // The two filters stand between the third and the fourth note. noteBaseNames passes over them
    // and still lists L, R, feedback L, feedback R.
    constexpr FxControl kEcho[] = {
        { "Delay L", "Echo_DelayL", "$DelayL", kH, 129, 72, nullptr, 0, kStd },
        { "Delay R", "Echo_DelayR", "$DelayR", kH, 129, 157, nullptr, 0, kStd },
        { "Wet/Dry", "Echo_MixBalance", kMixBalance, kV, 416, 53, nullptr, 0, kStd },
        { "Delay FB L", "Echo_DelayFeedbackL", "$DelayFeedbackL", kH, 506, 31, nullptr, 0, kStd },
        { "Delay FB R", "Echo_DelayFeedbackR", "$DelayFeedbackR", kH, 506, 115, nullptr, 0, kStd },
        { "High Ratio", "Echo_HighRatio", "$HighRatio", kH, 506, 200, nullptr, 0, kStd },
        { "Feedback Gain L", "Echo_FeedbackGainL", "$FeedbackGainL", kH, 754, 31, nullptr, Nominal, kLong },
        { "Feedback Gain R", "Echo_FeedbackGainR", "$FeedbackGainR", kH, 754, 115, nullptr, Nominal, kLong },
        { "XFeedback Gain", "Echo_CrossFeedbackGain", "$CrossFeedbackGain", kH, 754, 200, nullptr, Nominal, kLong },
        { "Note L", "Slider_Echo_NoteL", "$NoteL", kH, 1006, 31, "Echo_NoteL", 0, kStd },
        { "Note R", "Slider_Echo_NoteR", "$NoteR", kH, 1006, 115, "Echo_NoteR", 0, kStd },
        { "Note FBL", "Slider_Echo_NoteFeedbackL", "$NoteFeedbackL", kH, 1006, 200, "Echo_NoteFeedbackL", 0, kStd },
        { "HPF", "Slider_Echo_HPF", "$HPF", kH, 1254, 31, nullptr, 0, kStd },
        { "LPF", "Slider_Echo_LPF", "$LPF", kH, 1254, 115, nullptr, BarFromKnob, kStd },
        { "Note FBR", "Slider_Echo_NoteFeedbackR", "$NoteFeedbackR", kH, 1256, 200, "Echo_NoteFeedbackR", 0, kStd },
    };
    // Table order is record order, not screen order: AM Depth comes first here although it is the
    // lowest of its column, at y 200.
    constexpr FxControl kChorus[] = {
        { "AM Depth", "Chorus_AMDepth", "$AMDepth", kH, 129, 200, nullptr, 0, kStd },
        { "Wet/Dry", "Chorus_MixBalance", kMixBalance, kV, 416, 53, nullptr, 0, kStd },
        { "Frequency", "Chorus_Frequency", "$Frequency", kH, 129, 31, nullptr, 0, kStd },
        { "PM Depth", "Chorus_PMDepth", "$PMDepth", kH, 129, 115, nullptr, 0, kStd },
        { "MOD. Delay", "Chorus_ModDelay", "$ModDelay", kH, 629, 72, nullptr, 0, kStd },
        { "Note", "Slider_ Chorus_Note", "$Note", kH, 629, 157, "Chorus_Note", 0, kStd },
    };
    // The one table that uses SliderFirst: the record of its note slider comes before that of the
    // note base.
    constexpr FxControl kFlange[] = {
        { "Frequency", "FLANGE_Frequency", "$Frequency", kH, 129, 31, nullptr, 0, kStd },
        { "Depth", "FLANGE_Depth", "$Depth", kH, 129, 115, nullptr, 0, kStd },
        { "Wet/Dry", "FLANGE_MixBalance", kMixBalance, kV, 416, 53, nullptr, 0, kStd },
        { "Feedback Gain", "FLANGE_FeedbackGain", "$FeedbackGain", kH, 129, 200, nullptr, Nominal, kMedium },
        { "MOD. Delay", "FLANGE_ModDelay", "$ModDelay", kH, 629, 72, nullptr, 0, kStd },
        { "Note", "Slider_FLANGE_Note", "$Note", kH, 629, 157, "Flange_Note", SliderFirst, kStd },
    };
    constexpr FxControl kSymphonic[] = {
        { "Frequency", "Symphonic_Frequency", "$Frequency", kH, 129, 72, nullptr, 0, kStd },
        { "Depth", "Symphonic_Depth", "$Depth", kH, 129, 157, nullptr, 0, kStd },
        { "Wet/Dry", "Symphonic_MixBalance", kMixBalance, kV, 416, 54, nullptr, 0, kStd },
        { "MOD. Delay", "Symphonic_ModDelay", "$ModDelay", kH, 629, 72, nullptr, 0, kStd },
        { "Note", "Slicer_Symphonic_Note", "$Note", kH, 629, 157, "Symphonic_Note", 0, kStd },
    };
    constexpr FxControl kPhaser[] = {
        { "Frequency", "Phaser_Frequency", "$Frequency", kH, 129, 31, nullptr, 0, kStd },
        { "Depth", "Phaser_Depth", "$Depth", kH, 129, 115, nullptr, 0, kStd },
        { "Wet/Dry", "Phaser_MixBalance", kMixBalance, kV, 416, 53, nullptr, 0, kStd },
        { "Feedback Gain", "Phaser_FeedbackGain", "$FeedbackGain", kH, 129, 200, nullptr, Nominal, kMedium },
        { "Stage", "Phaser_Stage", "$Stage", kH, 506, 200, nullptr, 0, kStd },
        { "HPF", "Phaser_HPF", "$HPF", kH, 754, 31, nullptr, 0, kStd },
        { "LPF", "Phaser_LPF", "$LPF", kH, 754, 115, nullptr, BarFromKnob, kStd },
        { "Note", "Slider_Phaser_Note", "$Note", kH, 754, 200, "Phaser_Note", 0, kStd },
    };
    // The vertical sliders stand 125 pixels apart (602, 727, 852), just enough for their 124-pixel
    // labels to lie side by side. This is also the one page whose Wet/Dry marks a nominal value.
    constexpr FxControl kDualPitch[] = {
        { "Pitch 1", "Slider_DualPitch_Pitch1", "$Pitch1", kH, 6, 31, nullptr, Nominal, kStd },
        { "Fine 1", "Slider_DualPitch_Fine1", "$Fine1", kH, 6, 115, nullptr, Nominal, kStd },
        { "Pan 1", "Slider_DualPitch_Pan1", "$Pan1", kH, 6, 200, nullptr, Nominal, kStd },
        { "Pitch 2", "Slider_DualPitch_Pitch2", "$Pitch2", kH, 254, 31, nullptr, Nominal, kStd },
        { "Fine 2", "Slider_DualPitch_Fine2", "$Fine2", kH, 254, 115, nullptr, Nominal, kStd },
        { "Pan 2", "Slider_DualPitch_Pan2", "$Pan2", kH, 254, 200, nullptr, Nominal, kStd },
        { "Level 1", "Slider_DualPitch_Level1", "$Level1", kV, 602, 53, nullptr, Nominal, kStd },
        { "Level 2", "Slider_DualPitch_Level2", "$Level2", kV, 727, 53, nullptr, Nominal, kStd },
        { "Wet/Dry", "Slider_DualPitch_WetDry", kMixBalance, kV, 852, 53, nullptr, Nominal, kStd },
        { "Delay 1", "Slider_DualPitch_Delay1", "$Delay1", kH, 1006, 31, nullptr, 0, kStd },
        { "Feedback Gain 1", "Slider_DualPitch_FeedbackGain1", "$FeedbackGain1", kH, 1006, 115, nullptr, Nominal,
            kLong },
        { "Delay 2", "Slider_DualPitch_Delay2", "$Delay2", kH, 1254, 31, nullptr, 0, kStd },
        { "Feedback Gain 2", "Slider_DualPitch_FeedbackGain2", "$FeedbackGain2", kH, 1254, 115, nullptr, Nominal,
            kLong },
        { "Note 1", "Slider_DualPitch_Note1", "$Note1", kH, 1629, 72, "DualPitch_Note1", 0, kStd },
        { "Note 2", "Slider_DualPitch_Note2", "$Note2", kH, 1629, 157, "DualPitch_Note2", 0, kStd },
    };

    // N is deduced from the array reference, so the stored count follows the table when a control
    // is added or removed; a plain pointer parameter would lose the size.
    template <size_t N>
    constexpr FxPage page(int32_t width, const FxControl (&controls)[N], bool transparentLabels, int32_t noteHeight,
        const char* prefix = "", const FxControl* lead = nullptr, const char* noteBase = nullptr)
    {
        return FxPage { width, prefix, lead, controls, N, transparentLabels, noteHeight, noteBase };
    }

    // Indexed by effect type.
    constexpr FxPage kPages[] = {
        page(1000, kReverbHD, true, 20, "", &kRoomSize),
        page(1000, kReverbHD, true, 20, "", &kRoomSize),
        page(1000, kReverbHD, true, 20, "", &kPlateType),
        page(1500, kReverbR3, true, 20),
        page(1500, kReverbR3, true, 20),
        page(1500, kReverbR3, true, 20),
        page(1500, kEarlyReflections, false, 20),
        page(1500, kEarlyReflections, false, 20),
        page(1000, kSimpleDelay, true, 20, "MonoDelay_", nullptr, "BaseMonoDelayNote"),
        page(1500, kStereoDelay, true, 20),
        page(2000, kDelayLcr, true, 20),
        page(1500, kEcho, true, 20),
        page(1000, kSimpleDelay, true, 20, "PingPongDelay_", nullptr, "BasePingPongDelayNote"),
        page(1000, kChorus, false, 24),
        page(1000, kFlange, false, 24),
        page(1000, kSymphonic, false, 24),
        page(1000, kPhaser, false, 24),
        page(2000, kDualPitch, true, 20),
    };

    // Null for a type beyond the table, which both callers take to mean an effect without a page.
    // The result points at constant data and can be kept.
    const FxPage* pageOf(uint32_t effectType)
    {
        return effectType < std::size(kPages) ? &kPages[effectType] : nullptr;
    }

    // Walks the lead control (when there is one), then the page's controls.
    template <typename Visit> void forEachControl(const FxPage& page, Visit visit)
    {
        // The lead comes first, so its records directly follow the page base. The constructor and
        // noteBaseNames share this walk, which keeps their orders equal.
        if (page.lead != nullptr)
            visit(*page.lead);
        for (size_t index = 0; index < page.count; ++index)
            visit(page.controls[index]);
    }

    // An empty note base name stands for the page's own.
    const char* noteBaseOf(const FxPage& page, const FxControl& control)
    {
        // Null means that the control has no note and a non-empty name is used as it stands. Only
        // "" falls through to the page, so the one Note entry of kSimpleDelay becomes
        // "BaseMonoDelayNote" for type 8 and "BasePingPongDelayNote" for type 12.
        if (control.noteBase == nullptr || *control.noteBase != '\0')
            return control.noteBase;
        return page.noteBase;
    }

    KVariant zero()
    {
        return KVariant(static_cast<int32_t>(0));
    }

    // The values are assigned by position, so they must keep the field order of the property
    // struct. Orientation changes only its own field and the two bar images; the flags change only
    // the bar mode and the trailing nominal mark.
    Widget_SliderProperty makeSliderBlock(int32_t orientation, uint8_t flags)
    {
        const bool horizontal = orientation == kHorizontal;
        constexpr int32_t kBarToKnob = 0;
        constexpr int32_t kKnobToEnd = 3;
        constexpr int32_t kPlainSlider = 1;
        constexpr int32_t kCentred = 132;
        return Widget_SliderProperty { { orientation, zero(), UIWidgets::BackgroundImage,
                                           horizontal ? ":/Common/Slider/sld_bar_h_fg" : ":/Common/Slider/sld_bar_v_fg",
                                           zero(), UIWidgets::BackgroundImage,
                                           horizontal ? ":/Common/Slider/sld_bar_h_bg" : ":/Common/Slider/sld_bar_v_bg",
                                           44, 46, 0, true, 1.0F, zero(), 0, "white", nullptr, nullptr,
                                           UIWidgets::BackgroundImage, ":/Common/Slider/sld_knob_dot",
                                           ":/Common/Slider/sld_knob_dot_handled", true, "", kCentred, true,
                                           (flags & BarFromKnob) != 0 ? kKnobToEnd : kBarToKnob },
            kPlainSlider, static_cast<uint8_t>((flags & Nominal) != 0 ? 1 : 0) };
    }

    // One block per orientation, bar mode and nominal mark.
    const Widget_SliderProperty& sliderBlock(int32_t orientation, uint8_t flags)
    {
        // Built on the first call and kept until the program ends, so that records of different
        // pages can point at them. The rows must follow the index below: horizontal before
        // vertical, and in each half none, Nominal, BarFromKnob, both.
        static const Widget_SliderProperty blocks[]
            = { makeSliderBlock(kHorizontal, 0), makeSliderBlock(kHorizontal, Nominal),
                  makeSliderBlock(kHorizontal, BarFromKnob), makeSliderBlock(kHorizontal, Nominal | BarFromKnob),
                  makeSliderBlock(kVertical, 0), makeSliderBlock(kVertical, Nominal),
                  makeSliderBlock(kVertical, BarFromKnob), makeSliderBlock(kVertical, Nominal | BarFromKnob) };
        // A vertical slider with Nominal gives 4 + 1 = 5. The mask matters for the flange note:
        // its SliderFirst is 4, which unmasked would pick the plain vertical block for a
        // horizontal slider.
        const size_t index = (orientation == kVertical ? 4 : 0) + (flags & (Nominal | BarFromKnob));
        return blocks[index];
    }

    constexpr int32_t kAlignTopLeft = 33;
    // Serves both to paint the name and to measure it in the constructor; with two different fonts
    // the measured width would not fit the painted text.
    constexpr int32_t kNameFont = 12;
    constexpr int32_t kAlignTopRight = 34;
    constexpr int32_t kAlignTopCentre = 164;

    // Value labels pass showValue with an empty text, name labels pass their title without it. A
    // background of kind none needs no colour, hence the null.
    UIWidgets::PALabelProperty labelBlock(
        bool showValue, int32_t fontKey, const char* colour, int32_t alignment, const char* text, bool transparent)
    {
        return UIWidgets::PALabelProperty { showValue, fontKey, colour, alignment, text, zero(),
            transparent ? UIWidgets::BackgroundColour : UIWidgets::BackgroundNone,
            transparent ? "transparent" : nullptr };
    }

    // By orientation (horizontal, vertical) and background (none, transparent).
    const UIWidgets::PALabelProperty& valueLabelBlock(int32_t orientation, bool transparent)
    {
        // Four blocks serve all value labels, since nothing in them belongs to a single control;
        // the parameter is in the record. A vertical label on a transparent page takes index 2 + 1
        // = 3.
        static const UIWidgets::PALabelProperty blocks[] = {
            labelBlock(true, 13, "white", kAlignTopRight, "", false),
            labelBlock(true, 13, "white", kAlignTopRight, "", true),
            labelBlock(true, 13, "white", kAlignTopCentre, "", false),
            labelBlock(true, 13, "white", kAlignTopCentre, "", true),
        };
        return blocks[(orientation == kVertical ? 2 : 0) + (transparent ? 1 : 0)];
    }

    const UIWidgets::PABaseProperty& noteBaseBlock()
    {
        static const UIWidgets::PABaseProperty block { zero(), UIWidgets::BackgroundColour, "lightgray" };
        return block;
    }

    const UIWidgets::PABaseProperty& pageBaseBlock()
    {
        static const UIWidgets::PABaseProperty block { zero(), UIWidgets::BackgroundNone, nullptr };
        return block;
    }

    // The name, parameter and block are kept as pointers and must outlive the record. Name and
    // parameter may be null, as for the page base. Only sliders pass control as true, which sets
    // two neighbouring bytes of the record to 1.
    ZephraWidgetRecord record(
        uint32_t type, const char* name, const QRect& rect, const char* parameter, bool control, const void* block)
    {
        return ZephraWidgetRecord { type, name, 0, rect.x(), rect.y(), rect.width(), rect.height(), parameter, nullptr,
            nullptr, static_cast<uint8_t>(control ? 1 : 0), static_cast<uint8_t>(control ? 1 : 0), 0, nullptr, nullptr,
            block, nullptr };
    }
} // namespace

FxPageTable::FxPageTable(uint32_t effectType)
{
    // A type without a page leaves the table wholly empty, without even an end record; records()
    // turns that into null.
    const FxPage* page = pageOf(effectType);
    if (page == nullptr)
        return;
    // Has to be the first record, because pageBase() returns the start of the table.
    m_records.push_back(record(ZephraWidgetFactory::TypeBase, nullptr, QRect(0, 0, page->width, kPageHeight), nullptr,
        false, &pageBaseBlock()));
    forEachControl(*page, [this, page](const FxControl& control) {
        const bool vertical = control.orientation == kVertical;
        const LabelWidths& widths = kLabelWidths[static_cast<size_t>(control.shape)];
        QRect nameRect;
        QRect valueRect;
        if (vertical) {
            // Both labels are 124 wide from x - 40, so their centre is x + 22, the middle of the
            // 44-pixel slider.
            nameRect = QRect(control.x - 40, control.y - 44, 124, 24);
            valueRect = QRect(control.x - 40, control.y - 23, 124, 24);
        } else {
            constexpr int32_t kNameOffset = 21;
            constexpr int32_t kLabelRise = 16;
            // Placed by the name's nominal share, before the name is widened, so a long title
            // never shifts the value.
            valueRect
                = QRect(control.x + kNameOffset + widths.name, control.y - kLabelRise, widths.value, widths.height);
            // As wide as its text needs: a long name runs on under the right-aligned value.
            nameRect = QRect(control.x + kNameOffset, control.y - kLabelRise, widths.name, widths.height);
            // The share is the minimum. A Standard title that needs 130 pixels gets 130 instead of
            // 112 and reaches 18 pixels into the value's rectangle.
            nameRect.setWidth(std::max(widths.name,
                UIWidgets::textBounds(nameRect, QString::fromLatin1(control.title), kNameFont, kAlignTopLeft).width()));
        }
        // The title differs per control, so each name label needs a block of its own. In a vector,
        // growth would move the blocks and leave earlier records with dangling pointers.
        m_nameBlocks.push_back(labelBlock(false, kNameFont, "#bebebe", vertical ? kAlignTopCentre : kAlignTopLeft,
            control.title, page->transparentLabels));
        m_records.push_back(
            record(ZephraWidgetFactory::TypeLabel, nullptr, nameRect, nullptr, false, &m_nameBlocks.back()));

        // The string must be in the deque before its c_str() is taken: a short string can keep its
        // characters inside the object, so copying or moving it later would break the record's
        // pointer.
        m_objectNames.push_back(std::string(page->sliderPrefix) + control.slider);
        const ZephraWidgetRecord slider = record(ZephraWidgetFactory::ConsoleSlider, m_objectNames.back().c_str(),
            vertical ? QRect(control.x, control.y, 44, 210) : QRect(control.x, control.y, 240, 46), control.parameter,
            true, &sliderBlock(control.orientation, control.flags));
        const char* noteBase = noteBaseOf(*page, control);
        // Without a note the control gets a plain value label. The return ends only this control's
        // turn; the walk goes on with the next one.
        if (noteBase == nullptr) {
            m_records.push_back(record(ZephraWidgetFactory::TypeLabel, nullptr, valueRect, control.parameter, false,
                &valueLabelBlock(control.orientation, page->transparentLabels)));
            m_records.push_back(slider);
            return;
        }
        constexpr int32_t kNoteOffset = 190;
        // Covers x + 190 to x + 224, above the right part of the 240-pixel slider, where the value
        // label would otherwise be.
        const ZephraWidgetRecord note = record(ZephraWidgetFactory::TypeBase, noteBase,
            QRect(control.x + kNoteOffset, control.y - page->noteHeight, 34, page->noteHeight), control.parameter,
            false, &noteBaseBlock());
        const bool sliderFirst = (control.flags & SliderFirst) != 0;
        m_records.push_back(sliderFirst ? slider : note);
        m_records.push_back(sliderFirst ? note : slider);
    });
    // Marks the end for readers, who get a bare pointer and no count, so it has to be added after
    // the last control.
    m_records.push_back(ZephraWidgetRecord {});
}

const ZephraWidgetRecord* FxPageTable::records() const
{
    // data() of an empty vector is not guaranteed to be null, so the empty case is tested.
    return m_records.empty() ? nullptr : m_records.data();
}

const ZephraWidgetRecord* FxPageTable::pageBase() const
{
    return records();
}

// Works from the constant tables alone, so no page object is needed. Type 10 gives DelayLcr_NoteL,
// DelayLcr_NoteC, DelayLcr_NoteR and DelayLcr_NoteFeedback; the reverb type 0 gives an empty list.
std::vector<std::string> FxPageTable::noteBaseNames(uint32_t effectType)
{
    std::vector<std::string> names;
    const FxPage* page = pageOf(effectType);
    if (page == nullptr)
        return names;
    forEachControl(*page, [&names, page](const FxControl& control) {
        // The test is needed because a std::string must not be made from a null pointer.
        if (const char* noteBase = noteBaseOf(*page, control))
            names.emplace_back(noteBase);
    });
    return names;
}

} // namespace ZEPHRA
