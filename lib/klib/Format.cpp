#include "klib/Format.h"

namespace {

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);

// Bounded output: stores while room remains, drops the rest.
class BoundedWriter
{
public:
    BoundedWriter(char* buffer, uint32_t size) : m_buffer(buffer), m_room(size - 1) {}

    bool full() const { return m_length >= m_room; }
    void put(char c)
    {
        if (!full())
            m_buffer[m_length++] = c;
    }
    void put(const char* text)
    {
        while (*text != '\0' && !full())
            put(*text++);
    }
    void repeat(char c, uint32_t count)
    {
        for (uint32_t i = 0; i < count && !full(); ++i)
            put(c);
    }
    uint32_t finish()
    {
        m_buffer[m_length] = '\0';
        return m_length;
    }

private:
    char* m_buffer;
    uint32_t m_room;
    uint32_t m_length = 0;
};

constexpr uint32_t kNoPrecision = 0xFFFFFFFF;

struct Directive
{
    bool zeroPad = false;
    bool leftAlign = false;
    bool plusSign = false;
    uint32_t width = 0;
    uint32_t precision = kNoPrecision;  // texts: at most this many bytes; numbers: at least this many digits
    bool precisionFromArgument = false;  // ".*"
};

// A decimal number of the format, held to a limit: wider padding than any buffer is cut anyway.
const char* readNumber(const char* p, uint32_t& value)
{
    constexpr uint32_t kLimit = 0xFFFF;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<uint32_t>(*p - '0');
        if (value > kLimit)
            value = kLimit;
    }
    return p;
}

// Reads flags, width and precision after "%"; answers the position of the conversion character.
const char* readDirective(const char* p, Directive& directive)
{
    for (;; ++p) {
        if (*p == '0')
            directive.zeroPad = true;
        else if (*p == '-')
            directive.leftAlign = true;
        else if (*p == '+')
            directive.plusSign = true;
        else
            break;
    }
    p = readNumber(p, directive.width);
    if (*p != '.')
        return p;
    ++p;
    if (*p == '*') {
        directive.precisionFromArgument = true;
        return p + 1;
    }
    directive.precision = 0;  // "." alone is a precision of 0, as in printf
    return readNumber(p, directive.precision);
}

// Bytes before the terminator, at most maximum: a text cut by a precision need not be terminated.
uint32_t textLength(const char* text, uint32_t maximum)
{
    uint32_t length = 0;
    while (length < maximum && text[length] != '\0')
        ++length;
    return length;
}

void writeText(BoundedWriter& out, const Directive& directive, const char* text)
{
    if (text == nullptr)
        text = "";
    const uint32_t length = textLength(text, directive.precision);
    const uint32_t padding = directive.width > length ? directive.width - length : 0;
    if (!directive.leftAlign)
        out.repeat(' ', padding);
    for (uint32_t i = 0; i < length; ++i)
        out.put(text[i]);
    if (directive.leftAlign)
        out.repeat(' ', padding);
}

void writeNumber(BoundedWriter& out, const Directive& directive, uint32_t magnitude, uint32_t radix,
                 const char* digitSet, char sign)
{
    char digits[11];
    uint32_t count = 0;
    // As in printf, a precision of 0 prints no digit for 0.
    while (magnitude != 0 || (count == 0 && directive.precision != 0)) {
        digits[count++] = digitSet[magnitude % radix];
        magnitude /= radix;
    }
    const uint32_t leadingZeros
        = directive.precision != kNoPrecision && directive.precision > count ? directive.precision - count : 0;

    const uint32_t length = count + leadingZeros + (sign != '\0' ? 1 : 0);
    const uint32_t padding = directive.width > length ? directive.width - length : 0;
    // With a precision the "0" flag is ignored, as in printf.
    if (directive.zeroPad && directive.precision == kNoPrecision) {
        if (sign != '\0')
            out.put(sign);
        out.repeat('0', padding);
    } else if (!directive.leftAlign) {
        out.repeat(' ', padding);
        if (sign != '\0')
            out.put(sign);
    } else if (sign != '\0') {
        out.put(sign);
    }
    out.repeat('0', leadingZeros);
    while (count > 0)
        out.put(digits[--count]);
    if (directive.leftAlign && !(directive.zeroPad && directive.precision == kNoPrecision))
        out.repeat(' ', padding);
}

void writeSigned(BoundedWriter& out, const Directive& directive, int32_t value)
{
    // Magnitude in unsigned arithmetic so that -2147483648 prints in full.
    const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    const char sign = value < 0 ? '-' : (directive.plusSign && value > 0 ? '+' : '\0');
    writeNumber(out, directive, magnitude, 10, "0123456789", sign);
}

} // namespace

int32_t formatTextV(char* buffer, uint32_t size, uint32_t* written, const char* format, va_list args)
{
    if (buffer == nullptr || format == nullptr || size == 0)
        return kFailure;
    BoundedWriter out(buffer, size);
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            out.put(*p++);
            continue;
        }
        if (p[1] == '%') {
            out.put('%');
            p += 2;
            continue;
        }
        Directive directive;
        p = readDirective(p + 1, directive);
        if (directive.precisionFromArgument) {
            // A negative precision counts as none, as in printf.
            const int precision = va_arg(args, int);
            directive.precision = precision < 0 ? kNoPrecision : static_cast<uint32_t>(precision);
        }
        switch (*p) {
        case 'd':
            writeSigned(out, directive, va_arg(args, int32_t));
            break;
        case 'u':
            writeNumber(out, directive, va_arg(args, uint32_t), 10, "0123456789", '\0');
            break;
        case 'x':
            writeNumber(out, directive, va_arg(args, uint32_t), 16, "0123456789abcdef", '\0');
            break;
        case 'X':
            writeNumber(out, directive, va_arg(args, uint32_t), 16, "0123456789ABCDEF", '\0');
            break;
        case 'c':
            out.put(static_cast<char>(va_arg(args, int)));
            break;
        case 's':
            writeText(out, directive, va_arg(args, const char*));
            break;
        default:
            // Unknown conversion: the directive ends without output and the character is read
            // again as ordinary text.
            continue;
        }
        ++p;
    }
    const uint32_t length = out.finish();
    if (written != nullptr)
        *written = length;
    return 0;
}

int32_t formatText(char* buffer, uint32_t size, uint32_t* written, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t result = formatTextV(buffer, size, written, format, args);
    va_end(args);
    return result;
}

uint32_t writeDigits(char* buffer, uint64_t value, uint32_t minimumDigits)
{
    // The count first, then the digits from the last one: no second pass to reverse them.
    uint32_t count = 1;
    for (uint64_t power = 10; count < kDecimalTextRoom - 1 && value >= power; power *= 10) {
        ++count;
        if (power > UINT64_MAX / 10) {
            count = kDecimalTextRoom - 1;  // 20 digits: past the largest power of ten that fits
            break;
        }
    }
    if (count < minimumDigits)
        count = minimumDigits < kDecimalTextRoom - 1 ? minimumDigits : kDecimalTextRoom - 1;
    char* digit = buffer + count;
    // The low digits of a wide value first, the rest by the cheaper 32-bit division.
    while (value > UINT32_MAX) {
        *--digit = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    for (uint32_t small = static_cast<uint32_t>(value); digit != buffer; small /= 10)
        *--digit = static_cast<char>('0' + small % 10);
    return count;
}

uint32_t writeDecimal(char* buffer, int64_t value)
{
    if (value >= 0)
        return writeDigits(buffer, static_cast<uint64_t>(value));
    buffer[0] = '-';
    return 1 + writeDigits(buffer + 1, 0 - static_cast<uint64_t>(value));
}
