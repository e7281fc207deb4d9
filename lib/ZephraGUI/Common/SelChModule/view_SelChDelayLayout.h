#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <array>
#include <cstdint>

namespace Expression {
class IExpression;
}

namespace ZEPHRA {

// The delay view's layout array and its table of delay units. Constant data; GUI thread only.
class SelChDelayLayout {
public:
    static constexpr int32_t kDelayOnTag = 1;
    static constexpr int32_t kLeftColumnTag = 2;
    static constexpr int32_t kRightColumnTag = 3;
    static constexpr int32_t kStereoLinkTag = 4;

    // A unit of the delay time: the view puts a value label with the unit's expression where
    // the column has its record "Base" + name.
    struct DelayUnit {
        const char* name;
        const Expression::IExpression* expression;
    };
    static constexpr int32_t kUnitCount = 5;
    // Samples, frames, metres, feet and milliseconds, in that order; one expression of each,
    // shared by every delay view.
    static const std::array<DelayUnit, kUnitCount>& units();

    // "ButtonDelayOn", "ChL" and "ChR" (each with the unit column) and "StereoLink".
    static const ZephraWidgetRecord* table();
    // The children of "ChL" and of "ChR": a base and a caption per unit, then "SliderDelay".
    static const ZephraWidgetRecord* unitColumn();
};

} // namespace ZEPHRA
