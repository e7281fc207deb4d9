/*
 * Keeps a block header as its raw 36 bytes and decodes the big-endian words on each call, so that
 * the same bytes can go to the archive with no conversion step.
 */
#include "FileCache/fcache_MBDFBlockHeader.h"

#include "FileCache/fcache_BinaryAccessor.h"

#include <cstring>

namespace FILECACHE {

namespace {
    // The three words follow the 24-byte tag without gaps: 24 + 3 * 4 gives the header's 36 bytes.
    constexpr uint32_t kLengthAOffset = 24;
    constexpr uint32_t kLengthBOffset = 28;
    constexpr uint32_t kReservedOffset = 32;
} // namespace

MBDFBlockHeader::MBDFBlockHeader()
{
    clear();
}

void MBDFBlockHeader::clear()
{
    std::memset(m_bytes, 0, sizeof(m_bytes));
}

uint32_t MBDFBlockHeader::lengthA() const
{
    return BinaryAccessor::getUInt(m_bytes + kLengthAOffset, 4, true);
}

uint32_t MBDFBlockHeader::lengthB() const
{
    return BinaryAccessor::getUInt(m_bytes + kLengthBOffset, 4, true);
}

uint32_t MBDFBlockHeader::reserved() const
{
    return BinaryAccessor::getUInt(m_bytes + kReservedOffset, 4, true);
}

void MBDFBlockHeader::setLengthA(uint32_t length)
{
    BinaryAccessor::putUInt(m_bytes + kLengthAOffset, 4, length, true);
}

void MBDFBlockHeader::setLengthB(uint32_t length)
{
    BinaryAccessor::putUInt(m_bytes + kLengthBOffset, 4, length, true);
}

} // namespace FILECACHE
