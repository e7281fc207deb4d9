#pragma once

#include <cstdint>

namespace MMS {

class ISetChecker;

// The caller's arguments of a root-image merge.
struct MergeArguments {
    static constexpr uint8_t kRunPlugins = 0x10; // flags: run the link plug-ins for the merged changes

    uint8_t mergeMode; // the writer tag of the merged elements
    uint8_t notifyOrigin;
    uint8_t flags;
    uint32_t originKey;
    ISetChecker* writeFilter; // the extra word: asked for the addressed element
    uint32_t changeKinds;
};

} // namespace MMS
