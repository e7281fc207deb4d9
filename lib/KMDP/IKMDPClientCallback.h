#pragma once

namespace KMDP {

class KMDPClient;

// Told on the socket task that meter data waits; only signal the thread that
// calls KMDPClient::receive.
class IKMDPClientCallback {
public:
    virtual void onMeterDataArrived(KMDPClient* client) = 0;
    virtual ~IKMDPClientCallback() = default;
};

} // namespace KMDP
