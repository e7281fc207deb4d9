#pragma once

#include "comctrl/Core/comctrl_UnitComponent.h"

#include <cstdint>

// Drives one unit component without a link, for the file-transfer and directory-sync fuzz targets.
namespace ComctrlFuzz {

// Takes every send request and drops it: the targets pull frames themselves.
class NullPort : public ComControl::IPort {
public:
    int32_t resize(uint32_t) override { return 0; }
    int32_t writeRequest(const char*) override { return 0; }
};

// One frame in, then whatever the component has to send.
void feed(ComControl::UnitComponent& component, const uint8_t* frame, uint32_t size);

} // namespace ComctrlFuzz
