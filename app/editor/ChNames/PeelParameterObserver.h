#pragma once

namespace PEEL {

class ParameterAccessor;

// Told of every change of a label parameter whose key it registered for, on the GUI thread and
// with the facade's observer lock held: it must not register or unregister observers from here.
class IParameterObserver {
public:
    virtual ~IParameterObserver() = default;
    virtual void onParameterChanged(ParameterAccessor accessor) = 0;
};

} // namespace PEEL
