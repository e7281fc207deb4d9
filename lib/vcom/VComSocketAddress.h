#pragma once

#include "vcom/vsock.h"

#include <cstdint>

namespace VCOM {

// A socket address of family 4 or 6 (16 address bytes, IPv4 in the first four);
// the port travels beside it.
class VComSocketAddress {
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    VComSocketAddress();
    explicit VComSocketAddress(const VSockAddress& address);
    VComSocketAddress(const VComSocketAddress&) = default;
    VComSocketAddress& operator=(const VComSocketAddress&) = default;
    virtual ~VComSocketAddress() = default;

    // The address text (vsockAddressToText); kFailed when empty or too long for size.
    int32_t toText(char* text, uint32_t size) const;
    // Zero-fills size bytes, then writes 4 (IPv4) or 16 (IPv6) address bytes;
    // kFailed when they do not fit or the address is empty.
    int32_t getAddressBytes(uint8_t* bytes, uint32_t size) const;
    void clear();
    // Reads an address text of the family (vsockTextToAddress); kFailed when it
    // cannot be read (the address is then unchanged).
    int32_t setAddress(int32_t family, const char* text);

    int32_t family() const { return m_host.family; }
    // The service's record of this address with the port.
    VSockAddress withPort(uint16_t port) const;

private:
    VSockHostAddress m_host;
};

} // namespace VCOM
