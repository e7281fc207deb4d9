#pragma once

#include <cstdint>

// Readers of the attribute texts of model definition files.
namespace MMS {
namespace Definition {

// A node name: blanks (space, tab) around it are cut; 1 to 23 characters without space, tab
// or "/" inside. Writes the 24-byte NUL-filled name; false (name empty) otherwise.
bool readName(char* name, const char* text);

// A count ("collections", "parameters", "stringsize"): a non-negative integer, else 0.
uint32_t readCount(const char* text);

// An "arraysize": a positive integer; missing, 0 or not a non-negative integer gives 1.
uint32_t readArraySize(const char* text);

// A version: three groups of two decimal digits joined by "." after leading blanks, optionally
// one blank and one ASCII letter. Writes the 12-byte NUL-filled version; false (version empty)
// for any other form. Characters behind an accepted form are ignored.
bool readVersion(char* version, const char* text);

// Number texts without the blanks and line ends a definition author may put around them.
void trimNumberText(const char** text, uint32_t* length);

} // namespace Definition
} // namespace MMS
