/*
 * Gives access to the process-wide recorder host, and to its state only while the shared flag,
 * false at start, is set.
 */
#include "RecPlay/Core/ZephraRecPlayFacade.h"

#include "RecPlay/Core/RecPlayHost.h"

namespace ZEPHRA {

std::atomic<bool> ZephraRecPlayFacade::isRecorderAvailable{false};

RecPlay::RecPlayData* ZephraRecPlayFacade::getRecPlayData()
{
    return isRecorderAvailable ? getHost()->getRecPlayData() : nullptr;
}

RecPlay::ExclusiveRecPlayHost* ZephraRecPlayFacade::getHost()
{
    return &RecPlay::recPlayHost();
}

} // namespace ZEPHRA
