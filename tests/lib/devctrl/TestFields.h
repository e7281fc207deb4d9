#pragma once

#include "mms/IEventFlagTrigger.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace DeviceControl {
class IFacade;
}

namespace MMS {
class Field;
class IMutex;
}

// Fields of the model built from small definition texts, for the facade, broker and model-core
// tests.
namespace DevctrlTest {

// Root "Main": A (uint8, 0..100, default 5), B (int16, unit "dB"), Ch[4] holding Level[2]
// (uint16, 0..1000, default 7).
extern const char* const kMainDefinition;
extern const uint32_t kIdsA[1];
extern const uint32_t kIdsLevel[2];
extern const uint32_t kZeroIndexes[5];

// Counts the wake-ups per subscriber key; usable from any thread.
class WakeRecorder : public MMS::IEventFlagTrigger {
public:
    int32_t trigger(uint32_t notifyOrigin, uint32_t originKey, MMS::WakeupList wakeList) override;
    int wakeCount(uint32_t key) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::map<uint32_t, int> m_counts;
};

// A running field with one root built from the definition text; null when the build failed.
std::unique_ptr<MMS::Field> buildField(
    const std::string& definition, const char* rootName, MMS::IMutex* mutex, MMS::IEventFlagTrigger* trigger);

// Takes every change flagged in the facade's own list of the root (clearing them), in scan order,
// as "depth:ids/indexes" ("2:2,0/3,1").
std::vector<std::string> drainChanges(DeviceControl::IFacade& facade, const char* root);

} // namespace DevctrlTest
