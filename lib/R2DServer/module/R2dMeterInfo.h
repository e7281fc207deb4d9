#pragma once

#include "R2DServer/module/R2dDataAccess.h"

#include <memory>
#include <mutex>

namespace R2D {

// Two meter frames whose buffers the store's owner sizes.
class R2dMeterInfo : public IR2dMeterAccess
{
public:
    static constexpr uint32_t kFrames = 2;

    int32_t getMeter(uint32_t frame, void* destination) override;
    int32_t setMeter(uint32_t frame, const void* source) override;

    // Gives the frame a zero-filled buffer of the size; 0x80000000 for a bad frame or no memory.
    int32_t allocateFrame(uint32_t frame, uint32_t byteSize);

private:
    struct Frame {
        std::unique_ptr<uint8_t[]> buffer;
        uint32_t byteSize = 0;
    };

    std::recursive_mutex m_lock;
    Frame m_frames[kFrames];
};

} // namespace R2D
