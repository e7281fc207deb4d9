/*
 * Converts between dotted IPv4 text and one 32-bit value, and builds netmasks from prefix lengths.
 * Parsing gathers the fields in a local, so a failure part-way leaves the address at 0.
 */
#include "ossupport/IPv4Address.h"

#include "klib/Format.h"
#include "klib/IntegerParse.h"

namespace OSSUPPORT {
namespace {

    constexpr uint32_t kUnbounded = 0xFFFFFFFFu;

} // namespace

int32_t IPv4Address::parse(const char* text)
{
    m_value = 0;
    if (text == nullptr)
        return kFailed;
    uint32_t value = 0;
    for (int field = 0; field < 4; ++field) {
        uint32_t number = 0;
        const char* end = text;
        if (parseUnsignedInteger(&number, text, &end, 10, kUnbounded) == static_cast<int32_t>(0x80000001u)
            || number > 255)
            return kFailed;
        value = (value << 8) | number;
        text = end;
        if (field < 3 && *text++ != '.')
            return kFailed;
    }
    m_value = value;
    return 0;
}

std::string IPv4Address::toString() const
{
    // Exactly enough for four three-digit fields, three dots and the terminator.
    char text[16];
    formatText(text, sizeof(text), nullptr, "%d.%d.%d.%d", static_cast<int32_t>(m_value >> 24),
        static_cast<int32_t>((m_value >> 16) & 0xFF), static_cast<int32_t>((m_value >> 8) & 0xFF),
        static_cast<int32_t>(m_value & 0xFF));
    return text;
}

int32_t IPv4Address::netmaskFromPrefix(uint32_t prefixLength)
{
    if (prefixLength < 1 || prefixLength > 30)
        return kFailed;
    // Length 24 shifts by 8 and gives 0xFFFFFF00. The range check also keeps out 0, whose shift by
    // 32 would be undefined.
    m_value = 0xFFFFFFFFu << (32 - prefixLength);
    return 0;
}

IPv4Address parseIPv4Text(const char* text)
{
    IPv4Address address;
    address.parse(text);
    return address;
}

} // namespace OSSUPPORT
