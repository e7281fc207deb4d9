#pragma once

namespace OSSUPPORT {

// Told when a watched address changes; nothing in this program calls it.
class IIPAddressWatcherObserver {
public:
    virtual void onIPAddressChanged() = 0;
    virtual ~IIPAddressWatcherObserver() = default;
};

} // namespace OSSUPPORT
