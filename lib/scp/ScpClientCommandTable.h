#pragma once

#include "scp/ScpCommandFactory.h"

namespace SCP {

// The 27 client command factories in the protocol's order, ended by a null pointer.
extern IScpClientCommandFactory* const kScpClientCommandTable[];

// The factory whose word equals the text ignoring ASCII letter case, or null.
IScpClientCommandFactory* findClientCommandFactory(const char* word);

} // namespace SCP
