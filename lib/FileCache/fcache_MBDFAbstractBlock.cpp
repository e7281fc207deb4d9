/*
 * Keeps a block as a header with two byte parts, A and B, and moves it between memory, a buffer
 * and a file. The header holds the unpadded lengths, while each stored part is padded to an
 * aligned size, so offsets are reckoned with padded sizes. Part B may be missing from memory while
 * its length stays in the header, after a read without it or after releaseDataB. isComplete tells
 * that case, and write refuses such a block.
 */
#include "FileCache/fcache_MBDFAbstractBlock.h"

#include "FileCache/fcache_AccessorIo.h"
#include "FileCache/fcache_BinaryAccessor.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_ResultCodes.h"

#include "klib/Report.h"

#include <cstring>
#include <new>

namespace FILECACHE {

namespace {

    // A zeroed buffer of the padded size, or null when memory is exhausted.
    std::unique_ptr<uint8_t[]> allocatePart(uint32_t length)
    {
        // Held in 64 bits because rounding up a length near the 32-bit limit can pass that limit;
        // the test below matters where size_t has 32 bits.
        const uint64_t padded = BinaryAccessor::alignedSize(length);
        if (padded > SIZE_MAX)
            return nullptr;
        return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[static_cast<size_t>(padded)]());
    }

    std::unique_ptr<uint8_t[]> copyPart(const uint8_t* source, uint32_t length)
    {
        std::unique_ptr<uint8_t[]> part = allocatePart(length);
        if (part)
            std::memcpy(part.get(), source, length);
        return part;
    }

    std::string textOf(const uint8_t* bytes, uint32_t width)
    {
        // A tag that fills its field has no ending zero, so the width must stop the scan: with
        // width 4, "AB" and two zeros give "AB", and "ABCD" gives all four.
        uint32_t length = 0;
        while (length < width && bytes[length] != 0)
            ++length;
        return std::string(reinterpret_cast<const char*>(bytes), length);
    }

    int32_t writePart(FileAccessor& accessor, const uint8_t* data, uint32_t length)
    {
        // An empty part has no padding either, and its data may be null.
        if (length == 0)
            return 0;
        if (AccessorIo::writeFully(accessor, data, length) < 0
            || AccessorIo::writeZeros(accessor, BinaryAccessor::paddingSize(length)) < 0)
            return kResultAccess;
        return 0;
    }

} // namespace

MBDFAbstractBlock::MBDFAbstractBlock() = default;

MBDFAbstractBlock::~MBDFAbstractBlock() = default;

int32_t MBDFAbstractBlock::parse(const uint8_t* buffer, uint64_t length, uint64_t* consumed)
{
    // Runs before the arguments are tested, so after any failure the block is empty and consumed,
    // if given, is 0.
    clear();
    if (consumed)
        *consumed = 0;
    if (!buffer || length == 0)
        return kResultBadArgument;
    if (length < MBDFBlockHeader::kSize)
        return kResultFormat;
    MBDFBlockHeader header;
    std::memcpy(header.bytes(), buffer, MBDFBlockHeader::kSize);
    const uint32_t lengthA = header.lengthA();
    const uint32_t lengthB = header.lengthB();
    const uint64_t offsetB = MBDFBlockHeader::kSize + BinaryAccessor::alignedSize(lengthA);
    const uint64_t total = offsetB + BinaryAccessor::alignedSize(lengthB);
    // The buffer may be longer than the block but must hold it whole, with the padding of both
    // parts.
    if (length < offsetB || length < total)
        return kResultFormat;
    // Both copies are made before any member is set, so running out of memory cannot leave half a
    // block.
    std::unique_ptr<uint8_t[]> partA;
    std::unique_ptr<uint8_t[]> partB;
    if (lengthA > 0 && !(partA = copyPart(buffer + MBDFBlockHeader::kSize, lengthA)))
        return kResultMemory;
    if (lengthB > 0 && !(partB = copyPart(buffer + offsetB, lengthB)))
        return kResultMemory;
    m_header = header;
    m_dataA = std::move(partA);
    m_dataB = std::move(partB);
    // The padded total, so a following block starts this many bytes into the buffer.
    if (consumed)
        *consumed = total;
    return 0;
}

int32_t MBDFAbstractBlock::assign(MBDFAbstractBlock& other, bool deep)
{
    // Must come before clear, which would destroy the data about to be taken.
    if (&other == this)
        return 0;
    if (deep)
        return copyFrom(other);
    clear();
    m_header = other.m_header;
    m_dataA = std::move(other.m_dataA);
    m_dataB = std::move(other.m_dataB);
    // The moved parts are gone, so the other header must not go on announcing their lengths.
    other.clear();
    return 0;
}

int32_t MBDFAbstractBlock::setDataA(const uint8_t* data, uint32_t length)
{
    // The signature has to be set before any data.
    if (signature().empty()) {
        K_DBGBRK();
        return kResultMissing;
    }
    // Buffer and length are dropped together, so a failed copy leaves an empty part with length 0.
    // The data passed in must not point into the current part A, which is freed here.
    m_dataA.reset();
    m_header.setLengthA(0);
    if (!data || length == 0)
        return 0;
    m_dataA = copyPart(data, length);
    if (!m_dataA)
        return kResultMemory;
    m_header.setLengthA(length);
    return 0;
}

int32_t MBDFAbstractBlock::setDataB(const uint8_t* data, uint32_t length)
{
    if (signature().empty()) {
        K_DBGBRK();
        return kResultMissing;
    }
    // The same order and the same rule for the source pointer as in setDataA.
    m_dataB.reset();
    m_header.setLengthB(0);
    if (!data || length == 0)
        return 0;
    m_dataB = copyPart(data, length);
    if (!m_dataB)
        return kResultMemory;
    m_header.setLengthB(length);
    return 0;
}

int32_t MBDFAbstractBlock::clear()
{
    m_header.clear();
    m_dataA.reset();
    m_dataB.reset();
    return 0;
}

bool MBDFAbstractBlock::isNull() const
{
    return false;
}

bool MBDFAbstractBlock::isValid() const
{
    return m_header.tag()[0] != 0;
}

uint32_t MBDFAbstractBlock::signatureLength() const
{
    // The whole tag is signature here, which leaves no room for a name: name() is empty and
    // setName fails.
    return MBDFBlockHeader::kTagSize;
}

int32_t MBDFAbstractBlock::releaseDataB()
{
    // The length stays in the header, so totalSize does not change and a later load knows there is
    // data to fetch.
    m_dataB.reset();
    return 0;
}

int32_t MBDFAbstractBlock::readPart(FileAccessor& accessor, uint32_t length, std::unique_ptr<uint8_t[]>& part)
{
    part = allocatePart(length);
    if (!part)
        return kResultMemory;
    uint32_t got = 0;
    if (AccessorIo::readFully(accessor, part.get(), length, &got) < 0)
        return kResultAccess;
    // The read can succeed with fewer bytes at the end of the file; that counts as a damaged
    // format, not as an access failure.
    if (got < length)
        return kResultFormat;
    if (AccessorIo::seekForward(accessor, BinaryAccessor::paddingSize(length)) < 0)
        return kResultAccess;
    return 0;
}

int32_t MBDFAbstractBlock::read(FileAccessor& accessor, bool loadDataB)
{
    if (!accessor.isOpen())
        return kResultAccess;
    clear();
    uint32_t got = 0;
    if (AccessorIo::readFully(accessor, m_header.bytes(), MBDFBlockHeader::kSize, &got) < 0) {
        clear();
        return kResultAccess;
    }
    if (got < MBDFBlockHeader::kSize) {
        clear();
        return kResultFormat;
    }
    const uint32_t lengthA = m_header.lengthA();
    const uint32_t lengthB = m_header.lengthB();
    // Lengths come from the file: each part held in memory is bounded on its own.
    if (lengthA > kMaxPartInMemory || (loadDataB && lengthB > kMaxPartInMemory)) {
        K_DBGBRK();
        clear();
        return kResultFormat;
    }
    int32_t result = 0;
    if (lengthA > 0)
        result = readPart(accessor, lengthA, m_dataA);
    // Whether part B is read or skipped, the accessor ends behind its padding, at the next block.
    if (result == 0 && lengthB > 0) {
        if (loadDataB)
            result = readPart(accessor, lengthB, m_dataB);
        else if (AccessorIo::seekForward(accessor, BinaryAccessor::alignedSize(lengthB)) < 0)
            result = kResultAccess;
    }
    if (result < 0) {
        clear();
        return result;
    }
    return isValid() ? 0 : kResultFormat;
}

int32_t MBDFAbstractBlock::write(FileAccessor& accessor)
{
    // Otherwise the header would promise bytes that do not follow, and every later block would be
    // looked for in the wrong place.
    if (!isValid() || (m_header.lengthB() > 0 && !m_dataB)) {
        K_DBGBRK();
        return kResultMissing;
    }
    if (AccessorIo::writeFully(accessor, m_header.bytes(), MBDFBlockHeader::kSize) < 0)
        return kResultAccess;
    const int32_t result = writePart(accessor, m_dataA.get(), m_header.lengthA());
    if (result < 0)
        return result;
    return writePart(accessor, m_dataB.get(), m_header.lengthB());
}

std::string MBDFAbstractBlock::signature() const
{
    return textOf(m_header.tag(), signatureLength());
}

std::string MBDFAbstractBlock::name() const
{
    // The tag field holds the signature in its first bytes and the name in the rest: with width 4,
    // "ABCDxy" followed by zeros gives the name "xy".
    const uint32_t width = signatureLength();
    return textOf(m_header.tag() + width, MBDFBlockHeader::kTagSize - width);
}

std::string MBDFAbstractBlock::tagText() const
{
    // Stops at the first zero byte, so a name behind a signature that does not fill its width is
    // not included.
    return textOf(m_header.tag(), MBDFBlockHeader::kTagSize);
}

int32_t MBDFAbstractBlock::setSignature(const char* signature)
{
    if (!signature)
        return kResultBadArgument;
    return BinaryAccessor::copyTextPadded(m_header.tag(), signatureLength(), signature) < 0 ? kResultBadArgument : 0;
}

int32_t MBDFAbstractBlock::setName(const char* name)
{
    const uint32_t width = signatureLength();
    // Without this test the remaining width below would be zero or wrap around.
    if (width >= MBDFBlockHeader::kTagSize)
        return kResultBadArgument;
    return BinaryAccessor::copyTextPadded(m_header.tag() + width, MBDFBlockHeader::kTagSize - width, name) < 0
        ? kResultBadArgument
        : 0;
}

uint64_t MBDFAbstractBlock::sizeA(bool padded) const
{
    return padded ? BinaryAccessor::alignedSize(m_header.lengthA()) : m_header.lengthA();
}

uint64_t MBDFAbstractBlock::sizeB(bool padded) const
{
    return padded ? BinaryAccessor::alignedSize(m_header.lengthB()) : m_header.lengthB();
}

uint64_t MBDFAbstractBlock::totalSize() const
{
    // Reckoned from the header alone, so a part B that is not in memory counts as well; the
    // offsets in MBDF depend on this.
    return MBDFBlockHeader::kSize + sizeA(true) + sizeB(true);
}

bool MBDFAbstractBlock::isComplete() const
{
    return isValid() && (m_header.lengthB() == 0 || m_dataB);
}

int32_t MBDFAbstractBlock::copyFrom(const MBDFAbstractBlock& other)
{
    if (&other == this)
        return 0;
    clear();
    std::unique_ptr<uint8_t[]> partA;
    std::unique_ptr<uint8_t[]> partB;
    const uint32_t lengthA = other.m_header.lengthA();
    const uint32_t lengthB = other.m_header.lengthB();
    if (other.m_dataA && lengthA > 0 && !(partA = copyPart(other.m_dataA.get(), lengthA)))
        return kResultMemory;
    if (other.m_dataB && lengthB > 0 && !(partB = copyPart(other.m_dataB.get(), lengthB)))
        return kResultMemory;
    // The header is copied as it is, so a source without its part B in memory gives a copy that is
    // just as incomplete.
    m_header = other.m_header;
    m_dataA = std::move(partA);
    m_dataB = std::move(partB);
    return 0;
}

} // namespace FILECACHE
