#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <cstdint>

namespace ZEPHRA {

// The output view's layout (this console's, taken for the mixer types 0, 5 and 6). "BASE_MONO"
// and "BASE_ST_R" both hold the one output column, so each column record is built twice, told
// apart by its parent. Constant data; GUI thread only.
class SelChOutputLayout {
public:
    // The output column's tags.
    static constexpr int32_t kPortNameTag = 100;
    static constexpr int32_t kPortTag = 101;
    static constexpr int32_t kPatchTag = 102;
    static constexpr int32_t kPortIconTag = 103;
    static constexpr int32_t kJumpTag = 108;
    // The stereo column's tags.
    static constexpr int32_t kDividerTag = 109;
    static constexpr int32_t kStereoTag = 110;
    static constexpr int32_t kPanTag = 115;

    // "Title", "BASE_MONO", "BASE_ST_R", "BASE_SUB" and the holder of the recall-safe cluster.
    static const ZephraWidgetRecord* table();
    // The children of "BASE_MONO" and of "BASE_ST_R".
    static const ZephraWidgetRecord* outputColumn();
    // The children of "BASE_SUB".
    static const ZephraWidgetRecord* stereoColumn();
};

} // namespace ZEPHRA
