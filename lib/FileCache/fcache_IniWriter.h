#pragma once

#include "FileCache/fcache_IniEntries.h"

#include <string>

namespace FILECACHE {

// The text of the entries as written to an ini file: sections in order, one
// blank line between sections, "key = value" lines, every line ending with LF.
std::string formatIniText(const IniEntries& entries);

} // namespace FILECACHE
