/*
 * Chooses the meter port for multicast or unicast, where a nonzero test port overrides the
 * constant; the two ports are separate atomics, so setting both is not one step.
 */
#include "KMDP/kmdp_ports.h"

#include <atomic>

namespace KMDP {
namespace {
    std::atomic<uint16_t> g_multicastTestPort { 0 };
    std::atomic<uint16_t> g_unicastTestPort { 0 };
}

uint16_t meterPort(bool unicast)
{
    const uint16_t chosen = unicast ? g_unicastTestPort.load() : g_multicastTestPort.load();
    if (chosen != 0)
        return chosen;
    return unicast ? kUnicastMeterPort : kMulticastMeterPort;
}

void setMeterPortsForTests(uint16_t multicastPort, uint16_t unicastPort)
{
    g_multicastTestPort.store(multicastPort);
    g_unicastTestPort.store(unicastPort);
}

} // namespace KMDP
