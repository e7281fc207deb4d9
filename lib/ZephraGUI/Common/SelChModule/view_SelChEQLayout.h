#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <QRect>

#include <cstdint>

namespace ZEPHRA {

// The EQ view's layout array and the constants of its graph. Constant data; GUI thread only.
class SelChEQLayout {
public:
    // The response curve's pen and the picture under it.
    struct CurveStyle {
        const char* colour;
        const char* background;
    };
    static constexpr CurveStyle kCurveStyles[4] = {
        { "#cbe4c5", ":/EQ/EQ_graph_off" },
        { "#efdde8", ":/EQ/EQ_graph_1knob_off" },
        { "#33c600", ":/EQ/EQ_graph_on" },
        { "#ff0098", ":/EQ/EQ_graph_1knob" },
    };
    static constexpr int32_t curveStyleIndex(bool oneKnobOn, bool eqOn) { return (oneKnobOn ? 1 : 0) + (eqOn ? 2 : 0); }
    // Within "Graph": handles are placed and dragged in the plotting rectangle and the curve is
    // computed over its width; the curve is clipped to the clip rectangle; the analyser overlay
    // is drawn in the overlay rectangle.
    static constexpr QRect kPlotRect { 21, 42, 600, 276 };
    static constexpr QRect kCurveClipRect { 21, 21, 602, 318 };
    static constexpr QRect kOverlayRect { 0, 204, 640, 164 };

    // The EQ, filter and one-knob switches, the one-knob and manual strips, "Graph" and the
    // output meters (all at position 0; the view sets the points it needs).
    static const ZephraWidgetRecord* table();
};

} // namespace ZEPHRA
