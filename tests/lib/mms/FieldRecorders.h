#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mms/IEventFlagTrigger.h"
#include "mms/IMutex.h"
#include "mms/WakeupList.h"

// The model lock of the field tests: records every lock and unlock as a short token
// ("P+", "X+", "S+" and their "-" forms) so that a test can read the lock kind an operation took.
class RecordingMutex : public MMS::IMutex
{
public:
    int32_t lockShared() override { return note("S+"); }
    int32_t unlockShared() override { return note("S-"); }
    int32_t lockExclusive() override { return note("X+"); }
    int32_t unlockExclusive() override { return note("X-"); }
    int32_t lockParameter() override { return note("P+"); }
    int32_t unlockParameter() override { return note("P-"); }

    std::string take()
    {
        std::string events;
        for (const std::string& event : m_events)
            events += event + " ";
        m_events.clear();
        if (!events.empty())
            events.pop_back();
        return events;
    }

private:
    int32_t note(const char* event)
    {
        m_events.emplace_back(event);
        return 0;
    }

    std::vector<std::string> m_events;
};

// The wake-up trigger of the field tests: keeps each call with the keys of its wake-up chain.
class RecordingTrigger : public MMS::IEventFlagTrigger
{
public:
    struct Call
    {
        uint32_t notifyOrigin;
        uint32_t originKey;
        std::vector<uint32_t> keys;
    };

    int32_t trigger(uint32_t notifyOrigin, uint32_t originKey, MMS::WakeupList wakeList) override
    {
        Call call{notifyOrigin, originKey, {}};
        while (const MMS::WakeupItem* item = mmsNextWakeupItem(&wakeList))
            call.keys.push_back(item->key);
        calls.push_back(call);
        return 0;
    }

    std::vector<Call> calls;
};
