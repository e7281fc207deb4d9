/*
 * Parses version texts into packed words, keeps one per component and writes them back as text.
 * setVersion is the only way in, and setDefaults goes through it too. A word counts only when its
 * m_Present flag is set, which both getters check after the index. The packing itself is left to
 * the version word functions, and component 8 differs only in how it is written out.
 */
#include "ZephraCore/ZephraVersionTable.h"

#include "klib/Format.h"
#include "klib/VersionWord.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
    constexpr int32_t kDotSearchLimit = 32;
    // Three dots: component 8 writes its minor digits apart.
    constexpr int32_t kDottedComponent = 8;
    // Stops growing once the number is out of every range, so long digit runs cannot overflow.
    constexpr uint32_t kNumberCap = 100000;

    struct DefaultVersion {
        int32_t index;
        const char* text;
    };
    // Components without a row here stay as they are when the defaults are set.
    constexpr DefaultVersion kDefaults[] = {
        { 0, "V1.12a" },
        { 8, "V1.12a" },
        { 10, "V1.05a" },
        { 13, "V1.00a" },
        { 11, "V1.02a" },
        { 12, "V1.07a" },
        { 14, "V1.10a" },
    };

    bool isDigit(char c)
    {
        return c >= '0' && c <= '9';
    }

    bool isAsciiLetter(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }

    char toUpper(char c)
    {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }

    // Reads the digits at text; returns the first character after them.
    const char* readNumber(const char* text, uint32_t& value)
    {
        value = 0;
        // The cap is tested before the multiplication, so the value ends at 999999 at most while
        // the remaining digits are still skipped. Without digits the value is 0.
        for (; isDigit(*text); ++text) {
            if (value < kNumberCap)
                value = value * 10 + static_cast<uint32_t>(*text - '0');
        }
        return text;
    }

    const char* findDot(const char* text)
    {
        // Stops at the terminator, so a short text is not read past its end.
        for (int32_t i = 0; i < kDotSearchLimit && text[i] != '\0'; ++i) {
            if (text[i] == '.')
                return text + i;
        }
        return nullptr;
    }

    bool isComponent(int32_t index)
    {
        return index >= 0 && index < ZephraVersionTable::kComponentCount;
    }

} // namespace

ZephraVersionTable::ZephraVersionTable() = default;

int32_t ZephraVersionTable::setDefaults()
{
    for (const DefaultVersion& version : kDefaults)
        setVersion(version.index, version.text);
    return 0;
}

int32_t ZephraVersionTable::setVersion(int32_t index, const char* text)
{
    if (!isComponent(index) || !text)
        return kFailed;
    const char kind = toUpper(text[0]);
    if (kind != 'V' && kind != 'R')
        return kFailed;
    uint32_t major = 0;
    readNumber(text + 1, major);
    // Searches from the start of the text, not from the end of the major digits.
    const char* dot = findDot(text);
    if (!dot)
        return kFailed;
    uint32_t minor = 0;
    // The minor part is a number, not a fraction: "V1.5" gives 5, split into 0 and 5 below, the
    // same as "V1.05".
    const char* suffix = readNumber(dot + 1, minor);
    const char letter = isAsciiLetter(*suffix) ? *suffix : 'a';

    uint32_t word = 0;
    // Packs into a local word first, so a refused number leaves the stored version and its flag
    // untouched.
    if (makeVersionWord(&word, kind == 'V' ? 1 : 0, major, minor / 10, minor % 10, letter) != 0)
        return kFailed;
    m_Versions[index] = word;
    m_Present[index] = true;
    return 0;
}

uint32_t ZephraVersionTable::getVersion(int32_t index) const
{
    // The index check has to stand first, as it guards both array accesses.
    return isComponent(index) && m_Present[index] ? m_Versions[index] : 0;
}

int32_t ZephraVersionTable::getVersionString(int32_t index, std::string& text) const
{
    // The text is filled on failure too, so a caller can display it without looking at the result.
    if (!isComponent(index)) {
        text = "ERROR!";
        return kFailed;
    }
    if (!m_Present[index]) {
        text = "------";
        return kFailed;
    }
    // Wide enough for "R255.99z"; a narrower buffer would cut versions such as V10.12a.
    char buffer[32];
    if (index == kDottedComponent) {
        uint32_t major = 0;
        uint32_t tens = 0;
        uint32_t units = 0;
        // Kind and letter are not asked for, so "V1.12a" is written as "V1.1.2".
        parseVersionWord(nullptr, &major, &tens, &units, nullptr, m_Versions[index]);
        formatText(buffer, sizeof buffer, nullptr, "V%d.%d.%d", major, tens, units);
    } else {
        formatVersionWord(buffer, sizeof buffer, m_Versions[index]);
    }
    text = buffer;
    return 0;
}

std::string ZephraVersionTable::getText(int32_t index) const
{
    return index == 2 ? "-----" : "-------";
}

} // namespace ZEPHRA
