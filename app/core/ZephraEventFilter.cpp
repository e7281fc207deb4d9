/*
 * Lets native events through untouched and gives power event numbers their log names; it keeps no
 * state.
 */
#include "core/ZephraEventFilter.h"

namespace ZEPHRA {

bool ZephraEventFilter::nativeEventFilter(const QByteArray&, void*, long*)
{
    // False tells Qt to go on handling the event; true would swallow it.
    return false;
}

// Returns string literals, so the caller must not free them.
const char* ZephraEventFilter::powerEventName(uint32_t event)
{
    switch (event) {
    case 4:
        return "PBT_APMSUSPEND";
    case 5:
        return "PBT_APMSTANDBY";
    case 7:
        return "PBT_APMRESUMESUSPEND";
    case 8:
        return "PBT_APMRESUMESTANDBY";
    case 10:
        return "PBT_APMPOWERSTATUSCHANGE";
    case 18:
        return "PBT_APMRESUMEAUTOMATIC";
    case 0x8013:
        return "PBT_POWERSETTINGCHANGE";
    default:
        return "Unknown";
    }
}

} // namespace ZEPHRA
