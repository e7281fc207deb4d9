#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace MMSFUNC {

// The positions of a list of items: a position keeps its item for the item's life, a new item
// takes the first empty position or, with none, a new one at the end.
template <typename Item>
int32_t insertIntoFirstEmpty(std::vector<std::unique_ptr<Item>>& positions, std::unique_ptr<Item> item)
{
    for (size_t index = 0; index < positions.size(); ++index) {
        if (!positions[index]) {
            positions[index] = std::move(item);
            return static_cast<int32_t>(index);
        }
    }
    positions.push_back(std::move(item));
    return static_cast<int32_t>(positions.size() - 1);
}

// Occupied positions.
template <typename Item> uint32_t occupiedSlots(const std::vector<std::unique_ptr<Item>>& positions)
{
    uint32_t count = 0;
    for (const auto& item : positions)
        count += item ? 1 : 0;
    return count;
}

} // namespace MMSFUNC
