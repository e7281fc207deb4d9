/*
 * Reads signed and unsigned integers from text that may end at a length limit instead of a
 * terminator. A scanner first consumes blanks, sign and base prefix, then hands out one digit
 * value at a time, and the two parse functions accumulate these in 64 bits and saturate at the
 * 32-bit range. readPrefix must run before nextDigit because it settles the base and the sign.
 */
#include "klib/IntegerParse.h"

#include "klib/CharClass.h"

namespace {

constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001);
constexpr int32_t kAboveRange = static_cast<int32_t>(0x80000002);
constexpr int32_t kBelowRange = static_cast<int32_t>(0x80000003);
// Larger than the highest base, 36, so the base check in nextDigit rejects it along with digits
// too big for the base.
constexpr uint32_t kNoDigit = 0xFF;

// Letters continue after 9 whatever the base: 'f' and 'F' give 15, 'z' gives 35. Whether the digit
// fits the base is decided in nextDigit.
uint32_t digitValue(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (isDigit(u))
        return u - '0';
    if (isAlpha(u))
        return toLower(u) - 'a' + 10;
    return kNoDigit;
}

// Walks one integer text within its length limit: blanks, sign, base prefix, then digits.
class IntegerScanner
{
public:
    IntegerScanner(const char* text, uint32_t maximumLength) : m_text(text), m_left(maximumLength) {}

    bool negative() const { return m_negative; }
    uint32_t base() const { return m_base; }

    void readPrefix(uint32_t base)
    {
        // Blanks, sign and prefix use up the length limit too: two spaces and "42" under a limit
        // of 3 give 4.
        while (m_left > 0 && isBlank(static_cast<unsigned char>(*cursor())))
            advance();
        if (m_left > 0 && (*cursor() == '-' || *cursor() == '+')) {
            m_negative = *cursor() == '-';
            advance();
        }
        m_base = base;
        // With a given base no prefix is skipped: "0x1F" in base 16 reads as 0 and ends at the
        // 'x'.
        if (base != 0)
            return;
        m_base = 10;
        // A prefix needs two characters within the limit; a lone "0" is left for nextDigit to read
        // as a decimal digit.
        if (m_left < 2 || cursor()[0] != '0')
            return;
        const char next = cursor()[1];
        if (next == 'x' || next == 'X') {
            m_base = 16;
            advance();
            m_lastDigitEnd = cursor();  // "0" alone is a number when no hex digit follows
            advance();
        } else if (isDigit(static_cast<unsigned char>(next))) {
            // The leading zero already counts as a digit read, so "089" gives 0 with the end at
            // the '8', and "017" gives 15.
            m_base = 8;
            advance();
            m_lastDigitEnd = cursor();
        }
    }

    // The next digit of the base, or kNoDigit at the end of the number.
    uint32_t nextDigit()
    {
        if (m_left == 0)
            return kNoDigit;
        const uint32_t digit = digitValue(*cursor());
        if (digit >= m_base)
            return kNoDigit;
        advance();
        m_lastDigitEnd = cursor();
        return digit;
    }

    // strtol's rule: without a digit nothing counts as read.
    const char* end() const { return m_lastDigitEnd != nullptr ? m_lastDigitEnd : m_text; }

private:
    const char* cursor() const { return m_text + m_offset; }
    // Callers check m_left first: at 0 the unsigned count would wrap to 0xFFFFFFFF and lift the
    // limit.
    void advance()
    {
        ++m_offset;
        --m_left;
    }

    const char* m_text;
    uint32_t m_left;
    uint32_t m_offset = 0;
    uint32_t m_base = 10;
    bool m_negative = false;
    // Stays null until a digit is read, so a text of only blanks and a sign reports its own start
    // as the end.
    const char* m_lastDigitEnd = nullptr;
};

bool validBase(uint32_t base)
{
    return base == 0 || (base >= 2 && base <= 36);
}

} // namespace

int32_t parseSignedInteger(int32_t* value, const char* text, const char** end, uint32_t base, uint32_t maximumLength)
{
    if (value == nullptr || text == nullptr || !validBase(base))
        return kBadArgument;
    IntegerScanner scanner(text, maximumLength);
    scanner.readPrefix(base);
    // Accumulate towards the sign so that -0x80000000 is reachable.
    const int64_t limit = scanner.negative() ? -int64_t{0x80000000} : int64_t{0x7FFFFFFF};
    int64_t accumulated = 0;
    int32_t result = 0;
    for (uint32_t digit = scanner.nextDigit(); digit != kNoDigit; digit = scanner.nextDigit()) {
        if (result != 0)
            continue;  // saturated: further digits are still consumed
        const int64_t step = scanner.negative() ? -int64_t{digit} : int64_t{digit};
        // Cannot overflow 64 bits: the value before this step lies within the 32-bit limits and
        // the base is at most 36.
        accumulated = accumulated * scanner.base() + step;
        // Checked after each digit: "2147483648" reaches 214748364 after nine digits, and the
        // tenth exceeds the limit, so 2147483647 is kept with the above-range result.
        if (scanner.negative() ? accumulated < limit : accumulated > limit) {
            accumulated = limit;
            result = scanner.negative() ? kBelowRange : kAboveRange;
        }
    }
    *value = static_cast<int32_t>(accumulated);
    if (end != nullptr)
        *end = scanner.end();
    return result;
}

int32_t parseUnsignedInteger(uint32_t* value, const char* text, const char** end, uint32_t base,
                             uint32_t maximumLength)
{
    if (value == nullptr || text == nullptr || !validBase(base))
        return kBadArgument;
    IntegerScanner scanner(text, maximumLength);
    scanner.readPrefix(base);
    uint64_t accumulated = 0;
    int32_t result = 0;
    for (uint32_t digit = scanner.nextDigit(); digit != kNoDigit; digit = scanner.nextDigit()) {
        // The loop goes on after saturation so that the reported end lies behind the whole number,
        // not at the digit that overflowed.
        if (result != 0)
            continue;
        accumulated = accumulated * scanner.base() + digit;
        if (accumulated > 0xFFFFFFFFu) {
            accumulated = 0xFFFFFFFFu;
            result = kAboveRange;
        }
    }
    // Still the magnitude here; the sign is applied afterwards, modulo 2^32, so "-1" yields
    // 0xFFFFFFFF with result 0.
    uint32_t parsed = static_cast<uint32_t>(accumulated);
    // A saturated value stays at the top rather than turning into 1.
    if (scanner.negative() && result == 0)
        parsed = 0u - parsed;
    *value = parsed;
    if (end != nullptr)
        *end = scanner.end();
    return result;
}
