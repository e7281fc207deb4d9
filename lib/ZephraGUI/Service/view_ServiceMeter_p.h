#pragma once

// The meter screen's own sizes and texts, shared by its source files only.

#include <cstdint>

namespace ZEPHRA {
namespace ServiceMeterPage {
    constexpr int32_t kBlockHeight = 256;
    constexpr int32_t kScreenWidth = 768;
    constexpr int32_t kMenuRows = 3;
    inline const char* const kInputTexts[kMenuRows] = { "PRE HPF", "PRE FADER", "POST ON" };
    inline const char* const kOutputTexts[kMenuRows] = { "PRE EQ", "PRE FADER", "POST ON" };
} // namespace ServiceMeterPage
} // namespace ZEPHRA
