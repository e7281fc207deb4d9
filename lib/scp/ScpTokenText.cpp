/*
 * Locates the selected token in the line and reads it as a word, a quoted text or a number.
 * ScpSelectedToken works out the bounds once and refers to the line without copying it, so the
 * line must stay alive and unchanged while the token is in use.
 */
#include "scp/ScpTokenText.h"

#include "klib/IntegerParse.h"
#include "scp/ScpResult.h"

namespace SCP {
namespace {

// Longest number text the integer rule reads.
constexpr uint32_t kNumberTextRoom = 19;

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

ScpSelectedToken::ScpSelectedToken(const ScpTokenStore& tokens) : m_line(tokens.text())
{
    if (tokens.currentIndex() >= tokens.tokenCount())
        return;  // no stored token is selected
    const int32_t offset = tokens.tokenOffset(tokens.currentIndex());
    if (offset < 0 || static_cast<uint32_t>(offset) >= m_line.size())
        return;
    m_pastLine = false;
    m_begin = static_cast<uint32_t>(offset);
    // The token ends at its NUL, or with the line.
    const KLIB::KUnicode* character = m_line.begin() + m_begin;
    const KLIB::KUnicode* const lineEnd = m_line.end();
    while (character != lineEnd && character->getCodePoint() != 0)
        ++character;
    m_end = static_cast<uint32_t>(character - m_line.begin());
}

bool ScpSelectedToken::isWordIgnoringCase(const char* word) const
{
    // Without a selected token m_begin is 0, so the comparison alone would test the start of the
    // line instead.
    return !m_pastLine && m_line.equalsAscii(m_begin, word, ScpString::kCompareIgnoreCase);
}

bool escapeMeaning(uint32_t codePoint, uint32_t* meaning)
{
    switch (codePoint) {
    case '\\': *meaning = '\\'; return true;
    case '/': *meaning = '/'; return true;
    case '"': *meaning = '"'; return true;
    case 'b': *meaning = 0x08; return true;
    case 'f': *meaning = 0x0C; return true;
    case 'n': *meaning = 0x0A; return true;
    case 'r': *meaning = 0x0D; return true;
    case 't': *meaning = 0x09; return true;
    default: return false;
    }
}

void collectQuotedText(const ScpSelectedToken& token, bool escapes, ScpString* text)
{
    struct IntoText
    {
        ScpString& text;
        void restart() { text.truncate(0); }
        void add(uint32_t codePoint)
        {
            // A full text does not stop the scan, because a later opening quote empties it again:
            // with room for 4, abcdef"xy" ends as xy.
            if (!text.isFull())
                static_cast<void>(text.append(KLIB::KUnicode(codePoint)));  // room checked
        }
    } collector{*text};
    collectQuoted(token, escapes, collector);
}

int32_t readTokenNumber(const ScpSelectedToken& token, uint32_t base, int32_t* value)
{
    char digits[kNumberTextRoom + 1];
    const uint32_t count = token.length() < kNumberTextRoom ? token.length() : kNumberTextRoom;
    bool adjusted = token.length() > kNumberTextRoom;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t c = token.at(i);
        // A bare cast would turn U+0131 into 0x31, the digit 1. The blank put here instead counts
        // as white space when it follows the digits.
        digits[i] = c < 0x80 ? static_cast<char>(c) : ' ';
    }
    digits[count] = '\0';

    const char* rest = digits;
    const int32_t parsed = parseSignedInteger(value, digits, &rest, base, kNumberTextRoom);
    if (parsed == kScpBadText || parsed == kScpUndecodable)
        adjusted = true;  // clamped to the 32-bit range
    // This check comes last, so bad text wins over an adjusted number, and value is already
    // written by then: "12ab" in base 10 leaves 12 there and returns kScpBadText.
    for (; *rest != '\0'; ++rest) {
        if (!isWhiteSpace(*rest))
            return kScpBadText;
    }
    return adjusted ? kScpAdjusted : kScpOk;
}

} // namespace SCP
