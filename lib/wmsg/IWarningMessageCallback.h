#pragma once

#include <cstdint>

namespace WMSG {

// Observer of the warning manager. Called with the manager's lock held:
// an observer must not wait for another thread that might post a warning.
class IWarningMessageCallback {
public:
    virtual ~IWarningMessageCallback() = default;
    virtual void onWarningShown(const char* /*key*/, int32_t /*code*/, uint32_t /*displayTimeMs*/, const char* /*text*/)
    {
    }
    virtual void onWarningRemoved(
        const char* /*key*/, int32_t /*code*/, uint32_t /*displayTimeMs*/, const char* /*text*/)
    {
    }
};

} // namespace WMSG
