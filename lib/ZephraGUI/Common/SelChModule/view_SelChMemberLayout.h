#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <cstdint>

namespace ZEPHRA {

// The DCA membership view's layout and its recall-safe cluster, which the output view shares.
// Constant data; GUI thread only.
class SelChMemberLayout {
public:
    static constexpr int32_t kAreaTag = 1;

    // The black membership area, the title and the holder of the recall-safe cluster.
    static const ZephraWidgetRecord* table();
    // "assign_recallsafe_base", "assign_recallsafe_button" (safe on and target) and
    // "assign_setting_recallsafe_button".
    static const ZephraWidgetRecord* recallSafeCluster();
};

} // namespace ZEPHRA
