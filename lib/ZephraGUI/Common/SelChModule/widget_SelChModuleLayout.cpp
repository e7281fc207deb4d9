/*
 * Describes the dynamics, EQ and graphic-EQ panels as static tables of widget records: type, name,
 * place, parameter, input and a pointer to the property block of that type. An empty record ends
 * each table, and containers point to a further table of children ended the same way. Records hold
 * bare pointers to blocks, children and computed texts, so whatever they point to is static too; a
 * table is built on the first call and the same one is returned afterwards. The graphic-EQ bands
 * are generated in loops from shared name, parameter and position helpers, which are also open to
 * callers that need to find a band's widget.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleLayout.h"

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleStyles.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUIWidget/gui_PAMeter.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include <array>
#include <string>
#include <vector>

namespace ZEPHRA {

namespace {
    using SelChStyle::buttonBlock;
    using SelChStyle::ModeSelect;
    using SelChStyle::ModeToggle;
    using UIWidgets::BackgroundColour;
    using UIWidgets::BackgroundImage;
    using UIWidgets::BackgroundNone;
    using UIWidgets::PABaseProperty;
    using UIWidgets::PAButtonProperty;
    using UIWidgets::PALabelProperty;

    constexpr uint32_t kBase = ZephraWidgetFactory::TypeBase;
    constexpr uint32_t kLabel = ZephraWidgetFactory::TypeLabel;
    constexpr uint32_t kButton = ZephraWidgetFactory::TypeButton;
    constexpr uint32_t kSlider = ZephraWidgetFactory::ConsoleSlider;
    constexpr uint32_t kMeter = ZephraWidgetFactory::ConsoleMeter;
    constexpr uint32_t kScrollArea = ZephraWidgetFactory::ConsoleScrollArea;

    // The off value first, then the on value, as the toggle buttons below take them.
    constexpr int32_t kOffOn[2] = { 0, 1 };
    constexpr int32_t kCentred = SelChStyle::kCentred;
    constexpr int32_t kMeterIntervalMs = 60;
    constexpr int32_t kGainReductionMeterType = 23;
    constexpr int32_t kGainReductionPoint = 17;
    constexpr int32_t kGateMeterGroup = 12;
    constexpr int32_t kScrollAnimationMs = 50;
    // Off the 43-pixel pitch.
    constexpr int32_t kBand8FaderX = 339;
    // The pitch would put this label at -6 + 43 * 19 = 811; it stands five pixels further right.
    constexpr int32_t kBand19ValueLabelX = 816;

    // The file's other constant blocks use this value. Objects at namespace level are built in the
    // order they are defined, so it has to stay above kNoBackground and kScale.
    const KVariant kZero(static_cast<int32_t>(0));

    // record() turns this into two flags: Click sets the first, ClickFocus sets both.
    // OneKnobSlider is the only record made with ClickFocus.
    enum Input : uint8_t { NoInput = 0, Click = 1, ClickFocus = 2 };

    ZephraWidgetRecord record(uint32_t type, const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
        Input input, const void* block, const char* parameter = nullptr, int32_t tag = 0)
    {
        // The values are matched to the fields by position, so a change of field order in
        // ZephraWidgetRecord must be followed here. The block arrives as an untyped pointer: the
        // compiler cannot tell whether it suits the record type, so a button record must be given
        // a button block, a label record a label block and so on.
        return ZephraWidgetRecord { type, name, tag, x, y, width, height, parameter, nullptr, nullptr,
            static_cast<uint8_t>(input != NoInput ? 1 : 0), static_cast<uint8_t>(input == ClickFocus ? 1 : 0), 0,
            nullptr, nullptr, block, nullptr };
    }

    ZephraWidgetRecord withChildren(ZephraWidgetRecord parent, const ZephraWidgetRecord* children)
    {
        // Works on a copy and stores only the pointer. The child array must therefore outlive the
        // table and finish with an empty record.
        parent.children = children;
        return parent;
    }

    PABaseProperty fill(const char* colour)
    {
        return PABaseProperty { kZero, BackgroundColour, colour };
    }

    PABaseProperty image(const char* path)
    {
        return PABaseProperty { kZero, BackgroundImage, path };
    }

    const PABaseProperty kNoBackground { kZero, BackgroundNone, nullptr };

    Widget_MeterProperty gainReductionMeter(int32_t meterGroup)
    {
        // The compressor and the gate differ only in the meter group, 0 and 12; point, pictures,
        // interval and type are common to both.
        return Widget_MeterProperty { UIWidgets::PAMeter::kVertical, 1, kMeterIntervalMs, 0, meterGroup,
            kGainReductionPoint, 0, BackgroundImage, ":/SelChView/GateComp/meter_selch_gr_fg", BackgroundImage,
            ":/SelChView/GateComp/meter_selch_gr_bg", kGainReductionMeterType };
    }

    // The gain-reduction meter inside its scale.
    ZephraWidgetRecord meterRecord(const Widget_MeterProperty& meter)
    {
        // Keeps the address of the caller's block, so that block must be static. A temporary would
        // compile here and leave the record pointing at a dead object.
        return record(kMeter, "MeterGr", 4, 12, 6, 145, NoInput, &meter);
    }

    const PABaseProperty kScale = image(":/SelChView/GateComp/meter_selch_standard_text_scale");

    // The position in this list is the band number used throughout: band 0 is "20" and band 30 is
    // "20k". Reordering it would put wrong captions on the faders, whose parameters are numbered
    // by the same index.
    constexpr const char* kBandTexts[SelChModuleLayout::kGEQBandCount] = { "20", "25", "31.5", "40", "50", "63", "80",
        "100", "125", "160", "200", "250", "315", "400", "500", "630", "800", "1k", "1.25k", "1.6k", "2k", "2.5k",
        "3.15k", "4k", "5k", "6.3k", "8k", "10k", "12.5k", "16k", "20k" };

    // Names and parameters of the graphic-EQ bands, made once.
    struct GEQBandTexts {
        // These strings own the characters that the records and the name functions hand out
        // through c_str(), so they must not be changed once the object is made.
        std::array<std::string, SelChModuleLayout::kGEQBandCount> faderNames;
        std::array<std::string, SelChModuleLayout::kGEQBandCount> valueLabelNames;
        std::array<std::string, SelChModuleLayout::kGEQBandCount> gainNames;

        GEQBandTexts()
        {
            for (int32_t band = 0; band < SelChModuleLayout::kGEQBandCount; ++band) {
                // Fader names count from one with two digits, while the parameter path counts from
                // zero: band 4 gives "SliderFader05" and "#SEL_CH/GEQ:0/Band:4/Gain:0", band 9
                // gives "SliderFader10".
                const std::string number = std::to_string(band + 1);
                faderNames[band] = "SliderFader" + std::string(number.size() < 2 ? "0" : "") + number;
                // Bands 10 to 29 are numbered one up; band 30 takes the free "GeqG10".
                const int32_t labelNumber = band < 10 ? band : (band < 30 ? band + 1 : 10);
                // Band 9 becomes "GeqG9", band 10 "GeqG11", band 29 "GeqG30" and band 30 "GeqG10".
                // The names stay unique but do not follow the band order, so a label should be
                // looked up through geqValueLabelName and not by a number put together elsewhere.
                valueLabelNames[band] = "GeqG" + std::to_string(labelNumber);
                gainNames[band] = "#SEL_CH/GEQ:0/Band:" + std::to_string(band) + "/Gain:0";
            }
        }

        static const GEQBandTexts& instance()
        {
            // Made on first use and kept to the end of the program, so pointers into it stay good
            // for every table and caller.
            static const GEQBandTexts texts;
            return texts;
        }
    };

    bool isBand(int32_t band)
    {
        return band >= 0 && band < SelChModuleLayout::kGEQBandCount;
    }

    const ZephraWidgetRecord* eqManualChildren()
    {
        // Q, F and G share the one knobAssign parameter and are told apart by their second value:
        // 3, 1 and 2. Two buttons with the same value there could not be distinguished.
        static const PAButtonProperty q = buttonBlock(SelChStyle::kKnobAssignTab, ModeSelect, "Q", { 0, 3 });
        static const PAButtonProperty f = buttonBlock(SelChStyle::kKnobAssignTab, ModeSelect, "F", { 0, 1 });
        static const PAButtonProperty g = buttonBlock(SelChStyle::kKnobAssignTab, ModeSelect, "G", { 0, 2 });
        static const PAButtonProperty on = buttonBlock(SelChStyle::kCircleSwitch, ModeToggle, "ON", kOffOn);
        static const char* const knobAssign = "/ConsoleStatus/GUI:0/View_SelChEQ:0/KnobAssign:0";
        // BandL_HPFOn and BandH_LPFOn have the same rectangle, x 160 to 198, which also lies
        // within LabelG (134 to 200). The table does not keep the three apart, so their visibility
        // has to.
        static const ZephraWidgetRecord children[] = {
            record(kButton, "LabelQ", 2, 0, 66, 42, Click, &q, knobAssign),
            record(kButton, "LabelF", 68, 0, 66, 42, Click, &f, knobAssign),
            record(kButton, "LabelG", 134, 0, 66, 42, Click, &g, knobAssign),
            record(kButton, "BandL_HPFOn", 160, 0, 38, 42, Click, &on, "#SEL_CH/PEQ:0/Bank:0/BandL:0/HPFOn:0"),
            record(kButton, "BandH_LPFOn", 160, 0, 38, 42, Click, &on, "#SEL_CH/PEQ:0/Bank:0/BandH:0/LPFOn:0"),
            ZephraWidgetRecord {},
        };
        return children;
    }

    const ZephraWidgetRecord* eqOneKnobChildren()
    {
        static const PALabelProperty value { true, 13, "white", SelChStyle::kRightCentred, nullptr, kZero,
            BackgroundNone, nullptr };
        static const Widget_SliderProperty slider = SelChStyle::sliderBlock(SelChStyle::kOneKnobSlider);
        // Label and slider are bound to the same parameter, so the number shown and the slider
        // position come from one value.
        static const char* const depth = "#SEL_CH/PEQ:0/Bank:0/OneKnob:0/Depth:0";
        static const ZephraWidgetRecord children[] = {
            record(kLabel, "OneKnobValue", 159, 3, 42, 36, NoInput, &value, depth),
            record(kSlider, "OneKnobSlider", 0, 3, 170, 36, ClickFocus, &slider, depth),
            ZephraWidgetRecord {},
        };
        return children;
    }

    const ZephraWidgetRecord* geqOverviewChildren()
    {
        static const PABaseProperty graph = image(":/SelChView/GEQ/GEQ_bg_graph");
        // The captions are every sixth entry of kBandTexts, bands 0, 6, 12, 18, 24 and 30, with
        // their centres about 42 pixels apart. Each label record points to its own block here, so
        // the order of this list must match the records below.
        static const PALabelProperty scale[] = {
            { false, 0, "white", kCentred, "20", kZero, BackgroundNone, nullptr },
            { false, 0, "white", kCentred, "80", kZero, BackgroundNone, nullptr },
            { false, 0, "white", kCentred, "315", kZero, BackgroundNone, nullptr },
            { false, 0, "white", kCentred, "1.25k", kZero, BackgroundNone, nullptr },
            { false, 0, "white", kCentred, "5k", kZero, BackgroundNone, nullptr },
            { false, 0, "white", kCentred, "20k", kZero, BackgroundNone, nullptr },
        };
        static const ZephraWidgetRecord children[] = {
            record(kBase, "GraphOverview", 0, 11, 229, 25, Click, &graph),
            record(kLabel, "20", -2, 0, 22, 10, NoInput, &scale[0], nullptr, 1),
            record(kLabel, "80", 39, 0, 25, 10, NoInput, &scale[1], nullptr, 3),
            record(kLabel, "315", 81, 0, 25, 10, NoInput, &scale[2], nullptr, 5),
            record(kLabel, "1.25k", 123, 0, 25, 10, NoInput, &scale[3], nullptr, 7),
            record(kLabel, "5k", 165, 0, 25, 10, NoInput, &scale[4], nullptr, 9),
            record(kLabel, "20k", 207, 0, 22, 10, NoInput, &scale[5], nullptr, 11),
            ZephraWidgetRecord {},
        };
        return children;
    }

    // The band faders, the groove end piece and the band value labels, then the end record.
    const ZephraWidgetRecord* geqFaderBaseChildren()
    {
        // Completed before any address is taken: the records below point into this vector, and a
        // later push_back could move the blocks and leave those pointers dangling.
        static const std::vector<Widget_SliderProperty> faders = [] {
            std::vector<Widget_SliderProperty> blocks;
            for (const char* text : kBandTexts)
                blocks.push_back(SelChStyle::sliderBlock(SelChStyle::kBandFader, text));
            return blocks;
        }();
        static const PABaseProperty groove = image(":/SelChView/GEQ/GEQ_sld_bg");
        static const PALabelProperty value { true, 2, "white", kCentred, nullptr, kZero, BackgroundNone, nullptr };
        // The lambda uses the statics above without capturing them, so they must be declared, and
        // thus initialised, before it runs.
        static const std::vector<ZephraWidgetRecord> children = [] {
            const GEQBandTexts& texts = GEQBandTexts::instance();
            std::vector<ZephraWidgetRecord> records;
            // The band is also stored as the record's tag. Faders are 55 pixels wide on a 43-pixel
            // pitch, so neighbours overlap by 12.
            for (int32_t band = 0; band < SelChModuleLayout::kGEQBandCount; ++band)
                records.push_back(record(kSlider, texts.faderNames[band].c_str(), SelChModuleLayout::geqFaderX(band),
                    12, 55, 93, Click, &faders[band], texts.gainNames[band].c_str(), band));
            // Begins where the last fader ends: -6 + 43 * 30 + 55 = 1339.
            records.push_back(record(kBase, nullptr, 1339, 12, 43, 93, NoInput, &groove));
            for (int32_t band = 0; band < SelChModuleLayout::kGEQBandCount; ++band)
                records.push_back(
                    record(kLabel, texts.valueLabelNames[band].c_str(), SelChModuleLayout::geqValueLabelX(band), 0, 55,
                        12, NoInput, &value, texts.gainNames[band].c_str(), band));
            // The loops add no end mark of their own; without this record a reader of the table
            // would run past the vector's data.
            records.push_back(ZephraWidgetRecord {});
            return records;
        }();
        return children.data();
    }

    const ZephraWidgetRecord* geqScrollContent()
    {
        // One base carries the whole row of bands, so the scroll area has a single child. Its
        // width is 31 pitches of 43 pixels, 1333.
        static const ZephraWidgetRecord content[] = {
            withChildren(record(kBase, "FaderBase", 0, 0, 1333, 105, Click, &kNoBackground), geqFaderBaseChildren()),
            ZephraWidgetRecord {},
        };
        return content;
    }
} // namespace

int32_t SelChModuleLayout::geqFaderX(int32_t band)
{
    // Band 0 starts at -6 and band 1 at 37. Band 8 stands at 339, one pixel right of the 338 the
    // pitch gives. The band is not range-checked here, unlike in the name functions.
    return band == 8 ? kBand8FaderX : -6 + kGEQBandPitch * band;
}

int32_t SelChModuleLayout::geqValueLabelX(int32_t band)
{
    // Same rule as the faders but with a different exception, so bands 8 and 19 have a label that
    // is not exactly in line with its fader.
    return band == 19 ? kBand19ValueLabelX : -6 + kGEQBandPitch * band;
}

const char* SelChModuleLayout::geqFaderName(int32_t band)
{
    // Null outside the band range, so a caller must test the result before using it as a text. A
    // returned pointer stays valid and need not be copied or freed.
    return isBand(band) ? GEQBandTexts::instance().faderNames[band].c_str() : nullptr;
}

const char* SelChModuleLayout::geqValueLabelName(int32_t band)
{
    return isBand(band) ? GEQBandTexts::instance().valueLabelNames[band].c_str() : nullptr;
}

const char* SelChModuleLayout::geqBandText(int32_t band)
{
    return isBand(band) ? kBandTexts[band] : nullptr;
}

const ZephraWidgetRecord* SelChModuleLayout::compTable()
{
    static const PAButtonProperty on = buttonBlock(SelChStyle::kGreenSwitch, ModeToggle, "DYN 2", kOffOn);
    static const SelChStyle::ButtonLook oneKnobLook { 2,
        { { 13, "#a6a6a6", nullptr, BackgroundImage, ":/SelChView/EQ/1knob_btn_off_default",
              ":/SelChView/EQ/1knob_btn_off_pressed" },
            { 13, "#181818", nullptr, BackgroundImage, ":/SelChView/EQ/1knob_btn_on_default",
                ":/SelChView/EQ/1knob_btn_on_pressed" } } };
    static const PAButtonProperty oneKnob = buttonBlock(oneKnobLook, ModeToggle, nullptr, kOffOn);
    static const Widget_MeterProperty meter = gainReductionMeter(0);
    static const ZephraWidgetRecord scale[] = { meterRecord(meter), ZephraWidgetRecord {} };
    // Widget_SelChModuleGateComp finds "GraphBase" and "MeterGr" by these names and paints black
    // under "GRScale", so a renamed record would lose its graph, meter or ground. GraphBase takes
    // no input here because the panel makes it clickable itself. Its 150 by 160 pixels hold the
    // curve, which lies at 0, 6 and measures 150 by 149.
    static const ZephraWidgetRecord table[] = {
        record(kButton, "Dyn2On", 3, 5, 66, 42, Click, &on, "#SEL_CH/Comp:0/On:0"),
        record(kBase, "GraphBase", 5, 51, 150, 160, NoInput, &kNoBackground),
        withChildren(record(kBase, "GRScale", 160, 51, 23, 158, NoInput, &kScale), scale),
        record(kButton, "ButtonOneKnob", 78, 5, 50, 42, Click, &oneKnob, "#SEL_CH/Comp:0/Bank:0/OneKnob:0/On:0"),
        ZephraWidgetRecord {},
    };
    return table;
}

const ZephraWidgetRecord* SelChModuleLayout::gateTable()
{
    static const PAButtonProperty on = buttonBlock(SelChStyle::kGreenSwitch, ModeToggle, "DYN 1", kOffOn);
    static const Widget_MeterProperty meter = gainReductionMeter(kGateMeterGroup);
    static const ZephraWidgetRecord scale[] = { meterRecord(meter), ZephraWidgetRecord {} };
    // The graph and the scale have the same names and places as in compTable, which lets one panel
    // base serve both. Only the one-knob button has no counterpart here.
    static const ZephraWidgetRecord table[] = {
        record(kButton, "Dyn1On", 3, 5, 66, 42, Click, &on, "#SEL_CH/Gate:0/On:0"),
        record(kBase, "GraphBase", 5, 51, 150, 160, NoInput, &kNoBackground),
        withChildren(record(kBase, "GRScale", 160, 51, 23, 158, NoInput, &kScale), scale),
        ZephraWidgetRecord {},
    };
    return table;
}

const ZephraWidgetRecord* SelChModuleLayout::eqTable()
{
    static const PAButtonProperty eqOn = buttonBlock(SelChStyle::kGreenSwitch, ModeToggle, "EQ", kOffOn);
    static const PAButtonProperty lpfOn = buttonBlock(SelChStyle::kLightGreenSwitch, ModeToggle, "LPF", kOffOn);
    static const PAButtonProperty hpfOn = buttonBlock(SelChStyle::kLightGreenSwitch, ModeToggle, "HPF", kOffOn);
    static const SelChStyle::ButtonLook oneKnobLook { 2,
        { { 0, "white", nullptr, BackgroundImage, ":/SelChView/EQ/1knob_btn_off_default",
              ":/SelChView/EQ/1knob_btn_off_pressed" },
            { 0, "white", nullptr, BackgroundImage, ":/SelChView/EQ/1knob_btn_on_default",
                ":/SelChView/EQ/1knob_btn_on_pressed" } } };
    static const PAButtonProperty oneKnob = buttonBlock(oneKnobLook, ModeToggle, nullptr, kOffOn);
    static const PABaseProperty strip = fill("#0e0e0e");
    static const PABaseProperty graph = fill("#000000");
    // Two pairs share a place: LPFOn with HPFOn, and ManualBase with OneKnobBase. Both members of
    // a pair are created, so whoever uses the table must show the one that applies. The two bases
    // can also share the strip block, since a record only points to it.
    static const ZephraWidgetRecord table[] = {
        record(kButton, "EQOn", 2, 7, 66, 42, Click, &eqOn, "#SEL_CH/PEQ:0/On:0"),
        record(kButton, "LPFOn", 71, 7, 66, 42, Click, &lpfOn, "#SEL_CH/PEQ:0/Bank:0/LPF:0/On:0"),
        record(kButton, "HPFOn", 71, 7, 66, 42, Click, &hpfOn, "#SEL_CH/PEQ:0/Bank:0/HPF:0/On:0"),
        record(kButton, "OneKnobOn", 142, 8, 50, 42, Click, &oneKnob, "#SEL_CH/PEQ:0/Bank:0/OneKnob:0/On:0"),
        withChildren(record(kBase, "ManualBase", 193, 8, 204, 42, NoInput, &strip), eqManualChildren()),
        record(kBase, "Graph", 4, 55, 434, 279, Click, &graph),
        withChildren(record(kBase, "OneKnobBase", 193, 8, 204, 42, NoInput, &strip), eqOneKnobChildren()),
        ZephraWidgetRecord {},
    };
    return table;
}

const ZephraWidgetRecord* SelChModuleLayout::geqTable()
{
    static const PAButtonProperty geqOn = buttonBlock(SelChStyle::kGreenSwitch, ModeToggle, "GEQ", kOffOn);
    static const PABaseProperty bandsLabel = image(":/SelChView/GEQ/GEQ_bg_availablebands");
    static const PABaseProperty overview = fill("#000000");
    // Scrolling is given the band pitch as its step. The area is 215 pixels wide, which is five
    // pitches of 43, so five bands fit in view.
    static const UIWidgets::PAScrollAreaProperty faderScroll { UIWidgets::PAScrollArea::kHorizontal, kGEQBandPitch,
        kScrollAnimationMs };
    // Its source names a colour, but with type 0 nothing is drawn.
    static const PABaseProperty assignWrapper { kZero, BackgroundNone, "lightgray" };
    static const SelChStyle::ButtonLook assignLook { 2,
        { { 13, "#a6a6a6", nullptr, UIWidgets::BackgroundNinePatch, ":/SelChView/GEQ/fader_btn_off",
              ":/SelChView/GEQ/fader_btn_off_handled" },
            { 13, "#181818", nullptr, UIWidgets::BackgroundNinePatch, ":/SelChView/GEQ/fader_btn_on",
                ":/SelChView/GEQ/fader_btn_on_handled" } } };
    static const PAButtonProperty faderAssign = buttonBlock(assignLook, ModeToggle, nullptr, kOffOn);
    static const PALabelProperty bands { false, 11, "white", kCentred, nullptr, kZero, BackgroundNone, nullptr };
    static const PABaseProperty gainScale = image(":/SelChView/GEQ/GEQ_bg_left");
    // FaderAssign is bound to a console-wide setup parameter and not to "#SEL_CH", so it does not
    // change with the selected channel. Its wrapper is a sibling that surrounds it (194 to 244
    // around 205 to 242), not its parent, so both are placed in panel coordinates. AvailableBands
    // has neither text nor parameter here; its content must be set by the user of the table.
    static const ZephraWidgetRecord table[] = {
        record(kButton, "GEQOn", 1, 5, 66, 42, Click, &geqOn, "#SEL_CH/GEQ:0/On:0"),
        record(kBase, "AvailableBandsLabel", 132, 18, 48, 23, NoInput, &bandsLabel),
        withChildren(record(kBase, "OverviewBase", 6, 52, 229, 36, NoInput, &overview), geqOverviewChildren()),
        withChildren(record(kScrollArea, "FaderScroll", 21, 94, 215, 105, Click, &faderScroll), geqScrollContent()),
        record(kBase, "FaderAssignWrapper", 194, 0, 50, 51, Click, &assignWrapper),
        record(
            kButton, "FaderAssign", 205, 13, 37, 29, Click, &faderAssign, "/ConsoleSetup/Common:0/GEQOnFader:0/On:0"),
        record(kLabel, "AvailableBands", 183, 26, 20, 17, Click, &bands),
        record(kBase, "GainScale", 6, 105, 14, 93, Click, &gainScale),
        ZephraWidgetRecord {},
    };
    return table;
}

} // namespace ZEPHRA
