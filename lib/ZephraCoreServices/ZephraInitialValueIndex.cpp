/*
 * Turns each resolvable table row into a key of field, depth and node ids, so that find can answer
 * an address by building the same key and looking it up in a map.
 */
#include "ZephraCoreServices/ZephraInitialValueIndex.h"

#include "ZephraCoreServices/ZephraInitialValues.h"

#include <tuple>

namespace ZEPHRA {

bool ZephraInitialValueIndex::Key::operator<(const Key& other) const
{
    return std::tie(field, depth, ids) < std::tie(other.field, other.depth, other.ids);
}

ZephraInitialValueIndex::Key ZephraInitialValueIndex::keyOf(const MMSFUNC::MMSAddress& address)
{
    Key key { address.field(), address.depth(), {} };
    // Levels from the depth upward keep id 0, so unused slots cannot make two keys differ.
    for (uint32_t level = 0; level < address.depth() && level < MMSFUNC::MMSAddress::kMaxDepth; ++level)
        key.ids[level] = address.id(level);
    return key;
}

void ZephraInitialValueIndex::build(const InitialValueTable& table, const MMSFUNC::FieldCollection& collection)
{
    for (uint32_t row = 0; row < table.count; ++row) {
        const InitialValueEntry& entry = table.rows[row];
        MMSFUNC::MMSAddress address;
        if (address.setPathInCollection(&collection, entry.fieldIndex, nullptr, entry.path) != 0
            || address.depth() == 0)
            continue;
        // The map keeps a pointer into table.rows, which must outlive this index; emplace leaves
        // an existing key untouched.
        m_rows.emplace(keyOf(address), &entry);
    }
}

const InitialValueEntry* ZephraInitialValueIndex::find(const MMSFUNC::MMSAddress& address) const
{
    if (address.field() == nullptr || address.depth() == 0)
        return nullptr;
    const auto found = m_rows.find(keyOf(address));
    return found != m_rows.end() ? found->second : nullptr;
}

} // namespace ZEPHRA
