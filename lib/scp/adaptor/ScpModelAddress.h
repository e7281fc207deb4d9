#pragma once

#include <cstdint>

namespace SCPMMS {

// One model parameter element: a node id and an index per level from the field's root down,
// at most five levels. The words are not owned.
struct ScpModelAddress
{
    static constexpr uint32_t kMaxDepth = 5;

    const uint32_t* ids = nullptr;
    const uint32_t* indexes = nullptr;
    uint32_t depth = 0;

    // All three words given.
    bool isComplete() const { return ids != nullptr && indexes != nullptr && depth != 0; }
};

// Up to five remote indexes with their count. A copy takes count indexes when the count is 1
// to 5 and none above (the count itself is still copied).
struct ScpIndexVector
{
    static constexpr uint32_t kMaxIndexes = 5;

    ScpIndexVector() = default;
    ScpIndexVector(const ScpIndexVector& other) { copyFrom(other); }
    ScpIndexVector& operator=(const ScpIndexVector& other)
    {
        copyFrom(other);
        return *this;
    }

    uint32_t index[kMaxIndexes] = {};
    uint32_t count = 0;

private:
    void copyFrom(const ScpIndexVector& other)
    {
        for (uint32_t& value : index)
            value = 0;
        if (other.count <= kMaxIndexes) {
            for (uint32_t i = 0; i < other.count; ++i)
                index[i] = other.index[i];
        }
        count = other.count;
    }
};

} // namespace SCPMMS
