#pragma once

#include <cstdint>

namespace ZEPHRA {

// Told, on the thread that made the change, when an interface's network settings changed.
class IZephraNetworkSettingsObserver {
public:
    virtual int32_t onNetworkSettingsUpdated(const char* interfaceName) = 0;
    virtual ~IZephraNetworkSettingsObserver() = default;
};

} // namespace ZEPHRA
