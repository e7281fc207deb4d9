#pragma once

#include <cstdint>

namespace MMS {

class ElementPath;
struct ChangeMap;

// A collection element's bit in a per-slot map summarises the bits below it; these keep the
// summaries honest after bits below were cleared.
class SummaryBits {
public:
    // Whether any of the count bits from first is set (false when they do not fit the map).
    static bool anySet(const ChangeMap& map, uint32_t first, uint32_t count);
    // The same answer, looking at the bits from hint on first: a drain clears its hits in order,
    // so the bits still set lie after the last one and the cleared ones before it are not read
    // again on every hit.
    static bool anySetFrom(const ChangeMap& map, uint32_t first, uint32_t count, uint64_t hint);
    // From the path's level `from` up to the root: clears each element's own slot bit when no
    // bit of its other slots is set any more.
    static void settleChanges(const ChangeMap& map, const ElementPath& path, uint32_t from);
    // The same for the import search map: an element's search bit stays while any import bit
    // below it is set in either map.
    static void settleImports(
        const ChangeMap& searchMap, const ChangeMap& flagMap, const ElementPath& path, uint32_t from);
};

} // namespace MMS
