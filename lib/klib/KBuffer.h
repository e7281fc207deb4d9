#pragma once

#include <cstddef>
#include <cstdint>

namespace KLIB {

// A zero-filled byte buffer of a requested size from the process heap (heap 0). A buffer whose
// allocation failed (or of size 0) has no data and size 0.
class KBuffer
{
public:
    explicit KBuffer(size_t size, const char* tag = "KLIB::KBuffer");
    KBuffer(const KBuffer&) = delete;
    KBuffer& operator=(const KBuffer&) = delete;
    KBuffer(KBuffer&& other) noexcept;
    KBuffer& operator=(KBuffer&& other) noexcept;
    ~KBuffer();

    uint8_t* data() { return m_data; }
    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool isValid() const { return m_data != nullptr; }

private:
    void release();

    uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

} // namespace KLIB
