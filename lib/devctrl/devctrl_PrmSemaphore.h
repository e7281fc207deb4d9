#pragma once

#include "klib/KFastLock.h"
#include "mms/IMutex.h"

#include <atomic>
#include <cstdint>

namespace DeviceControl {

// The model lock's three sides. Shared: any number of readers. Exclusive: one writer, re-entrant,
// and its owner may also read. Parameter: a separate re-entrant mutex over an operating-system
// semaphore, for structure, configuration and the broker. Owners are operating-system threads.
class PrmSemaphore : public MMS::IMutex {
public:
    // The first semaphore is never waited on: it only enables the misuse reports of the
    // exclusive side. The second one is the parameter side's mutex. Neither is owned.
    PrmSemaphore(uint16_t exclusiveReportSemaphore, uint16_t parameterSemaphore);
    PrmSemaphore(const PrmSemaphore&) = delete;
    PrmSemaphore& operator=(const PrmSemaphore&) = delete;

    int32_t lockShared() override;
    int32_t unlockShared() override;
    int32_t lockExclusive() override;
    // 0x80000000 (reported) when the calling thread does not own the side.
    int32_t unlockExclusive() override;
    int32_t lockParameter() override;
    // 0x80000000 (reported) when the calling thread does not own the side.
    int32_t unlockParameter() override;

private:
    static constexpr int32_t kNoOwner = -1;

    struct Side {
        std::atomic<int32_t> owner { kNoOwner };
        int16_t recursion = 0; // touched by the owner only
    };

    // Drops one level of the side; false when the caller does not own it (reported when the
    // side's semaphore exists).
    static bool leave(Side& side, int32_t caller, uint16_t reportSemaphore, bool* released);

    uint16_t m_exclusiveReportSemaphore;
    uint16_t m_parameterSemaphore;
    Side m_exclusive;
    Side m_parameter;
    KLIB::KFastLock m_values;
};

} // namespace DeviceControl
