#pragma once

#include "scp/ScpCommandFactory.h"

namespace SCP {

// The 41 server command factories in the protocol's order, ended by a null pointer.
extern IScpServerCommandFactory* const kScpServerCommandTable[];

// The factory whose word equals the text ignoring ASCII letter case, or null.
IScpServerCommandFactory* findServerCommandFactory(const char* word);

} // namespace SCP
