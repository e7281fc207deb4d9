/*
 * Builds the widget arrays of the input view and the TROV input view from one set of rows. Each
 * row carries a record and its tag in either view, and recordsOf() turns the rows into one view's
 * array, dropping those the view lacks. Blocks holds the property blocks that the records point
 * at, and InputTables holds the arrays, with parent records pointing at child arrays. Both are
 * built on first use and then stay unchanged, which keeps those pointers valid. The public methods
 * only pick an array and return its first record; the record arrays end with an empty record.
 */
#include "ZephraGUI/Common/SelChModule/view_SelChInputLayout.h"

#include "ZephraGUI/Common/SelChModule/view_SelChLayoutRecords_p.h"

#include <initializer_list>
#include <vector>

namespace ZEPHRA {

using namespace SelChLayoutKit;

namespace {
    // Arrays of this size are indexed directly by the Variant enum, InputView 0 and TROVView 1, so
    // a further view needs a larger count and another tag in every row.
    constexpr int32_t kVariantCount = 2;
    // The record does not exist in that view.
    constexpr int32_t kAbsent = -1;
    constexpr int32_t kInputMeterPoint = 2;
    // All five source buttons are bound to this one parameter, and its value decides which of them
    // counts as selected.
    constexpr const char* kSourceSelect = "#SEL_CH/Patch:0/Select:0";
    // The parameter never holds it: an unselected source button matches no state.
    constexpr int32_t kNoSource = -1;

    // A source button's look: pressed, an unselected source already shows the on picture.
    constexpr SelChStyle::ButtonLook sourceLook(const char* off, const char* on, const char* onHandled)
    {
        // The faces are in the same order as the two values sourceBlock() passes: first the
        // unselected one, then the button's own source.
        return SelChStyle::ButtonLook { 2,
            { { 13, "#a6a6a6", nullptr, UIWidgets::BackgroundNinePatch, off, onHandled },
                { 13, "#181818", nullptr, UIWidgets::BackgroundNinePatch, on, onHandled } } };
    }
    // The three looks are the end and middle pieces of a joined button row. The channel row uses
    // all three, the stereo row only left and right.
    constexpr SelChStyle::ButtonLook kLeftSource
        = sourceLook(":/Common/Button/bt_l_off", ":/Common/Button/bt_l_on", ":/Common/Button/bt_l_on_handled");
    constexpr SelChStyle::ButtonLook kCentreSource
        = sourceLook(":/Common/Button/bt_c_off", ":/Common/Button/bt_c_on", ":/Common/Button/bt_c_on_handled");
    constexpr SelChStyle::ButtonLook kRightSource
        = sourceLook(":/Common/Button/bt_r_off", ":/Common/Button/bt_r_on", ":/Common/Button/bt_r_on_handled");

    // The button's two values are kNoSource and its own source: the USB button of the channel row,
    // made with source 1, gets { -1, 1 }. Neighbouring buttons thus differ only in the second
    // value.
    UIWidgets::PAButtonProperty sourceBlock(const SelChStyle::ButtonLook& look, int32_t source)
    {
        return SelChStyle::buttonBlock(look, SelChStyle::ModeSelect, "ON", { kNoSource, source });
    }

    // One copy of each property block, used by the records of both views and by the mono and
    // stereo pages alike. Records keep the addresses of these members, so changing one block
    // changes each widget that shares it, and the object must stay where it is.
    struct Blocks {
        UIWidgets::PALabelProperty chNumber = textBlock(12, "#bebebe", SelChStyle::kCentred, nullptr);
        UIWidgets::PABaseProperty grey = fillBlock("lightgray");
        // The offline and error texts get the same rectangle as the grey base, 134 by 138, and a
        // transparent background so that they do not cover it with a colour of their own.
        UIWidgets::PALabelProperty offline
            = textOnBlock(12, "#d8b600", SelChStyle::kCentred, "OFFLINE", UIWidgets::BackgroundColour, "transparent");
        UIWidgets::PALabelProperty error
            = textOnBlock(12, "#ff6619", SelChStyle::kCentred, "ERROR", UIWidgets::BackgroundColour, "transparent");
        UIWidgets::PAButtonProperty phantom
            = SelChStyle::buttonBlock(SelChStyle::kSmallRedSwitch, SelChStyle::ModeToggle, "+48V", kOffOn);
        UIWidgets::PAButtonProperty monoPhase
            = SelChStyle::buttonBlock(SelChStyle::kPhaseSwitchDark, SelChStyle::ModeToggle, nullptr, kOffOn);
        UIWidgets::PAButtonProperty stereoPhase
            = SelChStyle::buttonBlock(SelChStyle::kPhaseSwitch, SelChStyle::ModeToggle, nullptr, kOffOn);
        UIWidgets::PALabelProperty gainCaption = textBlock(12, "#bebebe", SelChStyle::kCentred, "A.Gain");
        Widget_SliderProperty gain = SelChStyle::sliderBlock(SelChStyle::kHorizontalGainSlider);
        UIWidgets::PALabelProperty gainValue = valueBlock(13, "white", SelChStyle::kCentred);
        UIWidgets::PABaseProperty line = imageBlock(kVerticalLine);
        UIWidgets::PABaseProperty over = imageBlock(kMeterOver);
        UIWidgets::PABaseProperty scale = imageBlock(kStandardMeterScale);
        // Both meters read the same point and differ in the last value, the channel position. The
        // mono page uses only the first, the stereo page the first for its left meter and the
        // second for its right.
        Widget_MeterProperty meters[2]
            = { standardMeterBlock({ 0, kInputMeterPoint, 0 }), standardMeterBlock({ 0, kInputMeterPoint, 1 }) };
        UIWidgets::PALabelProperty digitalGainCaption = textBlock(12, "#bebebe", SelChStyle::kCentred, "D.Gain");
        // The look is put together from two others: the first face of the pull-down button and the
        // second face of the on switch. The block is local, and its record names no parameter.
        UIWidgets::PAButtonProperty stereoLink = localBlock(SelChStyle::buttonBlock(
            SelChStyle::ButtonLook { 2, { SelChStyle::kPullDownButton.states[0], SelChStyle::kOnSwitch.states[1] } },
            SelChStyle::ModePush, "ON", kOffOn));
        UIWidgets::PABaseProperty title = imageBlock(":/Input/ipt_title");
        UIWidgets::PALabelProperty stereoLinkCaption = textOnBlock(
            10, "#dadada", SelChStyle::kRightCentred, "Stereo Link", UIWidgets::BackgroundColour, "transparent");
        // The input view's own button steps locally; the TROV view's is bound.
        UIWidgets::PAButtonProperty gainUnlink[kVariantCount] = {
            localBlock(SelChStyle::buttonBlock(SelChStyle::ButtonLook { 1, { SelChStyle::kOnSwitch.states[0], {} } },
                SelChStyle::ModeStep, "Gain Unlink", { 0, 0 })),
            SelChStyle::buttonBlock(SelChStyle::kOnSwitch, SelChStyle::ModeToggle, "Gain Unlink", kOffOn),
        };
        // The second argument is the value of kSourceSelect that the button stands for, so it has
        // to agree with the button's name in the tables below. USB is 1 in both rows, but it has
        // the centre piece here and the right piece in the stereo row.
        UIWidgets::PAButtonProperty sources[3]
            = { sourceBlock(kLeftSource, 0), sourceBlock(kCentreSource, 1), sourceBlock(kRightSource, 2) };
        UIWidgets::PAButtonProperty stereoSources[2] = { sourceBlock(kLeftSource, 0), sourceBlock(kRightSource, 1) };
        UIWidgets::PALabelProperty digitalGain = textOnBlock(
            11, "white", SelChStyle::kCentred, "D.Gain", UIWidgets::BackgroundImage, ":/Common/TextBox/textbox_bg");
        // Shared by the three patch buttons of the TROV view, the mono one and the stereo pair.
        UIWidgets::PAButtonProperty patch = localBlock(
            SelChStyle::buttonBlock(SelChStyle::kInputPatchButton, SelChStyle::ModePush, nullptr, { 0, 0 }));

        // Building on first use, not at load time, matters here: the block helpers read a constant
        // of another source file, and the order in which files initialise their globals is not
        // fixed.
        static const Blocks& instance()
        {
            static const Blocks blocks;
            return blocks;
        }
    };

    // A record and its tag in each view (kAbsent: not in that view).
    struct Row {
        // The tag inside the widget is provisional: recordsOf() overwrites it with the entry from
        // tags.
        ZephraWidgetRecord widget;
        int32_t tags[kVariantCount];
    };

    Row row(ZephraWidgetRecord widget, int32_t inputTag, int32_t trovTag)
    {
        return Row { widget, { inputTag, trovTag } };
    }

    // One view's records of the rows, with the end record.
    std::vector<ZephraWidgetRecord> recordsOf(std::initializer_list<Row> rows, SelChInputLayout::Variant variant)
    {
        // Rows keep their order. With the StLink row, tagged { 16, kAbsent }, the input view gets
        // a record with tag 16 and the TROV view gets none.
        std::vector<ZephraWidgetRecord> records;
        for (const Row& each : rows) {
            // Only kAbsent drops a row. Tag 0 is an ordinary value here, carried by the lines,
            // meter scales and "over" pictures, and those rows are kept.
            if (each.tags[variant] == kAbsent)
                continue;
            records.push_back(each.widget);
            // The tag is set on the copy in the vector, since the elements of an initializer list
            // are const.
            records.back().tag = each.tags[variant];
        }
        // Added even when all rows were dropped, so the result is never empty and data() always
        // points at a readable end record.
        records.push_back(ZephraWidgetRecord {});
        return records;
    }

    // Both views' arrays; parents point at children kept here: made in place, never copied.
    class InputTables {
    public:
        InputTables();
        InputTables(const InputTables&) = delete;
        InputTables& operator=(const InputTables&) = delete;

        // The first call builds the arrays of both views, whichever one is asked for.
        static const InputTables& instance()
        {
            static const InputTables tables;
            return tables;
        }

        // From here on, the arrays with [kVariantCount] are indexed by Variant. The records in top
        // hold data() pointers into mono, stereo, common and the two source arrays, so none of
        // those may grow or be reassigned once top is built.
        std::vector<ZephraWidgetRecord> mono[kVariantCount];
        std::vector<ZephraWidgetRecord> stereo[kVariantCount];
        std::vector<ZephraWidgetRecord> common[kVariantCount];
        // The source rows exist only in the input view, so one array each is enough.
        std::vector<ZephraWidgetRecord> channelSources;
        std::vector<ZephraWidgetRecord> stereoSources;
        std::vector<ZephraWidgetRecord> top[kVariantCount];
        std::vector<ZephraWidgetRecord> digitalGain[kVariantCount];
    };

    // Works in two passes because a parent record needs the final address of its child array. The
    // first loop and the two source arrays fill the children of both views, and the second loop
    // then builds the parents. Moving a child array behind the second loop would leave its parent
    // with the pointer of an empty vector.
    InputTables::InputTables()
    {
        const Blocks& b = Blocks::instance();
        for (const SelChInputLayout::Variant variant : { SelChInputLayout::InputView, SelChInputLayout::TROVView }) {
            // Where a row has tags other than 0, the TROV tag is the input view's minus 9: 25 and
            // 16 for the channel number, 49 and 40 for the gain caption. The stereo and digital
            // gain rows keep the same distance. Names and positions are common to both views.
            mono[variant] = recordsOf(
                {
                    row(record(kLabel, "ChNumber", 3, 76, 30, 33, NoInput, &b.chNumber), 25, 16),
                    row(record(kBase, nullptr, 37, 84, 134, 138, NoInput, &b.grey), 28, 19),
                    row(record(kLabel, "BaseOfflineMono", 37, 84, 134, 138, NoInput, &b.offline), 56, 47),
                    row(record(kLabel, "BaseErrorMono", 37, 84, 134, 138, NoInput, &b.error), 59, 50),
                    row(record(kButton, "48V", 30, 230, 60, 30, Click, &b.phantom), 37, 28),
                    row(record(kButton, "Phase", 122, 230, 60, 30, Click, &b.monoPhase), 40, 31),
                    row(record(kLabel, "LabelGain", 4, 263, 62, 24, NoInput, &b.gainCaption), 34, 25),
                    row(record(kSlider, "ipt_slider_mono", 4, 283, 222, 46, ClickFocus, &b.gain), 43, 34),
                    row(record(kLabel, "LabelGainVal", 164, 263, 62, 24, NoInput, &b.gainValue), 46, 37),
                    row(record(kBase, nullptr, 345, 0, 1, 343, NoInput, &b.line), 0, 0),
                    row(record(kBase, nullptr, 448, 31, 31, 11, NoInput, &b.over), 0, 0),
                    row(record(kBase, nullptr, 455, 28, 17, 234, NoInput, &b.scale), 0, 0),
                    row(record(kMeter, nullptr, 425, 45, 8, 215, NoInput, &b.meters[0]), 31, 22),
                    row(record(kLabel, nullptr, 400, 265, 56, 24, NoInput, &b.digitalGainCaption), 49, 40),
                },
                variant);
            // Two channel strips, then the meters. The right strip repeats the left one 233 pixels
            // further on: the channel number moves from 0 to 233, the grey base from 34 to 267,
            // the slider from 4 to 237. Keep that distance when moving a control in one strip.
            // Names such as "48V" and "Phase" occur in both strips, so only the tags tell them
            // apart, 38 and 39 for "48V" in the input view.
            stereo[variant] = recordsOf(
                {
                    row(record(kLabel, "ChNumber", 0, 76, 30, 33, NoInput, &b.chNumber), 26, 17),
                    row(record(kBase, nullptr, 34, 84, 134, 138, NoInput, &b.grey), 29, 20),
                    row(record(kLabel, "BaseOfflineStereoL", 34, 84, 134, 138, NoInput, &b.offline), 57, 48),
                    row(record(kLabel, "BaseErrorStereoL", 34, 84, 134, 138, NoInput, &b.error), 60, 51),
                    row(record(kButton, "48V", 27, 230, 60, 30, Click, &b.phantom), 38, 29),
                    row(record(kButton, "Phase", 119, 230, 60, 30, Click, &b.stereoPhase), 41, 32),
                    row(record(kLabel, "LabelGain", 4, 263, 62, 24, NoInput, &b.gainCaption), 35, 26),
                    row(record(kSlider, "ipt_slider_st_l", 4, 283, 222, 46, ClickFocus, &b.gain), 44, 35),
                    row(record(kLabel, "LabelGainVal", 164, 263, 62, 24, NoInput, &b.gainValue), 47, 38),
                    row(record(kLabel, "ChNumber", 233, 76, 30, 33, NoInput, &b.chNumber), 27, 18),
                    row(record(kBase, nullptr, 267, 84, 134, 138, NoInput, &b.grey), 30, 21),
                    row(record(kLabel, "BaseOfflineStereoR", 267, 84, 134, 138, NoInput, &b.offline), 58, 49),
                    row(record(kLabel, "BaseErrorStereoR", 267, 84, 134, 138, NoInput, &b.error), 61, 52),
                    row(record(kButton, "48V", 260, 230, 60, 30, Click, &b.phantom), 39, 30),
                    row(record(kButton, "Phase", 352, 230, 60, 30, Click, &b.stereoPhase), 42, 33),
                    row(record(kLabel, "LabelGain", 237, 263, 62, 24, NoInput, &b.gainCaption), 36, 27),
                    row(record(kSlider, "ipt_slider_st_r", 237, 283, 222, 46, ClickFocus, &b.gain), 45, 36),
                    row(record(kLabel, "LabelGainVal", 397, 263, 62, 24, NoInput, &b.gainValue), 48, 39),
                    row(record(kBase, nullptr, 470, 0, 1, 343, Click, &b.line), 0, 0),
                    row(record(kBase, nullptr, 544, 31, 31, 11, NoInput, &b.over), 0, 0),
                    row(record(kBase, nullptr, 550, 28, 17, 234, NoInput, &b.scale), 0, 0),
                    row(record(kMeter, nullptr, 520, 45, 8, 215, NoInput, &b.meters[0]), 32, 23),
                    row(record(kLabel, nullptr, 497, 265, 56, 24, NoInput, &b.digitalGainCaption), 50, 41),
                    row(record(kMeter, nullptr, 591, 45, 8, 215, NoInput, &b.meters[1]), 33, 24),
                    row(record(kLabel, nullptr, 569, 264, 56, 24, NoInput, &b.digitalGainCaption), 51, 42),
                },
                variant);
            // The TROV view keeps only the title, as both stereo link rows are kAbsent there.
            common[variant] = recordsOf(
                {
                    row(record(kButton, "StLink", 206, 0, 138, 42, Click, &b.stereoLink), 16, kAbsent),
                    row(record(kBase, nullptr, 4, 0, 105, 42, NoInput, &b.title), 23, 14),
                    row(record(kLabel, nullptr, 110, 0, 95, 42, NoInput, &b.stereoLinkCaption), 15, kAbsent),
                },
                variant);
            // No parent points at these records; they leave this code only through
            // digitalGainTable().
            digitalGain[variant] = recordsOf(
                {
                    row(record(kLabel, "ipt_text_dgain_mono", 393, 287, 70, 48, Click, &b.digitalGain,
                            "#SEL_CH/Input:0/Gain:0"),
                        52, 43),
                    row(record(kLabel, "ipt_text_dgain_st_l", 490, 287, 70, 48, Click, &b.digitalGain,
                            "#SEL_CH/Input:0/Gain:0"),
                        53, 44),
                    row(record(kLabel, "ipt_text_dgain_st_r", 560, 287, 70, 48, Click, &b.digitalGain,
                            "#SEL_CH/Input:0/Gain:0"),
                        54, 45),
                },
                variant);
        }
        // The rows have no TROV tag, so they are built for the input view alone; TROVView would
        // leave just the end record. The buttons touch: 53 + 148 = 201, 201 + 148 = 349, and the
        // last ends at 497, the width of their parent.
        channelSources = recordsOf(
            {
                // Its blank is part of the name the view looks up.
                row(record(kButton, "INPUT_SELECT CH_INPUT_INPUT", 53, 0, 148, 42, Click, &b.sources[0], kSourceSelect),
                    18, kAbsent),
                row(record(kButton, "INPUT_SELECT_CH_INPUT_USB", 201, 0, 148, 42, Click, &b.sources[1], kSourceSelect),
                    19, kAbsent),
                row(record(kButton, "INPUT_SELECT_CH_INPUT_SLOT", 349, 0, 148, 42, Click, &b.sources[2], kSourceSelect),
                    20, kAbsent),
            },
            SelChInputLayout::InputView);
        // Two buttons of the same width, from 127 to 423. Their middle is at 275, the same as that
        // of the three channel buttons, which run from 53 to 497.
        stereoSources = recordsOf(
            {
                row(record(kButton, "INPUT_SELECT_CH_STEREO_INPUT", 127, 0, 148, 42, Click, &b.stereoSources[0],
                        kSourceSelect),
                    21, kAbsent),
                row(record(kButton, "INPUT_SELECT_CH_STEREO_USB", 275, 0, 148, 42, Click, &b.stereoSources[1],
                        kSourceSelect),
                    22, kAbsent),
            },
            SelChInputLayout::InputView);
        for (const SelChInputLayout::Variant variant : { SelChInputLayout::InputView, SelChInputLayout::TROVView }) {
            // Has to agree with gainUnlink[variant]: the TROV view's block toggles a parameter,
            // while the input view's block is local and gets none.
            const char* gainUnlinkParameter
                = variant == SelChInputLayout::TROVView ? "/Volatile/#SEL_GAINLINK/GainUnlink" : nullptr;
            // The two source parents have the same rectangle, so the channel and stereo buttons
            // occupy one place. In the TROV pass their rows are still formed, with pointers to the
            // input view's arrays, but recordsOf() drops them.
            top[variant] = recordsOf(
                {
                    // Unmarked in the console's table, which left a button no press could reach.
                    row(record(kButton, "GainUnlink", 535, 12, 140, 42, Click, &b.gainUnlink[variant],
                            gainUnlinkParameter),
                        17, 13),
                    row(withChildren(record(kBase, "ContentsBaseMono", 170, 80, 520, 343, NoInput, nullptr),
                            mono[variant].data()),
                        13, 11),
                    row(withChildren(record(kBase, "ContentsBaseStereo", 45, 80, 655, 343, NoInput, nullptr),
                            stereo[variant].data()),
                        14, 12),
                    row(withChildren(record(kBase, "ContentsBaseCommon", 0, 12, 430, 42, NoInput, nullptr),
                            common[variant].data()),
                        10, 10),
                    row(withChildren(record(kBase, "ContentsBaseChInput", 0, 95, 497, 42, NoInput, nullptr),
                            channelSources.data()),
                        11, kAbsent),
                    row(withChildren(record(kBase, "ContentsBaseChStereo", 0, 95, 497, 42, NoInput, nullptr),
                            stereoSources.data()),
                        12, kAbsent),
                },
                variant);
        }
    }
} // namespace

// Any value other than TROVView yields the input view's array. The pointer stays valid for the
// rest of the program, and repeated calls return the same one.
const ZephraWidgetRecord* SelChInputLayout::table(Variant variant)
{
    return variant == TROVView ? InputTables::instance().top[TROVView].data()
                               : InputTables::instance().top[InputView].data();
}

// Selects like table() and shares its storage, so calling either first builds everything for both.
const ZephraWidgetRecord* SelChInputLayout::digitalGainTable(Variant variant)
{
    return variant == TROVView ? InputTables::instance().digitalGain[TROVView].data()
                               : InputTables::instance().digitalGain[InputView].data();
}

// Exists in one view only, so it needs no Row: the tag goes straight into record(). It uses Blocks
// alone and does not cause InputTables to be built.
const ZephraWidgetRecord* SelChInputLayout::trovMonoPatchTable()
{
    const Blocks& b = Blocks::instance();
    static const ZephraWidgetRecord records[] = {
        record(kButton, "SelectInput", 15, 18, 178, 36, Click, &b.patch, nullptr, 58),
        ZephraWidgetRecord {},
    };
    return records;
}

// Both buttons share the patch block and differ in name, position and tag. Tags 59 and 60 continue
// from the mono button's 58.
const ZephraWidgetRecord* SelChInputLayout::trovStereoPatchTable()
{
    const Blocks& b = Blocks::instance();
    static const ZephraWidgetRecord records[] = {
        record(kButton, "SelectInputL", 13, 18, 178, 36, Click, &b.patch, nullptr, 59),
        record(kButton, "SelectInputR", 244, 18, 178, 36, Click, &b.patch, nullptr, 60),
        ZephraWidgetRecord {},
    };
    return records;
}

// Unlike the record arrays this one has no end entry, so a caller has to take its length from
// kGainUnlinkFaceCount. Each face carries its own value, 0 for off and 1 for on, at the index of
// the same number.
const UIWidgets::PAButtonStateProperty* SelChInputLayout::gainUnlinkFaces()
{
    static const UIWidgets::PAButtonStateProperty faces[kGainUnlinkFaceCount] = {
        { KVariant(static_cast<int32_t>(0)), 13, "#a6a6a6", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
            ":/Common/Button/bt_off", ":/Common/Button/bt_off_handled" },
        { KVariant(static_cast<int32_t>(1)), 13, "#181818", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
            ":/Common/Button/bt_main_on", ":/Common/Button/bt_main_on_handled" },
    };
    return faces;
}

} // namespace ZEPHRA
