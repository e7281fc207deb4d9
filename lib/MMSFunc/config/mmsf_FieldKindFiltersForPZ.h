#pragma once

#include "MMSFunc/mmsf_AbstractFilter.h"

#include <cstdint>

namespace MMSFUNC {

class FieldCollection;
class MMSAddress;

// One filter per in-scene field kind (0 Mixing, 1 Processing, 2 FX), each over the collection
// row of the same number.
class FieldKindFiltersForPZ {
public:
    static constexpr int32_t kCount = 3;

    // Sizes every filter with everything marked or nothing; 0x80000000 when any fails.
    int32_t initialize(const FieldCollection* collection, bool selectAll);
    int32_t selectAll();
    int32_t clearAll();
    // The kind's filter; null for a kind outside 0..2.
    AbstractFilter* at(int32_t fieldKind);
    const AbstractFilter* at(int32_t fieldKind) const;
    // Marks or unmarks an address in the kind's filter; 0x80000000 for a bad kind or a failed mark.
    int32_t select(int32_t fieldKind, const MMSAddress& address);
    int32_t deselect(int32_t fieldKind, const MMSAddress& address);

private:
    AbstractFilter m_filters[kCount];
};

} // namespace MMSFUNC
