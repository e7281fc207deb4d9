#pragma once

// What the source files of Base share: the soft failure of a root and the forwarding of an
// operation to the root it names.

#include <cstdint>
#include <utility>

#include "mms/Base.h"
#include "mms/Root.h"

namespace MMS {

// A root that failed softly (low byte 5) still counts as done.
inline bool isSoftFailure(int32_t result)
{
    return result < 0 && (static_cast<uint32_t>(result) & 0xFFu) == 0x05u;
}

template <typename... Parameters, typename... Arguments>
int32_t Base::forward(uint8_t states, const char* root, int32_t (Root::*operation)(Parameters...),
                      Arguments&&... arguments)
{
    Root* target = nullptr;
    const int32_t result = selectRoot(states, root, &target);
    if (result < 0)
        return result;
    return (target->*operation)(std::forward<Arguments>(arguments)...);
}

} // namespace MMS
