/*
 * Reads and writes two fixed arrays of words, refusing an index beyond the array's end. Each
 * public method takes the object's lock and then calls a helper; the helpers do no locking
 * themselves.
 */
#include "R2DServer/module/R2dDeviceInfo.h"

#include "R2DServer/module/R2dItemInfo.h"

#include <cstddef>

namespace R2D {
namespace {

// Count is deduced from the array passed in, so the bound follows the declaration: for m_status
// index 5 is the last valid one. On failure out keeps its old value.
template <size_t Count>
int32_t readWord(const int32_t (&words)[Count], uint32_t index, int32_t& out)
{
    if (index >= Count)
        return kR2dFailure;
    out = words[index];
    return 0;
}

template <size_t Count>
int32_t writeWord(int32_t (&words)[Count], uint32_t index, int32_t value)
{
    if (index >= Count)
        return kR2dFailure;
    words[index] = value;
    return 0;
}

} // namespace

int32_t R2dDeviceInfo::getStatus(uint32_t index, int32_t& out)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return readWord(m_status, index, out);
}

int32_t R2dDeviceInfo::setStatus(uint32_t index, int32_t value)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return writeWord(m_status, index, value);
}

int32_t R2dDeviceInfo::getInfo(uint32_t index, int32_t& out)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return readWord(m_info, index, out);
}

int32_t R2dDeviceInfo::setInfo(uint32_t index, int32_t value)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return writeWord(m_info, index, value);
}

} // namespace R2D
