/*
 * Hands a component one frame, then calls it once more without a frame to draw pending output;
 * both outputs are discarded.
 */
#include "ComponentFeed.h"

#include <vector>

namespace ComctrlFuzz {

void feed(ComControl::UnitComponent& component, const uint8_t* frame, uint32_t size)
{
    std::vector<uint8_t> out(4096);
    uint32_t length = 0;
    uint8_t flags = 0;
    component.process(out.data(), static_cast<uint32_t>(out.size()), &length, frame, size, &flags);
    component.process(out.data(), static_cast<uint32_t>(out.size()), &length, nullptr, 0, &flags);
}

} // namespace ComctrlFuzz
