#pragma once

#include "comctrl/Core/comctrl_IPort.h"

#include <cstdint>

namespace ComControl {

class UnitComponent;

// The unit as its components see it.
class IUnitComponentObserver {
public:
    virtual int32_t onComponentChanged(UnitComponent* component) = 0;
    virtual ~IUnitComponentObserver() = default;
};

// The base of the protocol components that share a unit's connection: holds the port (the
// unit's multiplexer while connected), the channel tag and the largest message.
class UnitComponent : public IPortObserver {
public:
    UnitComponent() = default;
    UnitComponent(const UnitComponent&) = delete;
    UnitComponent& operator=(const UnitComponent&) = delete;

    int32_t process(uint8_t* out, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size,
        uint8_t* flags) override;

    virtual void reset() = 0;
    // Builds the next frame; more set when another follows.
    virtual int32_t produce(uint8_t* out, uint32_t capacity, uint32_t* length, bool* more) = 0;
    // Handles one received frame; flags may ask for more sending or to hold the frame.
    virtual int32_t consume(uint8_t* out, uint32_t capacity, uint32_t* length, const uint8_t* frame, uint32_t size,
        uint8_t* flags)
        = 0;

    int32_t setName(const char* tag);
    const char* name() const { return m_name; }
    int32_t requestSend();
    int32_t setLargestMessage(uint32_t size);
    uint32_t largestMessage() const { return m_largestMessage; }
    int32_t attachPort(IPort* port);
    bool isAttached() const { return m_port != nullptr; }

private:
    IPort* m_port = nullptr;
    char m_name[5] = {};
    uint32_t m_largestMessage = 0;
};

} // namespace ComControl
