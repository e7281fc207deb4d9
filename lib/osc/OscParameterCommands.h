#pragma once

#include "osc/OscServerCommand.h"

namespace KOSC {

// Reading a parameter element: raw values, normalized steps, display texts.
class OscServerCommandGET final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandGETN final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandGETT final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

// Writing a parameter element; after a success the reply reads it back.
class OscServerCommandSET final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

// Steps are held to the session's resolution; a held step makes the result 1.
class OscServerCommandSETN final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandSETR final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandSETT final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

// Twelve reply values per description record of a parameter.
class OscServerCommandPRMINFO final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandPRMNUM final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

} // namespace KOSC
