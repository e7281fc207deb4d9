#pragma once

#include "vcom/vsock.h"

#include <cstdint>

namespace VCOM {

// What the socket task recorded for a socket since its owner last looked.
struct VComEventRecord {
    static constexpr uint32_t kConnected = 0x01;
    static constexpr uint32_t kConnectFailed = 0x02;
    static constexpr uint32_t kClosed = 0x04;
    static constexpr uint32_t kAccepted = 0x08;
    static constexpr uint32_t kReceived = 0x10;
    static constexpr uint32_t kSent = 0x20;
    static constexpr uint32_t kDataRemains = 0x40;

    uint32_t bits = 0;
    int32_t connectFailureReason = 0;
    VSockAddress acceptedAddress = {};
    // The accepted connection's service slot, or the error of a failed accept.
    int32_t acceptedSlot = -1;
    int32_t receiveResult = 0;
    int32_t sendResult = 0;
};

} // namespace VCOM
