/*
 * Builds a random version 4 UUID from the kernel's random source. A buffer shorter than 16 bytes
 * gets the leading bytes, a longer one is filled with zeros after them.
 */
#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "fsw/fsw_api.h"

namespace {

constexpr uint32_t kUuidSize = 16;

bool fillRandom(uint8_t* bytes, size_t count)
{
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // continues behind what has arrived.
    while (filled < count) {
        const ssize_t got = ::getrandom(bytes + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    return true;
}

} // namespace

int32_t createUuidBytes(uint8_t* buffer, uint32_t length)
{
    if (buffer == nullptr)
        return FSW_E_BAD_ARGUMENT;
    uint8_t uuid[kUuidSize];
    if (!fillRandom(uuid, sizeof(uuid)))
        return FSW_E_UNEXPECTED;
    // Only the upper four bits are replaced: 0xAB becomes 0x4B.
    uuid[6] = static_cast<uint8_t>((uuid[6] & 0x0F) | 0x40); // version 4: random
    uuid[8] = static_cast<uint8_t>((uuid[8] & 0x3F) | 0x80); // variant of RFC 4122
    const uint32_t copied = length < kUuidSize ? length : kUuidSize;
    std::memcpy(buffer, uuid, copied);
    if (length > kUuidSize)
        std::memset(buffer + kUuidSize, 0, length - kUuidSize);
    return FSW_OK;
}
