#include "ossupport/IPv4Address.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using OSSUPPORT::IPv4Address;

constexpr int32_t kFailed = IPv4Address::kFailed;

TEST(IPv4AddressTest, ParseDottedTexts)
{
    struct Row {
        const char* text;
        int32_t result;
        uint32_t value;
    };
    const Row rows[] = {
        { "192.168.0.1", 0, 0xC0A80001u },
        { "10.0.0.1 and more", 0, 0x0A000001u }, // what follows the fourth number is not examined
        { "10.0.0.1.5", 0, 0x0A000001u },
        { "1..2.3", 0, 0x01000203u }, // an empty number counts 0
        { " 1. +2.3.4", 0, 0x01020304u }, // blanks and a sign before a number
        { "0.0.0.0", 0, 0 },
        { "255.255.255.255", 0, 0xFFFFFFFFu },
        { "192.168.0.256", kFailed, 0 },
        { "192.168.0", kFailed, 0 },
        { "192,168.0.1", kFailed, 0 },
        { "-1.0.0.0", kFailed, 0 },
        { "99999999999.0.0.0", kFailed, 0 },
        { "", kFailed, 0 },
        { nullptr, kFailed, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text != nullptr ? row.text : "(null)");
        // Starts with a value other than 0, so the rows with kFailed show that a failed parse
        // clears the address instead of keeping the old one.
        IPv4Address address(0x12345678u);
        EXPECT_EQ(address.parse(row.text), row.result);
        EXPECT_EQ(address.value(), row.value);
        EXPECT_EQ(OSSUPPORT::parseIPv4Text(row.text).value(), row.value);
    }
}

TEST(IPv4AddressTest, TextValueAndValidity)
{
    // A new address holds 0 and counts as not valid.
    IPv4Address address;
    EXPECT_FALSE(address.isValid());
    EXPECT_EQ(address.toString(), "0.0.0.0");
    address.setValue(0xC0A80001u);
    EXPECT_TRUE(address.isValid());
    EXPECT_EQ(address.toString(), "192.168.0.1");
    address.setValue(0xFFFFFFFEu);
    EXPECT_EQ(address.toString(), "255.255.255.254");
    address.clear();
    EXPECT_EQ(address.value(), 0u);
}

TEST(IPv4AddressTest, NetmaskFromPrefix)
{
    struct Row {
        uint32_t prefix;
        int32_t result;
        uint32_t value;
    };
    // Unlike parse, a refused prefix leaves the previous value in place.
    const uint32_t before = 0x0A0B0C0Du;
    // Prefixes 1 to 30 are accepted. The mask has that many leading one bits: 30 leaves two zero
    // bits, which gives 0xFFFFFFFC. 0, 31 and 32 are refused.
    const Row rows[] = {
        { 24, 0, 0xFFFFFF00u },
        { 1, 0, 0x80000000u },
        { 30, 0, 0xFFFFFFFCu },
        { 16, 0, 0xFFFF0000u },
        { 31, kFailed, before },
        { 32, kFailed, before },
        { 0, kFailed, before },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.prefix);
        IPv4Address mask(before);
        EXPECT_EQ(mask.netmaskFromPrefix(row.prefix), row.result);
        EXPECT_EQ(mask.value(), row.value);
    }
}

} // namespace
