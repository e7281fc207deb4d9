#pragma once

namespace OSSUPPORT {

class IIPAddressWatcherObserver;

// The address watcher of the host: on this host it watches nothing and never
// reports; it holds the place of its observer.
class IPAddressWatcher {
public:
    IPAddressWatcher() = default;
    IPAddressWatcher(const IPAddressWatcher&) = delete;
    IPAddressWatcher& operator=(const IPAddressWatcher&) = delete;

private:
    [[maybe_unused]] IIPAddressWatcherObserver* m_observer = nullptr;
};

} // namespace OSSUPPORT
