#pragma once

#include "osc/OscServerCommand.h"

namespace KOSC {

// Device texts and mode; every service failure answers 0x80000004.
class OscServerCommandDEVINFO final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandDEVMODE final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandDEVSTATUS final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

// The one command whose reply replaces the list: the event id and its data.
class OscServerCommandEVENT final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandLISTITEM final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

class OscServerCommandLISTITEMNUM final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

// At most 60 seconds; a longer request is shortened and answers 1.
class OscServerCommandIDENTIFY final : public OscServerCommand
{
public:
    KOSC_COMMAND_OPERATIONS
};

} // namespace KOSC
