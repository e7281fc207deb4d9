#pragma once

#include <cstdint>

namespace DeviceControl {

class BaseMmsItem;

// Makes the items of the name tree by kind: 0 a leaf, 1 a composite.
class MmsItemFactory {
public:
    static constexpr uint32_t kLeaf = 0;
    static constexpr uint32_t kComposite = 1;

    virtual ~MmsItemFactory() = default;
    // Null for another kind or when no memory is left; the caller owns the item.
    virtual BaseMmsItem* createItem(uint32_t kind);
};

} // namespace DeviceControl
