#include "osc/OscArguments.h"

#include "klib/IntegerParse.h"
#include "osc/OscResult.h"

#include <algorithm>

namespace KOSC {

std::string textOf(const KVariant& value)
{
    bool ok = false;
    const char* text = value.getString(&ok);
    return ok && text != nullptr ? std::string(text) : std::string();
}

KVariant replyText(const std::string& text, uint32_t maxLength)
{
    return KVariant(text.c_str(), maxLength);
}

int32_t readIndexText(const std::string& text, uint32_t& value)
{
    if (text.empty()) {
        value = 0;
        return kOscOk;
    }
    // The parser would take blanks, a sign and stop at the first stray character.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return kOscBadArgument;
    uint32_t parsed = 0;
    const char* end = nullptr;
    if (parseUnsignedInteger(&parsed, text.c_str(), &end, 10, 0xFFFFFFFF) != 0)
        return kOscBadArgument;  // past 32 bits
    value = parsed;
    return kOscOk;
}

} // namespace KOSC
