#pragma once

#include "ZephraCore/ZephraChInfo.h"

#include <QPoint>
#include <QString>

#include <cstdint>

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

// The recall-safe keys the module pages share: the switch that shows how much of the channel is
// safe and the jump key to the recall-safe settings. GUI thread only.
namespace SelChSafeKeys {

    enum Look : int32_t {
        Off = 0,
        // Part of the channel is safe.
        Partial = 1,
        // The whole channel is safe.
        Whole = 2,
    };

    Look lookOf(int32_t safeOn, int32_t target);
    // The switch's face for its own slots 0 (safe on) and 1 (target), with its text and icon.
    void paintSafeSwitch(UIWidgets::PAButton& key);
    // The jump picture at `at`, pressed while the key is handled.
    void paintJumpKey(UIWidgets::PAButton& key, const QPoint& at);
    // "/Setup/RecallSafe:0/PZ:0/" and the channel's address without root.
    QString recallSafeAddress(const ZephraChInfo& channel);

} // namespace SelChSafeKeys
} // namespace ZEPHRA
