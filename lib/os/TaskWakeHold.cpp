/*
 * Queues the wake-ups a thread asks for during nested holds and signals them in order when the
 * outermost hold ends; without a hold they go out at once.
 */
#include "os/TaskWakeHold.h"

#include "os/OsEvent.h"

#include <algorithm>
#include <cstdint>

namespace {

// A thread wakes a handful of tasks at most while it holds; more are signalled at once.
constexpr uint32_t kHeldWakes = 16;

struct HeldWakes {
    uint32_t depth = 0;
    uint32_t count = 0;
    OsEvent* events[kHeldWakes] = {};
};

thread_local HeldWakes t_held;

} // namespace

TaskWakeHold::TaskWakeHold()
{
    ++t_held.depth;
}

TaskWakeHold::~TaskWakeHold()
{
    // With two nested holds, the inner one takes depth from 2 to 1 and signals nothing.
    if (--t_held.depth != 0)
        return;
    for (uint32_t i = 0; i < t_held.count; ++i)
        t_held.events[i]->signal();
    t_held.count = 0;
}

void TaskWakeHold::signal(OsEvent& wakeUp)
{
    HeldWakes& held = t_held;
    if (held.depth == 0) {
        wakeUp.signal();
        return;
    }
    OsEvent** const end = held.events + held.count;
    // One queued signal serves repeated wake-ups of the same event.
    if (std::find(held.events, end, &wakeUp) != end)
        return;
    if (held.count == kHeldWakes) {
        wakeUp.signal();
        return;
    }
    held.events[held.count++] = &wakeUp;
}
