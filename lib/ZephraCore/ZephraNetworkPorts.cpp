/*
 * Lists the machine's network interfaces through one replaceable function pointer, held in an
 * atomic, and picks default port names from a list of names.
 */
#include "ZephraCore/ZephraNetworkPorts.h"

#include "ossupport/NetworkInterfaces.h"

#include <atomic>

namespace ZEPHRA {

namespace {

    std::atomic<InterfaceListSource> g_InterfaceListSource { OSSUPPORT::getInterfaceList };

} // namespace

std::array<std::string, 2> defaultNetworkPortNames(const std::vector<std::string>& interfaceNames)
{
    return {
        interfaceNames.size() > 0 ? interfaceNames[0] : "eth0",
        interfaceNames.size() > 1 ? interfaceNames[1] : "eth1",
    };
}

InterfaceListSource setInterfaceListSource(InterfaceListSource source)
{
    // Null is turned into the default here, so the stored pointer can be called without a check.
    return g_InterfaceListSource.exchange(source ? source : OSSUPPORT::getInterfaceList);
}

int32_t hostInterfaceList(std::vector<OSSUPPORT::InterfaceName>* list)
{
    return g_InterfaceListSource.load()(list);
}

std::vector<std::string> hostInterfaceNames()
{
    std::vector<OSSUPPORT::InterfaceName> interfaces;
    std::vector<std::string> names;
    // Given this empty list, defaultNetworkPortNames answers "eth0" and "eth1".
    if (hostInterfaceList(&interfaces) != 0)
        return names;
    for (const OSSUPPORT::InterfaceName& entry : interfaces)
        names.push_back(entry.systemName);
    return names;
}

} // namespace ZEPHRA
