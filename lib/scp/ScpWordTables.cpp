/*
 * Translates small record indexes into protocol words and back, over constant arrays in which a
 * word's position is its index. A table object holds just a pointer to its array and the count
 * taken from it, so a word inserted in the middle renumbers those after it.
 */
#include "scp/ScpWordTables.h"

#include "scp/ScpResult.h"

#include <cstring>
#include <iterator>

namespace SCP {
namespace {

constexpr const char* kUnknownWord = "?";

constexpr const char* kMeterTypes[] = {"level", "hold", "gr", "vu", "raw"};
constexpr const char* kValueTypes[] = {"integer", "freq", "binary", "string"};
constexpr const char* kControls[] = {"any", "fader", "latchsw", "unlatchsw", "list", "knob"};
constexpr const char* kAccess[] = {"rw", "r", "w"};
constexpr const char* kSceneKinds[] = {"empty", "user", "preinst", "reserve"};

} // namespace

const ScpWordTable kScpMeterTypeWords(kMeterTypes, std::size(kMeterTypes));
const ScpWordTable kScpValueTypeWords(kValueTypes, std::size(kValueTypes));
const ScpWordTable kScpControlWords(kControls, std::size(kControls));
const ScpWordTable kScpAccessWords(kAccess, std::size(kAccess));
const ScpWordTable kScpSceneKindWords(kSceneKinds, std::size(kSceneKinds));

const char* ScpWordTable::word(int32_t index) const
{
    // The sign is tested first, so the cast compares a non-negative number. For the three access
    // words, 2 gives "w" and 3 gives "?".
    if (index < 0 || static_cast<uint32_t>(index) >= m_count)
        return kUnknownWord;
    return m_words[index];
}

int32_t ScpWordTable::parse(int32_t* index, const char* word) const
{
    *index = 0;
    if (word == nullptr)
        return kScpRefused;
    for (uint32_t i = 0; i < m_count; ++i) {
        if (std::strcmp(m_words[i], word) == 0) {
            *index = static_cast<int32_t>(i);
            return kScpOk;
        }
    }
    return kScpRefused;
}

} // namespace SCP
