/*
 * Turns ini bytes into entries with a state machine that takes one byte at a time, so a piece may
 * end anywhere, even inside a key. feed hands the bytes to handleByte, which collects section, key
 * and value text; finishLine stores the pair and resets the line. The section text outlives its
 * line and applies until the next "[". After a refused byte the parser stays failed, and later
 * calls to feed return the failure at once.
 */
#include "FileCache/fcache_IniParser.h"

#include <cstring>

namespace FILECACHE {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

    bool isKeyCharacter(unsigned char byte)
    {
        // Control bytes are refused except tab. Bytes from 0x80 up pass, so UTF-8 keys work.
        if (byte < 0x20 && byte != '\t')
            return false;
        return byte != ':' && byte != '=' && byte != '[' && byte != ']';
    }

    bool isBlank(unsigned char byte)
    {
        return byte == ' ' || byte == '\t';
    }

    std::string trimmed(const std::string& text)
    {
        const char* const blanks = " \t\r\n";
        const std::string::size_type first = text.find_first_not_of(blanks);
        if (first == std::string::npos)
            return std::string();
        const std::string::size_type last = text.find_last_not_of(blanks);
        return text.substr(first, last - first + 1);
    }

} // namespace

IniParser::IniParser(IniEntries& entries)
    : m_entries(entries)
{
}

int32_t IniParser::feed(const char* data, size_t length, bool last)
{
    if (m_failed)
        return kFailed;
    if (m_firstPiece && data && length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        data += 3;
        length -= 3;
    }
    m_firstPiece = false;
    for (size_t i = 0; i < length; ++i) {
        if (!handleByte(static_cast<unsigned char>(data[i]))) {
            m_failed = true;
            return kFailed;
        }
    }
    // Stores a final line that has no line break.
    if (last)
        finishLine();
    return 0;
}

bool IniParser::handleByte(unsigned char byte)
{
    // CR LF finishes the line twice; the second time key and value are empty, so nothing is
    // stored.
    if (byte == '\n' || byte == '\r') {
        finishLine();
        return true;
    }
    // Tested before the state, so a comment can start inside a value: "a = b;c" stores "b".
    if (byte == '#' || byte == ';') {
        if (m_state == State::Section)
            m_section = trimmed(m_section);
        m_state = State::Comment;
        return true;
    }
    switch (m_state) {
    case State::LineStart:
        if (byte == '[') {
            m_section.clear();
            m_state = State::Section;
            return true;
        }
        // Blanks before a key are trimmed anyway; skipping them here keeps an
        // indented or blank-only line before the first section from failing the load.
        if (isBlank(byte) || !isKeyCharacter(byte))
            return true;
        // The same byte is handled again as the key's first character, otherwise it would be lost.
        m_state = State::Key;
        return handleByte(byte);
    case State::Section:
        if (byte == ']') {
            m_section = trimmed(m_section);
            m_state = State::AfterSection;
            return true;
        }
        if (!isKeyCharacter(byte))
            return false;
        m_section += static_cast<char>(byte);
        return true;
    case State::AfterSection:
        // "[a] b" fails, while "[a] ; b" passes.
        return isBlank(byte);
    case State::Key:
        // Reached by a key before the first section and also by one after "[]".
        if (m_section.empty())
            return false;
        if (byte == '=' || byte == ':') {
            m_state = State::Value;
            return true;
        }
        if (!isKeyCharacter(byte))
            return false;
        m_key += static_cast<char>(byte);
        return true;
    case State::Value:
        if (m_key.empty())
            return false;
        // Separators are plain text here: "a = b=c" stores "b=c".
        m_value += static_cast<char>(byte);
        return true;
    case State::Comment:
        return true;
    }
    return false;
}

void IniParser::finishLine()
{
    // A section line cut short by its end or a comment is trimmed as at "]".
    if (m_state == State::Section)
        m_section = trimmed(m_section);
    const std::string key = trimmed(m_key);
    const std::string value = trimmed(m_value);
    // A repeated pair replaces the earlier value.
    if (!m_section.empty() && !key.empty() && !value.empty())
        m_entries[std::make_pair(m_section, key)] = value;
    m_key.clear();
    m_value.clear();
    m_state = State::LineStart;
}

} // namespace FILECACHE
