#pragma once

// What the source files of Root share: the address check and the helpers that run a ByPath
// operation as its ids form.

#include <cstdint>

#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/Root.h"
#include "mms/TreePath.h"

namespace MMS {

inline bool validAddress(const uint32_t* ids, const uint32_t* indexes, uint32_t depth)
{
    return depth == 0 || (ids != nullptr && indexes != nullptr);
}

// Path helpers: a ByPath operation resolves its text, then runs the ids form.

template <typename Operation> int32_t Root::withPath(const char* path, uint32_t pathLength, Operation operation)
{
    if (m_parts.rootCollection == nullptr)
        return kResultWrongState;
    uint32_t ids[kMaxAddressDepth];
    uint32_t depth = 0;
    const int32_t result = TreePath::resolve(*m_parts.rootCollection, path, pathLength, ids, kMaxAddressDepth, &depth);
    if (isFailure(result))
        return result;
    return operation(ids, depth);
}

template <typename Operation>
int32_t Root::withPathAndIndexes(
    const char* path, uint32_t pathLength, uint32_t indexCount, int32_t tooFew, Operation operation)
{
    return withPath(path, pathLength,
        [&](const uint32_t* ids, uint32_t depth) { return indexCount < depth ? tooFew : operation(ids, depth); });
}

} // namespace MMS
