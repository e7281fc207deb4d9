/*
 * Answers true for one X11 error, which ends its handling in the toolkit, and false for everything
 * else.
 */
#include "editor/VanishedWindowErrorFilter.h"

#include <QByteArray>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace ZEPHRA {

bool VanishedWindowErrorFilter::nativeEventFilter(const QByteArray& eventType, void* message, long*)
{
    if (message == nullptr || eventType != "xcb_generic_event_t")
        return false;
    // An error arrives as an event with response type 0.
    if (static_cast<const xcb_generic_event_t*>(message)->response_type != 0)
        return false;
    // The cast holds only after the response type check. XCB_WINDOW is the BadWindow code here;
    // BadWindow from another request passes.
    const auto* error = static_cast<const xcb_generic_error_t*>(message);
    return error->error_code == XCB_WINDOW && error->major_code == XCB_TRANSLATE_COORDINATES;
}

} // namespace ZEPHRA
