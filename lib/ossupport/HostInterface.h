#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace OSSUPPORT {

// One address entry of a host interface; IPv4 values have the first dotted
// field in the most significant byte.
struct HostAddressEntry {
    bool ipIsIPv4 = false;
    uint32_t ip = 0;
    bool netmaskIsIPv4 = false;
    uint32_t netmask = 0;
};

// One network interface as the host's interface query reports it.
struct HostInterface {
    std::string name;
    std::string humanReadableName;
    std::string hardwareAddress; // "AA:BB:CC:DD:EE:FF"
    bool up = false;
    bool running = false;
    bool canMulticast = false;
    bool loopback = false;
    std::vector<HostAddressEntry> entries;
};

// The host's network-interface query.
class INetworkInterfaceQuery {
public:
    // Every interface, in the host's order.
    virtual std::vector<HostInterface> allInterfaces() const = 0;
    // False when the host knows no interface of that name.
    virtual bool interfaceFromName(const std::string& name, HostInterface* found) const = 0;
    virtual ~INetworkInterfaceQuery() = default;
};

} // namespace OSSUPPORT
