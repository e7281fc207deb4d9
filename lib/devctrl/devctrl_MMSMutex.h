#pragma once

#include "mms/IMutex.h"

#include <cstdint>
#include <memory>

namespace DeviceControl {

class PrmSemaphore;

// The one model lock of the process, shared by the broker and every field. It owns the two
// operating-system semaphores and the PrmSemaphore over them, and forwards every operation to it.
class MMSMutex : public MMS::IMutex {
public:
    static constexpr const char* kDefaultFirstName = "MMSPrm";
    static constexpr const char* kDefaultSecondName = "MMSCtrl";

    // Null names take the defaults. A semaphore that cannot be created is reported and the lock
    // goes on without it; when the PrmSemaphore cannot be made every operation answers 0x80000000.
    explicit MMSMutex(const char* firstName = nullptr, const char* secondName = nullptr);
    ~MMSMutex() override;
    MMSMutex(const MMSMutex&) = delete;
    MMSMutex& operator=(const MMSMutex&) = delete;

    int32_t lockShared() override;
    int32_t unlockShared() override;
    int32_t lockExclusive() override;
    int32_t unlockExclusive() override;
    int32_t lockParameter() override;
    int32_t unlockParameter() override;

private:
    void deleteSemaphores();

    uint16_t m_firstSemaphore = 0;
    uint16_t m_secondSemaphore = 0;
    std::unique_ptr<PrmSemaphore> m_semaphore;
};

} // namespace DeviceControl
