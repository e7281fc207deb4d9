#pragma once

#include <cstdint>

class KVariant;

namespace WMSG {

// Replaces placeholder `index` ("%1", "%2", ...) in `text`, a buffer of
// `capacity` bytes, with `value`. Answers 0 or 0x80000000 (text unchanged).
using WarningSubstitution = int32_t (*)(char* text, uint32_t capacity, uint32_t index, const KVariant* value);

// One named warning of a message table; tables are static arrays of these.
struct WarningMessageRecord {
    const char* name;
    int32_t eventLogLevel; // 1 information .. 4 most severe
    int32_t logMode; // kLogEveryTime, kLogWhenNew, anything else: never
    int32_t code; // 0..9 banner group, 10 and above popup group
    uint32_t displayTimeMs; // 0: stays until closed
    int32_t forwardMark; // kept for the GUI; the warning system never reads it
    WarningSubstitution substitute; // null: the default substitution
    const char* text;
};

constexpr int32_t kLogEveryTime = 0;
constexpr int32_t kLogWhenNew = 1;

// A warning text keeps at most this many characters.
constexpr uint32_t kWarningTextLength = 100;
constexpr uint32_t kWarningTextCapacity = kWarningTextLength + 1;

constexpr int32_t kWarningFailed = static_cast<int32_t>(0x80000000u);

} // namespace WMSG
