#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include "klib/KVariant.h"

#include <cstdint>

namespace ZEPHRA {

// The frames and the channel cell of the "SEND FROM" and "SEND TO" views; the views repeat the
// cell inside "BASE_CONTENT" for every send they show. Constant data; GUI thread only.
class SelChSendLayout {
public:
    static constexpr int32_t kScrollAreaTag = 101;
    static constexpr int32_t kTitleTag = 100;
    static constexpr int32_t kSendFromShadeTags[2] = { 102, 103 };
    static constexpr int32_t kSendToShadeTags[2] = { 104, 105 };
    // The "L" and "R" buttons of SEND TO.
    static constexpr int32_t kSideTags[2] = { 102, 103 };
    static constexpr int32_t kPageStep = 650;
    // Before a cell's controls act, so that a swipe across the cells scrolls instead.
    static constexpr int32_t kPressDelayMs = 300;

    // "SCROLL_AREA" with "BASE_CONTENT", the two shades and the title (the last three named
    // empty).
    static const ZephraWidgetRecord* sendFromFrame();
    // As SEND FROM with its own shade tags and title, a clickable content and "L" and "R".
    static const ZephraWidgetRecord* sendToFrame();
    // "ChBase", "ChOn", "ChPan", "ChLevel", "ChSlider", "ChPrePos" and "ChName" on
    // "#SENDFROM_CH/#SENDFROM_SELCH/".
    static const ZephraWidgetRecord* sendFromCell();
    // The same cell on "#SENDTO_CH/#SENDTO_SELCH/".
    static const ZephraWidgetRecord* sendToCell();

    // A bus whose "BusType" holds this value is of fixed type.
    static const KVariant& fixedBusType();
};

} // namespace ZEPHRA
