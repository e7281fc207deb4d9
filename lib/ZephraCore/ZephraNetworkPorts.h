#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace OSSUPPORT {
struct InterfaceName;
}

namespace ZEPHRA {

// The default names of the two network ports: the first and second interface of the machine,
// else "eth0" and "eth1".
std::array<std::string, 2> defaultNetworkPortNames(const std::vector<std::string>& interfaceNames);

// Where the machine's interface list comes from: OSSUPPORT::getInterfaceList unless replaced
// (tests). Answers the source it replaces; null restores the default.
using InterfaceListSource = int32_t (*)(std::vector<OSSUPPORT::InterfaceName>* list);
InterfaceListSource setInterfaceListSource(InterfaceListSource source);

// The machine's usable network interfaces from that source; its result.
int32_t hostInterfaceList(std::vector<OSSUPPORT::InterfaceName>* list);

// The system names of the machine's usable network interfaces, in the order the system gives
// them; empty when the list cannot be read.
std::vector<std::string> hostInterfaceNames();

} // namespace ZEPHRA
