#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace FuzzSupport {

// One temporary folder for the whole run of a fuzz target, made on first use below the system's
// temporary folder (name from the prefix) and removed with all it holds when the process exits,
// also where an input left read-only entries behind. Aborts when the folder cannot be made.
const std::string& scratchFolder(const char* prefix);

// Removes a tree, restoring the owner's rights first so that read-only entries go as well.
void removeTree(const std::string& path);

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
// Writes the bytes over the file; aborts when that fails.
void writeFile(const std::string& path, const uint8_t* data, size_t size);
// The names of the folder's entries.
std::set<std::string> entries(const std::string& folder);

} // namespace FuzzSupport
