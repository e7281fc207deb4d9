/*
 * Hands out one shared do-nothing timer, built on the first call.
 */
#include "TMS/NullObjectTimer.h"

namespace TMS {

NullObjectTimer& NullObjectTimer::getInstance()
{
    static NullObjectTimer instance;
    return instance;
}

} // namespace TMS
