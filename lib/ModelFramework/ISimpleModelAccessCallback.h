#pragma once

#include <cstdint>

namespace ModelFramework {

// How a simple model access reports a changed parameter (on the GUI thread).
class ISimpleModelAccessCallback {
public:
    virtual int32_t onParameterChanged(uint32_t index) = 0;

protected:
    ~ISimpleModelAccessCallback() = default;
};

} // namespace ModelFramework
