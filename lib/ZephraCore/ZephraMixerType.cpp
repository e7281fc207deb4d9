/*
 * Answers which mixer type is current: a forced type held in one atomic while it is set, otherwise
 * the type the product settings hold.
 */
#include "ZephraCore/ZephraMixerType.h"

#include "ZephraCore/ZephraProductInfo.h"

#include <atomic>

namespace ZEPHRA {

namespace {

    // Type 0 can itself be forced, so the marker for no override lies outside 0 to 6.
    constexpr int32_t kNoOverride = -1;
    std::atomic<int32_t> g_Override { kNoOverride };

} // namespace

int32_t readCurrentMixerType()
{
    const int32_t forced = g_Override.load(std::memory_order_relaxed);
    if (forced != kNoOverride)
        return forced;
    return ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
}

void overrideCurrentMixerType(int32_t type)
{
    const bool known = type >= 0 && type <= ZephraProductInfo::kMaxMixerType;
    g_Override.store(known ? type : kNoOverride, std::memory_order_relaxed);
}

} // namespace ZEPHRA
