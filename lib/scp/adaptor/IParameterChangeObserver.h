#pragma once

#include <cstdint>

namespace SCPMMS {

// The parameter service's side of a change notice: the lookup finds a remote parameter by its
// address (0 when found), the notifier announces one of its elements.
using ParameterLookup = int32_t (*)(void* context, const char* address, int32_t* parameter);
using ParameterNotifier = int32_t (*)(void* context, int32_t parameter, uint32_t x, uint32_t y);

// Lets the change of one remote address announce the addresses that depend on it.
class IParameterChangeObserver
{
public:
    virtual ~IParameterChangeObserver() = default;

    virtual int32_t onParameterChanged(void* context, const char* address, uint32_t x, uint32_t y,
                                       ParameterLookup lookup, ParameterNotifier notify) const = 0;
};

} // namespace SCPMMS
