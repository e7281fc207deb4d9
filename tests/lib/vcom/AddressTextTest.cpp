/*
 * Checks the conversion between address texts and bytes, first through the plain functions
 * vsockTextToAddress and vsockAddressToText, then through the VComSocketAddress class. Tables list
 * the accepted and refused texts, and expectParsed runs a row and also checks what happens to the
 * output record. The formatting test feeds its own text back into the parser, so both directions
 * have to agree.
 */
#include "vcom/VComSocketAddress.h"
#include "vcom/vsock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kRefused = static_cast<int32_t>(0x80000000u);
constexpr int32_t kTrailingAfterZero = static_cast<int32_t>(0xFACE0000u);

struct TextRow {
    const char* text;
    int32_t result;
    std::vector<uint8_t> bytes; // when accepted
};

void expectParsed(int32_t family, const TextRow& row)
{
    SCOPED_TRACE(row.text);
    VSockHostAddress address {};
    // A marker value: a refused text must leave it at 77, an accepted one must reset it to 0.
    address.scopeId = 77;
    // A failed ASSERT returns from this helper only, so the caller's loop goes on with the next
    // row.
    ASSERT_EQ(vsockTextToAddress(family, row.text, &address), row.result);
    if (row.result != 0) {
        EXPECT_EQ(address.scopeId, 77u); // untouched
        return;
    }
    EXPECT_EQ(address.family, family);
    EXPECT_EQ(address.scopeId, 0u);
    std::vector<uint8_t> expected = row.bytes;
    // A row lists just the leading bytes; the rest of the 16 must be zero. For IPv4 this also
    // proves that the 12 unused bytes are cleared.
    expected.resize(16, 0);
    EXPECT_EQ(std::vector<uint8_t>(address.address, address.address + 16), expected);
}

TEST(AddressTextTest, IPv4Texts)
{
    // A group must have a digit, stay within 255 and not put another digit after a leading zero,
    // which is why "00" is refused while "0" passes. In "1x2" the x is dropped and the digits join
    // to 12, but a stray character before the first digit is refused.
    const TextRow rows[] = {
        { "192.168.0.10", 0, { 192, 168, 0, 10 } },
        { "0.0.0.0", 0, { 0, 0, 0, 0 } },
        { "255.255.255.255", 0, { 255, 255, 255, 255 } },
        { "1x2.3.4.5", 0, { 12, 3, 4, 5 } }, // stray characters inside a group are skipped
        { "192.168.00.1", kRefused, {} },
        { "256.1.1.1", kRefused, {} },
        { "1.2.3", kRefused, {} },
        { "1.2.3.4.5", kRefused, {} },
        { "1..2.3", kRefused, {} },
        { ".1.2.3", kRefused, {} },
        { " 1.2.3.4", kRefused, {} },
        { "", kRefused, {} },
        { "1.2.3.0x", kTrailingAfterZero, {} },
    };
    for (const TextRow& row : rows)
        expectParsed(VSOCK_FAMILY_IPV4, row);
}

TEST(AddressTextTest, IPv6Texts)
{
    const std::vector<uint8_t> loopback = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
    const std::vector<uint8_t> documentation = { 0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1 };
    const std::vector<uint8_t> mapped = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 192, 168, 1, 2 };
    const TextRow rows[] = {
        { "::1", 0, loopback },
        { "::", 0, {} },
        { "2001:db8::1:0:0:1", 0, documentation },
        { "2001:DB8:0:0:1:0:0:1", 0, documentation },
        { "::ffff:192.168.1.2", 0, mapped },
        { "0:0:0:0:0:FFFF:192.168.1.2", 0, mapped },
        { "::192.168.1.2", 0, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 192, 168, 1, 2 } },
        { "1::", 0, { 0, 1 } },
        { "1::2::3", kRefused, {} },
        { "::1::", kRefused, {} },
        { ":::", kRefused, {} },
        { ":1::2", kRefused, {} },
        { "1:2:3:4:5:6:7", kRefused, {} },
        { "1:2:3:4:5:6:7:8:9", kRefused, {} },
        { "1:2:3:4::5:6:7:8", kRefused, {} },
        { "1:2:3:4:5:6:7:", kRefused, {} },
        { "10000::", kRefused, {} },
        { "12g4::", kRefused, {} },
        { "1::ffff:1.2.3.4", kRefused, {} },
        { "::fffe:1.2.3.4", kRefused, {} },
        { "", kRefused, {} },
    };
    for (const TextRow& row : rows)
        expectParsed(VSOCK_FAMILY_IPV6, row);
}

struct FormatRow {
    int32_t family;
    std::vector<uint8_t> bytes;
    const char* text;
};

TEST(AddressTextTest, AddressesToText)
{
    // Groups are written in upper case without leading zeros, and one run of zero groups becomes
    // "::". The longest run wins: 1:0:2:0:0:3:0:4 gives "1:0:2::3:0:4". Of equal runs the first is
    // taken, as in FE80::ABCD:0:0:0, and a single zero group is never shortened. The ffff-mapped
    // form ends in dotted decimals.
    const FormatRow rows[] = {
        { VSOCK_FAMILY_IPV4, { 192, 168, 0, 10 }, "192.168.0.10" },
        { VSOCK_FAMILY_IPV4, { 0, 0, 0, 0 }, "0.0.0.0" },
        { VSOCK_FAMILY_IPV6, { 0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1 }, "2001:DB8::1:0:0:1" },
        { VSOCK_FAMILY_IPV6, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }, "::1" },
        { VSOCK_FAMILY_IPV6, {}, "::" },
        { VSOCK_FAMILY_IPV6, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 10, 0, 0, 1 }, "::FFFF:10.0.0.1" },
        { VSOCK_FAMILY_IPV6, { 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4 }, "1:0:2::3:0:4" },
        { VSOCK_FAMILY_IPV6, { 0, 1, 0, 0, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 0 }, "1:0:2:3:4:5:6:0" },
        { VSOCK_FAMILY_IPV6, { 0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0xab, 0xcd, 0, 0, 0, 0, 0, 0 }, "FE80::ABCD:0:0:0" },
    };
    for (const FormatRow& row : rows) {
        SCOPED_TRACE(row.text);
        VSockHostAddress address {};
        address.family = row.family;
        std::copy(row.bytes.begin(), row.bytes.end(), address.address);
        char text[48];
        ASSERT_EQ(vsockAddressToText(&address, text, sizeof(text)), 0);
        EXPECT_STREQ(text, row.text);
        // The exact room is enough; one byte less is refused.
        const auto needed = static_cast<uint32_t>(std::strlen(row.text) + 1);
        EXPECT_EQ(vsockAddressToText(&address, text, needed), 0);
        // The room has to include the terminating zero: "::1" needs 4 bytes, and 3 are refused.
        EXPECT_EQ(vsockAddressToText(&address, text, needed - 1), kRefused);
        // What is written reads back as the same address.
        VSockHostAddress again {};
        ASSERT_EQ(vsockTextToAddress(row.family, row.text, &again), 0);
        EXPECT_EQ(std::memcmp(again.address, address.address, 16), 0);
    }
}

TEST(AddressTextTest, FamilyAndNullArguments)
{
    VSockHostAddress address {};
    char text[48];
    EXPECT_EQ(vsockTextToAddress(5, "1.2.3.4", &address), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsockTextToAddress(VSOCK_FAMILY_IPV4, nullptr, &address), VSOCK_E_ARGUMENT);
    EXPECT_EQ(vsockTextToAddress(VSOCK_FAMILY_IPV4, "1.2.3.4", nullptr), VSOCK_E_ARGUMENT);
    // The zeroed record has family 0, which is neither IPv4 nor IPv6, so it cannot be formatted.
    EXPECT_EQ(vsockAddressToText(&address, text, sizeof(text)), VSOCK_E_ARGUMENT); // family 0
    EXPECT_EQ(vsockAddressToText(nullptr, text, sizeof(text)), VSOCK_E_ARGUMENT);
}

TEST(VComSocketAddressTest, TextBytesAndClear)
{
    VCOM::VComSocketAddress address;
    char text[48];
    uint8_t bytes[16];
    // A fresh object holds no family yet, so both ways of reading it fail.
    EXPECT_EQ(address.toText(text, sizeof(text)), VCOM::VComSocketAddress::kFailed);
    EXPECT_EQ(address.getAddressBytes(bytes, sizeof(bytes)), VCOM::VComSocketAddress::kFailed);

    ASSERT_EQ(address.setAddress(VSOCK_FAMILY_IPV4, "10.1.2.3"), 0);
    EXPECT_EQ(address.setAddress(VSOCK_FAMILY_IPV4, "10.1.2.300"), VCOM::VComSocketAddress::kFailed);
    ASSERT_EQ(address.toText(text, sizeof(text)), 0);
    EXPECT_STREQ(text, "10.1.2.3"); // a refused text leaves the address as it was
    // The 0xAA filling shows how far the next call writes: asked for 6 bytes it stores 10, 1, 2, 3
    // and two zeros, and the seventh byte stays 0xAA.
    std::memset(bytes, 0xAA, sizeof(bytes));
    ASSERT_EQ(address.getAddressBytes(bytes, 6), 0);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 7), (std::vector<uint8_t> { 10, 1, 2, 3, 0, 0, 0xAA }));
    EXPECT_EQ(address.getAddressBytes(bytes, 3), VCOM::VComSocketAddress::kFailed);

    ASSERT_EQ(address.setAddress(VSOCK_FAMILY_IPV6, "::1"), 0);
    // The least room depends on the family: 4 bytes are enough for IPv4, but an IPv6 address needs
    // 16 and is not cut short.
    EXPECT_EQ(address.getAddressBytes(bytes, 4), VCOM::VComSocketAddress::kFailed);
    ASSERT_EQ(address.getAddressBytes(bytes, 16), 0);
    EXPECT_EQ(bytes[15], 1);

    const VSockAddress record = address.withPort(50002);
    EXPECT_EQ(record.port, 50002);
    EXPECT_EQ(record.host.family, VSOCK_FAMILY_IPV6);
    address.clear();
    EXPECT_EQ(address.family(), 0);
}

} // namespace
