/*
 * Packs texts one behind the other into a single block and hands back each one's offset and
 * length. The block is either owned (create, createFrom) or borrowed (attach), which decides
 * whether release frees it. A block must be in place before store or textAt can give a text. After
 * attach or createFrom it counts as full, so store finds room only after create.
 */
#include "mms/StringMemoryFactory.h"

#include <cstring>

#include "mms/MmsResult.h"
#include "mms/MmsText.h"
#include "mms/SharedMemWrapper.h"

namespace MMS {

int32_t StringMemoryFactory::create(const SharedMemWrapper* memory, uint32_t size)
{
    if (m_block != nullptr)
        return kResultBadArgument;
    if (memory == nullptr)
        return kResultInternal;
    if (size == 0)
        return kResultOk;
    auto* block = static_cast<uint8_t*>(memory->allocateZeroed(size));
    if (block == nullptr)
        return kResultNoMemory;
    m_block = block;
    m_capacity = size;
    m_used = 0;
    m_owned = 1;
    return kResultOk;
}

int32_t StringMemoryFactory::store(uint32_t* offset, uint32_t* storedLength, const char* text, uint32_t length,
                                   bool skipEmpty)
{
    if (offset == nullptr || storedLength == nullptr)
        return kResultBadArgument;
    *offset = 0;
    *storedLength = 0;
    if (length == 0)
        return kResultOk;
    uint32_t bytes = length;
    if (text != nullptr) {
        const uint32_t textLength = mmsTextLength(text, length);
        if (textLength == 0 && skipEmpty)
            return kResultOk;
        // With length 8, "abc" takes 4 bytes including its NUL, while an 8-byte text takes 8 and
        // has none. An empty text that is not skipped still takes 1 byte.
        bytes = textLength < length ? textLength + 1 : length;
    }
    // Room is checked before any copy, so a refused text leaves the pool as it was.
    if (m_block == nullptr || m_used > m_capacity || bytes > m_capacity - m_used)
        return kResultBadArgument;
    // A shorter text brings its NUL along; the reserved room is already zero.
    if (text != nullptr)
        std::memcpy(m_block + m_used, text, bytes);
    *offset = m_used;
    *storedLength = bytes;
    m_used += bytes;
    return kResultOk;
}

int32_t StringMemoryFactory::release(const SharedMemWrapper* memory)
{
    if (memory == nullptr)
        return kResultOk;
    // A borrowed block is not freed here, only forgotten below.
    if (m_owned != 0)
        memory->free(m_block);
    m_block = nullptr;
    m_capacity = 0;
    m_used = 0;
    m_owned = 0;
    return kResultOk;
}

int32_t StringMemoryFactory::attach(uint8_t* block, uint32_t size)
{
    if (block == nullptr || size == 0)
        return kResultOk;
    // Replacing an owned block would lose the pointer release needs to free it; a borrowed one may
    // be replaced.
    if (m_owned != 0)
        return kResultInternal;
    m_block = block;
    m_capacity = size;
    m_used = size;
    return kResultOk;
}

int32_t StringMemoryFactory::createFrom(const SharedMemWrapper* memory, const uint8_t* bytes, uint32_t size)
{
    if (bytes == nullptr || size == 0)
        return kResultOk;
    const int32_t result = create(memory, size);
    if (isFailure(result))
        return result;
    std::memcpy(m_block, bytes, size);
    m_used = size;
    return kResultOk;
}

const char* StringMemoryFactory::textAt(uint32_t offset, uint32_t maxLength, uint32_t* available) const
{
    if (available != nullptr)
        *available = 0;
    if (m_block == nullptr || offset >= m_capacity)
        return nullptr;
    // At capacity 100, offset 90 leaves room for 10, so maxLength 20 gives 10. The text may lack a
    // NUL, so readers must stop at this count.
    const uint32_t room = m_capacity - offset;
    if (available != nullptr)
        *available = maxLength < room ? maxLength : room;
    return reinterpret_cast<const char*>(m_block + offset);
}

} // namespace MMS
