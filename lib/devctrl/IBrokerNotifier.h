#pragma once

#include <cstdint>

namespace DeviceControl {

// Told by the broker, under the model lock's parameter side, when its registry changes.
class IBrokerNotifier {
public:
    // event 0: a field was registered or removed (task 0); 1: a removal was refused because the
    // field is in use, the item now waits for its last user (task 0); 2: the last reference to
    // such an item came back (task = the registering task, which may now remove it).
    static constexpr int32_t kRegistryChanged = 0;
    static constexpr int32_t kRemovalDeferred = 1;
    static constexpr int32_t kLastReferenceReleased = 2;

    virtual void onBrokerEvent(uint16_t task, int32_t event) = 0;
    virtual ~IBrokerNotifier() = default;
};

} // namespace DeviceControl
