/*
 * Builds the record tree of the graphic-EQ editor from function-local statics. Records hold plain
 * pointers to their names, parameters, property blocks and children, so whatever they point to
 * must live as long as the table, which is why blocks and strings are static here.
 * GEQLayout::table() joins the top-level records with two subtrees, one for the overview and one
 * for the scrolled fader strip. Each list ends with an empty record, because no count travels with
 * the pointer. The first call builds everything and later calls return the same address.
 */
#include "ZephraGUI/Common/widget_GEQLayout.h"

#include "ZephraGUI/ZephraWidgetFactory.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUIWidget/gui_PAMeter.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "UI/GUIWidget/gui_PASlider2.h"

#include <array>
#include <string>
#include <vector>

namespace ZEPHRA {

namespace {
    using UIWidgets::BackgroundColour;
    using UIWidgets::BackgroundImage;
    using UIWidgets::BackgroundNinePatch;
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

    constexpr int32_t kToggleButton = 0;
    constexpr int32_t kPushButton = 2;
    // 132 is the value of Qt::AlignCenter, 0x84, horizontal and vertical centring combined.
    constexpr int32_t kCentred = 132;
    // The scroll area's animation time: the GUI framework's default.
    constexpr int32_t kScrollAnimationMs = 50;
    constexpr int32_t kFaderKind = 2;
    constexpr int32_t kKnobFromBar = 1;
    constexpr int32_t kFaderTop = 20;
    constexpr int32_t kFaderHeight = 251;
    // Equals kFaderTop + kFaderHeight, 20 + 251: the value labels take the top 20 pixels and the
    // faders the rest. Change the three together.
    constexpr int32_t kStripHeight = 271;

    KVariant zero()
    {
        return KVariant(static_cast<int32_t>(0));
    }

    KVariant one()
    {
        return KVariant(static_cast<int32_t>(1));
    }

    // Named flags in place of two adjacent bools, which would be easy to swap in a call; an empty
    // {} means neither.
    struct Flags {
        bool clickable = false;
        bool opaque = false;
    };

    // Fills the aggregate by position, so the order here must follow the fields of
    // ZephraWidgetRecord; note that tag moves from last argument to third field. The block passes
    // as const void*, so the compiler cannot check that it suits the type: a kButton record needs
    // a PAButtonProperty, a kLabel record a PALabelProperty. Only the pointers are stored, so
    // name, parameter and block must outlive the record.
    ZephraWidgetRecord record(uint32_t type, const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
        Flags flags, const void* block, const char* parameter = nullptr, int32_t tag = 0)
    {
        return ZephraWidgetRecord { type, name, tag, x, y, width, height, parameter, nullptr, nullptr,
            static_cast<uint8_t>(flags.clickable ? 1 : 0), 0, static_cast<uint8_t>(flags.opaque ? 1 : 0), nullptr,
            nullptr, block, nullptr };
    }

    // Takes the parent by value and returns the changed copy, so it can wrap a record() call
    // inside an initialiser. The children must be a list closed by an end record.
    ZephraWidgetRecord withChildren(ZephraWidgetRecord parent, const ZephraWidgetRecord* children)
    {
        parent.children = children;
        return parent;
    }

    // The L and R tabs differ only in their caption and pictures.
    PAButtonProperty tabBlock(
        const char* caption, const char* off, const char* offHandled, const char* on, const char* onHandled)
    {
        return PAButtonProperty { kPushButton, false, caption, kCentred, 2,
            { { zero(), 13, "#dadada", nullptr, nullptr, BackgroundNinePatch, off, offHandled },
                { one(), 13, "#FFFFFF", nullptr, nullptr, BackgroundNinePatch, on, onHandled } },
            0 };
    }

    // A switch bound to its parameter: grey text when off, dark text when lit.
    PAButtonProperty switchBlock(
        const char* caption, const char* off, const char* offHandled, const char* on, const char* onHandled)
    {
        return PAButtonProperty { kToggleButton, true, caption, kCentred, 2,
            { { zero(), 13, "#a6a6a6", nullptr, nullptr, BackgroundNinePatch, off, offHandled },
                { one(), 13, "#181818", nullptr, nullptr, BackgroundNinePatch, on, onHandled } },
            0 };
    }

    Widget_SliderProperty faderBlock()
    {
        constexpr const char* kKnob = ":/GEQ/GEQ_knob";
        return Widget_SliderProperty { { UIWidgets::PASlider2::kVertical, zero(), BackgroundImage, ":/GEQ/GEQ_sld_fg",
                                           zero(), BackgroundImage, ":/GEQ/GEQ_sld_bg", 63, 29, 300, true, 1.0F, zero(),
                                           12, "black", nullptr, nullptr, BackgroundImage, kKnob, kKnob, true, nullptr,
                                           kCentred, true, kKnobFromBar },
            kFaderKind, 0 };
    }

    Widget_MeterProperty outputMeterBlock()
    {
        return Widget_MeterProperty { UIWidgets::PAMeter::kVertical, 0, 60, 0, 3, 14, 0, BackgroundImage,
            ":/Common/Meter/meter_selch_standard_fg", BackgroundImage, ":/Common/Meter/meter_selch_standard_bg", 10 };
    }

    // Names and parameters of the band faders, made once.
    struct BandTexts {
        // The records keep c_str() pointers into these strings, so the arrays must not be changed,
        // moved or destroyed once the records exist.
        std::array<std::string, GEQLayout::kBandCount> faderNames;
        std::array<std::string, GEQLayout::kBandCount> gainNames;

        BandTexts()
        {
            for (int32_t band = 0; band < GEQLayout::kBandCount; ++band) {
                const std::string number = std::to_string(band + 1);
                // Names count from 1 and are padded to two digits, while parameters count from 0:
                // band 0 gives SliderFader01 with Band:0, and band 30 gives SliderFader31 with
                // Band:30.
                faderNames[band] = "SliderFader" + std::string(number.size() < 2 ? "0" : "") + number;
                gainNames[band] = "#SEL_CH/GEQ:0/Band:" + std::to_string(band) + "/Gain:0";
            }
        }
    };

    // The overview graph and its frequency scale, then the end record.
    const ZephraWidgetRecord* overviewChildren()
    {
        static const PABaseProperty graph { zero(), BackgroundImage, ":/GEQ/GEQ_bg_graph" };
        static const PALabelProperty frequency[] = {
            { false, 6, "white", kCentred, "20", zero(), BackgroundColour, "black" },
            { false, 6, "white", kCentred, "40", zero(), BackgroundColour, "black" },
            { false, 6, "white", kCentred, "80", zero(), BackgroundColour, "black" },
            { false, 6, "white", kCentred, "160", zero(), BackgroundColour, "black" },
            { false, 6, "white", kCentred, "315", zero(), BackgroundColour, "black" },
            { false, 6, "white", kCentred, "630", zero(), BackgroundColour, "black" },
            { false, 6, "white", kCentred, "1.25k", zero(), BackgroundColour, "black" },
            { false, 6, "white", kCentred, "2.5k", zero(), BackgroundColour, "black" },
            { false, 6, "white", kCentred, "5k", zero(), BackgroundColour, "black" },
            { false, 6, "white", kCentred, "10k", zero(), BackgroundColour, "black" },
            { false, 6, "white", kCentred, "20k", zero(), BackgroundColour, "black" },
        };
        // The lambda needs no capture, since graph and frequency are static. The vector is const
        // once built, so the address from data() stays valid.
        static const std::vector<ZephraWidgetRecord> children = [] {
            std::vector<ZephraWidgetRecord> records { record(
                kBase, "GraphOverview", 24, 20, 575, 57, { true, false }, &graph) };
            // Label tags run from 1 to 11, unlike the fader tags, which start at 0.
            int32_t tag = 1;
            for (const PALabelProperty& label : frequency) {
                // The step of 54 pixels spans three bands at the overview's spacing of 18, so the
                // eleven labels mark every third of the 31 bands: tag 1 sits at x 19, tag 2 at 73
                // and tag 11 at 559.
                records.push_back(
                    record(kLabel, nullptr, 19 + 54 * (tag - 1), 0, 44, 18, { false, true }, &label, nullptr, tag));
                ++tag;
            }
            records.push_back(ZephraWidgetRecord {});
            return records;
        }();
        return children.data();
    }

    // The end pieces, the band faders and their value labels, then the end record.
    const ZephraWidgetRecord* faderBaseChildren()
    {
        // Declared before the records that point into it, and static so that the pointers hold
        // after the function returns.
        static const BandTexts texts;
        static const PABaseProperty groove { zero(), BackgroundImage, ":/GEQ/GEQ_sld_bg" };
        static const Widget_SliderProperty fader = faderBlock();
        static const PALabelProperty value { true, 6, "white", kCentred, nullptr, zero(), BackgroundNone, nullptr };
        static const std::vector<ZephraWidgetRecord> children = [] {
            // The end pieces continue the fader pitch by one place at either side: -47 is 16 - 63,
            // and 1969 is 16 + 63 * 31. They carry the groove picture, so the strip shows no gap
            // before the first fader or after the last one.
            std::vector<ZephraWidgetRecord> records {
                record(kBase, nullptr, -47, kFaderTop, GEQLayout::kFaderWidth, kFaderHeight, {}, &groove),
                record(kBase, nullptr, 1969, kFaderTop, 63, kFaderHeight, {}, &groove),
            };
            // The tag carries the band index from 0 to 30, by which Widget_GEQ stores the gains it
            // reads, so it must match the band in the parameter. Band 0 starts at x 16 and band 30
            // at 16 + 63 * 30 = 1906, ending at 1999, within the content width of 2016.
            for (int32_t band = 0; band < GEQLayout::kBandCount; ++band)
                records.push_back(record(kSlider, texts.faderNames[band].c_str(), 16 + GEQLayout::kFaderStep * band,
                    kFaderTop, GEQLayout::kFaderWidth, kFaderHeight, { true, false }, &fader,
                    texts.gainNames[band].c_str(), band));
            // Each label shares its fader's parameter, tag, x and width, so that the value stands
            // centred above the knob. It has no name, so it cannot be looked up by one.
            for (int32_t band = 0; band < GEQLayout::kBandCount; ++band)
                records.push_back(record(kLabel, nullptr, 16 + GEQLayout::kFaderStep * band, 0, GEQLayout::kFaderWidth,
                    kFaderTop, {}, &value, texts.gainNames[band].c_str(), band));
            records.push_back(ZephraWidgetRecord {});
            return records;
        }();
        return children.data();
    }

    // Wraps the strip in one base widget as the sole content of the scroll area. Its name matters:
    // Widget_GEQ looks up FaderBase and searches the faders below it.
    const ZephraWidgetRecord* faderScrollContent()
    {
        static const PABaseProperty black { zero(), BackgroundColour, "black" };
        static const ZephraWidgetRecord content[] = {
            withChildren(
                record(kBase, "FaderBase", 0, 0, GEQLayout::kContentWidth, kStripHeight, { true, false }, &black),
                faderBaseChildren()),
            ZephraWidgetRecord {},
        };
        return content;
    }
} // namespace

const ZephraWidgetRecord* GEQLayout::table()
{
    // The blocks are declared ahead of the table, since its initialiser takes their addresses and
    // reads their children.
    static const PAButtonProperty geqOn = switchBlock(nullptr, ":/GEQ/GEQ_bt_GEQ_off", ":/GEQ/GEQ_bt_GEQ_off_handled",
        ":/GEQ/GEQ_bt_GEQ_on", ":/GEQ/GEQ_bt_GEQ_on_handled");
    static const PAButtonProperty linkL = tabBlock("L", ":/Common/Button/bt_tab_l_off",
        ":/Common/Button/bt_tab_l_off_handled", ":/Common/Button/bt_tab_l_on", ":/Common/Button/bt_tab_l_on_handled");
    static const PAButtonProperty linkR = tabBlock("R", ":/Common/Button/bt_tab_r_off",
        ":/Common/Button/bt_tab_r_off_handled", ":/Common/Button/bt_tab_r_on", ":/Common/Button/bt_tab_r_on_handled");
    // Written out instead of using tabBlock(), because this button shows an icon for each state
    // and no caption, and keeps the same text colour in both.
    static const PAButtonProperty linkOn { kPushButton, false, nullptr, kCentred, 2,
        { { zero(), 13, "#dadada", ":/Common/Icon/icon_link_off", ":/Common/Icon/icon_link_off", BackgroundNinePatch,
              ":/Common/Button/bt_tab_c_off", ":/Common/Button/bt_tab_c_off_handled" },
            { one(), 13, "#dadada", ":/Common/Icon/icon_link_on", ":/Common/Icon/icon_link_on", BackgroundNinePatch,
                ":/Common/Button/bt_tab_c_on", ":/Common/Button/bt_tab_c_on_handled" } },
        0 };
    static const PALabelProperty recallSafeLabel { false, 13, "#bebebe", kCentred, "Recall Safe", zero(),
        BackgroundNinePatch, ":/Common/Background/bg_frame_static_black" };
    static const PABaseProperty recallSafeIcon { zero(), BackgroundImage, ":/Common/Icon/icon_recallsafe" };
    // Only one face is filled: the number before the faces is 1 here, where the two-state buttons
    // have 2, and the second face stays empty.
    static const PAButtonProperty recallSafe { kPushButton, false, "", kCentred, 1,
        { { zero(), 0, "white", nullptr, nullptr, BackgroundImage, ":/Common/Button/bt_jump_off",
              ":/Common/Button/bt_jump_off_handled" },
            {} },
        0 };
    static const PABaseProperty overview { zero(), BackgroundColour, "black" };
    // The fader pitch is handed over as the scroll step. The visible width of 567 is 63 * 9, so
    // nine pitches fit in view.
    static const UIWidgets::PAScrollAreaProperty faderScroll { UIWidgets::PAScrollArea::kHorizontal, kFaderStep,
        kScrollAnimationMs };
    static const PALabelProperty out { false, 12, "#bebebe", kCentred, "OUT", zero(), BackgroundNone, nullptr };
    static const PABaseProperty over { zero(), BackgroundImage, ":/Common/Meter/meter_text_over" };
    // One block serves the three meters. The mono meter covers x 658 to 666 and the stereo pair
    // 652 to 660 and 664 to 672, so mono overlaps each of the pair by two pixels and the three do
    // not fit side by side.
    static const Widget_MeterProperty meter = outputMeterBlock();
    static const PABaseProperty scale { zero(), BackgroundImage, ":/Common/Meter/meter_selch_standard_text_scale" };
    static const PABaseProperty bandsBackground { zero(), BackgroundImage, ":/GEQ/GEQ_bg_availablebands" };
    static const PALabelProperty bands { false, 14, "white", kCentred, "%1", zero(), BackgroundColour, "transparent" };
    // The off state's pressed picture is the lit one's, as the console draws it.
    static const PAButtonProperty faderAssign = switchBlock("Fader Assign", ":/Common/Button/bt_off",
        ":/Common/Button/bt_on_handled", ":/Common/Button/bt_on", ":/Common/Button/bt_on_handled");
    constexpr Flags kClick { true, false };
    constexpr Flags kOpaque { false, true };
    // Positions at this level are relative to the editor, and those in the child lists to their
    // parent. Records with a name can be looked up by it, as GEQOn is for the on state, so
    // renaming one breaks its lookup without a compile error.
    static const ZephraWidgetRecord table[] = {
        record(kButton, "GEQOn", 5, 8, 106, 52, kClick, &geqOn, "#SEL_CH/GEQ:0/On:0"),
        record(kButton, "LinkL", 124, 13, 58, 42, kClick, &linkL),
        record(kButton, "LinkOn", 182, 13, 54, 42, kClick, &linkOn),
        record(kButton, "LinkR", 236, 13, 58, 42, kClick, &linkR),
        record(kLabel, "LabelRecallSafe", 351, 16, 180, 36, {}, &recallSafeLabel),
        record(kBase, nullptr, 368, 22, 26, 24, {}, &recallSafeIcon),
        record(kButton, "RecallSafe", 488, 10, 52, 51, kClick, &recallSafe),
        withChildren(record(kBase, "OverviewBase", 0, 70, 630, 78, kOpaque, &overview), overviewChildren()),
        withChildren(
            record(kScrollArea, "FaderScroll", 42, 160, 567, kStripHeight, kClick, &faderScroll), faderScrollContent()),
        record(kLabel, nullptr, 643, 92, 38, 21, {}, &out),
        record(kBase, nullptr, 647, 117, 31, 11, {}, &over),
        record(kMeter, "MeterMono", 658, 147, 8, 215, kOpaque, &meter),
        record(kMeter, "MeterStL", 652, 147, 8, 215, kOpaque, &meter),
        record(kMeter, "MeterStR", 664, 147, 8, 215, kOpaque, &meter),
        record(kBase, nullptr, 674, 130, 17, 234, {}, &scale),
        record(kBase, nullptr, 609, 396, 48, 23, {}, &bandsBackground),
        record(kLabel, "AvailableBands", 653, 393, 42, 28, kClick, &bands),
        record(
            kButton, "FaderAssign", 541, 13, 136, 42, kClick, &faderAssign, "/ConsoleSetup/Common:0/GEQOnFader:0/On:0"),
        ZephraWidgetRecord {},
    };
    return table;
}

} // namespace ZEPHRA
