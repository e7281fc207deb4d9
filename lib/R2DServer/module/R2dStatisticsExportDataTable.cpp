/*
 * Describes which item ranges make up the statistics image and works out how large that image is.
 * The constructor finds the current format version among the known ones, and its index decides how
 * many blocks an image has. imageSize then adds up the image header and, for each block, a block
 * header, the data of its accepted rows and a checksum. statisticsChecksum is a free function that
 * sums a byte range.
 */
#include "R2DServer/module/R2dStatisticsExportDataTable.h"

#include <cstring>

namespace R2D {
namespace {

// The position in this list matters, as blockCount is the version's index plus one. A version
// added here therefore also needs its own table in entries.
constexpr const char* kKnownVersions[] = {kR2dFormatVersion};
constexpr uint32_t kKnownVersionCount = sizeof kKnownVersions / sizeof kKnownVersions[0];
constexpr uint32_t kIn = 0x40;

// item, first row, end row, first column, column count, element size, flags
constexpr R2dExportEntry kBlock0[R2dStatisticsExportDataTable::kExportEntryCount] = {
    {121, 0, 1, 0, 1, 4, kIn},   {123, 0, 1, 0, 1, 4, kIn},   {122, 0, 1, 0, 1, 4, kIn},   {124, 0, 1, 0, 1, 4, kIn},
    {126, 0, 1, 0, 4, 4, kIn},   {127, 0, 1, 0, 1, 4, 0},     {128, 0, 1, 0, 8, 4, kIn},   {129, 0, 1, 0, 8, 4, 0},
    {130, 0, 1, 0, 4, 4, 0},     {131, 0, 1, 0, 10, 4, 0},    {132, 0, 1, 0, 3, 4, 0},     {133, 0, 1, 0, 12, 4, 0},
    {134, 0, 1, 0, 2, 4, 0},     {135, 0, 1, 0, 3, 4, 0},     {136, 0, 1, 0, 1, 4, 0},     {137, 0, 1, 0, 1, 4, 0},
    {138, 0, 1, 0, 1, 4, 0},     {139, 0, 1, 0, 1, 4, 0},     {140, 0, 1, 0, 4, 4, 0},     {141, 0, 1, 0, 1, 4, 0},
    {142, 0, 1, 0, 4, 4, 0},     {143, 0, 1, 0, 1, 100, 0},   {145, 0, 1, 0, 1, 100, 0},   {144, 0, 1, 0, 1, 4, 0},
    {146, 0, 1, 0, 1, 4, 0},     {147, 0, 1, 0, 1, 4, 0},     {148, 0, 9, 0, 1, 4, kIn},   {149, 0, 9, 0, 1, 4, kIn},
    {150, 0, 1, 0, 1, 4, kIn},   {151, 0, 43, 0, 1, 4, kIn},  {152, 0, 1, 0, 1, 4, kIn},   {153, 0, 1, 0, 1, 4, kIn},
    {154, 0, 1, 0, 9, 4, kIn},   {155, 0, 1, 0, 10, 4, 0},    {156, 0, 1, 0, 8, 4, 0},     {157, 0, 1, 0, 4, 4, 0},
    {158, 0, 1, 0, 1, 4, 0},     {159, 0, 1, 0, 1, 4, 0},     {160, 0, 1, 0, 1, 4, 0},
};

} // namespace

// The count itself is the mark for an unknown version, being one past the last valid index.
R2dStatisticsExportDataTable::R2dStatisticsExportDataTable()
    : m_versionIndex(kKnownVersionCount)
{
    for (uint32_t index = 0; index < kKnownVersionCount; ++index) {
        if (std::strcmp(kKnownVersions[index], kR2dFormatVersion) == 0) {
            m_versionIndex = index;
            break;
        }
    }
}

uint32_t R2dStatisticsExportDataTable::versionIndexOf(const uint8_t* text)
{
    for (uint32_t index = 0; index < kKnownVersionCount; ++index) {
        // Compares just the length of the known text, so whatever follows it is ignored. The
        // caller must supply at least that many readable bytes.
        if (std::memcmp(text, kKnownVersions[index], std::strlen(kKnownVersions[index])) == 0)
            return index;
    }
    return kKnownVersionCount;
}

uint32_t R2dStatisticsExportDataTable::blockCount() const
{
    return m_versionIndex < kKnownVersionCount ? m_versionIndex + 1 : 0;
}

const R2dExportEntry* R2dStatisticsExportDataTable::entries(uint32_t block) const
{
    return block == 0 ? kBlock0 : nullptr;
}

uint32_t R2dStatisticsExportDataTable::blockDataSize(uint32_t block) const
{
    const R2dExportEntry* list = entries(block);
    if (list == nullptr)
        return 0;
    uint32_t size = 0;
    for (uint32_t row = 0; row < kExportEntryCount; ++row) {
        const R2dExportEntry& entry = list[row];
        // Rows that isImageRow rejects take no space. An accepted row for item 151 covers rows 0
        // to 42 with one column of 4 bytes, so it adds 43 * 1 * 4 = 172 bytes.
        if (isImageRow(entry))
            size += (entry.endRow - entry.firstRow) * entry.columnCount * entry.elementSize;
    }
    return size;
}

uint32_t R2dStatisticsExportDataTable::imageSize() const
{
    if (blockCount() == 0)
        return 0;
    uint32_t size = kR2dImageHeaderSize;
    for (uint32_t block = 0; block < blockCount(); ++block)
        size += kR2dBlockHeaderSize + blockDataSize(block) + kR2dChecksumSize;
    return size;
}

uint32_t statisticsChecksum(const uint8_t* bytes, uint32_t start, uint32_t end)
{
    uint32_t sum = 0;
    // The end is exclusive: for bytes 1, 2, 3 with start 1 and end 3 the sum is 5, and an empty
    // range gives 0.
    for (uint32_t position = start; position < end; ++position)
        sum += bytes[position];
    return sum;
}

} // namespace R2D
