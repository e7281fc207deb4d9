/*
 * Builds the widget records that the gate and compressor views have in common, with a Variant
 * supplying tags, points, parameters and the few differences in look. The Block constructor first
 * makes the switch and meter blocks as its own members, then fills named records that point at
 * them or at looks shared by both views. leadingRecords() hands out the first run of records in
 * display order; the others are taken from the Block one by one. The Block has to outlive any
 * array made from its records.
 */
#include "ZephraGUI/Common/SelChModule/view_SelChGateCompMeters_p.h"

#include "ZephraGUI/Common/SelChModule/view_SelChLayoutRecords_p.h"

#include "UI/GUIWidget/gui_PAMeter.h"

namespace ZEPHRA {
namespace SelChGateCompMeters {

    using namespace SelChLayoutKit;

    namespace {
        // Used for the gain reduction meter alone; the other meters get their settings from
        // standardMeterBlock.
        constexpr int32_t kGainReductionMeterType = 11;
        constexpr int32_t kMeterIntervalMs = 60;
        constexpr int32_t kMeterGroup = 0;

        // The looks both views share.
        struct SharedBlocks {
            UIWidgets::PALabelProperty key = textBlock(10, "#bebebe", SelChStyle::kCentred, "KEY");
            UIWidgets::PALabelProperty in = textBlock(10, "#bebebe", SelChStyle::kCentred, "IN");
            // The same picture exists as a label look here and as a base look below, because the
            // variant chooses which kind of widget shows the output's over mark.
            UIWidgets::PALabelProperty overLabel
                = textOnBlock(0, "white", SelChStyle::kCentred, nullptr, UIWidgets::BackgroundImage, kMeterOver);
            UIWidgets::PABaseProperty overBase = imageBlock(kMeterOver);
            UIWidgets::PABaseProperty scale = imageBlock(kStandardMeterScale);
            UIWidgets::PALabelProperty thresh = textBlock(12, "#bebebe", SelChStyle::kCentred, "Thresh");
            UIWidgets::PALabelProperty threshValue = valueBlock(13, "white", SelChStyle::kCentred);
            Widget_SliderProperty slider = SelChStyle::sliderBlock(SelChStyle::kVerticalThresholdSlider);
            UIWidgets::PABaseProperty grScale = imageBlock(":/GateComp/meter_gr_text_scale");
            UIWidgets::PALabelProperty gr = textBlock(10, "#bebebe", SelChStyle::kCentred, "GR");
            UIWidgets::PALabelProperty out = textBlock(10, "#bebebe", SelChStyle::kCentred, "OUT");
            UIWidgets::PABaseProperty mark = imageBlock(":/GateComp/gatecomp_meter_thresh");

            static const SharedBlocks& instance()
            {
                // Made on the first call and kept, so records of both views can point into it
                // without owning anything.
                static const SharedBlocks blocks;
                return blocks;
            }
        };

        // Mono and left read position 0, right position 1 unless the variant says otherwise.
        void fillMeters(
            Widget_MeterProperty (&meters)[3], int32_t point, int32_t rightPosition = 1, int32_t rightStepCount = 0)
        {
            // Index 0 is mono, 1 is left and 2 is right, and the records below rely on that order.
            // The step count goes to the right meter alone.
            meters[0] = standardMeterBlock({ kMeterGroup, point, 0 });
            meters[1] = standardMeterBlock({ kMeterGroup, point, 0 });
            meters[2] = standardMeterBlock({ kMeterGroup, point, rightPosition }, rightStepCount);
        }
    } // namespace

    // Records take the addresses of m_switch and the meter members, so a Block must stay where it
    // was built. A memberwise copy would carry records that still point into the first Block.
    Block::Block(const Variant& variant)
        : m_switch(SelChStyle::buttonBlock(variant.switchLook, SelChStyle::ModeToggle, nullptr, kOffOn))
        , m_grMeter { UIWidgets::PAMeter::kVertical, 1, kMeterIntervalMs, 0, kMeterGroup, variant.grPoint, 0,
            UIWidgets::BackgroundImage, ":/Common/Meter/meter_selch_gr_fg", UIWidgets::BackgroundImage,
            ":/Common/Meter/meter_selch_gr_bg", kGainReductionMeterType }
    {
        fillMeters(m_keyInMeters, variant.keyInPoint);
        // The input group alone lets the variant choose the right meter's position and step count;
        // the key-in and output groups keep the defaults of 1 and 0.
        fillMeters(m_inMeters, variant.inPoint, variant.inRightPosition, variant.inRightStepCount);
        fillMeters(m_outMeters, variant.outPoint);
        const SharedBlocks& shared = SharedBlocks::instance();
        moduleSwitch
            = record(kButton, nullptr, 6, 8, 126, 52, Click, &m_switch, variant.switchParameter, variant.switchTag);
        keyCaption = record(kLabel, nullptr, 7, 74, 37, 19, NoInput, &shared.key);
        keyInCaption = record(kLabel, nullptr, 15, 92, 22, 19, NoInput, &shared.in);
        keyInOver = record(kLabel, nullptr, 10, 117, 31, 11, NoInput, &shared.overLabel);
        // Mono stands between left and right and overlaps both by 2 pixels: left covers 16 to 24,
        // mono 22 to 30, right 28 to 36. The three are therefore alternatives, mono or the stereo
        // pair, and the input and output groups repeat the same offsets of 6.
        keyInMono = record(
            kMeter, "MeterKeyInMono", 22, 147, 8, 215, NoInput, &m_keyInMeters[0], nullptr, variant.keyInTags.mono);
        keyInLeft = record(
            kMeter, "MeterKeyInStL", 16, 147, 8, 215, NoInput, &m_keyInMeters[1], nullptr, variant.keyInTags.left);
        keyInRight = record(
            kMeter, "MeterKeyInStR", 28, 147, 8, 215, NoInput, &m_keyInMeters[2], nullptr, variant.keyInTags.right);
        inCaption = record(kLabel, nullptr, 60, 92, 22, 19, NoInput, &shared.in);
        inOver = record(kLabel, nullptr, 56, 117, 31, 11, NoInput, &shared.overLabel);
        inMono = record(kMeter, "MeterInMono", 68, 147, 8, 215, NoInput, &m_inMeters[0], nullptr, variant.inTags.mono);
        inLeft = record(kMeter, "MeterInStL", 62, 147, 8, 215, NoInput, &m_inMeters[1], nullptr, variant.inTags.left);
        inRight = record(kMeter, "MeterInStR", 74, 147, 8, 215, NoInput, &m_inMeters[2], nullptr, variant.inTags.right);
        // Fills the gap between the two groups: the right key-in meter ends at 36, the scale
        // covers 41 to 58, and the left input meter starts at 62.
        inScale = record(kBase, nullptr, 41, 130, 17, 234, NoInput, &shared.scale);
        // Moved the least from their places: "Thresh" fits its title 4 pixels wider, and the value
        // stands 2 pixels higher, clear of the slider's top.
        threshCaption
            = record(kLabel, nullptr, 99, 100, 64, 24, NoInput, &shared.thresh, nullptr, variant.threshCaptionTag);
        threshValue = record(kLabel, nullptr, 101, 120, 60, 23, NoInput, &shared.threshValue,
            variant.thresholdParameter, variant.threshValueTag);
        // Bound to the same parameter as the value label above, so both follow one threshold. The
        // name comes from the variant, so a lookup by name must use that view's own.
        thresholdSlider = record(kSlider, variant.sliderName, 108, 140, 44, 240, ClickFocus, &shared.slider,
            variant.thresholdParameter, variant.sliderTag);
        grScale = record(kBase, nullptr, 625, 133, 15, 212, NoInput, &shared.grScale);
        grCaption = record(kLabel, nullptr, 601, 92, 33, 21, NoInput, &shared.gr);
        grMeter = record(kMeter, "MeterGr", 614, 137, 8, 225, NoInput, &m_grMeter, nullptr, variant.grTag);
        outScale = record(kBase, nullptr, 674, 130, 17, 234, NoInput, &shared.scale);
        outCaption = record(kLabel, nullptr, 642, 92, 38, 21, NoInput, &shared.out);
        // Both branches have the same place and picture; only the widget kind differs, so code
        // that treats the widget as a label must match the variant's flag.
        outOver = variant.outOverIsLabel ? record(kLabel, nullptr, 644, 117, 31, 11, NoInput, &shared.overLabel)
                                         : record(kBase, nullptr, 644, 117, 31, 11, NoInput, &shared.overBase);
        outMono
            = record(kMeter, "MeterOutMono", 657, 147, 8, 215, NoInput, &m_outMeters[0], nullptr, variant.outTags.mono);
        outLeft
            = record(kMeter, "MeterOutStL", 651, 147, 8, 215, NoInput, &m_outMeters[1], nullptr, variant.outTags.left);
        outRight
            = record(kMeter, "MeterOutStR", 663, 147, 8, 215, NoInput, &m_outMeters[2], nullptr, variant.outTags.right);
        // Only the height comes from the variant. The record is kept out of leadingRecords(), so a
        // table must add it itself; the compressor's puts it last.
        thresholdMark
            = record(kBase, "threshholdMark", 0, variant.markY, 8, 10, NoInput, &shared.mark, nullptr, variant.markTag);
    }

    std::vector<ZephraWidgetRecord> Block::leadingRecords() const
    {
        // Sixteen copies, from the module switch to the threshold slider, whose pointers still
        // lead into this Block. The gain reduction and output records are not among them, nor is
        // an empty end record, so the caller has to append both before using the result as a
        // table.
        return { moduleSwitch, keyCaption, keyInCaption, keyInOver, keyInMono, keyInLeft, keyInRight, inCaption, inOver,
            inMono, inLeft, inRight, inScale, threshCaption, threshValue, thresholdSlider };
    }

} // namespace SelChGateCompMeters
} // namespace ZEPHRA
