#pragma once

#include <cstdint>

// Packed version word: "V" (0x56, release) or "R" (0x52) | major | minor x 10 + patch | letter
// index ("a" + n; 0 prints no letter).

// release 0 or 1, major below 256, minor and patch 0 to 9, letter "a" to "z" in either case.
// Answers 0, or 0x80000000 with the word 0 (null output reported with K_DBGBRK).
int32_t makeVersionWord(uint32_t* word, uint32_t release, uint32_t major, uint32_t minor, uint32_t patch,
                        char letter);
// Every output is optional; 0x80000000 for a word that is not a version word.
int32_t parseVersionWord(uint32_t* release, uint32_t* major, uint32_t* minor, uint32_t* patch, char* letter,
                         uint32_t word);
// "V1.23", "R1.23c"; an invalid word prints "V?.???" and answers 0x80000000.
int32_t formatVersionWord(char* buffer, uint32_t size, uint32_t word);
