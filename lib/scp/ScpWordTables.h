#pragma once

#include <cstdint>

namespace SCP {

// Indexes of the information records shown and read as words.
class ScpWordTable
{
public:
    constexpr ScpWordTable(const char* const* words, uint32_t count) : m_words(words), m_count(count) {}

    // The word, or "?" for an index outside the table.
    const char* word(int32_t index) const;
    // 0 and the index of the word (compared whole, letter case significant); 0x80000000 and
    // index 0 when no word matches.
    int32_t parse(int32_t* index, const char* word) const;
    uint32_t count() const { return m_count; }

private:
    const char* const* m_words;
    uint32_t m_count;
};

// "level" "hold" "gr" "vu" "raw"
extern const ScpWordTable kScpMeterTypeWords;
// "integer" "freq" "binary" "string"
extern const ScpWordTable kScpValueTypeWords;
// "any" "fader" "latchsw" "unlatchsw" "list" "knob"
extern const ScpWordTable kScpControlWords;
// "rw" "r" "w"
extern const ScpWordTable kScpAccessWords;
// "empty" "user" "preinst" "reserve"
extern const ScpWordTable kScpSceneKindWords;

} // namespace SCP
