#pragma once

#include <cstdint>

// Number texts in the "C" numeric locale whatever locale the process runs in, so a
// comma-decimal user locale gives the same texts and reads the same typed numbers.

namespace Expression {

// printf into at most capacity - 1 bytes with the last byte of the buffer set to 0, so at
// most capacity - 2 characters are kept. Answers the full text's characters + 1 (also when
// cut), or 0 for a missing buffer or a capacity of 0.
uint32_t formatCut(char* buffer, uint32_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));

// sscanf; answers the number of fields read (EOF as for sscanf).
int scanC(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));

// strtod; end (optional) receives the first character not read.
double readDoubleC(const char* text, const char** end);

} // namespace Expression
