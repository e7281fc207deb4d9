#pragma once

#include <cstdint>

namespace Expression {

struct ValueInfo;

// Small text steps the expressions share. Lengths count the terminator.

// The fixed text, cut to the capacity as the value writers do; 0 when nothing was written.
uint32_t writeText(char* buffer, uint32_t capacity, const char* text);

// 0 when a writer wrote something, else 0x80000006 (no buffer or too small).
int32_t textResult(uint32_t length);

// Writes "+" when asked and then what the writer writes into the rest; the sign counts in
// the length and the capacity. 0 when the writer wrote nothing.
template <class Writer> uint32_t writeWithPlus(char* buffer, uint32_t capacity, bool plus, Writer write)
{
    if (!plus)
        return write(buffer, capacity);
    if (buffer == nullptr || capacity < 2)
        return 0;
    buffer[0] = '+';
    const uint32_t rest = write(buffer + 1, capacity - 1);
    if (rest == 0) {
        buffer[0] = '\0';
        return 0;
    }
    return rest + 1;
}

// Appends count characters of suffix right after the visible text. 0x80000006 when the
// visible text and the suffix would reach the capacity (the text stays as it was).
int32_t appendText(char* buffer, uint32_t& length, uint32_t capacity, const char* suffix, uint32_t count);

// A time written in seconds with an SI prefix gets the seconds mark when it has no prefix
// ("2.50" becomes "2.50s"; "150m" stays): the number alone reads as the smaller value beside
// a prefixed one. 0, or 0x80000006 when the mark does not fit.
int32_t markSeconds(char* buffer, uint32_t& length, uint32_t capacity);

// The unit characters of the value information (at most its 28, up to a NUL).
uint32_t unitLength(const ValueInfo& info);

// Turns trailing zeros of a decimal text into spaces, keeping its length: "1.50" becomes
// "1.5 ", "1.00" "1.  " (or "1   " when the point goes too). Texts without a point stay.
void blankTrailingZeros(char* text, bool withPoint);

} // namespace Expression
