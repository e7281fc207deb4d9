#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

namespace MMS {
class IField;
}
namespace MMSFUNC {
class FieldCollection;
}

namespace ZEPHRA {

struct InitialValueEntry;
struct InitialValueTable;

// The rows of an initial-value table by the parameter they resolve to: field identity, depth and
// node ids, never indices, so one row answers every element. Built once, then only read.
class ZephraInitialValueIndex {
public:
    // Adds every row whose path resolves in its field of the collection (default root); of two
    // rows on one parameter the earlier stays.
    void build(const InitialValueTable& table, const MMSFUNC::FieldCollection& collection);
    // The row of the addressed parameter, or null.
    const InitialValueEntry* find(const MMSFUNC::MMSAddress& address) const;
    size_t size() const { return m_rows.size(); }

private:
    struct Key {
        const MMS::IField* field;
        uint32_t depth;
        std::array<uint32_t, MMSFUNC::MMSAddress::kMaxDepth> ids;
        bool operator<(const Key& other) const;
    };
    static Key keyOf(const MMSFUNC::MMSAddress& address);

    std::map<Key, const InitialValueEntry*> m_rows;
};

} // namespace ZEPHRA
