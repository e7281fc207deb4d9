/*
 * Reads an address by hand into four bytes and judges from the first one whether a console can
 * have it.
 */
#include "editor/ConsoleAddress.h"

namespace ZEPHRA {

bool parseDottedQuad(const char* text, uint8_t (&bytes)[4])
{
    if (text == nullptr)
        return false;
    const char* at = text;
    for (int32_t octet = 0; octet < 4; ++octet) {
        uint32_t value = 0;
        int32_t digits = 0;
        while (*at >= '0' && *at <= '9') {
            value = value * 10 + static_cast<uint32_t>(*at - '0');
            // Three digits at most, so "0001" is refused, while "010" is read as decimal 10.
            if (++digits > 3 || value > 255)
                return false;
            ++at;
        }
        if (digits == 0)
            return false;
        // Octets stored before a later failure stay written, so the array counts only when the
        // result is true.
        bytes[octet] = static_cast<uint8_t>(value);
        if (octet < 3 && *at++ != '.')
            return false;
    }
    return *at == '\0';
}

bool isConsoleAddress(const uint8_t (&bytes)[4])
{
    return bytes[0] != 0 && bytes[0] < 224;
}

bool isConsoleAddress(const char* text)
{
    uint8_t bytes[4] = {};
    return parseDottedQuad(text, bytes) && isConsoleAddress(bytes);
}

} // namespace ZEPHRA
