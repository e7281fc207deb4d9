#pragma once

#include <cstdint>

namespace ZEPHRA {

// One row of an item-class matrix: for its copy kind, the item class of every channel column
// (0: the kind does not apply there) and the kind's path templates. Two channels exchange an
// item of the kind when both columns carry the same non-zero class.
struct CopyItemClassRow {
    static constexpr int32_t kColumnCount = 12;

    int32_t kind;
    int32_t classes[kColumnCount];
    const char* const* templates;
    uint32_t templateCount;
};

struct CopyItemClassMatrix {
    const CopyItemClassRow* rows;
    uint32_t rowCount;
};

// This console's matrix (mixer types 0, 5, 6) or the other family's (1 to 4).
const CopyItemClassMatrix& copyItemClassMatrix(bool otherFamily);

// The matrix column of a channel kind: 3, 4, 5, 6, 8, 9, 10, 14, 13, 12, 15, 7 in that order;
// -1 for any other kind.
int32_t copyColumnOf(int32_t channelKind);

// The "#TYPE" word of a channel kind ("InputChannel" ... "FxBus", "DAW" for kind 8 on both
// families); null for kinds without one.
const char* copyNodeWordOf(int32_t channelKind);

} // namespace ZEPHRA
