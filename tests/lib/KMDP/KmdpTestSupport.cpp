/*
 * Builds meter datagrams as raw bytes and records what the parser hands over. A test joins one
 * header with any number of blocks, and the recorder keeps each block's header fields and length
 * under a lock, so they can be read from another thread.
 */
#include "KmdpTestSupport.h"

#include <algorithm>
#include <cstring>

namespace KmdpTest {

Bytes header(const uint8_t* consoleIPv4, const std::string& tag)
{
    Bytes bytes(20, 0);
    std::memcpy(bytes.data(), "KMDP", 4);
    std::memcpy(bytes.data() + 4, consoleIPv4, 4);
    std::memcpy(bytes.data() + 12, tag.data(), std::min<size_t>(tag.size(), 4));
    return bytes;
}

// The count and the number of element bytes are independent, so a block can claim more elements
// than it carries.
Bytes block(uint8_t control, uint16_t count, uint32_t elementBytes, uint32_t extensionLength)
{
    Bytes bytes = { control, 7, 0, 0, 0, 3, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count) };
    if ((control & 0x40) != 0) {
        Bytes extension(extensionLength, 0xEE);
        // At least two bytes are needed to write the length field. Only extensionLength of them
        // are then copied, so a length of 1 gives a cut-off field.
        extension.resize(std::max<uint32_t>(extensionLength, 2));
        extension[0] = static_cast<uint8_t>(extensionLength >> 8);
        extension[1] = static_cast<uint8_t>(extensionLength);
        bytes.insert(bytes.end(), extension.begin(), extension.begin() + extensionLength);
    }
    bytes.resize(bytes.size() + elementBytes, 0x5A);
    return bytes;
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Records the block even when elements is null, and only then returns -1.
int32_t RecordingAccessor::putMeterBlock(const KMDP::KMDPBlockHeader* header, const uint8_t* elements, uint32_t length)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_blocks.push_back(
        { header->type, header->meterPoint, header->firstElement, header->elementCount, header->extensionLength, length });
    return elements != nullptr ? 0 : -1;
}

std::vector<Received> RecordingAccessor::blocks()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_blocks;
}

} // namespace KmdpTest
