#pragma once

#include <cstdint>

namespace UI {

class IExplorerModelData;

// Told of a change of a bound address; the reasons are the model framework's (1 value changed,
// 2, 4 and 8 other notices, 16 the binding was lost).
class IExplorerModelDataObserver {
public:
    virtual int32_t onExplorerModelDataChanged(IExplorerModelData* modelData, int32_t reason) = 0;
    virtual ~IExplorerModelDataObserver() = default;
};

} // namespace UI
