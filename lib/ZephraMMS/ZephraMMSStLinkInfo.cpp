/*
 * Answers which channel is the stereo partner of another, from one flat table for inputs, mixes
 * and matrices and from a fixed odd/even rule for other types. The public methods take the mutex
 * first and then turn type and index into a table entry, where -1 means that no entry exists.
 */
#include "ZephraMMS/ZephraMMSStLinkInfo.h"

#include "ZephraMMS/ZephraMMSLinkResult.h"

namespace ZEPHRA {

namespace {

    // Pairs are 0/1, 2/3 and so on: 4 gives 5, and 5 gives 4.
    int32_t neighbour(int32_t index)
    {
        return (index & 1) != 0 ? index - 1 : index + 1;
    }

} // namespace

// The ranges lie end to end and fill the 24 entries: mix 3 is entry 19, matrix 1 is entry 23, and
// input 16 is out of range and gives -1.
int32_t ZephraMMSStLinkInfo::entryOf(int32_t type, int32_t index)
{
    struct Range {
        int32_t type;
        int32_t first;
        int32_t count;
    };
    static constexpr Range kRanges[] = { { kTypeInput, 0, 16 }, { kTypeMix, 16, 6 }, { kTypeMatrix, 22, 2 } };
    for (const Range& range : kRanges) {
        if (range.type == type)
            return index >= 0 && index < range.count ? range.first + index : -1;
    }
    return -1;
}

int32_t ZephraMMSStLinkInfo::getPartner(int32_t type, int32_t index)
{
    ZephraMMSLinkMutexLock lock(m_mutex);
    const int32_t entry = entryOf(type, index);
    // Inputs follow the stored direction, so a pair may start at an odd index: input 3 with
    // kPairedWithNext gives 4, where neighbour would give 2.
    if (type == kTypeInput) {
        if (entry < 0)
            return index;
        if (m_relations[entry] == kPairedWithNext)
            return index + 1;
        return m_relations[entry] == kPairedWithPrevious ? index - 1 : index;
    }
    // For mixes and matrices only paired or unpaired counts here; the partner follows from the
    // index. An unpaired or out-of-range channel is its own partner.
    if (type == kTypeMix || type == kTypeMatrix)
        return entry >= 0 && m_relations[entry] != kUnpaired ? neighbour(index) : index;
    return neverPaired(type) ? index : neighbour(index);
}

int32_t ZephraMMSStLinkInfo::getRelation(int32_t type, int32_t index)
{
    ZephraMMSLinkMutexLock lock(m_mutex);
    const int32_t entry = entryOf(type, index);
    if (entry >= 0)
        return m_relations[entry];
    if (type == kTypeInput || type == kTypeMix || type == kTypeMatrix || neverPaired(type))
        return kUnpaired;
    return (index & 1) == 0 ? kPairedWithNext : kPairedWithPrevious;
}

bool ZephraMMSStLinkInfo::isLinked(int32_t type, int32_t index)
{
    ZephraMMSLinkMutexLock lock(m_mutex);
    const int32_t entry = entryOf(type, index);
    if (entry >= 0)
        return m_relations[entry] != kUnpaired;
    return !(type == kTypeInput || type == kTypeMix || type == kTypeMatrix || neverPaired(type));
}

int32_t ZephraMMSStLinkInfo::setRelation(int32_t type, int32_t index, int32_t value)
{
    ZephraMMSLinkMutexLock lock(m_mutex);
    const int32_t entry = entryOf(type, index);
    if (entry < 0)
        return kLinkFailed;
    // Only this side of a pair is stored, and the value is not checked. The caller has to set the
    // partner's entry as well.
    m_relations[entry] = value;
    return kLinkOk;
}

} // namespace ZEPHRA
