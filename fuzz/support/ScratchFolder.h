#pragma once

#include <string>

namespace FuzzSupport {

// One temporary folder for the whole run of a fuzz target, made on first use below the system's
// temporary folder (name from the prefix) and removed with all it holds when the process exits,
// also where an input left read-only entries behind. Aborts when the folder cannot be made.
const std::string& scratchFolder(const char* prefix);

// Removes a tree, restoring the owner's rights first so that read-only entries go as well.
void removeTree(const std::string& path);

} // namespace FuzzSupport
