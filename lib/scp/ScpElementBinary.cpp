/*
 * Owns one byte block and converts it to and from Base64 text. Every replacement or release goes
 * through releaseBlock, so a pointer obtained from getData is dead after clear, allocate or
 * decode.
 */
#include "scp/ScpElementBinary.h"

#include "klib/HeapBlock.h"
#include "scp/ScpBase64.h"
#include "scp/ScpResult.h"

namespace SCP {

ScpElementBinary::~ScpElementBinary()
{
    releaseBlock();
}

void ScpElementBinary::releaseBlock()
{
    KLIB::releaseArray(m_block);
    m_block = nullptr;
    // Needed for allocate, which returns without setting a size when it gets no memory.
    m_size = 0;
}

int32_t ScpElementBinary::clear()
{
    releaseBlock();
    markSet(false);
    return kScpOk;
}

int32_t ScpElementBinary::allocate(uint32_t size)
{
    releaseBlock();
    m_block = KLIB::allocateArray<uint8_t>(0, kBlockTag, size);
    if (m_block == nullptr)
        return kScpNoMemory;
    m_size = size;
    return kScpOk;
}

int32_t ScpElementBinary::getData(uint8_t** data) const
{
    // A block allocated with size 0 counts as no data, just like a missing one.
    if (m_block == nullptr || m_size == 0) {
        *data = nullptr;
        return kScpNoData;
    }
    *data = m_block;
    return kScpOk;
}

int32_t ScpElementBinary::decode(const ScpTokenStore& tokens)
{
    // Without memory there is no block and nothing is written; the element still ends set.
    static_cast<void>(allocate(kDecodeBlockSize));
    // The sink is built from what allocate left behind: 512 bytes, or null with size 0.
    Base64DecodeSrc source(tokens);
    Base64DecodeSink sink(m_block, m_size);
    Base64Encoder().decode(source, sink);
    markSet(true);
    return kScpOk;
}

int32_t ScpElementBinary::encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const
{
    Base64EncodeSrc source(m_block, m_size);
    Base64EncodeSink sink(ring);
    Base64Encoder().encode(source, sink);
    return kScpOk;
}

} // namespace SCP
