#pragma once

#include "TestRecPlay/MMSEvent.h"


namespace RecPlayTest {

// An event as the recorder builds it: the mark follows the address.
inline UI::MMSEvent eventOf(int64_t time, const char* address, const KVariant& value)
{
    UI::MMSEvent event;
    event.time = time;
    event.address = QString::fromUtf8(address);
    event.value = value;
    event.updateMark();
    return event;
}

} // namespace RecPlayTest
