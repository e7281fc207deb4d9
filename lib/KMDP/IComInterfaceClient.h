#pragma once

#include <cstdint>

namespace KMDP {

class IClientMeterDataAccessor;
class IKMDPClientCallback;
class KMDPClient;

// The meter client's transport.
class IComInterfaceClient {
public:
    virtual ~IComInterfaceClient() = default;
    virtual int32_t open(IClientMeterDataAccessor* accessor, IKMDPClientCallback* callback, KMDPClient* client,
        const char* localAddress, const char* groupAddress, uint16_t port)
        = 0;
    virtual int32_t close() = 0;
    // Reads one datagram into the buffer and hands its blocks to the accessor;
    // *count 0 when nothing waited.
    virtual int32_t receive(
        uint8_t* buffer, uint32_t size, uint32_t* count, const uint8_t* consoleAddress, const char* productTag)
        = 0;
};

} // namespace KMDP
