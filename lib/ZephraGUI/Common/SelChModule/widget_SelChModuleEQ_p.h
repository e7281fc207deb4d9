/*
 * Holds the constants that tie the EQ panel's parts together: the number of each parameter slot,
 * the slots and pictures of each handle, the handles' geometry and the picture paths. A handle's
 * index is the common key: it picks the row in kHandles, and the row's columns give the slots to
 * read or write. Strip looks up the layout's widgets once and keeps plain pointers to them.
 */
#pragma once

// The EQ panel's own tables and helpers, shared by its source files only.

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQ.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ZEPHRA {
namespace SelChEQDetail {
    // The gaps are the band slots that appear only as numbers in kHandles, such as 13 and 14 for
    // the gain and Q of L. SlotNone is one past the last slot and stands for no value, so it must
    // not be used to reach model data.
    enum Slot : uint32_t {
        SlotOpenModule = 0,
        SlotEQOn = 1,
        SlotHPFOn = 2,
        SlotHPFFrequency = 3,
        SlotHPFSlope = 4,
        SlotLPFOn = 5,
        SlotLPFFrequency = 6,
        SlotLPFSlope = 7,
        SlotOneKnobOn = 8,
        SlotOneKnobMode = 9,
        SlotDepth = 10,
        SlotLowType = 11,
        SlotLowFrequency = 12,
        SlotLowHPFOn = 15,
        SlotLowMidType = 16,
        SlotHighMidType = 20,
        SlotHighType = 24,
        SlotHighLPFOn = 28,
        SlotKnobAssign = 29,
        SlotBandSelect = 30,
        SlotRTAOffset = 31,
        SlotNone = 32,
    };

    // The handles' slots; SlotNone where the handle has no such value.
    enum Column : int32_t { ColumnType = 0, ColumnFrequency, ColumnGain, ColumnQ };
    struct HandleRow {
        const char* name;
        // In the order of Column: type, frequency, gain, Q.
        uint32_t columns[4];
        const char* image;
        const char* handledImage;
    };
    // The order is that of the handle bits in SelChEQTables, HP first, and code here finds rows by
    // handle index, so rows must not be moved on their own. L, at index 2, has its frequency in
    // slot 12.
    inline const HandleRow kHandles[Widget_SelChModuleEQ::kHandleCount] = {
        { "HP", { SlotNone, 3, SlotNone, SlotNone }, ":/SelChView/EQ/EQ_handle_HPF",
            ":/SelChView/EQ/EQ_handle_HPF_handled" },
        { "LP", { SlotNone, 6, SlotNone, SlotNone }, ":/SelChView/EQ/EQ_handle_LPF",
            ":/SelChView/EQ/EQ_handle_LPF_handled" },
        { "L", { 11, 12, 13, 14 }, ":/SelChView/EQ/EQ_handle_L", ":/SelChView/EQ/EQ_handle_L_handled" },
        { "LM", { 16, 17, 18, 19 }, ":/SelChView/EQ/EQ_handle_LM", ":/SelChView/EQ/EQ_handle_LM_handled" },
        { "HM", { 20, 21, 22, 23 }, ":/SelChView/EQ/EQ_handle_HM", ":/SelChView/EQ/EQ_handle_HM_handled" },
        { "H", { 24, 25, 26, 27 }, ":/SelChView/EQ/EQ_handle_H", ":/SelChView/EQ/EQ_handle_H_handled" },
    };
    // A handle's tag is this plus its index, so HM, at index 4, has tag 7. buildGraph has its own
    // constant for it, and the two must agree.
    constexpr int32_t kFirstHandleTag = 3;
    // The same size buildGraph gives the handles; the offsets below are derived from it.
    inline const QSize kHandleSize(82, 88);
    // The handle's centre as placed, and the point values are read from.
    constexpr int32_t kPlaceOffsetX = 41;
    constexpr int32_t kPlaceOffsetY = 44;
    // One pixel less than the placing offsets each way. This is the centre QRect gives for 82 x 88
    // at the origin, (40, 43), as it halves the last pixel's coordinates 81 and 87.
    constexpr int32_t kReadOffsetX = 40;
    constexpr int32_t kReadOffsetY = 43;
    constexpr int32_t kGainSteps = SelChEQGraph::kPlotHeight;
    // The type value at which typeName gives L a high pass and H a low pass.
    constexpr int32_t kSwitchedBandType = 2;
    // In graph coordinates: x 0 to 433, y 156 to 269. A press here that meets no handle steps the
    // analyser mode.
    inline const QRect kOverlayArea(0, 156, 434, 114);

    constexpr int kTimerMs = 60;
    constexpr int kShakeMs = 400;
    constexpr int32_t kScreenEncoder = 8;
    constexpr int32_t kShiftKey = 7;
    constexpr uint32_t kValueTextFlags = 1;
    constexpr uint32_t kPlainWrite = 0;

    inline const char* const kPanelGround = "#2b2b2b";
    inline const char* const kStripGround = "#0e0e0e";
    inline const char* const kSeparator = "#808080";
    inline const char* const kGraphBackground = ":/SelChView/EQ/EQ_bg_graph";
    inline const char* const kPiano = ":/SelChView/EQ/EQ_foot_piano";
    inline const char* const kTools = ":/SelChView/EQ/EQ_bg_tools";
    inline const char* const kHandleStatic = ":/SelChView/EQ/EQ_handle_static";
    inline const char* const kFocusRing = ":/SelChView/EQ/EQ_handle_focus";
    inline const char* const kFocusRingF = ":/SelChView/EQ/EQ_handle_focus_f";
    inline const char* const kFocusRingG = ":/SelChView/EQ/EQ_handle_focus_g";
    inline const char* const kFocusRingQ = ":/SelChView/EQ/EQ_handle_focus_q";

    inline QPixmap image(const char* path)
    {
        return UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(path));
    }

    inline bool isEditor()
    {
        return ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor;
    }

    // These two rows have only a frequency, which is why dragTo holds their height.
    inline bool isPassFilterHandle(int32_t index)
    {
        return index == Widget_SelChModuleEQ::HandleHP || index == Widget_SelChModuleEQ::HandleLP;
    }
} // namespace SelChEQDetail

// The widgets of the layout table the panel works with.
struct Widget_SelChModuleEQ::Strip {
    // The widgets belong to the panel they were found in, not to this struct. A pointer stays null
    // when the layout has no widget of that name and class.
    UIWidgets::PAButton* eqOn = nullptr;
    UIWidgets::PAButton* lpfOn = nullptr;
    UIWidgets::PAButton* hpfOn = nullptr;
    UIWidgets::PAButton* oneKnobOn = nullptr;
    UIWidgets::PAWidget* manualBase = nullptr;
    UIWidgets::PAButton* labelQ = nullptr;
    UIWidgets::PAButton* labelF = nullptr;
    UIWidgets::PAButton* labelG = nullptr;
    UIWidgets::PAButton* bandLHPFOn = nullptr;
    UIWidgets::PAButton* bandHLPFOn = nullptr;
    UIWidgets::PAWidget* oneKnobBase = nullptr;
    UIWidgets::PAWidget* oneKnobValue = nullptr;
    UIWidgets::PAWidget* oneKnobSlider = nullptr;
    // Where the one knob button stood when the strip was made; (0, 0) without the button.
    QPoint oneKnobPos;

    // Must run after the layout has made the panel's widgets, since the search is done only here.
    // findChild also looks through nested children.
    explicit Strip(const QWidget& panel)
    {
        const auto button
            = [&panel](const char* name) { return panel.findChild<UIWidgets::PAButton*>(QString::fromLatin1(name)); };
        const auto widget
            = [&panel](const char* name) { return panel.findChild<UIWidgets::PAWidget*>(QString::fromLatin1(name)); };
        eqOn = button("EQOn");
        lpfOn = button("LPFOn");
        hpfOn = button("HPFOn");
        oneKnobOn = button("OneKnobOn");
        manualBase = widget("ManualBase");
        labelQ = button("LabelQ");
        labelF = button("LabelF");
        labelG = button("LabelG");
        // The names cross over: the low band's switch turns on a high pass, the high band's a low
        // pass.
        bandLHPFOn = button("BandL_HPFOn");
        bandHLPFOn = button("BandH_LPFOn");
        oneKnobBase = widget("OneKnobBase");
        oneKnobValue = widget("OneKnobValue");
        oneKnobSlider = widget("OneKnobSlider");
        if (oneKnobOn != nullptr)
            oneKnobPos = oneKnobOn->pos();
    }
};
} // namespace ZEPHRA
