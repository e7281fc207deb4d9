#pragma once

#include <array>
#include <cstdint>

// A fixed table of records addressed by id 1..Capacity. New records take the
// highest free id down to LowestHandedOut; lower ids are never handed out.
template <typename Record, uint16_t Capacity, uint16_t LowestHandedOut> class RecordTable {
    static_assert(LowestHandedOut >= 1 && LowestHandedOut <= Capacity, "bad id range");

public:
    static constexpr uint16_t kCapacity = Capacity;

    static bool isValidId(uint16_t id) { return id >= 1 && id <= Capacity; }

    // The record of a valid id.
    Record& at(uint16_t id) { return records_[id - 1]; }
    const Record& at(uint16_t id) const { return records_[id - 1]; }

    // Highest id in the hand-out range whose record isFree(), or 0.
    uint16_t findFree() const
    {
        for (uint16_t id = Capacity; id >= LowestHandedOut; --id) {
            if (records_[id - 1].isFree())
                return id;
        }
        return 0;
    }

    template <typename Visit> void forEach(Visit visit)
    {
        for (Record& record : records_)
            visit(record);
    }

private:
    std::array<Record, Capacity> records_;
};
