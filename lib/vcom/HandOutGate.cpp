/*
 * Waits by taking the mutex and dropping it at once, counted in m_waiting meanwhile.
 */
#include "vcom/HandOutGate.h"

namespace VCOM {

void HandOutGate::pass()
{
    ++m_waiting;
    {
        std::lock_guard<std::mutex> passing(m_mutex);
    }
    --m_waiting;
}

} // namespace VCOM
