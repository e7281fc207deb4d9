#pragma once

#include <cstdint>

#include "mms/NodeAddress.h"

namespace MMS {

class CollectionNode;
class ParameterNode;
struct ChangeMap;

// The scans of a subscriber's maps for the next flagged element. A scan resumed with its last
// hit as cursor finds the next one after it: the cursor restricts only the first element and
// the first node visited at each level. Collection elements whose summary bit is clear are
// skipped whole. A hit answers 0x8000 (and 0x100 when it cleared a bit); nothing found answers
// 0 (without 0x8000).
class ChangeScan {
public:
    // Where a scan reports its hit.
    struct Hit {
        uint32_t* ids; // may be null for nextChangedElement
        uint32_t* indexes;
        uint32_t capacity; // levels the arrays hold (0x80000002 when a hit is deeper)
        uint32_t depth;
    };

    // The next flagged parameter element after the cursor (depth 0: from the beginning).
    static int32_t nextChange(
        const CollectionNode& root, const ChangeMap& map, const NodeAddress& cursor, bool clear, Hit* hit);
    // The next flagged element of the one parameter the ids name, after the cursor's indexes
    // (null: from the beginning); only the indexes are reported.
    static int32_t nextChangedElement(
        const CollectionNode& root, const ChangeMap& map, const NodeAddress& address, bool clear, Hit* hit);
    // The next collection element flagged in the import flag map after the cursor, descending only
    // into elements whose import search bit is set.
    static int32_t nextImportChange(const CollectionNode& root, const ChangeMap& flagMap, const ChangeMap& searchMap,
        const NodeAddress& cursor, bool clear, Hit* hit);

private:
    class Scan;
};

} // namespace MMS
