/*
 * Holds the tool bar's fixed tables and works out where its miniature meters stand. Buttons,
 * pictures and meter sources are constant data, while meter positions are computed on request from
 * the channel counts that ZephraChInfo reports at that moment. The tables are tied together by
 * order: a tab's service value is also the index of its highlight picture, and a channel group's
 * number is its row among the meter sources. Changing a number or moving a row in one place
 * therefore has to be matched in the others.
 */
#include "ZephraGUI/Main/view_ToolBarLayout.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUIWidget/gui_PAWidgetFactory.h"
#include "ZephraCore/ZephraChInfo.h"

namespace ZEPHRA {

namespace ToolBarLayout {

    namespace {
        // The six tabs are bound to this one parameter, so it can hold the own value of at most
        // one of them at a time; 0 is the first state of all six.
        const char* const kServicesPath = "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0";
        constexpr int32_t kMomentary = 1;
        constexpr int32_t kPlainPush = 2;
        constexpr int32_t kCentred = 132;

        // Two faces differ in their value alone. The colours are the same for each state, so the
        // face built here does not itself show which state is on.
        UIWidgets::PAButtonStateProperty colourFace(int32_t value)
        {
            return UIWidgets::PAButtonStateProperty { KVariant(value), 0, "white", nullptr, nullptr,
                UIWidgets::BackgroundColour, "lightgray", "cyan" };
        }

        // State 0 stands for the parameter value 0, state 1 for the tab's own value. Own values
        // must differ between tabs because the parameter is shared.
        UIWidgets::PAButtonProperty tab(int32_t value)
        {
            return UIWidgets::PAButtonProperty { kMomentary, true, "", kCentred, 2, { colourFace(0), colourFace(value) },
                0 };
        }

        // The record keeps the address of `block`, not a copy, so the block has to outlive the
        // record. The static blocks in buttons() do; a temporary would leave a dangling pointer.
        ZephraWidgetRecord button(const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
            const char* parameter, bool clickable, bool opaque, const UIWidgets::PAButtonProperty& block)
        {
            return ZephraWidgetRecord { UIWidgets::PAWidgetFactory::TypeButton, name, 0, x, y, width, height, parameter,
                nullptr, nullptr, static_cast<uint8_t>(clickable), 0, static_cast<uint8_t>(opaque), nullptr, nullptr,
                &block, nullptr };
        }

        // Rows stand in MeterGroup order because meterSource() indexes them by that number; a row
        // moved without its enumerator would give a group the levels of another. Only the monitor
        // row has a fixed point, 19, and so ignores both settings.
        const MeterSource kMeterSources[kMeterGroupCount] = {
            { 0, false, -1, false, true },
            { 1, false, -1, true, true },
            { 2, false, -1, true, true },
            { 5, true, -1, false, true },
            { 3, true, -1, false, true },
            { 24, true, -1, true, true },
            { 6, true, -1, true, true },
            { 24, true, -1, false, true },
            { 4, true, -1, false, true },
            { 7, true, 19, true, false },
        };

        // Rows 1, 2 and 4 to 7 match the tab values used in buttons(); row 3 is empty, which keeps
        // the numbering in step, as no tab has the value 3. Rows 10 and 11 share one place, as do
        // 12 and 13, so these are alternatives and not meant to be drawn together.
        const Image kImages[kImageCount] = {
            { nullptr, 0, 0 },
            { ":/ToolBar/toolbar_scene_on", 0, 0 },
            { ":/ToolBar/toolbar_meter_on", 51, 0 },
            { nullptr, 0, 0 },
            { ":/ToolBar/toolbar_recorder_on", 566, 0 },
            { ":/ToolBar/toolbar_monitor_on", 616, 0 },
            { ":/ToolBar/toolbar_system_on", 666, 0 },
            { ":/ToolBar/toolbar_user_on", 716, 0 },
            { ":/ToolBar/toolbar_scene_edit", 219, 0 },
            { ":/ToolBar/toolbar_scene_lock", 219, 21 },
            { ":/ToolBar/toolbar_recorder_usb", 590, 28 },
            { ":/ToolBar/toolbar_recorder_ipad", 590, 28 },
            { ":/ToolBar/toolbar_recorder_play", 624, 28 },
            { ":/ToolBar/toolbar_recorder_rec", 624, 28 },
            { ":/ToolBar/toolBar_base_gray", 0, 0 },
            { ":/ToolBar/toolBar_indic_access", 0, 0 },
            { ":/ToolBar/toolBar_indic_oscillator", 0, 0 },
            { ":/ToolBar/toolBar_indic_daw", 0, 0 },
            { ":/ToolBar/toolBar_indic_cue", 0, 0 },
            { ":/ToolBar/toolbar_msg_blue", 0, 0 },
            { ":/ToolBar/toolbar_icon_user", 0, 0 },
        };

        // Pairs of a stereo kind: two positions per pair at `first` and `first + 5`.
        std::vector<int32_t> pairPositions(int32_t pairs, int32_t first, int32_t pitch)
        {
            // Two pairs from 70 with a pitch of 12 give 70, 75, 82, 87. The result has twice as
            // many entries as `pairs`, and none for 0.
            std::vector<int32_t> positions;
            for (int32_t pair = 0; pair < pairs; ++pair) {
                positions.push_back(first + pitch * pair);
                positions.push_back(first + 5 + pitch * pair);
            }
            return positions;
        }

        std::vector<int32_t> evenPositions(int32_t count, int32_t first, int32_t pitch)
        {
            std::vector<int32_t> positions;
            for (int32_t i = 0; i < count; ++i)
                positions.push_back(first + pitch * i);
            return positions;
        }

        // Channels 2i and 2i + 1 of a stereo kind counted by channel.
        std::vector<int32_t> sidePositions(int32_t channels, int32_t first, int32_t pitch)
        {
            // Four channels from 135 with a pitch of 13 give 135, 140, 148, 153, the same as two
            // pairs in pairPositions(). An odd count simply ends on the first side of a pair.
            std::vector<int32_t> positions;
            for (int32_t i = 0; i < channels; ++i)
                positions.push_back(first + pitch * (i / 2) + 5 * (i % 2));
            return positions;
        }
    } // namespace

    // The tables are built once, on the first call. The property blocks are declared ahead of the
    // record table because its records point to them.
    const ZephraWidgetRecord* buttons()
    {
        static const UIWidgets::PAButtonProperty tabs[] = { tab(1), tab(2), tab(4), tab(5), tab(6), tab(7) };
        static const UIWidgets::PAButtonProperty indicator { kPlainPush, false, "", kCentred, 1,
            { colourFace(0), colourFace(7) }, 0 };
        static const UIWidgets::PAButtonProperty load { kPlainPush, false, "", kCentred, 1,
            { UIWidgets::PAButtonStateProperty { KVariant(static_cast<int32_t>(0)), 0, "white", nullptr, nullptr,
                  UIWidgets::BackgroundImage, ":/ToolBar/toolBar_base_gray", ":/ToolBar/toolBar_base_gray" },
                UIWidgets::PAButtonStateProperty { KVariant(static_cast<int32_t>(1)), 0, "white", nullptr, nullptr,
                    UIWidgets::BackgroundImage, ":/ToolBar/toolBar_base_gray", ":/ToolBar/toolBar_base_gray" } },
            0 };
        // Callers get a bare pointer without a count, so the empty record marks the end; new
        // buttons belong before it.
        static const ZephraWidgetRecord table[] = {
            button("Scene", 1, 0, 244, 45, kServicesPath, true, false, tabs[0]),
            button("Meter", 245, 0, 295, 45, kServicesPath, true, true, tabs[1]),
            button("Recorder", 589, 0, 50, 45, kServicesPath, true, false, tabs[2]),
            button("Monitor", 639, 0, 50, 45, kServicesPath, true, false, tabs[3]),
            button("System", 689, 0, 50, 45, kServicesPath, true, false, tabs[4]),
            button("AccountAndMessage", 738, 0, 50, 45, kServicesPath, true, false, tabs[5]),
            button("Access", 551, 1, 42, 14, "/Status/USBStorage:0/ConnectStatus:0", false, false, indicator),
            button("Oscillator", 551, 16, 42, 14, "/Volatile/Oscillator:0/On:0", false, false, indicator),
            button("DAWRemote", 551, 31, 42, 14, "/ConsoleStatus/DAWRemote:0/OnLine:0", false, false, indicator),
            button("Cue", 644, 0, 40, 14, "/Volatile/Cue:0/ActiveCategory:0", false, false, indicator),
            button("CpuMeter", 599, 0, 130, 20, nullptr, false, false, load),
            ZephraWidgetRecord {},
        };
        return table;
    }

    const Image* image(int32_t index)
    {
        // A non-null result can still have a null path, as for 0 and 3, so callers have to check
        // both.
        if (index < 0 || index >= kImageCount)
            return nullptr;
        return &kImages[index];
    }

    const MeterSource& meterSource(int32_t group)
    {
        // A group out of range falls back to the monitor row, which is not drawn, so the returned
        // reference is valid for any number.
        return kMeterSources[group >= 0 && group < kMeterGroupCount ? group : kMonitors];
    }

    std::vector<int32_t> meterPositions(int32_t group)
    {
        switch (group) {
        case kInputs: {
            // After the first eight a 6-pixel gap; channels 16 on reuse the places of 8 to 15.
            std::vector<int32_t> positions;
            // Channel 7 stands at 60 and channel 8 at 73 instead of 67. Channel 16 is at 73 again,
            // so with more than 16 inputs several entries hold the same x.
            for (int32_t i = 0; i < ZephraChInfo::getInputChCount(); ++i)
                positions.push_back(i < 8 ? 11 + 7 * i : 73 + 7 * (i % 8));
            return positions;
        }
        case kStereoInputs:
            return sidePositions(ZephraChInfo::getStInChCount(false), 135, 13);
        case kFxReturns:
            return sidePositions(ZephraChInfo::getFxRtnChCount(false), 147, 12);
        case kFxBuses:
            return evenPositions(ZephraChInfo::getFxBusChCount(), 187, 7);
        case kMixes:
            return evenPositions(ZephraChInfo::getMixChCount(), 207, 7);
        case kStereoMixes:
            return pairPositions(ZephraChInfo::getStMixChCount(true), 70, 12);
        case kStereoBuses:
            return pairPositions(ZephraChInfo::getStereoChCount(true), 255, 13);
        case kMonoBuses:
            return evenPositions(ZephraChInfo::getMonoChCount(), 159, 7);
        case kMonitors:
            return pairPositions(ZephraChInfo::getMonitorChCount(true), 256, 12);
        case kMatrices:
            return evenPositions(ZephraChInfo::getMatrixChCount(), 272, 7);
        default:
            return {};
        }
    }

} // namespace ToolBarLayout

} // namespace ZEPHRA
