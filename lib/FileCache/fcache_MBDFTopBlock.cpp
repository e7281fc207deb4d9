/*
 * Builds and reads the leading block of an archive, whose part A is a record with fixed offsets.
 * set() fills the record on the stack and hands it to the base class; the getters read it back at
 * the same offsets, each only after isValid() has shown that the bytes are there.
 */
#include "FileCache/fcache_MBDFTopBlock.h"

#include "FileCache/fcache_BinaryAccessor.h"
#include "FileCache/fcache_IMBDFBlockFactory.h"
#include "FileCache/fcache_MBDFBlockRegistry.h"
#include "FileCache/fcache_ResultCodes.h"

#include <cstring>
#include <mutex>

namespace FILECACHE {

namespace {
    // The 12 characters of the signature without its terminator.
    constexpr uint32_t kSignatureWidth = 12;
    constexpr uint32_t kVersionOffset = 16;
    // 16 bytes of text and 4 of version come first; 20 plus 16 id bytes gives kPartASize, 36.
    constexpr uint32_t kFileIdOffset = 20;
} // namespace

bool MBDFTopBlock::isValid() const
{
    return std::memcmp(header().tag(), kSignature, kSignatureWidth) == 0 && header().lengthA() >= kPartASize
        && dataA() != nullptr;
}

uint32_t MBDFTopBlock::signatureLength() const
{
    return kSignatureWidth;
}

int32_t MBDFTopBlock::set(
    const char* documentType, const char* product, uint32_t version, const uint8_t* id, uint32_t idLength)
{
    // Comes before the argument check, so a refused call leaves no old content either.
    clear();
    if (!id || idLength == 0 || idLength > kFileIdSize)
        return kResultBadArgument;
    uint8_t partA[kPartASize];
    if (BinaryAccessor::copyTextPadded(partA, kProductSize, product) < 0
        || BinaryAccessor::putUInt(partA + kVersionOffset, 4, version, true) < 0
        || BinaryAccessor::copyBytesPadded(partA + kFileIdOffset, kFileIdSize, id, idLength) < 0
        || setSignature(kSignature) < 0 || setName(documentType) < 0 || setDataA(partA, kPartASize) < 0) {
        // Signature and name may already be set when a later step fails.
        clear();
        return kResultBadArgument;
    }
    return 0;
}

std::string MBDFTopBlock::productName() const
{
    if (!isValid())
        return std::string();
    const uint8_t* product = dataA();
    uint32_t length = 0;
    // A text of the full 16 bytes has no terminator, so the width ends the loop too.
    while (length < kProductSize && product[length] != 0)
        ++length;
    return std::string(reinterpret_cast<const char*>(product), length);
}

uint32_t MBDFTopBlock::version() const
{
    return isValid() ? BinaryAccessor::getUInt(dataA() + kVersionOffset, 4, true) : 0;
}

const uint8_t* MBDFTopBlock::fileId() const
{
    return isValid() ? dataA() + kFileIdOffset : nullptr;
}

void registerTopBlockFactory()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Static, because the registry is given its address.
        static MBDFBlockFactory<MBDFTopBlock> factory;
        MBDFBlockRegistry::add(MBDFTopBlock::kSignature, &factory);
    });
}

} // namespace FILECACHE
