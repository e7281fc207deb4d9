#pragma once

#include "osc/OscServerCommand.h"

namespace KOSC {

// The current scene of a category by index, with its modified state.
class OscServerCommandSSCURRENT_EX final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

// The current scene of a category by number text.
class OscServerCommandSSCURRENTT_EX final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandSSINFO_EX final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandSSINFOT_EX final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandSSNUM_EX final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

// Scenes named by index (the plain forms) or by number text (the "t" forms).
class OscServerCommandSSRECALL_EX final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandSSRECALLT_EX final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandSSUPDATE_EX final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandSSUPDATET_EX final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

} // namespace KOSC
