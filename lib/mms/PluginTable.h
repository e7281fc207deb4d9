#pragma once

#include <cstdint>

namespace MMS {

class ILinkPlugin;

// A root's plug-in slots, one per collection in depth-first pre-order (root collection 0).
struct PluginTable {
    ILinkPlugin** entries;
    uint32_t count;

    ILinkPlugin* at(uint32_t slot) const { return entries != nullptr && slot < count ? entries[slot] : nullptr; }
};

} // namespace MMS
