#pragma once

#include <cstdint>

namespace UIComponents {

class IModelData;

// Told when a model item changes: reason 1 its value, 16 it lost its binding.
class IModelDataObserver {
public:
    static constexpr int32_t kReasonValueChanged = 1;
    static constexpr int32_t kReasonBindingLost = 16;

    virtual int32_t onModelDataChanged(IModelData* item, int32_t reason) = 0;
    virtual ~IModelDataObserver() = default;
};

} // namespace UIComponents
