#pragma once

#include <map>
#include <string>

namespace MMSFUNC {

// Project location name -> folder. std::string orders its keys byte by byte, which gives the
// fixed block order of a project file.
using ProjectLocations = std::map<std::string, std::string>;

} // namespace MMSFUNC
