#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VCOM {

// One unicast address of an adapter with its prefix length.
struct AdapterAddress {
    int32_t family = 0; // 4 or 6
    uint8_t address[16] = {};
    uint32_t scopeId = 0;
    uint32_t prefixLength = 0;
};

// One network adapter of the host as the adapter list sees it.
struct HostAdapter {
    enum class Type { Ethernet, Wireless, Loopback, Other };

    std::string name;
    Type type = Type::Other;
    bool up = false;
    std::vector<AdapterAddress> addresses;
};

// The host's adapters in the system's order: 0, or 0x80000000 when they cannot be read.
int32_t readHostAdapters(std::vector<HostAdapter>* adapters);

} // namespace VCOM
