/*
 * Turns number texts into 32-bit values with a kind that says how to read the bits.
 * parseNumberText calls parseIntegerText, which finds the end, the base and the suffixes; octal
 * and hexadecimal digits go to readRadixDigits, other texts on to parseFloatText. There
 * scanDecimal collects the digits in a DecimalDigits, and storeInteger or storeFloat turns them
 * into the result. Outputs are written only after the checks have passed, so a refused text leaves
 * them unchanged.
 */
#include "klib/NumberText.h"

#include "klib/KVariant.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

enum class Base { Decimal, Octal, Hexadecimal };

// Beyond this many significant digits a 64-bit mantissa could overflow.
constexpr uint32_t kMaxSignificantDigits = 19;
// Exponents are held here; any text that far out is out of the float range anyway.
constexpr int64_t kExponentLimit = 100000;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexMark(char c)
{
    return c == 'x' || c == 'X';
}

int32_t digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The text's end: its first NUL within the length, else the length.
uint32_t textEnd(const char* text, uint32_t length, bool* endedByNul)
{
    const void* nul = std::memchr(text, '\0', length);
    *endedByNul = nul != nullptr;
    return nul != nullptr ? static_cast<uint32_t>(static_cast<const char*>(nul) - text) : length;
}

// Digits of base 8 or 16 into 32 bits; false on another character or when the value overflows.
bool readRadixDigits(const char* digits, uint32_t count, uint32_t radix, uint32_t* value)
{
    uint64_t accumulated = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t digit = digitValue(digits[i]);
        if (digit < 0 || static_cast<uint32_t>(digit) >= radix)
            return false;
        accumulated = accumulated * radix + static_cast<uint32_t>(digit);
        // Checked after each digit, so the 64-bit accumulator itself cannot overflow.
        if (accumulated > 0xFFFFFFFFu)
            return false;
    }
    *value = static_cast<uint32_t>(accumulated);
    return true;
}

// The exponent after "e": an optional sign and at least one decimal digit up to a NUL or the end.
bool readExponent(const char* text, uint32_t length, int64_t* exponent)
{
    uint32_t i = 0;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    bool anyDigit = false;
    for (; i < length && text[i] != '\0'; ++i) {
        if (!isDigit(text[i]))
            return false;
        anyDigit = true;
        // Later digits are still checked but no longer added, so the value stays below 1000000
        // however long the text is.
        if (value < kExponentLimit)
            value = value * 10 + (text[i] - '0');
    }
    if (!anyDigit)
        return false;
    *exponent = negative ? -value : value;
    return true;
}

double powerOfTen(int64_t exponent)
{
    return std::pow(10.0, static_cast<double>(exponent));
}

// What the digits of a decimal text add up to.
struct DecimalDigits
{
    bool negative = false;
    bool anyDigit = false;
    uint64_t mantissa = 0;
    uint32_t significantDigits = 0;
    // Counts zeros that the mantissa does not show: 0.05 has mantissa 5 and 2 fraction digits.
    int64_t fractionDigits = 0;
    int64_t exponent = 0;
    bool endedEarly = false;  // by a NUL or an exponent
};

bool addDigit(DecimalDigits* digits, char c, bool inFraction)
{
    digits->anyDigit = true;
    if (inFraction)
        ++digits->fractionDigits;
    // Leading zeros do not use up the 19 digits, but zeros after the first other digit do.
    if (digits->mantissa == 0 && c == '0')
        return true;
    if (++digits->significantDigits > kMaxSignificantDigits)
        return false;
    digits->mantissa = digits->mantissa * 10 + static_cast<uint64_t>(c - '0');
    return true;
}

bool scanDecimal(const char* text, uint32_t length, DecimalDigits* digits)
{
    // The length must be above 0, which parseFloatText checks, since text[0] is read at once.
    uint32_t i = 0;
    if (text[0] == '+' || text[0] == '-') {
        digits->negative = text[0] == '-';
        i = 1;
    }
    bool inFraction = false;
    for (; i < length; ++i) {
        const char c = text[i];
        if (c == '\0') {
            digits->endedEarly = true;
            break;
        }
        if (isDigit(c)) {
            if (!addDigit(digits, c, inFraction))
                return false;
        } else if (c == '.' && !inFraction) {
            inFraction = true;
        } else if ((c == 'e' || c == 'E') && digits->anyDigit && i + 1 < length) {
            // Reached only with a digit before the e and a character after it; "e5" and "1e" are
            // refused below.
            if (!readExponent(text + i + 1, length - i - 1, &digits->exponent))
                return false;
            digits->endedEarly = true;
            break;
        } else {
            return false;
        }
    }
    return digits->anyDigit;
}

bool storeInteger(const DecimalDigits& digits, uint32_t* value, uint32_t* kind)
{
    if (digits.negative) {
        // A mantissa of 0x80000000 is still accepted, as -2147483648 fits. The subtraction gives
        // the two's complement: 12 becomes 0xFFFFFFF4.
        if (digits.mantissa > 0x80000000u)
            return false;
        *value = static_cast<uint32_t>(0u - static_cast<uint32_t>(digits.mantissa));
        *kind = NumberKindSigned;
        return true;
    }
    if (digits.mantissa > 0xFFFFFFFFu)
        return false;
    *value = static_cast<uint32_t>(digits.mantissa);
    *kind = NumberKindUnsigned;
    return true;
}

bool storeFloat(const DecimalDigits& digits, uint32_t* value, uint32_t* kind)
{
    double number = static_cast<double>(digits.mantissa);
    // The mantissa ignores the point, so fraction digits lower the exponent: 2.5e2 is 25 with
    // scale 2 - 1 = 1, giving 250.
    const int64_t scale = digits.exponent - digits.fractionDigits;
    // A zero is left alone, as 0 times an infinite power would be NaN and be refused. Negative
    // scales divide, because 100 is exact in a double and 0.01 is not.
    if (number != 0.0 && scale != 0)
        number = scale > 0 ? number * powerOfTen(scale) : number / powerOfTen(-scale);
    if (digits.negative)
        number = -number;
    // Checked before the cast, since converting a double outside the float range is undefined.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
        return false;
    const auto single = static_cast<float>(number);
    std::memcpy(value, &single, sizeof(single));
    *kind = NumberKindFloat;
    return true;
}

} // namespace

int32_t parseFloatText(uint32_t* value, uint32_t* kind, const char* text, uint32_t length)
{
    if (value == nullptr || kind == nullptr || text == nullptr)
        return kNumberTextMissingArgument;
    if (length == 0)
        return kNumberTextMalformed;
    DecimalDigits digits;
    if (!scanDecimal(text, length, &digits))
        return kNumberTextMalformed;
    // A point alone makes no float: "5." is stored as an integer, "5.0" as a float.
    const bool isFloat = digits.fractionDigits > 0 || digits.exponent != 0;
    const bool stored = isFloat ? storeFloat(digits, value, kind) : storeInteger(digits, value, kind);
    if (!stored)
        return kNumberTextMalformed;
    return digits.endedEarly ? kNumberTextEndedByNul : kNumberTextFilledLength;
}

int32_t parseIntegerText(uint32_t* value, uint32_t* kind, const char* text, uint32_t length)
{
    if (value == nullptr || kind == nullptr || text == nullptr || length == 0)
        return kNumberTextMissingArgument;
    bool endedByNul = false;
    const uint32_t end = textEnd(text, length, &endedByNul);

    Base base = Base::Decimal;
    uint32_t digitsStart = 0;
    // Texts with a sign match neither branch and stay decimal, so -017 reads as -17.
    if (end > 0 && isHexMark(text[0])) {
        base = Base::Hexadecimal;
        digitsStart = 1;
    } else if (end > 0 && text[0] == '0') {
        uint32_t i = 1;
        while (i < end && text[i] == '0')
            ++i;
        // 8 and 9 select octal too, and readRadixDigits then refuses them, so 08 is malformed.
        // Zeros alone, or zeros before a point, stay decimal.
        if (i < end && text[i] >= '1' && text[i] <= '9') {
            base = Base::Octal;
            digitsStart = i;
        } else if (i < end && isHexMark(text[i])) {
            base = Base::Hexadecimal;
            digitsStart = i + 1;
        }
    }

    // C suffixes: a final f (decimal only), a final l, a u at the end or before that l.
    uint32_t cut = end;
    // In hexadecimal an f is a digit, so 0x1F keeps it. The suffix does not choose the kind: 12f
    // gives an unsigned 12.
    if (base == Base::Decimal && cut > digitsStart && (text[cut - 1] == 'f' || text[cut - 1] == 'F'))
        --cut;
    // Cutting l before u accepts 12ul but leaves the l of 12lu, which is then refused.
    if (cut > digitsStart && (text[cut - 1] == 'l' || text[cut - 1] == 'L'))
        --cut;
    if (cut > digitsStart && (text[cut - 1] == 'u' || text[cut - 1] == 'U'))
        --cut;

    if (base == Base::Decimal) {
        const int32_t result = parseFloatText(value, kind, text, cut);
        // Only a failure is passed on. The success code describes the cut text, not whether a NUL
        // ended the whole one.
        if (result < 0)
            return result;
    } else {
        const uint32_t radix = base == Base::Octal ? 8 : 16;
        uint32_t number = 0;
        // A mark without digits, as in "0x", is refused here. For 017 the digits give 1 * 8 + 7 =
        // 15.
        if (cut <= digitsStart || !readRadixDigits(text + digitsStart, cut - digitsStart, radix, &number))
            return kNumberTextMalformed;
        *value = number;
        *kind = NumberKindUnsigned;
    }
    return endedByNul ? kNumberTextEndedByNul : kNumberTextFilledLength;
}

int32_t parseNumberText(KVariant* out, uint32_t* kind, const char* text, uint32_t length)
{
    if (out == nullptr || kind == nullptr)
        return kNumberTextMissingArgument;
    uint32_t value = 0;
    uint32_t parsedKind = 0;
    const int32_t result = parseIntegerText(&value, &parsedKind, text, length);
    if (result < 0)
        return result;
    // The bits are turned into the C++ type of their kind before the assignment, so that out
    // receives a value of that type.
    switch (parsedKind) {
    case NumberKindUnsigned:
        *out = value;
        break;
    case NumberKindSigned:
        *out = static_cast<int32_t>(value);
        break;
    default: {
        float number;
        // value holds the float's bit pattern; a cast would convert the number instead.
        std::memcpy(&number, &value, sizeof(number));
        *out = number;
        break;
    }
    }
    *kind = parsedKind;
    return result;
}
