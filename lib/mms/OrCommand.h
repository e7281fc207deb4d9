#pragma once

#include "mms/IFilterMergeCommand.h"

namespace MMS {

// ORs the source bytes into the target bytes: 0x80000000 for a null pointer, 0 otherwise.
class OrCommand : public IFilterMergeCommand {
public:
    int32_t merge(uint8_t* target, const uint8_t* source, uint32_t count) override;
};

} // namespace MMS
