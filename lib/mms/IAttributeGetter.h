#pragma once

#include <cstdint>

namespace MMS {

class ParameterNode;

// Reads one attribute of a parameter that a walk has reached.
template <typename T> class IAttributeGetter {
public:
    virtual ~IAttributeGetter() = default;
    virtual int32_t get(const ParameterNode& parameter, T* out) const = 0;
};

} // namespace MMS
