#pragma once

#include <cstdint>

namespace MMS {

class IEventFlagTrigger;
class RootList;

// How the roots of a field image are merged.
struct FieldMergeArguments
{
    uint8_t mergeMode;
    uint8_t notifyOrigin;
    uint8_t flags;
    uint32_t originKey;
    uint32_t extra;
};

// The field image of all roots of a field: the 48-byte "MDF" header, then for each root in list
// order a 32-byte "MDR" entry followed by the root's whole image.
class FieldImage
{
public:
    FieldImage(RootList& roots, IEventFlagTrigger* trigger) : m_roots(roots), m_trigger(trigger) {}

    // 48 + the sum of (32 + image size) over the roots that answer; 0 when none does.
    int32_t size(uint32_t* size) const;
    // Roots that no longer find 32 bytes are left out; the header counts the roots written.
    // selection: clear the key's change bits of what is written.
    int32_t write(uint8_t* buffer, uint32_t* size, uint32_t bufferSize, uint8_t selection, uint8_t byteOrder,
                  uint32_t key) const;
    // Merges root by root in place (the image is converted to the host order where it lies).
    // Roots the field does not have and failed merges are skipped; only a malformed image is
    // refused. A change wakes the root's subscribers.
    int32_t merge(uint8_t* image, uint32_t imageSize, const uint8_t* filter, uint32_t filterSize,
                  const FieldMergeArguments& arguments) const;

private:
    RootList& m_roots;
    IEventFlagTrigger* m_trigger;
};

} // namespace MMS
