#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <cstdint>

namespace ZEPHRA {

// The layout of the monitor screen: the tab bar, the CUE/MONITOR page and the OSCILLATOR page,
// with the tags the view finds its widgets by.
namespace ServiceMonitorLayout {

    enum Tag : int32_t {
        CuePageTag = 1,
        OscillatorPageTag = 2,
        CueTabTag = 10,
        OscillatorTabTag = 11,
        CueOutputPointTag = 102,
        CueInputPointTag = 103,
        FirstMixTag = 108,
        FirstMixPairTag = 114,
        FirstMatrixTag = 117,
        MatrixPairTag = 119,
        DelayUnitTag = 123,
        DelayMsTag = 124,
        PflTrimInputTag = 125,
        PflTrimOutputTag = 126,
        DelayUnitLabelTag = 127,
        MonitorSliderTag = 132,
        ClearCueTag = 136,
        OscillatorModeTag = 200,
        OscillatorSliderTag = 202,
        FirstSineTag = 205,
        LastSineTag = 207,
        FirstBurstTag = 208,
        BurstWidthValueTag = 210,
        LastBurstTag = 213,
        GridContentTag = 215,
        GridScrollBarTag = 216,
        FirstPlateTag = 217,
    };

    // The whole view's records (pages with their children).
    const ZephraWidgetRecord* table();

} // namespace ServiceMonitorLayout

} // namespace ZEPHRA
