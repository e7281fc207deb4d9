#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <QSize>

#include <cstdint>

namespace ZEPHRA {

// The layout of the graphic-EQ editor as one layout table with its blocks: the on switch, the
// L/R tabs and link switch, the recall-safe indicator, the overview base with its frequency
// scale, the scrolled strip of band faders with their value labels, the output meters, the
// available-band count and the fader-assign switch. The table is built once and only read
// afterwards; the widget finds its children by object name. GUI thread only.
class GEQLayout {
public:
    static constexpr int32_t kBandCount = 31;
    // Faders step this far apart, narrower than they are wide: neighbours overlap.
    static constexpr int32_t kFaderStep = 63;
    static constexpr int32_t kFaderWidth = 93;
    static constexpr int32_t kContentWidth = 2016;

    // The 18 top-level records, then the end record.
    static const ZephraWidgetRecord* table();
    // The knob picture's size, by which the widget centres its knob drawing.
    static QSize knobImageSize() { return QSize(93, 63); }
};

} // namespace ZEPHRA
