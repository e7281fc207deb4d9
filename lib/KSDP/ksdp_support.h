#pragma once
// Small pieces the discovery manager and its record store share.

#include "os/os.h"
#include "vcom/vsock.h"

#include <cstdint>
#include <cstring>

namespace KSDP {

inline bool sameHost(const VSockHostAddress& a, const VSockHostAddress& b)
{
    return a.family == b.family && std::memcmp(a.address, b.address, sizeof(a.address)) == 0;
}

inline bool sameAddress(const VSockAddress& a, const VSockAddress& b)
{
    return a.port == b.port && sameHost(a.host, b.host);
}

// Service types compare by length and bytes: they are not terminated.
inline bool sameType(const char* a, uint32_t aLength, const char* b, uint32_t bLength)
{
    return aLength == bLength && std::memcmp(a, b, aLength) == 0;
}

// Holds an OS semaphore for one scope; held() is false when it could not be taken.
class SemaphoreHold {
public:
    explicit SemaphoreHold(uint16_t id)
        : m_id(id)
        , m_held(osWaitSemaphore(id) == OS_OK)
    {
    }
    ~SemaphoreHold()
    {
        if (m_held)
            osSignalSemaphore(m_id);
    }
    SemaphoreHold(const SemaphoreHold&) = delete;
    SemaphoreHold& operator=(const SemaphoreHold&) = delete;
    bool held() const { return m_held; }

private:
    uint16_t m_id;
    bool m_held;
};

} // namespace KSDP
