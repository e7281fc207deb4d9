#pragma once

#include "ossupport/ApplicationType.h"

#include <cstdint>
#include <string>
#include <vector>

struct VSockInterfaceAddress;

namespace OSSUPPORT {

class INetworkInterfaceQuery;
class IPv4Address;
struct HostInterface;

// One usable interface: its system name and its human-readable name, in UTF-8.
struct InterfaceName {
    std::string systemName;
    std::string humanReadableName;
};

// The socket service's adapter list (vsockGetInterfaces).
using AdapterAddressSource
    = int32_t (*)(int32_t adapterIndex, int32_t family, VSockInterfaceAddress* addresses, uint32_t capacity);

// The rules that pick network interfaces, over a host query, the socket
// service's adapter list and the application type, all given by the caller.
class NetworkInterfaces {
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    NetworkInterfaces(
        const INetworkInterfaceQuery& query, AdapterAddressSource adapters, ApplicationTypeProvider applicationType);

    // Appends every interface that is up, running, able to multicast, not a
    // loopback and has an IPv4 address, in the query's order.
    int32_t getInterfaceList(std::vector<InterfaceName>* list) const;
    // Status, address, netmask and gateway are cleared first (each may be null).
    // With an application type the interface of that name gives its first IPv4
    // address and netmask (an unknown name answers 0 with zeros). Without one,
    // the first or second usable interface takes its address from adapter 1 or
    // 2 of the adapter list; another name answers kFailed.
    int32_t getInterfaceAddress(
        const char* name, uint8_t* status, IPv4Address* address, IPv4Address* netmask, IPv4Address* gateway) const;
    // Writes exactly count bytes: byte i is the i-th ":"-separated part of the
    // hardware address read as hexadecimal, 0 past the last part or for a part
    // that is not a number. kFailed for a null name or output, count 0 or an
    // unknown interface.
    int32_t getInterfaceMacAddress(const char* name, uint8_t* bytes, uint32_t count) const;

private:
    std::vector<HostInterface> usableInterfaces() const;
    void readNamedInterface(const char* name, IPv4Address* address, IPv4Address* netmask) const;
    int32_t readAdapter(const char* name, IPv4Address* address, IPv4Address* netmask) const;

    const INetworkInterfaceQuery& m_query;
    AdapterAddressSource m_adapters;
    ApplicationTypeProvider m_applicationType;
};

// The same rules over Qt's interface query, the socket service and the installed
// application type.
int32_t getInterfaceList(std::vector<InterfaceName>* list);
int32_t getInterfaceAddress(
    const char* name, uint8_t* status, IPv4Address* address, IPv4Address* netmask, IPv4Address* gateway);
int32_t getInterfaceMacAddress(const char* name, uint8_t* bytes, uint32_t count);

} // namespace OSSUPPORT
