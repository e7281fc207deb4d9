#pragma once

#include "klib/KVariant.h"

#include <map>
#include <string>

namespace TMS {

// Named message parameters, ordered by their names compared byte by byte. Names are held by
// value, so a message never refers to memory of its sender.
using ParameterMap = std::map<std::string, KVariant>;

} // namespace TMS
