#pragma once

#include "FileCache/fcache_IniEntries.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace FILECACHE {

// Reads ini text piece by piece into entries; the state is kept across pieces.
class IniParser {
public:
    explicit IniParser(IniEntries& entries);

    // Parses one piece; a UTF-8 byte order mark at the start of the first piece is skipped
    // (it must come whole in that piece).
    // With last set, the pending line is finished. 0, or 0x80000000 at the first
    // syntax error (the pairs stored before it stay).
    int32_t feed(const char* data, size_t length, bool last);

private:
    enum class State { LineStart, Section, AfterSection, Key, Value, Comment };

    bool handleByte(unsigned char byte);
    void finishLine();

    IniEntries& m_entries;
    State m_state = State::LineStart;
    std::string m_section;
    std::string m_key;
    std::string m_value;
    bool m_firstPiece = true;
    bool m_failed = false;
};

} // namespace FILECACHE
