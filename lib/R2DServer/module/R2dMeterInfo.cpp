/*
 * Keeps two byte frames that callers copy in and out whole, under one lock. allocateFrame has to
 * size a frame first: until then its size is 0, and getMeter and setMeter answer 0 without
 * copying. Neither takes a length, so the caller's memory must hold the frame's full byteSize.
 */
#include "R2DServer/module/R2dMeterInfo.h"

#include "R2DServer/module/R2dItemInfo.h"

#include <cstring>
#include <new>

namespace R2D {

int32_t R2dMeterInfo::getMeter(uint32_t frame, void* destination)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (frame >= kFrames || destination == nullptr)
        return kR2dFailure;
    if (m_frames[frame].byteSize != 0)
        std::memcpy(destination, m_frames[frame].buffer.get(), m_frames[frame].byteSize);
    return 0;
}

int32_t R2dMeterInfo::setMeter(uint32_t frame, const void* source)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (frame >= kFrames || source == nullptr)
        return kR2dFailure;
    if (m_frames[frame].byteSize != 0)
        std::memcpy(m_frames[frame].buffer.get(), source, m_frames[frame].byteSize);
    return 0;
}

int32_t R2dMeterInfo::allocateFrame(uint32_t frame, uint32_t byteSize)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (frame >= kFrames)
        return kR2dFailure;
    Frame& target = m_frames[frame];
    target.buffer.reset(byteSize == 0 ? nullptr : new (std::nothrow) uint8_t[byteSize]());
    // The size follows the buffer, so a failed allocation leaves size 0 and later copies touch no
    // memory.
    target.byteSize = target.buffer ? byteSize : 0;
    return byteSize == 0 || target.buffer ? 0 : kR2dFailure;
}

} // namespace R2D
