#pragma once

#include <cstdint>

namespace MMS {

// The change recorder of one write: marks a changed slot, or an import bit, for the
// subscriptions it serves.
class IDirtyFlagHolder
{
public:
    virtual ~IDirtyFlagHolder() = default;
    virtual int32_t setDirtyFlag(uint32_t slot) = 0;
    virtual int32_t setImportFlag(uint32_t importBit) = 0;
    virtual int32_t setImportSearchFlag(uint32_t importBit) = 0;
};

} // namespace MMS
