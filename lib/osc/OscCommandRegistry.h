#pragma once

namespace KOSC {

class OscServerCommand;

// The 31 command objects, one per class, then null. A host finds a command by its name().
extern const OscServerCommand* const oscCommandRegistry[32];

} // namespace KOSC
