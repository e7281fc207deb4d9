#include "expression/ValueFormat.h"

#include "expression/CLocaleText.h"
#include "klib/Format.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr const char* kInfinity = "\xE2\x88\x9E"; // U+221E
constexpr const char* kPrefixLetters = "yzafpnum kMGTPEZY";
constexpr int kNoPrefix = 8;
constexpr int kPastLastPrefix = 17;
constexpr int32_t kParseFailed = static_cast<int32_t>(0x80000000);

// Multiplier of each prefix letter; index 8 is the space, which is no prefix.
constexpr double kPrefixFactors[]
    = { 1e-24, 1e-21, 1e-18, 1e-15, 1e-12, 1e-9, 1e-6, 1e-3, 1.0, 1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e21, 1e24 };

struct FixedFormat {
    uint32_t minimumCapacity;
    uint32_t maximumDecimals;
    int64_t infinity; // the type's largest value
    bool isSigned;
};

// What "%d" writes for value / 10^decimals shown with that many decimals ("%.*f" for a fixed-point
// number), in integers: no rounding is ever needed and no printf is called.
uint32_t writeFixedText(char* text, int64_t value, uint32_t decimals)
{
    uint64_t scale = 1;
    for (uint32_t i = 0; i < decimals; ++i)
        scale *= 10;
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    uint32_t length = 0;
    if (value < 0)
        text[length++] = '-';
    length += writeDigits(text + length, magnitude / scale);
    if (decimals > 0) {
        text[length++] = '.';
        length += writeDigits(text + length, magnitude % scale, decimals);
    }
    return length;
}

// The text as formatCut leaves it: at most capacity - 2 characters, terminated, the last byte
// NUL; the whole text's length + 1. The capacity is above 1.
uint32_t cutLikeFormat(char* buffer, uint32_t capacity, const char* text, uint32_t length)
{
    const uint32_t kept = length < capacity - 2 ? length : capacity - 2;
    std::memcpy(buffer, text, kept);
    buffer[kept] = '\0';
    buffer[capacity - 1] = '\0';
    return length + 1;
}

uint32_t formatFixed(char* buffer, uint32_t capacity, int64_t value, uint32_t decimals, const FixedFormat& form)
{
    using Expression::formatCut;
    if (buffer == nullptr || capacity < form.minimumCapacity)
        return 0;
    if (value == form.infinity)
        return formatCut(buffer, capacity, "%s", kInfinity);
    if (form.isSigned && value == -form.infinity - 1)
        return formatCut(buffer, capacity, "-%s", kInfinity);
    if (decimals > form.maximumDecimals)
        return 0;
    char text[2 * kDecimalTextRoom];
    return cutLikeFormat(buffer, capacity, text, writeFixedText(text, value, decimals));
}

// The SI text of a non-zero number, uncut, into text (room for any such text).
void writeSIText(char (&text)[32], double value)
{
    int exponent = kNoPrefix;
    double magnitude = std::fabs(value);
    while (magnitude >= 999.5 && exponent < kPastLastPrefix) {
        magnitude *= 0.001;
        ++exponent;
    }
    while (magnitude < 1.0 && exponent >= 0) {
        magnitude *= 1000.0;
        --exponent;
    }
    const char* sign = value < 0 ? "-" : "";
    if (exponent < 0) {
        Expression::formatCut(text, sizeof text, "0.00");
        return;
    }
    if (exponent >= kPastLastPrefix) {
        Expression::formatCut(text, sizeof text, "%s%s", sign, kInfinity);
        return;
    }
    const char* format = magnitude >= 100.0 ? "%s%3.0f%c" : (magnitude >= 10.0 ? "%s%4.1f%c" : "%s%4.2f%c");
    // The space of "no prefix" is never written: %c of NUL ends the text there.
    const char prefix = exponent == kNoPrefix ? '\0' : kPrefixLetters[exponent];
    Expression::formatCut(text, sizeof text, format, sign, magnitude, prefix);
}

void setFailed(int32_t* status)
{
    if (status != nullptr)
        *status = kParseFailed;
}

} // namespace

extern "C" {

uint32_t formatFixedS16(char* buffer, uint32_t capacity, int16_t value, uint32_t decimals)
{
    return formatFixed(buffer, capacity, value, decimals, FixedFormat { 8, 4, INT16_MAX, true });
}

uint32_t formatFixedS32(char* buffer, uint32_t capacity, int32_t value, uint32_t decimals)
{
    return formatFixed(buffer, capacity, value, decimals, FixedFormat { 13, 9, INT32_MAX, true });
}

uint32_t formatFixedU16(char* buffer, uint32_t capacity, uint16_t value, uint32_t decimals)
{
    return formatFixed(buffer, capacity, value, decimals, FixedFormat { 7, 4, UINT16_MAX, false });
}

uint32_t formatFixedU32(char* buffer, uint32_t capacity, uint32_t value, uint32_t decimals)
{
    return formatFixed(buffer, capacity, value, decimals, FixedFormat { 12, 9, UINT32_MAX, false });
}

uint32_t formatSI(char* buffer, uint32_t capacity, double value)
{
    if (buffer == nullptr || capacity < 7)
        return 0;
    char text[32] = "0.00";
    if (value != 0.0)
        writeSIText(text, value);
    return Expression::formatCut(buffer, capacity, "%s", text);
}

double parseSI(const char* text, uint32_t length, int32_t* status)
{
    if (text == nullptr)
        return 0.0;
    if (length == 0) {
        setFailed(status);
        return 0.0;
    }
    std::string copy;
    for (uint32_t i = 0; i < length && text[i] != '\0'; ++i) {
        if (text[i] != ' ' && text[i] != '\t')
            copy.push_back(text[i]);
    }

    double number = 0.0;
    char prefix = '\0';
    char unit = '\0';
    const int fields = Expression::scanC(copy.c_str(), "%lf %c %c", &number, &prefix, &unit);
    if (fields != 1 && fields != 2) {
        setFailed(status);
        return 0.0;
    }
    if (fields == 2) {
        const char* letter = prefix == ' ' ? nullptr : std::strchr(kPrefixLetters, prefix);
        if (letter == nullptr || *letter == '\0') {
            setFailed(status);
            return 0.0;
        }
        number *= kPrefixFactors[letter - kPrefixLetters];
    }
    // "inf", "nan" and overflowing numbers are no values.
    if (!std::isfinite(number)) {
        setFailed(status);
        return 0.0;
    }
    return number;
}

uint32_t decimalsOfScaling(uint32_t scaling)
{
    uint32_t decimals = 0;
    for (uint32_t rest = scaling / 10; rest != 0; rest /= 10)
        ++decimals;
    return decimals;
}

} // extern "C"
