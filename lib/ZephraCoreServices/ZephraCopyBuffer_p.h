#pragma once

#include <cstdint>

namespace ZEPHRA {

struct CopyContent;
struct CopyItemClassRow;

namespace ZephraCopyBuffer {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kNotOnChannel = static_cast<int32_t>(0x80000001u);
    constexpr int32_t kNothingToPaste = static_cast<int32_t>(0x80000002u);
    constexpr int32_t kNotPermitted = static_cast<int32_t>(0x80000006u);
    constexpr int32_t kPartial = 3;
    constexpr int32_t kSameListCopy = 4;
    constexpr int32_t kSameListCut = 5;

    // The process-wide buffer, null outside initialize .. finalize.
    CopyContent* bufferContent();
    // The chosen matrix's row of a kind; null (reported) before the choice or for a bad kind.
    const CopyItemClassRow* chosenRow(int32_t kind);
    // Whether the chosen matrix is the other family's.
    bool isOtherFamilyChosen();

} // namespace ZephraCopyBuffer

} // namespace ZEPHRA
