#pragma once

#include <cstdint>

namespace KSDP {

// The port discovery datagrams use.
constexpr uint16_t kDiscoveryPort = 54330;

// The port the listener registers with: kDiscoveryPort unless a test chose another.
uint16_t discoveryPort();
// Tests only: 0 returns to kDiscoveryPort.
void setDiscoveryPortForTests(uint16_t port);

} // namespace KSDP
