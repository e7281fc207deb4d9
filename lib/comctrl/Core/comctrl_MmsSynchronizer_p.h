#pragma once

// The model-image flags the synchroniser's sources share.

#include <cstdint>

namespace ComControl {
namespace MmsSynchronizerShared {

    constexpr uint8_t kAllElements = 1;
    constexpr uint8_t kKeepChanges = 0;
    constexpr uint8_t kKeepImports = 0;

} // namespace MmsSynchronizerShared
} // namespace ComControl
