#pragma once

#include <cstdint>

namespace ZEPHRA {

class IGPIOPort;

// The process-wide ports by id. The editor's collection holds in-memory ports made from one of
// two static tables when asked to; nothing asks by default, so reads report missing ports.
// No lock: only the product settings' start-up reads it, on one thread.
class ZephraGPIOCollection {
public:
    virtual ~ZephraGPIOCollection() = default;
    virtual int32_t createPortSet1() = 0;
    virtual int32_t createPortSet2() = 0;
    virtual int32_t clear() = 0;

    // The collection (a ZephraGPIOCollectionImpl), empty on first use.
    static ZephraGPIOCollection& getInstance();

    // The value of the port; 0x80000000 (value untouched) when there is none.
    int32_t readPort(int32_t id, uint8_t* value);

protected:
    virtual IGPIOPort* findPort(int32_t id) = 0;
};

} // namespace ZEPHRA
