#pragma once

#include "osc/OscServerCommand.h"

namespace KOSC {

class OscServerCommandMTRINFO final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandMTRNUM final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

// Subscribes the client's session to a meter; sending is the host's.
class OscServerCommandMTRSTART final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandMTRSTOP final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

} // namespace KOSC
