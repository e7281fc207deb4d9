#pragma once

#include <cstdint>

namespace ZEPHRA {

// Only "a.b.c.d" with decimal octets 0..255: the socket layer would read "1x2.3.4.5" as a
// different address. The octets in order; false for anything else.
bool parseDottedQuad(const char* text, uint8_t (&bytes)[4]);

// An address a console can be reached at: no "this network" address (0.x.x.x, 0.0.0.0 among
// them), no multicast, reserved or broadcast address (224 and above).
bool isConsoleAddress(const uint8_t (&bytes)[4]);
bool isConsoleAddress(const char* text);

} // namespace ZEPHRA
