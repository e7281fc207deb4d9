#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <cstdint>

namespace ZEPHRA {

// The layout tables of the selected-channel module panels (compressor, gate, EQ, graphic EQ),
// each ending with the end record. Built once on first use and only read afterwards; the panels
// find their children by object name. GUI thread only.
class SelChModuleLayout {
public:
    static constexpr int32_t kGEQBandCount = 31;
    static constexpr int32_t kGEQBandPitch = 43;

    // Dyn2On, GraphBase, GRScale with its meter, ButtonOneKnob.
    static const ZephraWidgetRecord* compTable();
    // Dyn1On, GraphBase, GRScale with its meter.
    static const ZephraWidgetRecord* gateTable();
    // EQOn, LPFOn, HPFOn, OneKnobOn, ManualBase with the value strip, Graph, OneKnobBase.
    static const ZephraWidgetRecord* eqTable();
    // GEQOn, AvailableBandsLabel, OverviewBase, FaderScroll with the band faders,
    // FaderAssignWrapper, FaderAssign, AvailableBands, GainScale.
    static const ZephraWidgetRecord* geqTable();

    // Band b (0..30) of the graphic EQ: its fader's and value label's x and names.
    static int32_t geqFaderX(int32_t band);
    static int32_t geqValueLabelX(int32_t band);
    static const char* geqFaderName(int32_t band);
    static const char* geqValueLabelName(int32_t band);
    static const char* geqBandText(int32_t band);
};

} // namespace ZEPHRA
