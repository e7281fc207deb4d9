#pragma once

#include "TestRecPlay/MMSEvent.h"

#include <functional>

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

// Serves the event loop until condition holds or maxMs passed; the last answer of condition.
bool spinUntil(const std::function<bool()>& condition, int maxMs = 5000);

} // namespace RecPlayTest
