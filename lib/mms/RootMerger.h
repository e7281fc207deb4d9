#pragma once

#include <cstdint>

namespace MMS {

class DirtyFlagHolder;
struct MergeArguments;
struct NodeAddress;
struct RootInfo;
struct RootParts;

// Takes values from images and from other roots into a running root.
class RootMerger {
public:
    explicit RootMerger(RootParts& parts)
        : m_parts(parts)
    {
    }

    // Checks the image, converts it to host order in place, imports it at the address and at
    // each channel-link partner address, and runs the link plug-ins for the merged changes when
    // the flags ask for it. Protected elements of the selection image keep their values.
    int32_t mergeInPlace(uint8_t* image, uint32_t length, const uint8_t* selection, uint32_t selectionLength,
        const NodeAddress& address, const MergeArguments& arguments);
    // The values of another root of the same definition (size and bytes of the definition block):
    // flags bit 0 merges value by value with change recording, else the data image is copied
    // whole; bit 1 copies the status bytes as well. 0x80000002 for another definition.
    int32_t applyRootInfo(const RootInfo& info, uint32_t flags);

private:
    // The plug-in pass for every element recorded in the pending map, which it drains.
    int32_t runPluginsForRecordedChanges(DirtyFlagHolder& holder, uint8_t writerTag);

    RootParts& m_parts;
};

} // namespace MMS
