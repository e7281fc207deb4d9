#pragma once

#include <cstdint>

class KVariant;

// A typed view of a memory block as an array of values of one KVariant type: integers of 1, 2
// or 4 bytes, floats, fixed-width texts or fixed-size blocks, back to back in host byte order.
// An owning array takes a zero-filled block of heap 0; a view never frees. An array whose
// arguments fail the checks is invalid (type 5) and refuses every access with 0x80010001.
class KVariantArray
{
public:
    static constexpr uint32_t kMaxOwnedCount = 1024;
    static constexpr uint32_t kMaxOwnedBytes = 0xFFFFFF;

    // 0x10000 when the type and element size fit together, else 0x80010001.
    static int32_t checkType(uint32_t type, uint32_t elementSize);

    // Owning: count 1 to 1024, at most 0xFFFFFF bytes in all.
    KVariantArray(uint32_t type, uint32_t elementSize, uint32_t count);
    // A view over the caller's memory (any count above 0).
    KVariantArray(void* data, uint32_t type, uint32_t elementSize, uint32_t count);
    KVariantArray(const KVariantArray&) = delete;
    KVariantArray& operator=(const KVariantArray&) = delete;
    virtual ~KVariantArray();

    // Element index into out; 0x10000, or 0x80010001 for a null out, a bad index or an invalid
    // array; a text or block element answers what storing it into out answered.
    int32_t getAt(KVariant* out, uint32_t index) const;
    // Writes the value into element index. Numbers of another kind (and negative values into an
    // unsigned array) leave the element unchanged and still answer 0x10000; a text array needs a
    // text and a binary array a block, else 0x80010001.
    int32_t setAt(uint32_t index, const KVariant& value);

    bool isValid() const;
    uint32_t getType() const { return m_type; }
    uint32_t getElementSize() const { return m_elementSize; }
    uint32_t getCount() const { return m_count; }
    const void* data() const { return m_pMemory; }
    void* data() { return m_pMemory; }

private:
    uint8_t* element(uint32_t index) const;

    uint8_t* m_pMemory = nullptr;
    uint32_t m_type = 5;
    uint32_t m_elementSize = 0;
    uint32_t m_count = 0;
    bool m_ownsMemory = false;
};
