#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <cstdint>
#include <vector>

namespace ZEPHRA {

// The tool bar's buttons, pictures and miniature meters as tables.
namespace ToolBarLayout {

    // The six tabs, the four indicators and the processor-load field.
    const ZephraWidgetRecord* buttons();

    // One picture of the bar: a path (null: nothing) and where it is drawn.
    struct Image {
        const char* path;
        int32_t x;
        int32_t y;
    };
    constexpr int32_t kImageCount = 21;
    // Null above the table.
    const Image* image(int32_t index);

    // The channel groups of the miniature meters, in drawing order; monitors are last and never
    // drawn.
    enum MeterGroup : int32_t {
        kInputs,
        kStereoInputs,
        kFxReturns,
        kFxBuses,
        kMixes,
        kStereoMixes,
        kStereoBuses,
        kMonoBuses,
        kMatrices,
        kMonitors,
        kMeterGroupCount
    };

    struct MeterSource {
        // The meter pool's group of the channel kind (24: none).
        int32_t poolGroup;
        // Follows the output point setting; else the input point setting.
        bool outputSide;
        // The tap point used whatever the setting (-1: none).
        int32_t fixedPoint;
        bool stereo;
        bool drawn;
    };
    const MeterSource& meterSource(int32_t group);

    // The x of each channel of a group inside the "Meter" button, from the channel counts of the
    // current mixer type.
    std::vector<int32_t> meterPositions(int32_t group);

} // namespace ToolBarLayout

} // namespace ZEPHRA
