#pragma once

#include <cstdint>

extern "C" {

// 0 when the texts are equal ignoring ASCII case; otherwise 1 when b is lower at the first
// difference, -1 when a is. A missing text, or two empty texts, give 1.
int32_t compareTextNoCase(const char* a, const char* b);

// The first of at most length characters (stopping at the terminator) that is no white space;
// null when there is none.
const char* skipSpaces(const char* text, uint32_t length);

} // extern "C"
