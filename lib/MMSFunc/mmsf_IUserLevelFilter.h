#pragma once

#include "ModelFramework/IUserLevelFilter.h"

#include <cstdint>

namespace MMSFUNC {

class FieldCollection;
class MMSAddress;

// The user-level filter: may the current user change a parameter? It extends the model
// framework's permission question (isPathChangeAllowed, asked by the GUI's bound model data)
// with its set-up and the question for a model address, so one filter object serves both.
class IUserLevelFilter : public ModelFramework::IUserLevelFilter {
public:
    // 0 or 0x80000000.
    virtual int32_t initialize(FieldCollection* collection) = 0;
    // Rebuilds the restrictions from the current user's rights; 0 or an error code.
    virtual int32_t refresh() = 0;
    virtual bool isChangeAllowed(const MMSAddress& address, uint32_t origin) = 0;
};

} // namespace MMSFUNC
