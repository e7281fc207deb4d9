#pragma once

#include <cstdint>

namespace VCOM {

// Address texts of the socket service. Parsers answer 0 or 0x80000000 (and write
// the bytes only on success); formatters answer 0x80000000 when the text and its
// terminator do not fit.

// Four decimal groups joined by "."; a group starts with a digit, a group that
// starts with 0 ends there, values stay below 256, other characters inside a
// group's digits are skipped. Characters after a last group of 0 answer 0xFACE0000.
int32_t parseIPv4Text(const char* text, uint8_t bytes[4]);
// Hexadecimal groups joined by ":", one "::" for a run of zero groups, and an
// optional dotted IPv4 tail after zero groups (the last of them may be FFFF).
int32_t parseIPv6Text(const char* text, uint8_t bytes[16]);

// "a.b.c.d" without leading zeros.
int32_t formatIPv4Text(const uint8_t bytes[4], char* text, uint32_t size);
// Upper-case groups without leading zeros, the longest run of two or more zero
// groups as "::", and "::FFFF:a.b.c.d" for IPv4-mapped addresses.
int32_t formatIPv6Text(const uint8_t bytes[16], char* text, uint32_t size);

} // namespace VCOM
