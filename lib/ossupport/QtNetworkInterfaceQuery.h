#pragma once

#include "ossupport/HostInterface.h"

namespace OSSUPPORT {

// The interface query over Qt's network-interface classes.
class QtNetworkInterfaceQuery : public INetworkInterfaceQuery {
public:
    std::vector<HostInterface> allInterfaces() const override;
    bool interfaceFromName(const std::string& name, HostInterface* found) const override;
};

} // namespace OSSUPPORT
