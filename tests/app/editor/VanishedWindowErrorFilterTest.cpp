// The X errors the editor takes itself: only the BadWindow of a TranslateCoords request, which the
// toolkit's pointer lookup after a modal window hides earns when the window manager has just
// destroyed that window's frame. Every other error and every event still reaches the toolkit.
#include "editor/VanishedWindowErrorFilter.h"

#include <QByteArray>

#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* what;
    const char* eventType;
    uint8_t responseType;
    uint8_t errorCode;
    uint8_t majorCode;
    bool taken;
};

TEST(VanishedWindowErrorFilterTest, TakesOnlyTheBadWindowOfATranslationAndLetsEveryOtherErrorPass)
{
    const Case cases[] = {
        { "pointer lookup through a frame that is gone", "xcb_generic_event_t", 0, XCB_WINDOW,
            XCB_TRANSLATE_COORDINATES, true },
        { "another request on a window that is gone", "xcb_generic_event_t", 0, XCB_WINDOW, XCB_GET_PROPERTY,
            false },
        { "another error of a translation", "xcb_generic_event_t", 0, XCB_MATCH, XCB_TRANSLATE_COORDINATES,
            false },
        { "an event, not an error", "xcb_generic_event_t", XCB_CONFIGURE_NOTIFY, XCB_WINDOW,
            XCB_TRANSLATE_COORDINATES, false },
        { "another platform's message", "windows_generic_MSG", 0, XCB_WINDOW, XCB_TRANSLATE_COORDINATES,
            false },
    };
    ZEPHRA::VanishedWindowErrorFilter filter;
    for (const Case& c : cases) {
        xcb_generic_error_t error {};
        error.response_type = c.responseType;
        error.error_code = c.errorCode;
        error.major_code = c.majorCode;
        error.resource_id = 0x200262;
        long result = 0;
        EXPECT_EQ(filter.nativeEventFilter(c.eventType, &error, &result), c.taken) << c.what;
    }
}

} // namespace
