/*
 * Checks the reading and writing of KSDP datagrams. A good announcement is parsed field by field,
 * a search is built and parsed back, and copies of the good datagram with one thing spoiled must
 * each be refused.
 */
#include "KSDP/ksdp_datagram.h"
#include "KsdpTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits with the high byte first: 1307 becomes 05 1B. Both bytes must already
// exist, as the vector is not grown.
void setWord(Bytes& bytes, size_t at, uint32_t value)
{
    bytes[at] = static_cast<uint8_t>(value >> 8);
    bytes[at + 1] = static_cast<uint8_t>(value);
}

// "_kpax-tz" (t = 8) with one text "Korvan" (p = 7): L = 42, 48 bytes.
Bytes good()
{
    return KsdpTest::announcement(KsdpTest::kType, "10.1.2.3", { "Korvan" }, 0x05);
}

TEST(KsdpDatagramTest, AnnouncementParsesIntoRecord)
{
    const Bytes datagram = good();
    ASSERT_EQ(datagram.size(), 48u);
    KsdpServiceRecord record {};
    ASSERT_TRUE(KSDP::parseDatagram(datagram.data(), static_cast<uint32_t>(datagram.size()), &record));
    EXPECT_EQ(record.kind, KSDP_KIND_ANNOUNCEMENT);
    EXPECT_EQ(record.lowerFlags, 0x05);
    EXPECT_EQ(record.upperFlags, 0);
    // The announcement bit 0x80 together with the lower flags 0x05.
    EXPECT_EQ(record.rawFlags, 0x85);
    EXPECT_EQ(record.interfaceAddress.family, VSOCK_FAMILY_IPV4);
    EXPECT_EQ(record.interfaceAddress.address[3], 3);
    EXPECT_EQ(record.hardwareAddress[5], 0x55);
    EXPECT_EQ(std::string(record.type, record.typeLength), KsdpTest::kType);
    // The payload keeps the length byte in front of each text, so "Korvan" takes 7 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.payload), record.payloadLength), "\x06Korvan");
}

TEST(KsdpDatagramTest, ListenerSearchCarriesNoAnnouncementFlag)
{
    const std::string payload = "\x06Korvan\x03TZ8";
    KsdpNetworkDescriptor descriptor = KsdpTest::listenerDescriptor(54330);
    descriptor.payloadLength = static_cast<uint16_t>(payload.size());
    // The descriptor only points at the string, which must therefore live until the datagram is
    // built.
    descriptor.payload = reinterpret_cast<const uint8_t*>(payload.data());
    Bytes datagram(KSDP_MAX_DATAGRAM);
    uint32_t length = 0;
    ASSERT_EQ(KSDP::buildDatagram(descriptor, datagram.data(), KSDP_MAX_DATAGRAM, &length), 0);
    KsdpServiceRecord record {};
    ASSERT_TRUE(KSDP::parseDatagram(datagram.data(), length, &record));
    EXPECT_EQ(record.kind, KSDP_KIND_SEARCH);
    EXPECT_EQ(record.rawFlags, 0);
    EXPECT_EQ(record.payloadLength, payload.size());

    // The pointer still leads to just 11 bytes, so the length has to be refused before the payload
    // is copied.
    descriptor.payloadLength = KSDP_MAX_PAYLOAD + 1;
    EXPECT_EQ(KSDP::buildDatagram(descriptor, datagram.data(), KSDP_MAX_DATAGRAM, &length), KSDP_E_ARGUMENT);
}

TEST(KsdpDatagramTest, MalformedDatagramsAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    // In the good datagram L + 6 and t + p + 33 are both 48. L is at byte 4, t at byte 30, and p
    // at byte 39, right after the 8 type bytes. For p = 1025 the case also sets L to 1060 and the
    // size to 1066, so the lengths agree and only the limit on p is left to refuse it. With p = 8
    // the sum is 49, and one byte is added so that the data itself does not run short.
    const std::vector<Case> cases = {
        { "33 bytes", [](Bytes& d) { d.resize(33); } },
        { "wrong magic", [](Bytes& d) { d[3] = 'X'; } },
        { "L = 27", [](Bytes& d) { setWord(d, 4, 27); } },
        { "L = 1307", [](Bytes& d) { setWord(d, 4, 1307); d.resize(1313); } },
        { "L beyond the bytes read", [](Bytes& d) { d.pop_back(); } },
        { "t = 0", [](Bytes& d) { d[30] = 0; } },
        { "p = 1025", [](Bytes& d) { setWord(d, 39, 1025); setWord(d, 4, 8 + 1025 + 27); d.resize(33 + 8 + 1025); } },
        { "t + p + 33 one more than L + 6", [](Bytes& d) { setWord(d, 39, 8); d.push_back(0); } },
        { "t + p + 33 one less than L + 6", [](Bytes& d) { setWord(d, 39, 6); } },
        { "type beyond the bytes", [](Bytes& d) { d[30] = 200; } },
    };
    for (const Case& each : cases) {
        // A fresh copy for each case, so that the damage does not add up.
        Bytes datagram = good();
        each.spoil(datagram);
        KsdpServiceRecord record {};
        EXPECT_FALSE(KSDP::parseDatagram(datagram.data(), static_cast<uint32_t>(datagram.size()), &record))
            << each.name;
    }
}

} // namespace
