#pragma once

#include <cstdint>

namespace ModelFramework {

class IModelData;

// Told on the GUI thread when a bound parameter changes (reason 1) or loses its binding
// (reason 16: its core is going away; the observer must bind again).
class IModelDataObserver {
public:
    virtual void onModelDataChanged(IModelData* modelData, int32_t reason) = 0;
    virtual ~IModelDataObserver() = default;
};

} // namespace ModelFramework
