#pragma once

#include <cstdint>

namespace R2D {

// One row of the image's export list: an item's range of elements.
struct R2dExportEntry {
    uint32_t itemIndex;
    uint32_t firstRow;
    uint32_t endRow;
    uint32_t firstColumn;
    uint32_t columnCount;
    uint32_t elementSize;
    uint32_t flags;  // rows with 0x40 or 0x80 are in the image
};

constexpr uint32_t kR2dProductTagSize = 16;
constexpr uint32_t kR2dVersionTextSize = 12;
constexpr uint32_t kR2dImageHeaderSize = 32;  // tag, version text, total size
constexpr uint32_t kR2dBlockHeaderSize = 16;  // version text, data length
constexpr uint32_t kR2dChecksumSize = 4;
constexpr const char* kR2dProductTag = "TZ8";
constexpr const char* kR2dFormatVersion = "1.0.0";

// The image layout: the known format versions and each version's export list.
class R2dStatisticsExportDataTable
{
public:
    static constexpr uint32_t kExportEntryCount = 39;

    R2dStatisticsExportDataTable();
    virtual ~R2dStatisticsExportDataTable() = default;

    // Index of the current version among the known ones (known count when absent).
    uint32_t versionIndex() const { return m_versionIndex; }
    // Index of the known version a version text starts with (its own characters compared, what
    // follows ignored); the known count when none matches.
    static uint32_t versionIndexOf(const uint8_t* text);
    // Blocks in an image: index + 1, 0 when the current version is not known.
    uint32_t blockCount() const;
    const R2dExportEntry* entries(uint32_t block) const;
    // Data bytes of one block: the image rows' ranges.
    uint32_t blockDataSize(uint32_t block) const;
    // 32 + every block's data + 20.
    uint32_t imageSize() const;

    static bool isImageRow(const R2dExportEntry& entry) { return (entry.flags & 0xC0) != 0; }

private:
    uint32_t m_versionIndex;
};

// Plain byte sum of bytes[start, end).
uint32_t statisticsChecksum(const uint8_t* bytes, uint32_t start, uint32_t end);

} // namespace R2D
