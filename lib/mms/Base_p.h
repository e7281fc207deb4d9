#pragma once

// What the source files of Base share: the soft failure of a root, and the selection of the root
// an operation names and the forwarding to it, inline in every operation as in one file.

#include <cstdint>
#include <utility>

#include "mms/Base.h"
#include "mms/MmsResult.h"
#include "mms/Root.h"
#include "mms/RootList.h"

namespace MMS {

// A root that failed softly (low byte 5) still counts as done.
inline bool isSoftFailure(int32_t result)
{
    return result < 0 && (static_cast<uint32_t>(result) & 0xFFu) == 0x05u;
}

inline bool Base::allows(uint8_t states) const
{
    return (states & (1u << m_state)) != 0;
}

// A null name selects the first root; names compare over at most 24 characters.
inline int32_t Base::selectRoot(uint8_t states, const char* root, Root** target) const
{
    *target = nullptr;
    if (!allows(states))
        return kResultWrongState;
    if (m_roots != nullptr)
        *target = root == nullptr ? m_roots->getFirstRoot() : m_roots->findRoot(root);
    return *target != nullptr ? kResultOk : kResultNoPath;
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
