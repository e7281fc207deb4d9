#pragma once

#include <cstdint>
#include <string>

namespace OSSUPPORT {

// An IPv4 address as one 32-bit value; the first dotted field is the most
// significant byte; 0 means no address.
class IPv4Address {
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    IPv4Address() = default;
    explicit IPv4Address(uint32_t value)
        : m_value(value)
    {
    }

    uint32_t value() const { return m_value; }
    void setValue(uint32_t value) { m_value = value; }
    void clear() { m_value = 0; }
    bool isValid() const { return m_value != 0; }

    // Dotted text: four decimal numbers of at most 255 (leading blanks and a sign
    // allowed before each, an empty number counts 0), "." after each of the first
    // three; what follows the fourth is not examined. A null or invalid text gives
    // the value 0 and kFailed.
    int32_t parse(const char* text);
    // "%d.%d.%d.%d", most significant byte first.
    std::string toString() const;
    // The mask of prefixLength leading one bits for 1 to 30; any other length
    // answers kFailed and keeps the value.
    int32_t netmaskFromPrefix(uint32_t prefixLength);

private:
    uint32_t m_value = 0;
};

// The address of a dotted text as IPv4Address::parse reads it; 0 when null or invalid.
IPv4Address parseIPv4Text(const char* text);

} // namespace OSSUPPORT
