#pragma once

#include <cstdint>

namespace KMDP {

// Meters arrive on this group and port, or on the unicast port of every local
// address once the console was asked for them.
constexpr const char* kMeterGroup = "239.192.0.164";
constexpr uint16_t kMulticastMeterPort = 50240;
constexpr uint16_t kUnicastMeterPort = 50272;
// The product tag of this console family's meter datagrams, for every mixer type.
constexpr const char* kProductTag = "TZ8";

// The port for the mode: the constants above unless a test chose others.
uint16_t meterPort(bool unicast);
// Tests only: 0 returns to the constant.
void setMeterPortsForTests(uint16_t multicastPort, uint16_t unicastPort);

} // namespace KMDP
