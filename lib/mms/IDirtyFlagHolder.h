#pragma once

#include <cstdint>

#include "mms/MmsResult.h"

namespace MMS {

// The change recorder of one write: marks a changed slot, or an import bit, for the
// subscriptions it serves.
class IDirtyFlagHolder
{
public:
    virtual ~IDirtyFlagHolder() = default;
    virtual int32_t setDirtyFlag(uint32_t slot) = 0;
    // Several slots at once; the first failure is answered, the other slots are still marked.
    virtual int32_t setDirtyFlags(const uint32_t* slots, uint32_t count)
    {
        int32_t result = kResultOk;
        for (uint32_t k = 0; k < count; ++k) {
            const int32_t marked = setDirtyFlag(slots[k]);
            if (isFailure(marked) && !isFailure(result))
                result = marked;
        }
        return result;
    }
    virtual int32_t setImportFlag(uint32_t importBit) = 0;
    virtual int32_t setImportSearchFlag(uint32_t importBit) = 0;
};

} // namespace MMS
