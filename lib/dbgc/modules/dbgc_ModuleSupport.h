#pragma once

#include "dbgc/dbgc_DebugConsole.h"

#include <cstddef>
#include <cstdint>

// What several command modules share: the refused result, the help words and fixed text blocks.
namespace DBGC {

constexpr int32_t kModuleFailure = static_cast<int32_t>(0x80000000);

inline bool isHelpWord(const StringElement& word)
{
    return word.equals("help") || word.equals("?");
}

// Each line as it is (no format), under the console's lock.
template <size_t N> void printLockedLines(DebugConsole& console, const char* const (&lines)[N])
{
    console.lock();
    for (const char* line : lines)
        console.printf("%s", line);
    console.unlock();
}

} // namespace DBGC
