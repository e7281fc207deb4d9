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

    // The switch's face for its own slots 0 (safe on) and 1 (target): light green while the
    // whole channel is safe, cyan while only a part is; with its text and icon.
    void paintSafeSwitch(UIWidgets::PAButton& key);
    // The jump picture at `at`, pressed while the key is handled.
    void paintJumpKey(UIWidgets::PAButton& key, const QPoint& at);
    // "/Setup/RecallSafe:0/PZ:0/" and the channel's address without root.
    QString recallSafeAddress(const ZephraChInfo& channel);

} // namespace SelChSafeKeys
} // namespace ZEPHRA
