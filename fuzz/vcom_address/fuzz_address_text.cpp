// Reads arbitrary text as IPv4 and IPv6 addresses; whatever is accepted must
// write back as text that reads to the same bytes, and the writer must respect
// every buffer size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "vcom/vsock.h"

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void roundTrip(int32_t family, const std::string& text)
{
    VSockHostAddress address {};
    const int32_t result = vsockTextToAddress(family, text.c_str(), &address);
    check(result == 0 || result == static_cast<int32_t>(0x80000000u) || result == static_cast<int32_t>(0xFACE0000u));
    if (result != 0)
        return;
    check(address.family == family && address.scopeId == 0);

    char written[48];
    check(vsockAddressToText(&address, written, sizeof(written)) == 0);
    const size_t length = std::strlen(written);
    check(length < sizeof(written));
    for (uint32_t size = 0; size <= length; ++size) {
        char tight[48];
        std::memset(tight, 0x5A, sizeof(tight));
        check(vsockAddressToText(&address, tight, size) != 0);
        check(tight[size] == 0x5A); // nothing written past the given size
    }

    VSockHostAddress again {};
    check(vsockTextToAddress(family, written, &again) == 0);
    check(std::memcmp(again.address, address.address, sizeof(address.address)) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size); // stops at the first NUL when read
    roundTrip(VSOCK_FAMILY_IPV4, text);
    roundTrip(VSOCK_FAMILY_IPV6, text);
    return 0;
}
