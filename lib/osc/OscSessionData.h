#pragma once

#include "klib/KOrderedPool.h"
#include "osc/OscTimer.h"

#include <cstdint>

namespace KOSC {

// One meter subscription of a session.
struct OscMeterSubscription
{
    uint32_t meterId = 0xFFFFFFFF;  // all ones once removed
    uint32_t interval = 0;  // milliseconds
    OscTimer sendTimer;
    OscTimer lifeTimer;
};

// What the command set keeps per client: meter subscriptions in the order they were made, the
// value type and resolution of "scpmode" and the keep-alive of "keepalive". The host polls the
// timers. Not for two threads at once.
class OscSessionData
{
public:
    static constexpr const char* kEntryTag = "OscSessionData::entries";
    static constexpr const char* kNodeTag = "OscSessionData::nodes";
    static constexpr uint32_t kMinimumResolution = 100;
    static constexpr uint32_t kMinimumKeepAlive = 2000;
    static constexpr uint32_t kMaximumKeepAlive = 100000;
    static constexpr uint32_t kMeterLifeTime = 10000;

    // Meter ids below capacity can be subscribed; raw values, resolution 100, no keep-alive yet.
    explicit OscSessionData(uint32_t capacity);
    OscSessionData(const OscSessionData&) = delete;
    OscSessionData& operator=(const OscSessionData&) = delete;
    ~OscSessionData();

    // 0; 0x80000004 and no change outside 0 (raw) and 1 (normalized).
    int32_t setValueType(int32_t valueType);
    // 0; 0x80000004 and no change below 100.
    int32_t setResolution(uint32_t steps);
    // 0; stores the interval held to 2000..100000.
    int32_t setKeepAliveInterval(uint32_t milliseconds);
    int32_t setKeepAliveParam(uint16_t value);
    // 0; enables the keep-alive and (re)starts its timer, with 2000 ms while no interval was set.
    int32_t startKeepAlive();

    // Subscribes, or renews (new interval, life timer restarted, an active send timer left with
    // its time-out). A full table drops the meter unreported. 0; 0x80000005 for an id at or
    // above the capacity.
    int32_t addMeter(uint32_t meterId, uint32_t interval);
    // 0 whether subscribed or not; 0x80000005 for an id at or above the capacity.
    int32_t removeMeter(uint32_t meterId);

    int32_t getValueType() const { return m_valueType; }
    uint32_t getResolution() const { return m_resolution; }
    uint32_t getKeepAliveInterval() const { return m_keepAliveInterval; }
    uint16_t getKeepAliveParam() const { return m_keepAliveParam; }
    bool isKeepAliveEnabled() const { return m_keepAliveEnabled != 0; }
    const OscTimer& getKeepAliveTimer() const { return m_keepAliveTimer; }
    uint32_t getCapacity() const { return m_meters.capacity(); }

    // Subscriptions in the order they were made.
    uint32_t subscriptionCount() const;
    // The subscription at that place of the order, or null.
    const OscMeterSubscription* subscriptionAt(uint32_t position) const;
    // The place of the subscription in the table (its node index), or -1 when not subscribed.
    int32_t tableIndexOf(uint32_t meterId) const;

private:
    OscMeterSubscription* findMeter(uint32_t meterId) const;

    KLIB::KOrderedPool<OscMeterSubscription> m_meters;
    int32_t m_valueType = 0;
    uint32_t m_resolution = kMinimumResolution;
    uint32_t m_keepAliveInterval = 0;
    uint16_t m_keepAliveParam = 0;
    OscTimer m_keepAliveTimer;
    uint8_t m_keepAliveEnabled = 0;
};

} // namespace KOSC
