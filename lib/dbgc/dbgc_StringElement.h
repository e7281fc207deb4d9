#pragma once

#include <cstdint>

namespace DBGC {

// One console argument: a view on a NUL-terminated text owned by the console, or null (the
// element after the last argument is always null).
class StringElement {
public:
    StringElement() = default;
    explicit StringElement(const char* text) : m_text(text) {}

    void set(const char* text) { m_text = text; }
    const char* get() const { return m_text; }
    bool isNull() const { return m_text == nullptr; }
    // 0 for null.
    uint32_t length() const;
    // Same length and the same letters ignoring ASCII case; false when either side is null.
    bool equals(const char* name) const;
    // Decimal value, 0 for null or no digits.
    uint32_t toUInt() const;
    // 0, or 0x80000000 for null, a bad base or a text without digits (value then 0).
    int32_t toUInt(uint32_t base, uint32_t& value) const;

private:
    const char* m_text = nullptr;
};

} // namespace DBGC
