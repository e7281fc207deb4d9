#pragma once

#include "ZephraCore/IGPIOPort.h"

#include <cstdint>
#include <vector>

namespace ZEPHRA {

class IGPIOPortObserver;

// An in-memory port: nothing in the editor is attached to real pins.
class ZephraGPIOPort : public IGPIOPort {
public:
    ZephraGPIOPort(int32_t id, uint8_t enabled, uint8_t value);

    // getValue and isEnabled leave a null output alone.
    int32_t getValue(uint8_t* value) override;
    // A new value is stored and, while the port is enabled, told to every observer in order.
    int32_t setValue(uint8_t value) override;
    int32_t isEnabled(uint8_t* enabled) override;
    int32_t setEnabled(uint8_t enabled) override;

    // Observers are not owned and must outlive the port or be removed first.
    void addObserver(IGPIOPortObserver* observer);
    void removeObserver(IGPIOPortObserver* observer);

    int32_t getId() const { return m_Id; }

private:
    int32_t m_Id;
    std::vector<IGPIOPortObserver*> m_Observers;
    uint8_t m_Enabled;
    uint8_t m_Value;
};

} // namespace ZEPHRA
