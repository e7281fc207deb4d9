#pragma once

#include "osc/OscServerCommand.h"

namespace KOSC {

// Value type and resolution of the session; format and encoding are not this set's.
class OscServerCommandSCPMODE final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

// Stores the interval held to 2000..100000 ms and restarts the session's keep-alive.
class OscServerCommandKEEPALIVE final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

} // namespace KOSC
