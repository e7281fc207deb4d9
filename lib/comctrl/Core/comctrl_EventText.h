#pragma once

#include <cstdint>

// The text of an event: items KEY:VALUE separated by one blank. Keys are letters and digits;
// in values the colon, blank and backslash are escaped by a backslash, tab, line feed and
// carriage return by backslash + t, n, r.
namespace ComControl {

int32_t eventPutName(char* buffer, uint32_t capacity, const char* key, uint32_t* length);
// valueLength 0: the value runs to its terminator.
int32_t eventPutArgumentEx(
    char* buffer, uint32_t capacity, const char* key, const char* value, uint32_t valueLength, uint32_t* length);
int32_t eventPutArgument(char* buffer, uint32_t capacity, const char* key, const char* value, uint32_t* length);
// end null: the text runs to its terminator. Key and value point into the text (the value
// still escaped); next is where the following item starts, also on failure.
int32_t eventParse(const char* text, const char* end, const char** key, uint32_t* keyLength, const char** value,
    uint32_t* valueLength, const char** next);
// Removes the escapes of a value; valueLength 0: to its terminator.
int32_t eventGetArgument(char* buffer, uint32_t capacity, const char* value, uint32_t valueLength, uint32_t* length);

} // namespace ComControl
