#pragma once

#include "UI/GUIWidget/gui_PAButton.h"

#include <QPoint>
#include <QTouchEvent>
#include <QWidget>

#include <array>
#include <cstdint>
#include <limits>

namespace ZEPHRA {

// How the EQ panel and the EQ page find the handle a press meant and count the fingers of a
// pinch. GUI thread only.
namespace SelChEQHandles {

    // The handle shown in `owner` whose rectangle holds the point and whose centre is nearest by
    // Manhattan distance; on a tie the later handle. Disabled handles count only when
    // `withDisabled`. -1 for none.
    template <size_t N>
    int32_t nearestHandle(const std::array<UIWidgets::PAButton*, N>& handles, const QWidget& owner,
        const QPoint& point, bool withDisabled)
    {
        int32_t found = -1;
        int nearest = std::numeric_limits<int>::max();
        for (size_t index = 0; index < N; ++index) {
            const UIWidgets::PAButton* candidate = handles[index];
            if (candidate == nullptr || !candidate->isVisibleTo(&owner)
                || (!withDisabled && !candidate->isEnabled()) || !candidate->geometry().contains(point))
                continue;
            const int distance = (candidate->geometry().center() - point).manhattanLength();
            if (distance <= nearest) {
                nearest = distance;
                found = int32_t(index);
            }
        }
        return found;
    }

    // The fingers down: pressed, moved or stationary.
    inline int fingersDown(const QTouchEvent& event)
    {
        int down = 0;
        for (const QTouchEvent::TouchPoint& point : event.touchPoints()) {
            if (point.state() != Qt::TouchPointReleased)
                ++down;
        }
        return down;
    }

} // namespace SelChEQHandles
} // namespace ZEPHRA
