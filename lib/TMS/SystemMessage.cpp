/*
 * Tests the request in each base argument because the base is built before a constructor body
 * could check it.
 */
#include "TMS/SystemMessage.h"

namespace TMS {

SystemMessage::SystemMessage(uint32_t request, const ParameterMap& parameters)
    : AbstractMessage(request <= REQUEST_RELEASE ? KIND_SYSTEM : KIND_NONE,
        request <= REQUEST_RELEASE ? static_cast<int32_t>(request) : 0,
        request <= REQUEST_RELEASE ? parameters : emptyParameters())
{
}

} // namespace TMS
