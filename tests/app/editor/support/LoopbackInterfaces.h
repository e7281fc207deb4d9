#pragma once

#include "ossupport/HostInterface.h"
#include "ossupport/NetworkInterfaces.h"

#include <cstdint>
#include <string>
#include <vector>

// Network interfaces of the "Sync" tests: each name an interface on 127.0.0.1/8 with one
// hardware address, up, running and multicast-capable.
namespace SyncTest {

class LoopbackQuery : public OSSUPPORT::INetworkInterfaceQuery {
public:
    explicit LoopbackQuery(const std::vector<std::string>& names);
    std::vector<OSSUPPORT::HostInterface> allInterfaces() const override { return m_interfaces; }
    bool interfaceFromName(const std::string& name, OSSUPPORT::HostInterface* found) const override;

private:
    std::vector<OSSUPPORT::HostInterface> m_interfaces;
};

// The application kind the editor's interface list is asked for.
int32_t editorApplication();

} // namespace SyncTest
