/*
 * Finds the next set bit behind a cursor in a subscriber's change or import maps, optionally
 * clearing it. A scan goes down from the root, alternating between the children of an element and
 * the elements of a child collection, and skips elements whose bits show nothing beneath them. On
 * a hit the return path fills in the indexes, and the ids where those are searched for; when a bit
 * was cleared, each level also clears its own summary bit if nothing else is left under it. The
 * root has no enclosing element loop, so the entry functions settle its bit themselves.
 */
#include "mms/ChangeScan.h"

#include "mms/CollectionNode.h"
#include "mms/MmsBits.h"
#include "mms/MmsResult.h"
#include "mms/ParameterChangeScan.h"
#include "mms/ParameterNode.h"
#include "mms/SummaryBits.h"
#include "mms/TreeChild.h"
#include "mms/ValueImages.h"

namespace MMS {

namespace {

    bool found(int32_t result)
    {
        // Failures are ruled out first, since a failure code could carry the same bit.
        return !isFailure(result) && (result & kStatusFound) != 0;
    }

    bool bitSet(const ChangeMap& map, uint32_t bit)
    {
        // A missing map or a bit beyond its end counts as clear, so a short map hides changes but
        // is not read past its end.
        return map.bits != nullptr && bit / 8 < map.size && mmsBitTest(map.bits, bit);
    }

    constexpr uint64_t kNoHint = UINT64_MAX;

    // Clears an element's own bit when no bit of its other slots (or import bits) is left; the
    // bits from hint (the bit the scan just cleared) on are looked at first.
    void settle(const ChangeMap& map, const ChangeMap* other, uint32_t own, uint32_t count, uint64_t hint)
    {
        if (count == 0 || !bitSet(map, own))
            return;
        // The own bit is left out of the test, or it would keep itself set: own 10 with count 5
        // looks at bits 11 to 14.
        if (SummaryBits::anySetFrom(map, own + 1, count - 1, hint)
            || (other != nullptr && SummaryBits::anySetFrom(*other, own + 1, count - 1, hint)))
            return;
        mmsBitSet(map.bits, own, false);
    }

} // namespace

// Carries one call's cursor, target and last cleared slot through the recursion. It keeps a
// reference to the cursor and a pointer to the hit, so both must outlive it.
class ChangeScan::Scan {
public:
    Scan(const NodeAddress& cursor, bool clear, Hit* hit)
        : m_cursor(cursor)
        , m_clear(clear)
        , m_hit(hit)
    {
    }

    // nextChange: inside one entered element of collection at level k.
    int32_t changesIn(const CollectionNode& collection, uint32_t k, const ElementPositions& positions, bool onCursor,
        const ChangeMap& map)
    {
        // The cursor counts along its own path and nowhere else. With ids {2, 5} and indexes {1,
        // 3} the scan starts at child 2, element 1, child 5, after index 3; in element 2 of child
        // 2 it begins again at id 0.
        const bool deeper = onCursor && m_cursor.depth > k;
        const uint32_t firstId = deeper ? m_cursor.ids[k] : 0;
        for (uint32_t id = firstId; id < collection.childCount(); ++id) {
            const bool cursorChild = deeper && id == firstId;
            TreeChild child;
            int32_t result = collection.childById(id, &child);
            if (isFailure(result))
                return result;
            if (child.isParameter()) {
                // Set when the cursor ends on this very parameter, so that the search goes on
                // behind the cursor's element.
                const uint32_t* after = cursorChild && m_cursor.depth == k + 1 ? &m_cursor.indexes[k] : nullptr;
                result = parameterScan(*child.parameter, k, after, positions, map);
            } else {
                result = elementsOf(*child.collection, k + 1, positions, cursorChild, map,
                    [&](const CollectionNode& next, const ElementPositions& at, bool active) {
                        return changesIn(next, k + 1, at, active, map);
                    });
            }
            if (isFailure(result))
                return result;
            if (found(result)) {
                if (m_hit->ids != nullptr)
                    m_hit->ids[k] = id;
                return result;
            }
        }
        return kResultOk;
    }

    // nextChangedElement: down the fixed ids only.
    int32_t elementsOfNode(const CollectionNode& collection, uint32_t k, const ElementPositions& positions,
        bool onCursor, const ChangeMap& map)
    {
        // The ids must lead to a parameter; running out of them at a collection element gives
        // kResultNoPath. This shows up just where set bits lead: under an unchanged collection a
        // wrong path gives kResultOk.
        if (k >= m_cursor.depth)
            return kResultNoPath;
        TreeChild child;
        const int32_t result = collection.childById(m_cursor.ids[k], &child);
        if (isFailure(result))
            return result;
        if (child.isParameter()) {
            if (k + 1 != m_cursor.depth)
                return kResultNoPath;
            const uint32_t* after = onCursor && m_cursor.indexes != nullptr ? &m_cursor.indexes[k] : nullptr;
            return parameterScan(*child.parameter, k, after, positions, map);
        }
        // Without indexes the scan must not count as on the cursor, because elementsOf would read
        // them.
        return elementsOf(*child.collection, k + 1, positions, onCursor && m_cursor.indexes != nullptr, map,
            [&](const CollectionNode& next, const ElementPositions& at, bool active) {
                return elementsOfNode(next, k + 1, at, active, map);
            });
    }

    // nextImportChange: one entered element of a collection at level k.
    int32_t importsIn(const CollectionNode& collection, uint32_t k, const ElementPositions& positions, bool onCursor,
        const ChangeMap& flagMap, const ChangeMap& searchMap)
    {
        // The cursor's own element and the elements above it come before it: only their children
        // can follow the cursor.
        if (!onCursor && bitSet(flagMap, positions.importBit)) {
            // Tested before the flag is cleared, so a hit that does not fit loses nothing.
            if (k > m_hit->capacity)
                return kResultBadArgument;
            m_hit->depth = k;
            int32_t result = kStatusFound;
            if (m_clear)
                result |= mmsBitSet(flagMap.bits, positions.importBit, false);
            return result;
        }
        if (!bitSet(searchMap, positions.importBit))
            return kResultOk;
        const bool deeper = onCursor && m_cursor.depth > k;
        const uint32_t parameters = collection.parameterCount();
        uint32_t firstId = deeper ? m_cursor.ids[k] : parameters;
        // Imports concern collections, whose ids follow the parameters'. With 3 parameters and a
        // cursor id of 1 the loop starts at 3, and cursorChild compares with the cursor's own id
        // so that child 3 is scanned from its first element.
        if (firstId < parameters)
            firstId = parameters;
        for (uint32_t id = firstId; id < collection.childCount(); ++id) {
            const bool cursorChild = deeper && id == m_cursor.ids[k];
            TreeChild child;
            int32_t result = collection.childById(id, &child);
            if (isFailure(result))
                return result;
            result = elementsOf(
                *child.collection, k + 1, positions, cursorChild, searchMap,
                [&](const CollectionNode& next, const ElementPositions& at, bool active) {
                    return importsIn(next, k + 1, at, active, flagMap, searchMap);
                },
                &flagMap);
            if (isFailure(result))
                return result;
            if (found(result)) {
                m_hit->ids[k] = id;
                return result;
            }
        }
        return kResultOk;
    }

    // Runs `inside` over the elements of a collection at level k whose bit in map (for import
    // scans: in either import map) is set, from the cursor's index when the cursor leads here.
    template <typename Inside>
    int32_t elementsOf(const CollectionNode& collection, uint32_t k, const ElementPositions& enclosing, bool onCursor,
        const ChangeMap& map, Inside inside, const ChangeMap* importFlags = nullptr)
    {
        // A collection at level k has its element index at k - 1 in the address. An element at
        // which the cursor ends is entered too, because its children come after it.
        const bool indexed = onCursor && m_cursor.depth >= k;
        const uint32_t first = indexed ? m_cursor.indexes[k - 1] : 0;
        const bool imports = importFlags != nullptr;
        const CollectionNode::Area area = imports ? CollectionNode::kImportArea : CollectionNode::kSlotArea;
        // The 64-bit counter cannot wrap, even with arraySize at the 32-bit maximum.
        for (uint64_t index = first; index < collection.arraySize(); ++index) {
            ElementPositions at = enclosing;
            int32_t result = collection.enterElement(static_cast<uint32_t>(index), &at);
            if (isFailure(result))
                return result;
            const uint32_t own = imports ? at.importBit : at.slot;
            // An imported element carries its flag bit; the elements on the way to one their
            // search bit.
            if (!bitSet(map, own) && !(imports && bitSet(*importFlags, own)))
                continue;
            result = inside(collection, at, indexed && index == first);
            if (isFailure(result))
                return result;
            if (found(result)) {
                if (m_hit->indexes != nullptr && k - 1 < m_hit->capacity)
                    m_hit->indexes[k - 1] = static_cast<uint32_t>(index);
                // The levels below have settled already, so this test sees their summaries as they
                // now stand.
                if (m_clear && (result & kStatusChanged) != 0)
                    settle(map, importFlags, own, collection.area(area).stride, m_clearedBit);
                return result;
            }
        }
        return kResultOk;
    }

    // The slot of the last parameter element found, where the settling of the summaries starts.
    uint64_t clearedBit() const { return m_clearedBit; }

private:
    int32_t parameterScan(const ParameterNode& parameter, uint32_t k, const uint32_t* after,
        const ElementPositions& positions, const ChangeMap& map)
    {
        ParameterChangeScan::Hit hit { m_hit->indexes, m_hit->capacity, 0 };
        const int32_t result = ParameterChangeScan::nextChanged(parameter, k, after, positions, map, m_clear, &hit);
        if (found(result)) {
            m_hit->depth = hit.depth;
            // Read back from the shared index array that nextChanged filled through hit. An
            // element at slot 40, a parameter base of 3 and index 2 give bit 45.
            m_clearedBit = uint64_t { positions.slot } + parameter.slotArea().base + m_hit->indexes[k];
        }
        return result;
    }

    const NodeAddress& m_cursor;
    bool m_clear;
    Hit* m_hit;
    uint64_t m_clearedBit = kNoHint;
};

namespace {

    bool validCursor(const NodeAddress& cursor)
    {
        return cursor.depth <= kMaxAddressDepth
            && (cursor.depth == 0 || (cursor.ids != nullptr && cursor.indexes != nullptr));
    }

} // namespace

int32_t ChangeScan::nextChange(
    const CollectionNode& root, const ChangeMap& map, const NodeAddress& cursor, bool clear, Hit* hit)
{
    if (hit == nullptr || hit->ids == nullptr || hit->indexes == nullptr || !validCursor(cursor))
        return kResultBadArgument;
    // The root's summary bit covers the whole map, so a clear one ends the search at once;
    // kResultOk without kStatusFound means no further change.
    if (!bitSet(map, 0))
        return kResultOk;
    Scan scan(cursor, clear, hit);
    const int32_t result = scan.changesIn(root, 0, ElementPositions { 0, 0, 0, 0 }, cursor.depth > 0, map);
    if (found(result) && clear && (result & kStatusChanged) != 0)
        settle(map, nullptr, 0, root.area(CollectionNode::kSlotArea).stride, scan.clearedBit());
    return result;
}

int32_t ChangeScan::nextChangedElement(
    const CollectionNode& root, const ChangeMap& map, const NodeAddress& address, bool clear, Hit* hit)
{
    if (hit == nullptr || hit->indexes == nullptr || address.ids == nullptr || address.depth == 0
        || address.depth > kMaxAddressDepth)
        return kResultBadArgument;
    if (hit->capacity < address.depth)
        return kResultBadArgument;
    if (!bitSet(map, 0))
        return kResultOk;
    Scan scan(address, clear, hit);
    const int32_t result = scan.elementsOfNode(root, 0, ElementPositions { 0, 0, 0, 0 }, true, map);
    if (found(result) && clear && (result & kStatusChanged) != 0)
        settle(map, nullptr, 0, root.area(CollectionNode::kSlotArea).stride, scan.clearedBit());
    return result;
}

int32_t ChangeScan::nextImportChange(const CollectionNode& root, const ChangeMap& flagMap, const ChangeMap& searchMap,
    const NodeAddress& cursor, bool clear, Hit* hit)
{
    if (hit == nullptr || hit->ids == nullptr || hit->indexes == nullptr || !validCursor(cursor))
        return kResultBadArgument;
    // Bit 0 needs no early test here: importsIn looks at the root's flag and search bits itself,
    // and with an empty cursor it can report the root at depth 0.
    Scan scan(cursor, clear, hit);
    const int32_t result
        = scan.importsIn(root, 0, ElementPositions { 0, 0, 0, 0 }, cursor.depth > 0, flagMap, searchMap);
    // flagMap is looked at as well, so the root's search bit stays while a flag below it is set.
    if (found(result) && clear && (result & kStatusChanged) != 0)
        settle(searchMap, &flagMap, 0, root.area(CollectionNode::kImportArea).stride, kNoHint);
    return result;
}

} // namespace MMS
