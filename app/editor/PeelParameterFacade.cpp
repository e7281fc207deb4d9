/*
 * Keeps one started flag in a single shared instance; start and stop may be repeated, and a change
 * is answered with 0 either way.
 */
#include "editor/PeelParameterFacade.h"

namespace ZEPHRA {

PeelParameterFacade& PeelParameterFacade::getInstance()
{
    static PeelParameterFacade instance;
    return instance;
}

int32_t PeelParameterFacade::start()
{
    m_started = true;
    return 0;
}

int32_t PeelParameterFacade::stop()
{
    m_started = false;
    return 0;
}

int32_t PeelParameterFacade::notifyParameterChanged(
    int32_t, const char*, const uint32_t*, const uint32_t*, uint32_t)
{
    return 0;
}

} // namespace ZEPHRA
