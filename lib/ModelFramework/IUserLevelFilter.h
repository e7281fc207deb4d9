#pragma once

#include <cstdint>

namespace ModelFramework {

// The permission test of the process-wide user-level filter: may the current user change the
// parameter at this address? An implementation guards its own state (it is asked from the GUI
// thread and from other threads).
class IUserLevelFilter {
public:
    virtual bool isPathChangeAllowed(
        const char* rootName, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint32_t origin)
        = 0;
    virtual ~IUserLevelFilter() = default;
};

} // namespace ModelFramework
