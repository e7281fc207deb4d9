/*
 * Lists the usable host interfaces and looks up their IPv4 and hardware addresses. The address
 * lookup takes one of two paths, chosen by the application type at each call: a non-zero type
 * reads the named interface from the host query, while type 0 turns the name into its position
 * among the usable interfaces and asks the socket service for the adapter of that number. The
 * second path therefore depends on the order in which the query reports interfaces. The free
 * functions at the end apply the same rules to the Qt query, the socket service and the installed
 * type.
 */
#include "ossupport/NetworkInterfaces.h"

#include "ossupport/HostInterface.h"
#include "ossupport/IPv4Address.h"
#include "ossupport/QtNetworkInterfaceQuery.h"
#include "vcom/vsock.h"

#include <arpa/inet.h>
#include <cstring>
#include <utility>

namespace OSSUPPORT {
namespace {

    // The socket service has two numbered adapters for the first two usable interfaces.
    constexpr size_t kAdaptersByPosition = 2;

    // One IPv4 entry is enough. This filter also decides the positions that readAdapter counts, so
    // changing it changes which adapter a name leads to.
    bool isUsable(const HostInterface& interface)
    {
        if (!interface.up || !interface.running || !interface.canMulticast || interface.loopback)
            return false;
        for (const HostAddressEntry& entry : interface.entries) {
            if (entry.ipIsIPv4)
                return true;
        }
        return false;
    }

    // A ":"-separated part of a hardware address; 0 unless it is a hexadecimal number.
    uint8_t hexByte(const std::string& part)
    {
        if (part.empty())
            return 0;
        uint32_t value = 0;
        for (const char c : part) {
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                return 0;
            // The mask keeps the last six digits of a long part, and the return takes the lowest
            // byte of those: "1A2" gives 0xA2.
            value = ((value << 4) | static_cast<uint32_t>(digit)) & 0xFFFFFFu;
        }
        return static_cast<uint8_t>(value);
    }

    // Empty parts are kept so that later ones hold their place: "AA::CC" gives "AA", "" and "CC".
    // An empty text gives one empty part.
    std::vector<std::string> splitAtColons(const std::string& text)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        for (;;) {
            const size_t colon = text.find(':', start);
            parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
            if (colon == std::string::npos)
                return parts;
            start = colon + 1;
        }
    }

    void clear(IPv4Address* address)
    {
        if (address != nullptr)
            address->clear();
    }

    void set(IPv4Address* address, uint32_t value)
    {
        if (address != nullptr)
            address->setValue(value);
    }

} // namespace

// Only a reference to the query is kept, so the query must outlive this object.
NetworkInterfaces::NetworkInterfaces(
    const INetworkInterfaceQuery& query, AdapterAddressSource adapters, ApplicationTypeProvider applicationType)
    : m_query(query)
    , m_adapters(adapters)
    , m_applicationType(applicationType)
{
}

std::vector<HostInterface> NetworkInterfaces::usableInterfaces() const
{
    std::vector<HostInterface> usable;
    // The returned list lives until the loop ends and belongs to nobody else, so its elements can
    // be moved out.
    for (HostInterface& interface : m_query.allInterfaces()) {
        if (isUsable(interface))
            usable.push_back(std::move(interface));
    }
    return usable;
}

int32_t NetworkInterfaces::getInterfaceList(std::vector<InterfaceName>* list) const
{
    if (list == nullptr)
        return kFailed;
    for (const HostInterface& interface : usableInterfaces())
        list->push_back({ interface.name, interface.humanReadableName });
    return 0;
}

int32_t NetworkInterfaces::getInterfaceAddress(
    const char* name, uint8_t* status, IPv4Address* address, IPv4Address* netmask, IPv4Address* gateway) const
{
    // Cleared before any work: a caller that ignores the result sees no address.
    if (status != nullptr)
        *status = 0;
    clear(address);
    clear(netmask);
    // Neither path below gives the gateway or the status another value.
    clear(gateway);
    if (name == nullptr)
        return kFailed;
    if (m_applicationType() != 0) {
        readNamedInterface(name, address, netmask);
        return 0;
    }
    return readAdapter(name, address, netmask);
}

// The address and the netmask are searched for separately, each taken from the first entry that
// has it as IPv4, so an IPv6 entry ahead of them is passed over.
void NetworkInterfaces::readNamedInterface(const char* name, IPv4Address* address, IPv4Address* netmask) const
{
    HostInterface interface;
    if (!m_query.interfaceFromName(name, &interface))
        return;
    bool addressFound = false;
    bool netmaskFound = false;
    for (const HostAddressEntry& entry : interface.entries) {
        if (!addressFound && entry.ipIsIPv4) {
            set(address, entry.ip);
            addressFound = true;
        }
        if (!netmaskFound && entry.netmaskIsIPv4) {
            set(netmask, entry.netmask);
            netmaskFound = true;
        }
    }
}

int32_t NetworkInterfaces::readAdapter(const char* name, IPv4Address* address, IPv4Address* netmask) const
{
    const std::vector<HostInterface> usable = usableInterfaces();
    size_t position = 0;
    while (position < usable.size() && usable[position].name != name)
        ++position;
    // The second test catches an unknown name when fewer than two interfaces are usable: with one
    // in the list, the search ends at position 1, which the first test lets through.
    if (position >= kAdaptersByPosition || position >= usable.size())
        return kFailed;
    VSockInterfaceAddress entry {};
    // Adapters count from 1, so position 0 asks for adapter 1. When the adapter reports no
    // address, the outputs stay cleared and the answer is still 0.
    if (m_adapters(static_cast<int32_t>(position + 1), VSOCK_FAMILY_IPV4, &entry, 1) >= 1) {
        uint32_t bytes = 0;
        // The address comes in network byte order, and IPv4Address wants the first field in the
        // top byte of a host integer: the bytes 10, 0, 0, 5 become 0x0A000005.
        std::memcpy(&bytes, entry.address, sizeof(bytes));
        set(address, ntohl(bytes));
        set(netmask, ntohl(entry.netmaskOrPrefix));
    }
    return 0;
}

int32_t NetworkInterfaces::getInterfaceMacAddress(const char* name, uint8_t* bytes, uint32_t count) const
{
    if (name == nullptr || bytes == nullptr || count == 0)
        return kFailed;
    HostInterface interface;
    if (!m_query.interfaceFromName(name, &interface))
        return kFailed;
    const std::vector<std::string> parts = splitAtColons(interface.hardwareAddress);
    // Runs over the caller's count, not the parts found, so no output byte is left unset: six
    // parts with count 8 give 0 for bytes 6 and 7.
    for (uint32_t i = 0; i < count; ++i)
        bytes[i] = i < parts.size() ? hexByte(parts[i]) : 0;
    return 0;
}

namespace {

    NetworkInterfaces hostInterfaces()
    {
        // Static because the returned object refers to it after this function has ended.
        static const QtNetworkInterfaceQuery query;
        return NetworkInterfaces(query, &vsockGetInterfaces, &applicationType);
    }

} // namespace

int32_t getInterfaceList(std::vector<InterfaceName>* list)
{
    return hostInterfaces().getInterfaceList(list);
}

int32_t getInterfaceAddress(
    const char* name, uint8_t* status, IPv4Address* address, IPv4Address* netmask, IPv4Address* gateway)
{
    return hostInterfaces().getInterfaceAddress(name, status, address, netmask, gateway);
}

int32_t getInterfaceMacAddress(const char* name, uint8_t* bytes, uint32_t count)
{
    return hostInterfaces().getInterfaceMacAddress(name, bytes, count);
}

} // namespace OSSUPPORT
