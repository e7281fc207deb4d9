#pragma once

#include "scp/ScpTokenText.h"

#include <cstdint>

namespace SCP {

// One trace line of a command: "\t[n][WORD] " (n the client index plus one; "\t[n]NOTIFY [WORD] "
// for a notification the client received), the values, then " -- NG\n" after a failure. The line
// goes to a hook that discards it. Only a debugging build composes the lines: a release build would
// spend a good part of each command formatting text nobody reads.
class ScpTraceLine
{
public:
#ifdef NDEBUG
    static constexpr bool kComposed = false;
#else
    static constexpr bool kComposed = true;
#endif

    ScpTraceLine(uint32_t clientIndex, const char* keyword, bool notification = false);
    void add(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // A text as ASCII ("?" for other characters) and a blank.
    void addText(const ScpString& text);
    // Ends the line by the command's result and hands it to the hook; the result.
    int32_t finish(int32_t result);

private:
    static constexpr uint32_t kRoom = 256;

    char m_text[kRoom];  // written by add() before it is read
    uint32_t m_length = 0;
};

} // namespace SCP
