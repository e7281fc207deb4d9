#pragma once

#include <cstdint>

// ASCII character classes on unsigned character values; locale-independent.
bool isAlpha(uint32_t c);  // A-Z, a-z
bool isBlank(uint32_t c);  // space, tab
bool isDigit(uint32_t c);  // 0-9
bool isLower(uint32_t c);  // a-z
bool isSpace(uint32_t c);  // space and 9..13
uint32_t toLower(uint32_t c);  // ASCII letters only, others unchanged
uint32_t toUpper(uint32_t c);
