#pragma once

#include "scp/ScpElement.h"

#include <cstdint>

namespace SCP {

// A byte block written as Base64; a decode takes the rest of the line into a fresh 512-byte block.
class ScpElementBinary : public ScpElement
{
public:
    static constexpr uint32_t kDecodeBlockSize = 512;
    static constexpr const char* kBlockTag = "ScpElementBinary";

    ScpElementBinary() = default;
    ScpElementBinary(const ScpElementBinary&) = delete;
    ScpElementBinary& operator=(const ScpElementBinary&) = delete;
    ~ScpElementBinary() override;

    int32_t clear() override;
    int32_t decode(const ScpTokenStore& tokens) override;
    // Base64 of the whole block; characters that do not fit are dropped and the result is still 0.
    int32_t encode(int32_t json, int32_t utf8, ScpOutputRing& ring) const override;

    // Replaces the block by a zero-filled one of that size; 0x80000007 (no block) without memory.
    int32_t allocate(uint32_t size);
    // 0x80000008 (and null) without a block or with size 0.
    int32_t getData(uint8_t** data) const;
    uint32_t getSize() const { return m_size; }

private:
    void releaseBlock();

    uint8_t* m_block = nullptr;
    uint32_t m_size = 0;
};

} // namespace SCP
