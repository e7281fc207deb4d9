/*
 * Supplies the CH VIEW with constant data and pure lookups; it creates no widgets itself. Small
 * builders turn captions, images and colours into property blocks, and the two table functions tie
 * those blocks by address to widget records. Thumbnails take another path: the channel kind picks
 * a row of module codes, and a code then leads to its module number, header tag and meter point.
 * Tables are built on first use and stay constant, so calls may come in any order. A new module
 * code has to be worked into the rows and the code lookups together.
 */
#include "ZephraGUI/Main/view_ChViewLayout.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUIWidget/gui_PAMeter.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "UI/GUIWidget/gui_PAWidgetFactory.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/ZephraModuleType.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

namespace ZEPHRA {

namespace ChViewLayout {

    namespace {
        using UIWidgets::BackgroundColour;
        using UIWidgets::BackgroundImage;
        using UIWidgets::BackgroundNinePatch;
        using UIWidgets::BackgroundNone;
        using UIWidgets::PABaseProperty;
        using UIWidgets::PAButtonProperty;
        using UIWidgets::PAButtonStateProperty;
        using UIWidgets::PALabelProperty;
        using Factory = UIWidgets::PAWidgetFactory;

        // Button kinds: kToggle goes with the two-face buttons built by switchButton, kPlainPush
        // with the single-face ones.
        constexpr int32_t kToggle = 0;
        constexpr int32_t kPlainPush = 2;
        constexpr int32_t kCentred = 132;
        constexpr int32_t kBoldFont = 13;
        constexpr int32_t kLevelSliderKind = 5;
        constexpr int32_t kPanSliderKind = 3;

        // Marks the first face of a button and fills the value field of blocks that have no second
        // state; one() marks the "on" face of a switch.
        KVariant zero()
        {
            return KVariant(static_cast<int32_t>(0));
        }

        KVariant one()
        {
            return KVariant(static_cast<int32_t>(1));
        }

        // The block travels as an untyped pointer, so the compiler cannot check it against the
        // type: TypeLabel needs a PALabelProperty, TypeBase a PABaseProperty, ConsoleMeter a
        // Widget_MeterProperty. Only the address is kept, so the block must outlive the record.
        ZephraWidgetRecord record(uint32_t type, const char* name, int32_t tag, int32_t x, int32_t y, int32_t width,
            int32_t height, const char* parameter0, const char* parameter1, bool clickable, bool focusable,
            const void* block)
        {
            // The fields are filled by position. Reordering members of ZephraWidgetRecord with
            // like types would still compile and silently swap values such as x and y.
            return ZephraWidgetRecord { type, name, tag, x, y, width, height, parameter0, parameter1, nullptr,
                static_cast<uint8_t>(clickable), static_cast<uint8_t>(focusable), 0, nullptr, nullptr, block, nullptr };
        }

        // For bases, labels and meters: no name, no parameter path, and neither clickable nor
        // focusable.
        ZephraWidgetRecord plain(
            uint32_t type, int32_t tag, int32_t x, int32_t y, int32_t width, int32_t height, const void* block)
        {
            return record(type, nullptr, tag, x, y, width, height, nullptr, nullptr, false, false, block);
        }

        // Buttons are clickable but do not take the focus. The reference is turned into a stored
        // address, so passing a temporary here would leave the record dangling.
        ZephraWidgetRecord button(const char* name, int32_t tag, int32_t x, int32_t y, int32_t width, int32_t height,
            const char* parameter0, const char* parameter1, const PAButtonProperty& block)
        {
            return record(
                Factory::TypeButton, name, tag, x, y, width, height, parameter0, parameter1, true, false, &block);
        }

        PAButtonStateProperty imageFace(const char* image, const char* whenHandled)
        {
            return PAButtonStateProperty { zero(), 0, "white", nullptr, nullptr, BackgroundImage, image, whenHandled };
        }

        PAButtonProperty imageButton(const char* image, const char* whenHandled)
        {
            // The 1 before the face list matches the number of faces in it, as the 2 in
            // switchButton does. Change the two together.
            return PAButtonProperty { kPlainPush, false, "", kCentred, 1, { imageFace(image, whenHandled) }, 0 };
        }

        // Off in grey on `off`, on in `onColour` on `on` (nine-patches with their "_handled" looks).
        PAButtonProperty switchButton(const char* caption, const char* icon, const char* off, const char* offHandled,
            const char* onColour, const char* on, const char* onHandled)
        {
            // The same icon fills both icon fields of both faces, so only the text colour and the
            // background differ between off and on. A null icon leaves a button with its caption
            // alone.
            return PAButtonProperty { kToggle, true, caption, kCentred, 2,
                { { zero(), kBoldFont, "#a6a6a6", icon, icon, BackgroundNinePatch, off, offHandled },
                    { one(), kBoldFont, onColour, icon, icon, BackgroundNinePatch, on, onHandled } },
                0 };
        }

        // The "on" caption is dark where the other switches use white, as it is drawn on the bt_on
        // image.
        PAButtonProperty onKey(const char* caption)
        {
            return switchButton(caption, nullptr, ":/Common/Button/bt_off", ":/Common/Button/bt_off_handled", "#181818",
                ":/Common/Button/bt_on", ":/Common/Button/bt_on_handled");
        }

        PAButtonProperty headerButton(const char* caption)
        {
            return switchButton(caption, nullptr, ":/Common/Button/bt_off_pop", ":/Common/Button/bt_off_pop_handled",
                "white", ":/Common/Button/bt_green", ":/Common/Button/bt_green_handled");
        }

        // For headers that name a module but have no on/off path to switch, unlike those from
        // headerButton. The font is a parameter because the captions use different ones: 7 for
        // "HA", 11 for "FROM", 13 for "FX".
        PALabelProperty plateLabel(int32_t font, const char* text)
        {
            return PALabelProperty { false, font, "white", kCentred, text, zero(), BackgroundImage,
                ":/ChView/ChView_bt_gray_plate" };
        }

        // One channel kind with its ModuleCode values in display order, main row first. The gap
        // code 21 may occur more than once in a side column, so a code does not identify a
        // position there.
        struct KindRows {
            int32_t kind;
            std::vector<int32_t> main;
            std::vector<int32_t> side;
        };

        const KindRows* rowsOf(int32_t kind)
        {
            // The numbers are ModuleCode values. For kMix, { 3, 4, 5, 8, 19 } reads as send-from,
            // EQ, GEQ, comp and delay, and { 21, 16, 13, 21 } as gap, output, aux, gap. The array
            // is static because mainRow and sideColumn hand out pointers into it.
            static const KindRows rows[] = {
                { ZephraChInfo::kInput, { 1, 4, 7, 8, 19 }, { 10, 11, 13, 17 } },
                { ZephraChInfo::kStereoInput, { 1, 4, 7, 8, 19 }, { 10, 11, 13, 17 } },
                { ZephraChInfo::kFxReturn, { 1, 4, 7, 8, 19 }, { 10, 11, 13, 17 } },
                { ZephraChInfo::kMix, { 3, 4, 5, 8, 19 }, { 21, 16, 13, 21 } },
                { ZephraChInfo::kMatrix, { 3, 4, 8, 19 }, { 21, 16, 21 } },
                { ZephraChInfo::kFxBus, { 3, 9 }, { 21 } },
                { ZephraChInfo::kStereo, { 4, 5, 8, 19 }, { 21, 16, 13, 21 } },
            };
            for (const KindRows& row : rows) {
                if (row.kind == kind)
                    return &row;
            }
            return nullptr;
        }

        // Both ends are included.
        bool inRange(int32_t kind, int32_t first, int32_t last)
        {
            return kind >= first && kind <= last;
        }
    } // namespace

    // The first call builds the table and later calls return the same pointer. The table is not
    // the caller's to free, and it comes without a count: the empty record at its end is the stop
    // mark.
    const ZephraWidgetRecord* viewTable()
    {
        using CF = ZephraWidgetFactory;
        // This block and those below are static because the records hold their addresses;
        // automatic locals would be gone once the function returns, while the table lives on.
        static const PABaseProperty meterScale { zero(), BackgroundImage, ":/ChView/ChView_bg_meter" };
        static const Widget_ChNamePlateProperty plate { 0, 0, 1, 0, 0, 0, ":/Common/ChNamePlate/cnp_normal", 0 };
        // With BackgroundColour the last two strings of a face are colour names; with the image
        // and nine-patch backgrounds they are resource paths. Changing the background kind means
        // changing the strings too.
        static const PAButtonProperty step { kPlainPush, false, "", kCentred, 1,
            { PAButtonStateProperty { zero(), 0, "white", nullptr, nullptr, BackgroundColour, "lightgray", "cyan" } },
            0 };
        static const PALabelProperty title { false, 0, "white", kCentred, "", zero(), BackgroundImage,
            ":/ChView/stt_ttl_chview_title" };
        static const PAButtonProperty pencil
            = imageButton(":/ChView/ChView_pencil_off", ":/ChView/ChView_pencil_off_handled");
        static const PAButtonProperty close
            = imageButton(":/Setting/Background/stt_btn_close", ":/Setting/Background/stt_btn_close_handled");
        static const PAButtonProperty muteSafe = switchButton("Mute Safe", ":/Common/Icon/icon_mutesafe",
            ":/Common/Button/bt_off", ":/Common/Button/bt_off_handled", "white", ":/Common/Button/bt_lightgreen",
            ":/Common/Button/bt_lightgreen_handled");
        static const PABaseProperty recallSafeBase { zero(), BackgroundNinePatch, ":/ChView/ChView_btn_RecallSafe_bg" };
        // Painted by the view with its own three faces.
        static const PAButtonProperty recallSafe = switchButton("Recall Safe", ":/Common/Icon/icon_recallsafe",
            ":/Common/Button/bt_off", ":/Common/Button/bt_off_handled", "white", ":/Common/Button/bt_lightgreen",
            ":/Common/Button/bt_lightgreen_handled");
        static const PAButtonProperty jump
            = imageButton(":/Common/Button/bt_jump_off", ":/Common/Button/bt_jump_off_handled");
        static const PABaseProperty directOutBase { zero(), BackgroundImage, ":/ChView/ChView_DirectOut_bg" };
        static const PAButtonProperty directOutOn = onKey("ON");
        static const PAButtonProperty directOutPoint { kPlainPush, true, "ON", kCentred, 1,
            { PAButtonStateProperty { zero(), kBoldFont, "#FFFFFF", nullptr, nullptr, BackgroundNinePatch,
                ":/Common/PullDown/pulldown_bt", ":/Common/PullDown/pulldown_bt_handled" } },
            0 };
        // Shared by the two direct-out labels, tags 126 and 127, so a change of style reaches
        // both.
        static const PALabelProperty number { false, kBoldFont, "white", kCentred, "", zero(), BackgroundNone,
            nullptr };
        static const PAButtonProperty faderOn = onKey("ON");
        // The inner braces fill the general slider part; the two values after them belong to
        // Widget_SliderProperty itself.
        static const Widget_SliderProperty pan {
            { UIWidgets::PASlider2::kHorizontal, zero(), BackgroundImage, ":/Common/Pan/pan_fg", zero(),
                BackgroundImage, ":/Common/Pan/pan_bg", 10, 30, 0, true, 1.0F, zero(), 0, "white", nullptr, nullptr,
                BackgroundImage, ":/Common/Slider/sld_knob_dot", ":/Common/Slider/sld_knob_dot_handled", true, "",
                kCentred, true, 1 },
            kPanSliderKind, 0
        };
        static const PALabelProperty levelValue { true, 10, "white", kCentred, nullptr, zero(), BackgroundNone,
            nullptr };
        static const Widget_SliderProperty level {
            { UIWidgets::PASlider2::kVertical, zero(), BackgroundImage, ":/Common/Slider/sld_bar_v_fg", zero(),
                BackgroundImage, ":/Common/Slider/sld_bar_v_bg", 44, 46, 0, true, 1.0F, zero(), 0, "white", nullptr,
                nullptr, BackgroundImage, ":/Common/Slider/sld_knob_v", ":/Common/Slider/sld_knob_v_handled", true, "",
                kCentred, true, 0 },
            kLevelSliderKind, 1
        };
        // One block serves three meters. Mono and right have the same rectangle at x 570, so they
        // would cover each other if shown together; left stands 15 further left, at 555.
        static const Widget_MeterProperty meter { UIWidgets::PAMeter::kVertical, 0, 60, 0, 0, 20, 0, BackgroundImage,
            ":/Common/Meter/meter_standard_fg", BackgroundImage, ":/Common/Meter/meter_standard_bg", 9 };
        static const PALabelProperty headerHA = plateLabel(7, "HA");
        static const PAButtonProperty headerEQ = headerButton("EQ");
        static const PAButtonProperty headerDyn1 = headerButton("DYN 1");
        static const PAButtonProperty headerDyn2 = headerButton("DYN 2");
        static const PAButtonProperty headerGEQ = headerButton("GEQ");
        static const PAButtonProperty headerDelay = headerButton("DELAY");
        static const PALabelProperty headerFrom = plateLabel(11, "FROM");
        static const PALabelProperty headerInsFx = plateLabel(kBoldFont, "InsFX");
        static const PALabelProperty headerFx = plateLabel(kBoldFont, "FX");
        static const PALabelProperty headerAssign = plateLabel(11, "ASSIGN");
        static const PALabelProperty meterLabel { false, 0, "white", kCentred, "", zero(), BackgroundImage,
            ":/Common/Meter/meter_text_over" };
        // Drawn twice, at x 540 and x 669, to frame the fader section. Its controls have to fit
        // between them: the pan spans 568 to 646 and the level slider 616 to 660.
        static const PABaseProperty line { zero(), BackgroundImage, ":/Common/Background/bg_line_v" };

        // Backing bases come before the controls lying on them: the Recall Safe base (159, 70, 201
        // x 44) precedes its button (161, 71, 158 x 42). Qt stacks later siblings on top, so
        // widgets created in table order keep the buttons visible. Paths use tokens such as
        // #SEL_CH instead of a channel number, which lets one constant table serve different
        // channels. The level slider has no path here, as the view keeps its level paths itself.
        // Tag 0 is shared by the title and the separator lines, so it identifies no single widget.
        static const ZephraWidgetRecord table[] = {
            plain(Factory::TypeBase, TagMeterScale, 583, 202, 30, 203, &meterScale),
            record(CF::ConsoleChNamePlate, nullptr, TagNamePlate, 43, 70, 0, 0, nullptr, nullptr, true, false, &plate),
            button("ChDec", TagChDec, 13, 118, 60, 60, nullptr, nullptr, step),
            button("ChInc", TagChInc, 101, 118, 60, 60, nullptr, nullptr, step),
            plain(Factory::TypeLabel, 0, 0, 12, 800, 38, &title),
            button(nullptr, TagPencil, 107, 49, 38, 42, nullptr, nullptr, pencil),
            button("Close", TagClose, 739, 11, 50, 54, nullptr, nullptr, close),
            button(nullptr, TagMuteSafe, 161, 129, 158, 42, "/Setup/MuteSafe:0/#SEL_CAT_CH/On:0", nullptr, muteSafe),
            plain(Factory::TypeBase, TagRecallSafeBase, 159, 70, 201, 44, &recallSafeBase),
            button(nullptr, TagRecallSafe, 161, 71, 158, 42, "/Setup/RecallSafe:0/PZ:0/#SEL_CAT_CH/SafeOn:0",
                "/Setup/RecallSafe:0/PZ:0/#SEL_CAT_CH/Target:0", recallSafe),
            button(nullptr, TagRecallSafeJump, 319, 66, 51, 52, nullptr, nullptr, jump),
            plain(Factory::TypeBase, 123, 31, 343, 487, 64, &directOutBase),
            button(nullptr, 124, 34, 364, 62, 42, "#SEL_CH/DirectOut:0/On:0", nullptr, directOutOn),
            button(nullptr, 125, 115, 364, 145, 42, "#SEL_CH/DirectOut:0/Point:0", nullptr, directOutPoint),
            plain(Factory::TypeLabel, 126, 356, 364, 30, 42, &number),
            plain(Factory::TypeLabel, TagLastDirectOut, 477, 364, 30, 42, &number),
            button(nullptr, TagFaderOn, 574, 71, 67, 42, "#SEL_CH/Fader:0/On:0", nullptr, faderOn),
            record(
                CF::ConsoleSlider, "chview_pan", TagPan, 568, 127, 78, 30, "#SEL_CH/#PAN", nullptr, false, true, &pan),
            plain(Factory::TypeLabel, TagLevelValue, 609, 174, 60, 20, &levelValue),
            record(CF::ConsoleSlider, "chview_slider_level", TagLevelSlider, 616, 191, 44, 230, nullptr, nullptr, true,
                true, &level),
            plain(CF::ConsoleMeter, TagMeterMono, 570, 204, 8, 198, &meter),
            plain(CF::ConsoleMeter, TagMeterRight, 570, 204, 8, 198, &meter),
            plain(CF::ConsoleMeter, TagMeterLeft, 555, 204, 8, 198, &meter),
            plain(Factory::TypeLabel, TagHeaderHA, 104, 440, 95, 36, &headerHA),
            button(nullptr, TagHeaderEQ, 416, 445, 76, 42, "#SEL_CH/PEQ:0/On:0", nullptr, headerEQ),
            button(nullptr, TagHeaderDyn1, 214, 440, 76, 42, "#SEL_CH/Gate:0/On:0", nullptr, headerDyn1),
            button(nullptr, TagHeaderDyn2, 321, 443, 76, 42, "#SEL_CH/Comp:0/On:0", nullptr, headerDyn2),
            button(nullptr, TagHeaderGEQ, 599, 444, 76, 42, "#SEL_CH/GEQ:0/On:0", nullptr, headerGEQ),
            plain(Factory::TypeLabel, TagHeaderFrom, 324, 496, 95, 36, &headerFrom),
            plain(Factory::TypeLabel, TagHeaderInsFx, 218, 491, 95, 36, &headerInsFx),
            plain(Factory::TypeBase, 0, 540, 65, 1, 343, &line),
            plain(Factory::TypeBase, 0, 669, 65, 1, 343, &line),
            plain(Factory::TypeLabel, TagHeaderFx, 111, 488, 95, 36, &headerFx),
            plain(Factory::TypeLabel, TagMeterLabel, 550, 174, 30, 10, &meterLabel),
            plain(Factory::TypeLabel, TagHeaderAssign, 432, 498, 95, 36, &headerAssign),
            button(nullptr, TagHeaderDelay, 511, 445, 76, 42, "#SEL_CH/Delay:0/On:0", nullptr, headerDelay),
            ZephraWidgetRecord {},
        };
        return table;
    }

    const ZephraWidgetRecord* thumbnailMeterTable()
    {
        static const PABaseProperty base { zero(), BackgroundImage, ":/ChView/ChView_thumbnail_meter_c_bg" };
        static const Widget_MeterProperty meter { UIWidgets::PAMeter::kVertical, 0, 60, 0, 0, 6, 0, BackgroundImage,
            ":/ChView/ChView_meter_short_fg", BackgroundImage, ":/ChView/ChView_meter_short_bg", 8 };
        // Both records have position 0, 0 and tag 0, so they serve as a pattern: they give type,
        // size and look, while place and tag must come from the user of the table. Order and type
        // alone tell the base from the meter.
        static const ZephraWidgetRecord table[] = {
            plain(UIWidgets::PAWidgetFactory::TypeBase, 0, 0, 0, 15, 104, &base),
            plain(ZephraWidgetFactory::ConsoleMeter, 0, 0, 0, 7, 58, &meter),
            ZephraWidgetRecord {},
        };
        return table;
    }

    const std::vector<int32_t>* mainRow(int32_t kind)
    {
        // The pointer leads into the static rows, so it stays valid. A kind not listed there,
        // kInput2 for example, gives null and must be tested before use.
        const KindRows* rows = rowsOf(kind);
        return rows != nullptr ? &rows->main : nullptr;
    }

    const std::vector<int32_t>* sideColumn(int32_t kind)
    {
        const KindRows* rows = rowsOf(kind);
        return rows != nullptr ? &rows->side : nullptr;
    }

    bool isShown(int32_t group, int32_t kind, int32_t number, bool stereoPair)
    {
        // Number 0 is a valid channel. Kind 17, with which the view's m_builtKind starts, is
        // stopped here, so no group shows for it.
        if (number < 0 || kind > ZephraChInfo::kFxBus)
            return false;
        // The ranges leave out single kinds on purpose of the group: kind 8 has the level, "Recall
        // Safe", fader key and pan, but no name plate, "Mute Safe" or channel meter.
        switch (group) {
        case NamePlateGroup:
            return inRange(kind, 3, 7) || inRange(kind, 9, 15);
        case MuteSafeGroup:
            return inRange(kind, 3, 6);
        case RecallSafeGroup:
        case FaderOnGroup:
            return inRange(kind, 3, 10) || inRange(kind, 12, 15);
        case LevelGroup:
            return inRange(kind, 3, 15);
        case ChannelMeterGroup:
            return inRange(kind, 3, 6) || kind == 9 || kind == 10 || inRange(kind, 12, 15);
        case PanGroup:
            return inRange(kind, 3, 6) || inRange(kind, 8, 10) || kind == ZephraChInfo::kStereo
                || (kind == ZephraChInfo::kMatrix && stereoPair);
        // Groups without a case, DirectOutGroup among them, are hidden for every channel.
        default:
            return false;
        }
    }

    int32_t moduleOfCode(int32_t code)
    {
        // Codes run one above module numbers, so EQ, code 4, is module 3. The gap is the exception
        // and stands for the DCA member list. There is no range check: code 0 gives -1, which
        // codeOfModule turns back into 0.
        return code == CodeGap ? ModuleDcaMemberList : code - 1;
    }

    int32_t codeOfModule(int32_t module)
    {
        // A result other than 0 does not promise a thumbnail: module 1 gives code 2, which is in
        // no row. The caller still has to look for the thumbnail on the current channel.
        return module >= 0 && module <= 20 ? module + 1 : 0;
    }

    int32_t headerOfCode(int32_t code)
    {
        // Covers the codes used in the main rows; the side column codes fall through to 0. As 0 is
        // also the tag of the title and the lines in viewTable, test for it before looking up a
        // widget.
        switch (code) {
        case CodeInput:
            return TagHeaderHA;
        case CodeSendFrom:
            return TagHeaderFrom;
        case CodeEQ:
            return TagHeaderEQ;
        case CodeGEQ:
            return TagHeaderGEQ;
        case CodeGate:
            return TagHeaderDyn1;
        case CodeComp:
            return TagHeaderDyn2;
        case CodeFxBus:
            return TagHeaderFx;
        case CodeDelay:
            return TagHeaderDelay;
        default:
            return 0;
        }
    }

    int32_t meterGroupOfKind(int32_t kind)
    {
        // Group 0 is a real group, so compare the result with kNoMeterGroup and do not test it for
        // zero. Both input kinds share that group.
        switch (kind) {
        case ZephraChInfo::kInput:
        case ZephraChInfo::kInput2:
            return 0;
        case ZephraChInfo::kStereoInput:
            return 1;
        case ZephraChInfo::kFxReturn:
            return 2;
        case ZephraChInfo::kMix:
            return 3;
        case ZephraChInfo::kStereo:
            return 6;
        case ZephraChInfo::kMatrix:
            return 4;
        case ZephraChInfo::kFxBus:
            return 5;
        default:
            return kNoMeterGroup;
        }
    }

    int32_t meterPointOfCode(int32_t code, int32_t kind)
    {
        // Of the main row codes, CodeFxBus alone has no point. On kFxBus, kind 15, the row { 3, 9
        // } therefore gives point 4 for the first thumbnail and kNoMeter for the second.
        switch (code) {
        case CodeInput:
            return 2;
        case CodeEQ:
            return 6;
        case CodeGEQ:
            return 14;
        case CodeGate:
            return 13;
        case CodeComp:
            return 18;
        case CodeDelay:
            return 19;
        case CodeSendFrom:
            // The only point that depends on the channel kind; on kinds outside this list the
            // thumbnail goes without a meter.
            return kind == 9 || kind == 10 || kind == 12 || kind == 14 || kind == 15 ? 4 : kNoMeter;
        default:
            return kNoMeter;
        }
    }

} // namespace ChViewLayout

} // namespace ZEPHRA
