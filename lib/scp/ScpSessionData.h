#pragma once

#include "klib/KOrderedPool.h"
#include "scp/ScpTimer.h"

#include <cstdint>

namespace SCP {

class ScpAbstractDecoder;

// One meter subscription of a session.
struct ScpMeterSubscription
{
    int32_t meterId = -1;  // -1 when free
    uint32_t interval = 0;  // milliseconds
    ScpTimer intervalTimer;
    ScpTimer lifeTimer;
};

// What the command set keeps per remote client between commands: the line format with its
// decoder, encoding, value type, resolution, keep-alive time-out and the meter subscriptions in
// the order they were made. Not for two threads at once.
class ScpSessionData
{
public:
    static constexpr const char* kDecoderTag = "ScpSessionData::m_pDecoder";
    static constexpr const char* kRecordTag = "ScpSessionData::m_pRecords";
    static constexpr const char* kNodeTag = "ScpSessionData::m_pNodes";
    static constexpr int32_t kFormatRaw = 0;
    static constexpr int32_t kFormatJson = 1;
    static constexpr uint32_t kMinimumResolution = 100;
    static constexpr uint32_t kMinimumTimeout = 2000;
    static constexpr uint32_t kMeterLifeTime = 10000;

    // Meter ids below capacity can be subscribed; RAW format with its decoder, ASCII, raw values.
    explicit ScpSessionData(uint32_t capacity);
    ScpSessionData(const ScpSessionData&) = delete;
    ScpSessionData& operator=(const ScpSessionData&) = delete;
    ~ScpSessionData();

    // 0; builds the decoder of the format (0 RAW, any other JSON) unless it is already in force.
    // Without memory the session has no decoder.
    int32_t setFormat(int32_t format);
    // 0; 0x80000004 and no change for values outside their range.
    int32_t setEncoding(int32_t encoding);
    int32_t setValueType(int32_t valueType);
    int32_t setResolution(uint32_t steps);
    // Also restarts the keep-alive timer with the new time.
    int32_t setTimeout(uint32_t milliseconds);

    // Subscribes, or renews (new interval, life timer restarted, a running interval timer left
    // alone). A full pool ignores the meter. 0; 0x80000005 for an id at or above the capacity.
    int32_t addMeter(int32_t meterId, uint32_t interval);
    // 0 whether subscribed or not; 0x80000005 for an id at or above the capacity.
    int32_t removeMeter(int32_t meterId);

    // The decoder of the format in force, or null when it could not be built.
    ScpAbstractDecoder* decoder() const { return m_pDecoder; }
    int32_t getFormat() const { return m_format; }
    int32_t getEncoding() const { return m_encoding; }
    int32_t getValueType() const { return m_valueType; }
    uint32_t getResolution() const { return m_resolution; }
    uint32_t getTimeout() const { return m_timeout; }
    const ScpTimer& getKeepAliveTimer() const { return m_keepAlive; }
    uint32_t getCapacity() const { return m_meters.capacity(); }

    // Subscriptions in the order they were made.
    uint32_t subscriptionCount() const;
    // The subscription at that place of the order, or null.
    const ScpMeterSubscription* subscriptionAt(uint32_t position) const;
    // The subscription of that meter, or null.
    const ScpMeterSubscription* findMeter(int32_t meterId) const;

private:
    bool knowsMeter(int32_t meterId) const { return static_cast<uint32_t>(meterId) < getCapacity(); }
    ScpMeterSubscription* findSubscription(int32_t meterId) const;
    void releaseDecoder();

    KLIB::KOrderedPool<ScpMeterSubscription> m_meters;
    int32_t m_format = kFormatRaw;
    ScpAbstractDecoder* m_pDecoder = nullptr;
    int32_t m_encoding = 0;
    int32_t m_valueType = 0;
    uint32_t m_resolution = kMinimumResolution;
    uint32_t m_timeout = kMinimumTimeout;
    ScpTimer m_keepAlive;
};

} // namespace SCP
