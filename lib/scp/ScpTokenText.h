#pragma once

#include "klib/KJointString.h"
#include "klib/KString.h"

#include <cstdint>

namespace SCP {

using ScpString = KLIB::KString<KLIB::KUnicode>;
using ScpTokenStore = KLIB::KJointString<KLIB::KUnicode>;

// The token that a token store selects: code points [begin, end) of the line, end at the NUL
// that ends the token or at the end of the line.
class ScpSelectedToken
{
public:
    explicit ScpSelectedToken(const ScpTokenStore& tokens);

    const ScpString& line() const { return m_line; }
    uint32_t begin() const { return m_begin; }
    uint32_t end() const { return m_end; }
    uint32_t length() const { return m_end - m_begin; }
    // No stored token is selected, or it starts at or past the end of the line.
    bool startsPastLine() const { return m_pastLine; }
    bool lineIsEmpty() const { return m_line.isEmpty(); }
    uint32_t at(uint32_t position) const { return m_line[m_begin + position].getCodePoint(); }

    // The token is the word, compared in ASCII lower case.
    bool isWordIgnoringCase(const char* word) const;

private:
    const ScpString& m_line;
    uint32_t m_begin = 0;
    uint32_t m_end = 0;
    bool m_pastLine = true;
};

// The meaning of an escaped code point, or false when the escape table does not list it.
bool escapeMeaning(uint32_t codePoint, uint32_t* meaning);

// The quote rule: a double quote outside quotes drops what was collected and opens quotes, one
// inside closes them. With escapes, a backslash inside quotes takes the next code point through
// the escape table (unlisted ones vanish). The collector has restart() (drop what was collected)
// and add(codePoint).
template <typename Collector>
void collectQuoted(const ScpSelectedToken& token, bool escapes, Collector& collector)
{
    enum class State { Outside, Quoted, Escape };
    collector.restart();
    State state = State::Outside;
    for (uint32_t i = 0; i < token.length(); ++i) {
        const uint32_t c = token.at(i);
        switch (state) {
        case State::Outside:
            if (c == '"') {
                collector.restart();
                state = State::Quoted;
            } else {
                collector.add(c);
            }
            break;
        case State::Quoted:
            if (c == '"')
                state = State::Outside;
            else if (escapes && c == '\\')
                state = State::Escape;
            else
                collector.add(c);
            break;
        case State::Escape: {
            uint32_t meaning = 0;
            if (escapeMeaning(c, &meaning))
                collector.add(meaning);
            state = State::Quoted;
            break;
        }
        }
    }
}

// Collects the token into text (emptied first) by the quote rule; code points past the text's
// room are dropped.
void collectQuotedText(const ScpSelectedToken& token, bool escapes, ScpString* text);

// The integer rule over the token's first 19 characters in base 10 or 16 (no "0x" prefix).
// value always receives the converted (clamped) number. 0; 1 when the token was cut or the value
// clamped; 0x80000002 when anything but white space follows the digits.
int32_t readTokenNumber(const ScpSelectedToken& token, uint32_t base, int32_t* value);

} // namespace SCP
