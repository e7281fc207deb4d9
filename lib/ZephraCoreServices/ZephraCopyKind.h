#pragma once

#include <cstdint>

namespace ZEPHRA {

// What the copy buffer holds; the numbers are the contract with the views.
enum CopyKind : int32_t {
    kCopyNone = 0,
    kCopyChannel = 1,
    kCopyChannelWithSend = 2,
    kCopyLabel = 3,
    kCopyInput = 4,
    kCopyPEQ = 5,
    kCopyGate = 6,
    kCopyComp = 7,
    kCopyLeveler = 8,
    kCopyDucker = 9,
    kCopyFX = 10,
    kCopyGEQ = 11,
    kCopySends = 12,
    kCopySendFrom = 13,
    kCopyRouting = 14,
    kCopyOutput = 15,
    kCopyDCAAssign = 16,
    kCopyDelay = 17,
    kCopyScenes = 18,
    kCopyLibraryPresets = 19,
    kCopyDantePatchPresets = 20,
    kCopyProjectFiles = 21,
    kCopyUserLevelPreset = 22,
};
constexpr int32_t kCopyKindCount = 23;

} // namespace ZEPHRA
