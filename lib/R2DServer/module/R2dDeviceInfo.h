/*
 * Keeps two arrays of device words in one object behind two interfaces, so a holder of the status
 * interface can reach the information words by dynamic_cast.
 */
#pragma once

#include "R2DServer/module/R2dDataAccess.h"

#include <mutex>

namespace R2D {

// The device status and information words, all zero at construction.
class R2dDeviceInfo : public IR2dDevStatusAccess, public IR2dDevInfoAccess
{
public:
    static constexpr uint32_t kStatusWords = 6;
    static constexpr uint32_t kInfoWords = 33;

    int32_t getStatus(uint32_t index, int32_t& out) override;
    int32_t setStatus(uint32_t index, int32_t value) override;
    int32_t getInfo(uint32_t index, int32_t& out) override;
    int32_t setInfo(uint32_t index, int32_t value) override;

private:
    // One lock covers both arrays.
    std::recursive_mutex m_lock;
    int32_t m_status[kStatusWords] = {};
    int32_t m_info[kInfoWords] = {};
};

} // namespace R2D
