#pragma once

#include <cstdint>

namespace ZEPHRA {

// Registers every key class under its class number, so that assignments build their keys.
// Called once when the program starts, before the GUI is built. 0.
int32_t installUDKeyClasses();

} // namespace ZEPHRA
