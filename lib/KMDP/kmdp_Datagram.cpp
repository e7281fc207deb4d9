/*
 * Checks a received meter datagram in place and passes its blocks to the accessor without copying
 * them. The fixed header must match first; then each block's header yields its own length, which
 * leads to the next block. Blocks handed over before a malformed one stay delivered.
 */
#include "KMDP/kmdp_Datagram.h"

#include "KMDP/IClientMeterDataAccessor.h"

#include <cstring>

namespace KMDP {
namespace {

    constexpr uint8_t kMagic[4] = { 'K', 'M', 'D', 'P' };
    constexpr uint32_t kBlockHeaderSize = 8;
    constexpr uint8_t kMoreBit = 0x80;
    constexpr uint8_t kExtensionBit = 0x40;
    constexpr uint8_t kTypeBits = 0x1F;
    // Bytes per element, indexed by block type; types 10 to 31 fit the type bits but are refused
    // before the lookup.
    constexpr uint8_t kElementSizes[10] = { 1, 1, 1, 1, 2, 1, 2, 2, 1, 1 };

    uint16_t readWord(const uint8_t* bytes)
    {
        return static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
    }

    bool tagMatches(const uint8_t* field, const char* tag)
    {
        const size_t tagLength = std::strlen(tag);
        if (tagLength > 4 || std::memcmp(field, tag, tagLength) != 0)
            return false;
        // A shorter tag must be padded with zeros: "TZ8" matches only if the fourth byte is 0.
        for (size_t index = tagLength; index < 4; ++index) {
            if (field[index] != 0)
                return false;
        }
        return true;
    }

} // namespace

int32_t parseMeterDatagram(const uint8_t* datagram, uint32_t length, const uint8_t* consoleAddress,
    const char* productTag, IClientMeterDataAccessor* accessor)
{
    if (datagram == nullptr || length < kDatagramHeaderSize)
        return kResultShort;
    if (consoleAddress == nullptr || productTag == nullptr || std::memcmp(datagram, kMagic, 4) != 0
        || std::memcmp(datagram + 4, consoleAddress, kConsoleAddressSize) != 0 || !tagMatches(datagram + 12, productTag))
        return kResultForeign;

    uint64_t offset = kDatagramHeaderSize;
    while (offset < length) {
        const uint8_t* block = datagram + offset;
        const uint64_t remaining = length - offset;
        if (remaining < kBlockHeaderSize)
            return kResultBadBlock;
        KMDPBlockHeader header {};
        header.control = block[0];
        header.type = static_cast<uint8_t>(block[0] & kTypeBits);
        header.meterPoint = block[1];
        header.firstElement = readWord(block + 4);
        header.elementCount = readWord(block + 6);
        uint64_t headerSize = kBlockHeaderSize;
        if ((block[0] & kExtensionBit) != 0) {
            if (remaining < kBlockHeaderSize + 2)
                return kResultBadBlock;
            // The length counts from its own two-byte word: 6 puts the elements at block + 14. At
            // least one byte must follow the extension.
            const uint32_t extension = readWord(block + kBlockHeaderSize) & 0x7FFF;
            headerSize += extension;
            if (extension > kMaximumExtension || remaining <= headerSize)
                return kResultBadBlock;
            header.extension = block + kBlockHeaderSize;
            header.extensionLength = static_cast<uint16_t>(extension);
        }
        if (header.type >= sizeof(kElementSizes))
            return kResultBadBlock;
        // At most 65535 * 2 = 131070, so the later cast to 32 bits loses nothing.
        const uint64_t elementBytes = static_cast<uint64_t>(header.elementCount) * kElementSizes[header.type];
        if (headerSize + elementBytes > remaining)
            return kResultBadBlock;
        // The header is a local and the other pointers lead into the caller's buffer, so the
        // accessor must copy what it keeps.
        if (accessor != nullptr)
            accessor->putMeterBlock(&header, block + headerSize, static_cast<uint32_t>(elementBytes));
        // Without this bit the block is the last one, and bytes after it are ignored.
        if ((block[0] & kMoreBit) == 0)
            return 0;
        // A first block of type 4 with 3 elements and no extension takes 8 + 3 * 2 = 14 bytes, so
        // the next starts at 20 + 14 = 34.
        offset += headerSize + elementBytes;
    }
    return 0;
}

} // namespace KMDP
