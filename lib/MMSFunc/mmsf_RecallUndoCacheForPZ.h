#pragma once

#include "MMSFunc/mmsf_DataSnapshot.h"

#include <vector>

namespace MMSFUNC {

class FieldCollection;

// The model state taken before the last recall, one snapshot per collection row (a scene item
// fills it), so that the scene list can undo the recall.
class RecallUndoCacheForPZ {
public:
    RecallUndoCacheForPZ() = default;
    virtual ~RecallUndoCacheForPZ();

    void setCollection(FieldCollection* collection) { m_collection = collection; }
    FieldCollection* collection() const { return m_collection; }
    std::vector<DataSnapshot>& snapshots() { return m_snapshots; }
    const std::vector<DataSnapshot>& snapshots() const { return m_snapshots; }
    // Drops the snapshots.
    void clear();
    // True while no snapshot holds data.
    bool isEmpty() const;
    // Exchanges the snapshots with another vector (a recall's capture, or the undo's).
    void swap(std::vector<DataSnapshot>& other) { m_snapshots.swap(other); }

private:
    FieldCollection* m_collection = nullptr;
    std::vector<DataSnapshot> m_snapshots;
};

} // namespace MMSFUNC
