/*
 * Holds snapshots for undoing a recall; rows whose snapshots are all invalid still count as an
 * empty cache.
 */
#include "MMSFunc/mmsf_RecallUndoCacheForPZ.h"

namespace MMSFUNC {

RecallUndoCacheForPZ::~RecallUndoCacheForPZ() = default;

void RecallUndoCacheForPZ::clear()
{
    m_snapshots.clear();
}

bool RecallUndoCacheForPZ::isEmpty() const
{
    for (const DataSnapshot& snapshot : m_snapshots) {
        if (snapshot.isValid())
            return false;
    }
    return true;
}

} // namespace MMSFUNC
