#pragma once

#include <map>
#include <string>
#include <utility>

namespace FILECACHE {

// (section, key) -> value, ordered by section, then key, byte by byte.
using IniEntries = std::map<std::pair<std::string, std::string>, std::string>;

} // namespace FILECACHE
