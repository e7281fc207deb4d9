/*
 * Describes a tabbed screen as nested arrays of widget records, which table() hands out for
 * building the widgets. Small helpers make the property blocks for labels, buttons, sliders and
 * meters; record() ties a block to a place, a parameter path and a tag, and the page functions
 * collect the records. The records hold raw pointers to blocks and children, so these are
 * function-local statics, made on the first call and kept until the program ends. An empty record
 * closes each array. Nothing here reacts to input or hides a widget; that is left to the code that
 * looks up the tags.
 */
#include "ZephraGUI/Service/view_ServiceMonitorLayout.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUIWidget/gui_PAMeter.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include <array>

namespace ZEPHRA {

namespace ServiceMonitorLayout {

    namespace {
        using UIWidgets::BackgroundImage;
        using UIWidgets::BackgroundNinePatch;
        using UIWidgets::BackgroundNone;

        constexpr uint32_t kBase = ZephraWidgetFactory::TypeBase;
        constexpr uint32_t kLabel = ZephraWidgetFactory::TypeLabel;
        constexpr uint32_t kButton = ZephraWidgetFactory::TypeButton;
        constexpr uint32_t kSlider = ZephraWidgetFactory::ConsoleSlider;
        constexpr uint32_t kMeter = ZephraWidgetFactory::ConsoleMeter;
        constexpr int32_t kCentred = Qt::AlignCenter;
        constexpr int32_t kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
        constexpr int32_t kMonitorMeterType = 9;
        constexpr int32_t kMeterIntervalMs = 60;
        // A font key, not a size in pixels. The units and the small Output caption use key 12
        // instead.
        constexpr int32_t kFont = 13;
        // Bold 14 px: for a caption too long for its key in kFont.
        constexpr int32_t kLongCaptionFont = 7;
        const KVariant kZero(int32_t { 0 });

        // The values go into PAButtonProperty as plain integers, so the gap at 1 has to stay.
        // ModeToggle serves keys that switch one parameter between 0 and 1, ModeSelect serves keys
        // that share a parameter and stand for one value of it, and ModePush serves keys without a
        // parameter path.
        enum ButtonMode : int32_t { ModeToggle = 0, ModePush = 2, ModeSelect = 3 };
        // record() turns this into two flags: Click sets the first, ClickFocus sets both. The
        // sliders take ClickFocus, the keys and the scroll bar Click.
        enum Input : uint8_t { NoInput = 0, Click = 1, ClickFocus = 2 };

        // One face of a button: its value, caption colour and background (and while pressed).
        struct Face {
            int32_t value;
            const char* textColor;
            int32_t backgroundType;
            const char* background;
            const char* backgroundWhenHandled;
        };

        // The block arrives as const void*, so the compiler can't check that it fits the type: a
        // label needs a PALabelProperty, a button a PAButtonProperty, a slider a
        // Widget_SliderProperty. The aggregate is filled by position, so a field added in the
        // middle of ZephraWidgetRecord would shift the values here. A record made without a tag
        // gets 0, which several widgets share, so those can't be told apart by tag.
        ZephraWidgetRecord record(uint32_t type, const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
            Input input, const void* block, const char* parameter = nullptr, int32_t tag = 0)
        {
            return ZephraWidgetRecord { type, name, tag, x, y, width, height, parameter, nullptr, nullptr,
                static_cast<uint8_t>(input != NoInput ? 1 : 0), static_cast<uint8_t>(input == ClickFocus ? 1 : 0), 0,
                nullptr, nullptr, block, nullptr };
        }

        // The parent comes in by value, so the result of record() can be completed and returned
        // within one expression in table(). Just the pointer to the children is stored; the array
        // behind it must outlive the record.
        ZephraWidgetRecord withChildren(ZephraWidgetRecord parent, const ZephraWidgetRecord* children)
        {
            parent.children = children;
            return parent;
        }

        // For fixed text. The leading false and the given string set it apart from valueBlock(),
        // and the records that use it carry no parameter path.
        UIWidgets::PALabelProperty textBlock(int32_t fontKey, const char* colour, int32_t alignment, const char* text)
        {
            return UIWidgets::PALabelProperty { false, fontKey, colour, alignment, text, kZero, BackgroundNone, nullptr };
        }

        // For a value that changes: the flag is true and there is no text, and the records that
        // use it name a parameter path. The block knows nothing of that parameter, so one block
        // serves several records of a page.
        UIWidgets::PALabelProperty valueBlock()
        {
            return UIWidgets::PALabelProperty { true, kFont, "white", kCentred, nullptr, kZero, BackgroundNone, nullptr };
        }

        // Every face starts with kFont. A key with too wide a caption gets its states changed
        // afterwards, as cuePage() does for one toggle.
        UIWidgets::PAButtonStateProperty stateOf(const Face& face)
        {
            return UIWidgets::PAButtonStateProperty { KVariant(face.value), kFont, face.textColor, nullptr, nullptr,
                face.backgroundType, face.background, face.backgroundWhenHandled };
        }

        // A null caption becomes an empty string, which lets tabBlock() pass nullptr for keys
        // drawn by their images alone. The 2 is the number of states in use, which pullDownBlock()
        // lowers afterwards.
        UIWidgets::PAButtonProperty twoFaces(int32_t mode, bool model, const char* caption, const Face& first,
            const Face& second)
        {
            return UIWidgets::PAButtonProperty { mode, model, caption != nullptr ? caption : "", kCentred, 2,
                { stateOf(first), stateOf(second) }, 0 };
        }

        // A switch drawn with the off and on buttons; its two faces stand for the two values.
        UIWidgets::PAButtonProperty switchBlock(int32_t mode, const char* caption, int32_t offValue, int32_t onValue)
        {
            // The off face goes first whatever its number, so the two values may be swapped. Mix
            // CUE passes off 1 and on 0, Last CUE off 0 and on 1, both for the same parameter: at
            // 0 Mix CUE has its on face and Last CUE its off face, at 1 it is the reverse.
            return twoFaces(mode, true, caption,
                { offValue, "#a6a6a6", BackgroundNinePatch, ":/Common/Button/bt_off", ":/Common/Button/bt_off_handled" },
                { onValue, "#181818", BackgroundNinePatch, ":/Common/Button/bt_on", ":/Common/Button/bt_on_handled" });
        }

        UIWidgets::PAButtonProperty pullDownBlock()
        {
            const Face face { 0, "#FFFFFF", BackgroundNinePatch, ":/Common/PullDown/pulldown_bt",
                ":/Common/PullDown/pulldown_bt_handled" };
            // twoFaces() wants two faces, so the same one is given twice and the count is then cut
            // to 1. The key therefore has a single look, and its caption is empty until something
            // sets it.
            UIWidgets::PAButtonProperty block = twoFaces(ModePush, false, "", face, face);
            block.stateCount = 1;
            return block;
        }

        Widget_SliderProperty sliderBlock(int32_t orientation)
        {
            // An orientation other than kVertical gets the horizontal images. The same test sets
            // the last field, 1 for vertical and 0 for horizontal, so images and flag can't
            // disagree.
            const bool vertical = orientation == UIWidgets::PASlider2::kVertical;
            return Widget_SliderProperty { { orientation, kZero, BackgroundImage,
                                               vertical ? ":/Common/Slider/sld_bar_v_fg" : ":/Common/Slider/sld_bar_h_fg",
                                               kZero, BackgroundImage,
                                               vertical ? ":/Common/Slider/sld_bar_v_bg" : ":/Common/Slider/sld_bar_h_bg",
                                               44, 46, 0, true, 1.0F, kZero, 0, "white", nullptr, nullptr,
                                               BackgroundImage, ":/Common/Slider/sld_knob_dot",
                                               ":/Common/Slider/sld_knob_dot_handled", true, nullptr, kCentred, true, 0 },
                1, static_cast<uint8_t>(vertical ? 1 : 0) };
        }

        // A tab lights while the page parameter holds its own value.
        UIWidgets::PAButtonProperty tabBlock(const char* off, const char* on, int32_t value)
        {
            // The off face needs the value of the other page, which works because there are two:
            // the cue tab (0) is off at 1, the oscillator tab (1) is off at 0. A third tab with
            // value 2 would be off at 0 but have no face for 1. Each image also serves while the
            // key is pressed.
            return twoFaces(ModeSelect, true, nullptr, { value == 0 ? 1 : 0, "#a6a6a6", BackgroundImage, off, off },
                { value, "#181818", BackgroundImage, on, on });
        }

        // Callers choose the three source numbers; orientation, interval and images are common to
        // the meters of this screen. The two monitor meters share group 7 and point 19 and differ
        // in position, 0 for the left one and 1 for the right.
        Widget_MeterProperty meterBlock(int32_t group, int32_t point, int32_t position)
        {
            return Widget_MeterProperty { UIWidgets::PAMeter::kVertical, 0, kMeterIntervalMs, 0, group, point, position,
                BackgroundImage, ":/Common/Meter/meter_selch_standard_fg", BackgroundImage,
                ":/Common/Meter/meter_selch_standard_bg", kMonitorMeterType };
        }

        const ZephraWidgetRecord* tabBar()
        {
            static const UIWidgets::PAButtonProperty cue
                = tabBlock(":/Service/Monitor/mon_bt_cue_off", ":/Service/Monitor/mon_bt_cue_on", 0);
            static const UIWidgets::PAButtonProperty oscillator
                = tabBlock(":/Service/Monitor/mon_bt_osc_off", ":/Service/Monitor/mon_bt_osc_on", 1);
            static const char* const kPage = "/ConsoleStatus/GUI:0/View_ServiceMonitor:0/Tab:0/Page:0";
            // Both tabs carry the same path, so one parameter decides which is lit. They lie side
            // by side, from 0 to 182 and from 182 to 364, within the 370 pixels of their parent.
            static const ZephraWidgetRecord records[] = {
                record(kButton, "CUE/MONITOR", 0, 0, 182, 45, Click, &cue, kPage, CueTabTag),
                record(kButton, "OSCILLATOR", 182, 0, 182, 45, Click, &oscillator, kPage, OscillatorTabTag),
                ZephraWidgetRecord {},
            };
            return records;
        }

        const ZephraWidgetRecord* cuePage()
        {
            static const UIWidgets::PABaseProperty cueTitle { kZero, BackgroundImage, ":/Service/Monitor/moni_ttl_cue" };
            static const UIWidgets::PABaseProperty monitorTitle { kZero, BackgroundImage,
                ":/Service/Monitor/moni_ttl_monitor" };
            static const UIWidgets::PALabelProperty mode = textBlock(kFont, "white", kLeftCentred, "Mode");
            static const UIWidgets::PALabelProperty input = textBlock(kFont, "white", kLeftCentred, "Input");
            static const UIWidgets::PALabelProperty output = textBlock(kFont, "white", kLeftCentred, "Output");
            static const UIWidgets::PALabelProperty trim = textBlock(kFont, "white", kCentred, "PFL Trim");
            static const UIWidgets::PALabelProperty unit = textBlock(12, "white", kLeftCentred, "feet");
            static const UIWidgets::PALabelProperty ms = textBlock(12, "white", kLeftCentred, "ms");
            static const UIWidgets::PALabelProperty outputCaption = textBlock(12, "#bebebe", kCentred, "Output");
            static const UIWidgets::PALabelProperty value = valueBlock();
            static const UIWidgets::PAButtonProperty mixCue = switchBlock(ModeSelect, "Mix CUE", 1, 0);
            static const UIWidgets::PAButtonProperty lastCue = switchBlock(ModeSelect, "Last CUE", 0, 1);
            static const UIWidgets::PAButtonProperty pullDown = pullDownBlock();
            // The position in this list is the index used in the records and in blocks[15] below:
            // STEREO is 0, MIX 1 is 3, MIX 1/2 is 9, MTRX1 is 12 and ON is 18. A caption inserted
            // anywhere but at the end gives the later keys the wrong text without a compile error.
            static const char* const kToggles[] = { "STEREO", "PLAYBACK", "USB 17/18", "MIX 1", "MIX 2", "MIX 3",
                "MIX 4", "MIX 5", "MIX 6", "MIX 1/2", "MIX 3/4", "MIX 5/6", "MTRX1", "MTRX2", "MTRX 1/2",
                "CUE Interruption", "Mono", "Delay", "ON" };
            // A lambda called at once, so that the blocks can still be adjusted before the array
            // becomes const. Its length follows kToggles.
            static const auto toggles = [] {
                std::array<UIWidgets::PAButtonProperty, sizeof kToggles / sizeof kToggles[0]> blocks {};
                for (size_t i = 0; i < blocks.size(); ++i)
                    blocks[i] = switchBlock(ModeToggle, kToggles[i], 0, 1);
                // "CUE Interruption" is wider than its 130-px key in kFont.
                for (UIWidgets::PAButtonStateProperty& state : blocks[15].states)
                    state.fontKey = kLongCaptionFont;
                return blocks;
            }();
            // Clear CUE has no parameter path, so its faces must not follow a model value. The
            // view gets at the key through ClearCueTag.
            static const UIWidgets::PAButtonProperty clearCue = [] {
                UIWidgets::PAButtonProperty block = switchBlock(ModePush, "Clear CUE", 0, 1);
                block.useModelState = false;
                return block;
            }();
            static const Widget_SliderProperty fader = sliderBlock(UIWidgets::PASlider2::kVertical);
            static const Widget_MeterProperty left = meterBlock(7, 19, 0);
            static const Widget_MeterProperty right = meterBlock(7, 19, 1);
            // Shared by the number and the fader below it, so that both stand for the same
            // parameter.
            static const char* const kLevel = "/Setup/Monitor:0/Level:0/Level:0";
            // Single and paired keys lie on the same spot: MIX 1 covers x 28 to 101 and MIX 2 101
            // to 174, while MIX 1/2 covers 28 to 174. All of them are in the table, so one set has
            // to be hidden by tag. A pair uses the path of its first channel; MIX 3/4 switches
            // Mix:2. The tags count up from FirstMixTag (108), FirstMixPairTag (114) and
            // FirstMatrixTag (117), so these literals and the enum must change together.
            static const ZephraWidgetRecord records[] = {
                record(kBase, "TitleCue", 10, 15, 200, 24, NoInput, &cueTitle),
                record(kBase, "TitleMonitor", 10, 199, 200, 24, NoInput, &monitorTitle),
                record(kLabel, "LabelMode", 28, 48, 72, 42, NoInput, &mode),
                record(kButton, "Mix CUE", 111, 48, 136, 42, Click, &mixCue, "/Setup/Cue:0/Mode:0", 100),
                record(kButton, "Last CUE", 247, 48, 136, 42, Click, &lastCue, "/Setup/Cue:0/Mode:0", 101),
                record(kLabel, "LabelInput", 28, 93, 80, 42, NoInput, &input),
                record(kLabel, "LabelOutput", 28, 138, 80, 42, NoInput, &output),
                record(kButton, "CueInputPoint", 109, 93, 123, 42, Click, &pullDown, nullptr, CueInputPointTag),
                record(kButton, "CueOutputPoint", 109, 138, 123, 42, Click, &pullDown, nullptr, CueOutputPointTag),
                record(kLabel, "LabelTrimInput", 234, 90, 88, 48, NoInput, &trim),
                record(kLabel, "LabelTrimOutput", 234, 135, 88, 48, NoInput, &trim),
                record(kButton, "STEREO", 28, 233, 146, 42, Click, &toggles[0], "/Setup/Monitor:0/Source:0/Stereo:0/On:0",
                    105),
                record(kButton, "PLAYBACK", 174, 233, 146, 42, Click, &toggles[1],
                    "/Setup/Monitor:0/Source:0/Playback:0/On:0", 106),
                record(kButton, "USB 17/18", 320, 233, 146, 42, Click, &toggles[2],
                    "/Setup/Monitor:0/Source:0/UsbIn:0/On:0", 107),
                record(kButton, "MIX 1", 28, 273, 73, 42, Click, &toggles[3], "/Setup/Monitor:0/Source:0/Mix:0/On:0", 108),
                record(kButton, "MIX 2", 101, 273, 73, 42, Click, &toggles[4], "/Setup/Monitor:0/Source:0/Mix:1/On:0", 109),
                record(kButton, "MIX 3", 174, 273, 73, 42, Click, &toggles[5], "/Setup/Monitor:0/Source:0/Mix:2/On:0", 110),
                record(kButton, "MIX 4", 247, 273, 73, 42, Click, &toggles[6], "/Setup/Monitor:0/Source:0/Mix:3/On:0", 111),
                record(kButton, "MIX 5", 320, 273, 73, 42, Click, &toggles[7], "/Setup/Monitor:0/Source:0/Mix:4/On:0", 112),
                record(kButton, "MIX 6", 393, 273, 73, 42, Click, &toggles[8], "/Setup/Monitor:0/Source:0/Mix:5/On:0", 113),
                record(kButton, "MIX 1/2", 28, 273, 146, 42, Click, &toggles[9], "/Setup/Monitor:0/Source:0/Mix:0/On:0",
                    114),
                record(kButton, "MIX 3/4", 174, 273, 146, 42, Click, &toggles[10],
                    "/Setup/Monitor:0/Source:0/Mix:2/On:0", 115),
                record(kButton, "MIX 5/6", 320, 273, 146, 42, Click, &toggles[11],
                    "/Setup/Monitor:0/Source:0/Mix:4/On:0", 116),
                record(kButton, "MTRX1", 28, 313, 73, 42, Click, &toggles[12], "/Setup/Monitor:0/Source:0/Matrix:0/On:0",
                    117),
                record(kButton, "MTRX2", 101, 313, 73, 42, Click, &toggles[13], "/Setup/Monitor:0/Source:0/Matrix:1/On:0",
                    118),
                record(kButton, "MTRX 1/2", 28, 313, 146, 42, Click, &toggles[14],
                    "/Setup/Monitor:0/Source:0/Matrix:0/On:0", 119),
                record(kButton, "CUE Interruption", 500, 26, 130, 42, Click, &toggles[15],
                    "/Setup/Monitor:0/Cue:0/Interruption:0", 120),
                record(kButton, "Mono", 510, 117, 110, 42, Click, &toggles[16], "/Setup/Monitor:0/Mode:0/Mono:0", 121),
                record(kButton, "Delay", 510, 210, 110, 42, Click, &toggles[17], "/Setup/Monitor:0/Delay:0/On:0", 122),
                record(kLabel, "LabelDelayUnit", 592, 284, 50, 18, NoInput, &unit, nullptr, DelayUnitLabelTag),
                record(kLabel, "LabelDelayMs", 592, 331, 50, 18, NoInput, &ms),
                // 7 pixels further left: centred on its place "Output" ran under the close key.
                record(kLabel, "LabelOutputCaption", 666, 0, 77, 23, NoInput, &outputCaption),
                record(kButton, "ON", 678, 25, 63, 42, Click, &toggles[18], "/Setup/Monitor:0/Out:0/On:0", 131),
                record(kLabel, "monitor_level", 712, 77, 55, 20, NoInput, &value, kLevel, 133),
                record(kSlider, "monitor_slider", 718, 99, 44, 220, ClickFocus, &fader, kLevel, MonitorSliderTag),
                record(kMeter, "MeterL", 680, 110, 8, 198, NoInput, &left, nullptr, 134),
                record(kMeter, "MeterR", 690, 110, 8, 198, NoInput, &right, nullptr, 135),
                record(kButton, "Clear CUE", 661, 321, 110, 42, Click, &clearCue, nullptr, ClearCueTag),
                ZephraWidgetRecord {},
            };
            return records;
        }

        // LabelMode and ON are also names on the cue page, so a name is not unique in the whole
        // table. The two ON keys differ by tag, 131 there and 201 here.
        const ZephraWidgetRecord* oscillatorPage()
        {
            static const UIWidgets::PALabelProperty mode = textBlock(kFont, "white", kLeftCentred, "Mode");
            static const UIWidgets::PALabelProperty frequency = textBlock(kFont, "white", kLeftCentred, "Frequency");
            static const UIWidgets::PALabelProperty width = textBlock(kFont, "white", kLeftCentred, "Width");
            static const UIWidgets::PALabelProperty interval = textBlock(kFont, "white", kLeftCentred, "Interval");
            static const UIWidgets::PALabelProperty value = valueBlock();
            static const UIWidgets::PAButtonProperty pullDown = pullDownBlock();
            static const UIWidgets::PAButtonProperty on = switchBlock(ModeToggle, "ON", 0, 1);
            // One block for the three horizontal sliders; the path in each record tells them
            // apart.
            static const Widget_SliderProperty slider = sliderBlock(UIWidgets::PASlider2::kHorizontal);
            static const Widget_SliderProperty fader = sliderBlock(UIWidgets::PASlider2::kVertical);
            static const UIWidgets::PABaseProperty content { KVariant("#242424", 7), UIWidgets::BackgroundColour,
                "#242424" };
            static const Widget_ScrollBarProperty bar { nullptr, UIWidgets::PAScrollArea::kVertical,
                KVariant(int32_t { 0 }), UIWidgets::BackgroundColour, nullptr, KVariant(int32_t { 0 }),
                UIWidgets::BackgroundColour, nullptr, -1, 0, 1, 1.0F, KVariant(int32_t { 0 }), 0, "white", nullptr,
                nullptr, UIWidgets::BackgroundNone, nullptr, nullptr, 0 };
            static const Widget_MeterProperty meter = meterBlock(9, 20, 0);
            static const char* const kFrequency = "/Setup/Oscillator:0/SineWave:0/Frequency:0";
            static const char* const kWidth = "/Setup/Oscillator:0/BurstNoise:0/Width:0";
            static const char* const kInterval = "/Setup/Oscillator:0/BurstNoise:0/Interval:0";
            static const char* const kLevel = "/Setup/Oscillator:0/Level:0";
            // Sine and burst controls share one area: the frequency slider spans y 68 to 114, the
            // burst sliders 44 to 90 and 94 to 140. Just one group can be shown at a time, tags
            // 205 to 207 or 208 to 213, so a new control of either group needs a tag inside its
            // range. The ON key, level and meter stand to the right of both groups.
            static const ZephraWidgetRecord records[] = {
                // 2 pixels further left and wider: "Mode" needs 49 pixels in its font.
                record(kLabel, "LabelMode", 40, 79, 50, 31, NoInput, &mode),
                record(kButton, "OscillatorMode", 96, 73, 167, 42, Click, &pullDown, nullptr, OscillatorModeTag),
                // 9 pixels further left and wider: "Frequency" needs 94 pixels and would run under the slider.
                record(kLabel, "LabelFrequency", 295, 77, 95, 31, NoInput, &frequency, nullptr, 205),
                record(kSlider, "OSC_SINE WAVE PRM FREQ", 391, 68, 230, 46, ClickFocus, &slider, kFrequency, 206),
                record(kLabel, "SINE WAVE PRM FREQ", 615, 74, 80, 31, NoInput, &value, kFrequency, 207),
                record(kLabel, "LabelWidth", 304, 52, 85, 31, NoInput, &width, nullptr, 208),
                record(kSlider, "OSC_BURST NOISE PRM WIDTH", 391, 44, 230, 46, ClickFocus, &slider, kWidth, 209),
                record(kLabel, "BURST NOISE PRM WIDTH", 615, 50, 80, 31, NoInput, &value, kWidth, BurstWidthValueTag),
                record(kLabel, "LabelInterval", 304, 101, 85, 31, NoInput, &interval, nullptr, 211),
                record(kSlider, "OSC_BURST NOISE PRM INTERVAL", 391, 94, 230, 46, ClickFocus, &slider, kInterval, 212),
                record(kLabel, "BURST NOISE PRM INTERVAL", 615, 100, 80, 31, NoInput, &value, kInterval, 213),
                record(kBase, "OSC_BASE_CH_CONTENT", 29, 180, 645, 170, NoInput, &content, nullptr, GridContentTag),
                record(ZephraWidgetFactory::ConsoleScrollBar, "OSC_CH_SCROLL_BAR", 667, 180, 23, 170, Click, &bar,
                    nullptr, GridScrollBarTag),
                record(kButton, "ON", 703, 51, 63, 42, Click, &on, "/Volatile/Oscillator:0/On:0", 201),
                record(kLabel, "osc_level", 731, 111, 50, 20, NoInput, &value, kLevel, 203),
                record(kSlider, "osc_slider_level", 735, 138, 44, 222, ClickFocus, &fader, kLevel, OscillatorSliderTag),
                record(kMeter, "OscMeter", 704, 145, 8, 198, NoInput, &meter),
                ZephraWidgetRecord {},
            };
            return records;
        }
    } // namespace

    // Returns the same array on each call. It stays owned by this function, so callers must not
    // free it.
    const ZephraWidgetRecord* table()
    {
        // The three parents draw nothing themselves, so they can share one block.
        static const UIWidgets::PABaseProperty none { kZero, BackgroundNone, nullptr };
        // Children are placed from their parent's corner: a key at y 48 on the cue page lies at 98
        // in the view. Both pages fill the same rectangle, so one has to be hidden while the other
        // shows, by CuePageTag and OscillatorPageTag. The tab bar is their sibling, so hiding a
        // page leaves it in place.
        static const ZephraWidgetRecord records[] = {
            withChildren(record(kBase, "Common", 218, 11, 370, 45, NoInput, &none), tabBar()),
            withChildren(record(kBase, "CueMonitor", 0, 50, 780, 400, NoInput, &none, nullptr, CuePageTag), cuePage()),
            withChildren(record(kBase, "Oscillator", 0, 50, 780, 400, NoInput, &none, nullptr, OscillatorPageTag),
                oscillatorPage()),
            ZephraWidgetRecord {},
        };
        return records;
    }

} // namespace ServiceMonitorLayout

} // namespace ZEPHRA
