/*
 * Keeps an optional port override in an atomic, where 0 means no override and selects
 * kDiscoveryPort.
 */
#include "KSDP/ksdp_ports.h"

#include <atomic>

namespace KSDP {
namespace {
    std::atomic<uint16_t> g_testPort { 0 };
}

uint16_t discoveryPort()
{
    const uint16_t port = g_testPort.load();
    return port != 0 ? port : kDiscoveryPort;
}

void setDiscoveryPortForTests(uint16_t port)
{
    g_testPort.store(port);
}

} // namespace KSDP
