// The statistics image: a tagged header and one checksummed block per format version.
#include "R2DServer/module/R2dItemInfo.h"
#include "R2DServer/module/R2dParameterInfo.h"
#include "klib/Report.h"

#include <algorithm>
#include <cstring>

// copyRange moves element bytes with plain memcpy, so stored values carry the byte order of the
// processor. It also copies just the first bytes of an element when the two sizes differ, and
// those are the low-order bytes only on a little-endian machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the image holds values in the unit's little-endian order");

namespace R2D {
namespace {

constexpr const char* kSourcePath = "lib/R2DServer/module/R2dParameterInfo";

// The field is zeroed first, so the bytes after a short text are defined and give the same
// checksum each time. "1.0.0" in a 12-byte field takes 6 bytes with its terminator and leaves 6
// zeros. A text of size characters or more is cut and has no terminator.
void putText(uint8_t* out, const char* text, uint32_t size)
{
    std::memset(out, 0, size);
    std::memcpy(out, text, std::min<size_t>(std::strlen(text) + 1, size));
}

// Writes byte by byte, lowest first, so out needs no alignment: 0x01020304 becomes 04 03 02 01.
// getWord reads the same order back.
void putWord(uint8_t* out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        *out++ = static_cast<uint8_t>(value >> shift);
}

uint32_t getWord(const uint8_t* in)
{
    return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

// The row difference is unsigned and would wrap if endRow were below firstRow, so callers run
// rangeFits first. Rows 2 to 5 (end excluded), 3 columns and 4-byte elements give 3 * 3 * 4 = 36
// bytes.
uint32_t rangeBytes(const R2dExportEntry& entry)
{
    return (entry.endRow - entry.firstRow) * entry.columnCount * entry.elementSize;
}

bool rangeFits(const R2dParameterDataBlock& block, const R2dExportEntry& entry)
{
    // firstColumn is tested against columns() before the subtraction, which therefore cannot wrap.
    // Comparing columnCount with what is left also avoids a sum that could overflow. Element size
    // is not tested here, because copyRange copes with differing sizes.
    return entry.firstRow < block.rows() && entry.firstColumn < block.columns() && entry.endRow <= block.rows()
           && entry.firstRow < entry.endRow && entry.columnCount <= block.columns() - entry.firstColumn;
}

// Copies a range between a value block and the image (out of the block when `out` is given,
// into it from `in` otherwise), element by element at the image's element size; the whole area
// in one piece when the range is the whole block.
void copyRange(R2dParameterDataBlock& block, const R2dExportEntry& entry, uint8_t* out, const uint8_t* in)
{
    uint8_t* values = block.values();
    // Callers move on by rangeBytes(entry), so valueBytes() has to equal that product for the
    // entries that take this path.
    if (entry.firstRow == 0 && entry.endRow == block.rows() && entry.firstColumn == 0
        && entry.columnCount == block.columns() && entry.elementSize == block.elementSize()) {
        if (out != nullptr)
            std::memcpy(out, values, block.valueBytes());
        else
            std::memcpy(values, in, block.valueBytes());
        return;
    }
    // The smaller size limits the copy, while each side still advances by its own element size.
    // Exporting a 2-byte element as 4 bytes copies 2 and skips 2, which stay zero from the memset
    // in exportBlock.
    const uint32_t bytes = std::min(block.elementSize(), entry.elementSize);
    for (uint32_t row = entry.firstRow; row < entry.endRow; ++row) {
        for (uint32_t column = entry.firstColumn; column < entry.firstColumn + entry.columnCount; ++column) {
            // Elements lie row by row: row 1, column 2 of a 4-column block with 2-byte elements
            // starts at (1 * 4 + 2) * 2 = 12.
            uint8_t* element = values + (row * block.columns() + column) * block.elementSize();
            if (out != nullptr) {
                std::memcpy(out, element, bytes);
                out += entry.elementSize;
            } else {
                std::memcpy(element, in, bytes);
                in += entry.elementSize;
            }
        }
    }
}

} // namespace

R2dParameterDataBlock* R2dParameterInfo::imageBlockOf(uint32_t item)
{
    const R2dItemInfo* info = findR2dItem(item);
    // An unknown item, or one with neither flag, is refused quietly. A flagged item without a
    // usable block is reported below, since the item table and the store then disagree.
    if (info == nullptr || (info->flags & (R2dFlagStatistics | R2dFlagImageOnly)) == 0)
        return nullptr;
    R2dParameterDataBlock* block = blockOf(item, kBothCopies);
    if (block == nullptr || block->type() == R2dParameterDataBlock::None) {
        debugBreakReport(kSourcePath, __LINE__);
        return nullptr;
    }
    return block;
}

int32_t R2dParameterInfo::exportBlock(uint32_t block, uint8_t* out, uint32_t room)
{
    const uint32_t dataSize = m_exportTable.blockDataSize(block);
    // For a room of 16 to 19 the subtraction wraps to a huge number and passes its own test, so
    // the last comparison is needed to refuse it. A room of 18 gives 4294967294 there, yet 18 is
    // below 20.
    if (dataSize == 0 || room <= 15 || room - kR2dBlockHeaderSize - kR2dChecksumSize < dataSize
        || room < kR2dBlockHeaderSize + kR2dChecksumSize)
        return kR2dFailure;
    putText(out, kR2dFormatVersion, kR2dVersionTextSize);
    putWord(out + kR2dVersionTextSize, dataSize);
    uint8_t* position = out + kR2dBlockHeaderSize;
    // Clears what copyRange leaves untouched when an image element is wider than the stored one,
    // so that no old buffer content enters the image or its checksum.
    std::memset(position, 0, dataSize);
    const R2dExportEntry* entries = m_exportTable.entries(block);
    for (uint32_t row = 0; row < R2dStatisticsExportDataTable::kExportEntryCount; ++row) {
        const R2dExportEntry& entry = entries[row];
        if (!R2dStatisticsExportDataTable::isImageRow(entry))
            continue;
        R2dParameterDataBlock* values = imageBlockOf(entry.itemIndex);
        // A refusal here leaves the block half written, so the buffer is meaningful only when the
        // export returns 0.
        if (values == nullptr || !rangeFits(*values, entry))
            return kR2dFailure;
        copyRange(*values, entry, position, nullptr);
        position += rangeBytes(entry);
    }
    // The sum covers the block header as well as the data. position must have reached the end of
    // the data by now, which holds as long as blockDataSize counts the same rows as this loop.
    putWord(position, statisticsChecksum(out, 0, kR2dBlockHeaderSize + dataSize));
    return 0;
}

int32_t R2dParameterInfo::exportStatistics(uint8_t* buffer, uint32_t length)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    if (buffer == nullptr || length < kR2dImageHeaderSize)
        return kR2dFailure;
    putText(buffer, kR2dProductTag, kR2dProductTagSize);
    putText(buffer + kR2dProductTagSize, kR2dFormatVersion, kR2dVersionTextSize);
    putWord(buffer + kR2dProductTagSize + kR2dVersionTextSize, statisticsSize());
    uint32_t position = kR2dImageHeaderSize;
    for (uint32_t block = 0; block < m_exportTable.blockCount(); ++block) {
        // length - position cannot wrap: a successful exportBlock has shown that its header, data
        // and checksum fit in the room it was given.
        if (exportBlock(block, buffer + position, length - position) != 0)
            return kR2dFailure;
        // The step must match what exportBlock wrote. With 100 data bytes, the first block runs
        // from 32 to 32 + 16 + 100 + 4 = 152.
        position += kR2dBlockHeaderSize + m_exportTable.blockDataSize(block) + kR2dChecksumSize;
    }
    return 0;
}

// Checks every member before writing any, so a refused block changes no value.
int32_t R2dParameterInfo::importBlock(uint32_t block, const uint8_t* data, uint32_t length)
{
    const R2dExportEntry* entries = m_exportTable.entries(block);
    if (entries == nullptr)
        return kR2dFailure;
    // Rows outside the image keep a null target, which is how the second loop knows to skip them
    // without testing the flags again.
    R2dParameterDataBlock* targets[R2dStatisticsExportDataTable::kExportEntryCount] = {};
    uint32_t needed = 0;
    for (uint32_t row = 0; row < R2dStatisticsExportDataTable::kExportEntryCount; ++row) {
        const R2dExportEntry& entry = entries[row];
        if (!R2dStatisticsExportDataTable::isImageRow(entry))
            continue;
        targets[row] = imageBlockOf(entry.itemIndex);
        if (targets[row] == nullptr || !rangeFits(*targets[row], entry))
            return kR2dFailure;
        needed += rangeBytes(entry);
    }
    // Data beyond the needed bytes is accepted and ignored; too little refuses the block before
    // anything is copied.
    if (needed > length)
        return kR2dFailure;
    for (uint32_t row = 0; row < R2dStatisticsExportDataTable::kExportEntryCount; ++row) {
        if (targets[row] == nullptr)
            continue;
        copyRange(*targets[row], entries[row], nullptr, data);
        data += rangeBytes(entries[row]);
    }
    return 0;
}

int32_t R2dParameterInfo::importStatistics(const uint8_t* data, uint32_t length)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // A store that is not ready has nothing to load into; a running one keeps its statistics.
    if (data == nullptr || m_state == Running || m_state == NotReady)
        return kR2dFailure;
    // Set before the image is examined, so an image refused further down also leaves the store
    // Idle. In that state updateStatistics writes to the item itself instead of applying its rule.
    m_state = Idle;
    if (length < kR2dImageHeaderSize + kR2dBlockHeaderSize)
        return kR2dFailure;
    static const uint8_t kTag[4] = {'T', 'Z', '8', 0};
    if (std::memcmp(data, kTag, sizeof kTag) != 0)
        return kR2dFailure;
    // An unknown version text yields the known count, which is never below blockCount(), so the
    // next test refuses it along with versions newer than the current one.
    const uint32_t fileVersion = R2dStatisticsExportDataTable::versionIndexOf(data + kR2dProductTagSize);
    if (fileVersion >= m_exportTable.blockCount())
        return kR2dFailure;
    // An older image holds fewer blocks: one with version index 0 supplies block 0 alone, and the
    // items of later blocks keep their values.
    const uint32_t lastBlock = std::min(fileVersion, m_exportTable.versionIndex());
    uint32_t position = kR2dImageHeaderSize;
    for (uint32_t block = 0; block <= lastBlock; ++block) {
        const uint8_t* start = data + position;
        const uint32_t remaining = length - position;
        if (remaining < kR2dBlockHeaderSize)
            return kR2dFailure;
        const uint32_t dataLength = getWord(start + kR2dVersionTextSize);
        // Added in 64 bits because dataLength comes from the image. A length of 0xFFFFFFF0 plus 20
        // would wrap to 4 in 32 bits and seem to fit.
        if (dataLength == 0 || uint64_t(remaining) < uint64_t(dataLength) + kR2dBlockHeaderSize + kR2dChecksumSize)
            return kR2dFailure;
        const uint32_t end = kR2dBlockHeaderSize + dataLength;
        if (getWord(start + end) != statisticsChecksum(start, 0, end))
            return kR2dFailure;
        // Blocks must come in version order, each carrying the text of the version whose export
        // list describes it.
        if (R2dStatisticsExportDataTable::versionIndexOf(start) != block)
            return kR2dFailure;
        // Blocks take effect one at a time: if block 1 is refused, the values of block 0 have
        // already been stored.
        if (importBlock(block, start + kR2dBlockHeaderSize, dataLength) != 0)
            return kR2dFailure;
        position += end + kR2dChecksumSize;
    }
    return 0;
}

} // namespace R2D
