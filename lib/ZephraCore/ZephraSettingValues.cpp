/*
 * Turns setting texts into switches, numeric codes, numbers and folder names. The word lookups
 * compare an upper-cased copy, and a text they do not know gives a default instead of an error.
 */
#include "ZephraCore/ZephraSettingValues.h"

#include "klib/IntegerParse.h"

#include <algorithm>

namespace ZEPHRA {

namespace {

    // Changes only ASCII a to z, so the result does not depend on the locale.
    std::string upperCase(std::string text)
    {
        std::transform(text.begin(), text.end(), text.begin(),
            [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
        return text;
    }

} // namespace

bool isSwitchOn(const std::string& text)
{
    const std::string upper = upperCase(text);
    return upper == "1" || upper == "ON" || upper == "TRUE";
}

int32_t applicationTypeFromText(const std::string& text)
{
    const std::string upper = upperCase(text);
    if (upper == "FIRMWARE")
        return 1;
    if (upper == "FADER_IQC")
        return 2;
    if (upper == "EDITOR")
        return 3;
    return 0;
}

int32_t debugOutputLevelFromText(const std::string& text)
{
    const std::string upper = upperCase(text);
    if (upper == "0" || upper == "OFF")
        return 0;
    if (upper == "1" || upper == "ERRORONLY" || upper == "ON")
        return 1;
    return 2;
}

uint32_t unsignedFromText(const std::string& text, uint32_t fallback)
{
    uint32_t value = 0;
    const char* end = nullptr;
    // An end still at the start of the text means no digit was consumed.
    if (parseUnsignedInteger(&value, text.c_str(), &end, 10, 0xFFFFFFFF) < 0 || end == text.c_str())
        return fallback;
    return value;
}

std::string folderFromText(std::string text)
{
    // Only one slash goes: "a//" becomes "a/", and "/" alone becomes empty.
    if (!text.empty() && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace ZEPHRA
