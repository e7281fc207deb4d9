/*
 * Admits an event once at least 30 ms have passed since the last recorded delivery.
 */
#include "UI/GUISystem/gui_InputThrottle.h"

namespace UIWidgets {

bool InputThrottle::admit(uint32_t now)
{
    if (now < m_lastDelivered)
        m_lastDelivered = 0;
    if (now - m_lastDelivered < kIntervalMs)
        return false;
    m_lastDelivered = now;
    return true;
}

} // namespace UIWidgets
