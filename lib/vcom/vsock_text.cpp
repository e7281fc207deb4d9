// Address texts of the service.
#include "vcom/vsock.h"

#include "vcom/AddressText.h"

#include <cstring>

namespace {

constexpr int32_t kRefused = static_cast<int32_t>(0x80000000u);

} // namespace

int32_t vsockAddressToText(const VSockHostAddress* address, char* text, uint32_t size)
{
    if (address == nullptr || text == nullptr)
        return VSOCK_E_ARGUMENT;
    // The family selects how the address bytes are read. With an unknown family the text buffer is
    // left untouched.
    switch (address->family) {
    case VSOCK_FAMILY_IPV4:
        return VCOM::formatIPv4Text(address->address, text, size);
    case VSOCK_FAMILY_IPV6:
        return VCOM::formatIPv6Text(address->address, text, size);
    default:
        return VSOCK_E_ARGUMENT;
    }
}

int32_t vsockTextToAddress(int32_t family, const char* text, VSockHostAddress* address)
{
    if (text == nullptr || address == nullptr)
        return VSOCK_E_ARGUMENT;
    // Parsing goes into a zeroed local buffer, so a refused text leaves the caller's address as it
    // was. Bytes the parser does not write stay zero, and all 16 are copied on success, so no old
    // bytes survive in the address.
    uint8_t bytes[16] = {};
    int32_t result = kRefused;
    switch (family) {
    case VSOCK_FAMILY_IPV4:
        result = VCOM::parseIPv4Text(text, bytes);
        break;
    case VSOCK_FAMILY_IPV6:
        result = VCOM::parseIPv6Text(text, bytes);
        break;
    default:
        return VSOCK_E_ARGUMENT;
    }
    if (result != 0)
        return result;
    address->family = family;
    std::memcpy(address->address, bytes, sizeof(bytes));
    address->scopeId = 0;
    return VSOCK_OK;
}
