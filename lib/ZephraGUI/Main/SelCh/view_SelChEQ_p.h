/*
 * Ties handles to their model slots and images, fixes the plot's geometry and gathers the layout's
 * child widgets. A handle index picks a row of kHandles and a Column picks the slot within it, so
 * the row order must agree with the handle numbering in View_SelChEQ. Controls resolves its
 * widgets once, when constructed, and keeps plain pointers that it does not own.
 */
#pragma once

// The EQ page's own tables and controls, shared by its source files only.

#include "ZephraGUI/Main/SelCh/view_SelChEQ.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <QWidget>

namespace ZEPHRA {
namespace SelChEQPage {
    // The values index HandleRow::columns, so their order must match the order of the slot numbers
    // in kHandles.
    enum Column : int32_t { ColumnType = 0, ColumnFrequency, ColumnGain, ColumnQ };
    // One handle's name, slots and images. A column holding kNo marks a value the handle does not
    // have.
    struct HandleRow {
        const char* name;
        uint32_t columns[4];
        const char* image;
        const char* handledImage;
    };
    constexpr uint32_t kNo = View_SelChEQ::SlotNone;
    // Row 2, "L", reads as type 11, frequency 12, gain 13 and Q 14; the pass filters have a
    // frequency alone. If kHandleCount grew without a new row, the extra entry would hold null
    // strings and zero slots, not kNo.
    inline const HandleRow kHandles[View_SelChEQ::kHandleCount] = {
        { "HP", { kNo, 3, kNo, kNo }, ":/EQ/EQ_handle_HPF", ":/EQ/EQ_handle_HPF_handled" },
        { "LP", { kNo, 6, kNo, kNo }, ":/EQ/EQ_handle_LPF", ":/EQ/EQ_handle_LPF_handled" },
        { "L", { 11, 12, 13, 14 }, ":/EQ/EQ_handle_L", ":/EQ/EQ_handle_L_handled" },
        { "LM", { 16, 17, 18, 19 }, ":/EQ/EQ_handle_LM", ":/EQ/EQ_handle_LM_handled" },
        { "HM", { 20, 21, 22, 23 }, ":/EQ/EQ_handle_HM", ":/EQ/EQ_handle_HM_handled" },
        { "H", { 24, 25, 26, 27 }, ":/EQ/EQ_handle_H", ":/EQ/EQ_handle_H_handled" },
    };
    constexpr int32_t kHandleWidth = 82;
    constexpr int32_t kHandleHeight = 88;
    // The plot covers x 21 to 621 and y 42 to 318. placeHandle adds this origin and moveHandleTo
    // subtracts it, so both follow a change here.
    constexpr int32_t kPlotLeft = 21;
    constexpr int32_t kPlotTop = 42;
    constexpr int32_t kPlotWidth = 600;
    constexpr int32_t kPlotHeight = 276;
    // The third entry in a band's type list: HighPass on L where offered, LowPass on H. hasGain
    // treats such a band as having no gain.
    constexpr int32_t kSwitchedBandType = 2;
    constexpr int32_t kProcessingRight = 4;
    // Compared with index1() of an event's panel id to pick out the encoder; kShiftKey serves the
    // key handlers in the same way.
    constexpr int32_t kScreenEncoder = 8;
    constexpr int32_t kShiftKey = 7;

    inline const char* const kHandleStatic = ":/EQ/EQ_handle_static";
    inline const char* const kFocusRing = ":/EQ/EQ_handle_focus";
    inline const char* const kFocusRingF = ":/EQ/EQ_handle_focus_f";
    inline const char* const kFocusRingG = ":/EQ/EQ_handle_focus_g";
    inline const char* const kFocusRingQ = ":/EQ/EQ_handle_focus_q";
    inline const char* const kGraphBackground = ":/EQ/EQ_bg_graph";
    inline const char* const kPiano = ":/EQ/EQ_foot_piano";
    inline const char* const kTools = ":/EQ/EQ_bg_tools";

    inline bool isEditor()
    {
        return ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor;
    }
    // An index of -1 counts as no pass filter.
    inline bool isPassFilter(int32_t index)
    {
        return index == View_SelChEQ::HandleHP || index == View_SelChEQ::HandleLP;
    }
} // namespace SelChEQPage

// The layout's controls the page works with.
struct View_SelChEQ::Controls {
    UIWidgets::PAButton* hpfOn = nullptr;
    UIWidgets::PAButton* lpfOn = nullptr;
    UIWidgets::PAButton* oneKnobOn = nullptr;
    UIWidgets::PAWidget* oneKnobBase = nullptr;
    UIWidgets::PAButton* popupOneKnob = nullptr;
    UIWidgets::PAWidget* oneKnobSlider = nullptr;
    UIWidgets::PAWidget* manualBase = nullptr;
    // "LabelQ", "LabelF", "LabelG", "BandL_HPFOn", "BandH_LPFOn".
    std::array<UIWidgets::PAButton*, 5> labels {};
    UIWidgets::PAButton* popupManual = nullptr;

    // Needs the layout's children to exist already, since the lookup is not repeated. findChild
    // searches the whole subtree and gives null when no widget has both the name and the type, so
    // members must be tested before use, as restoreFocus does with the slider.
    explicit Controls(const QWidget& view)
    {
        const auto button
            = [&view](const char* name) { return view.findChild<UIWidgets::PAButton*>(QString::fromLatin1(name)); };
        const auto widget
            = [&view](const char* name) { return view.findChild<UIWidgets::PAWidget*>(QString::fromLatin1(name)); };
        hpfOn = button("HPFOn");
        lpfOn = button("LPFOn");
        oneKnobOn = button("OneKnobOn");
        oneKnobBase = widget("OneKnobBase");
        popupOneKnob = button("PopupOneKnob");
        oneKnobSlider = widget("OneKnobSlider");
        manualBase = widget("ManualBase");
        // The order is relied on by position: the graph code asks for label 0 before it changes Q
        // and label 2 before it resets gain.
        labels = { button("LabelQ"), button("LabelF"), button("LabelG"), button("BandL_HPFOn"),
            button("BandH_LPFOn") };
        popupManual = button("PopupManual");
    }
};

} // namespace ZEPHRA
