#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_EventText.h"
#include "klib/ConsoleCapture.h"
#include "klib/KVariant.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace ComControl;

constexpr int32_t kMalformed = static_cast<int32_t>(0x80000004u);

class OsLayer : public ::testing::Environment {
public:
    void SetUp() override { osInitialize(); }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new OsLayer);

// A frame assembled by hand: header, then parameters as given.
std::vector<uint8_t> frame(uint32_t code, uint8_t count, const std::vector<uint8_t>& parameters)
{
    std::vector<uint8_t> bytes { kCnpVersion, 0, 0, 0, 0, static_cast<uint8_t>(code >> 16),
        static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code), count };
    bytes.insert(bytes.end(), parameters.begin(), parameters.end());
    putBigEndian(bytes.data() + 1, 4, static_cast<uint32_t>(bytes.size() - 5));
    return bytes;
}

std::vector<uint8_t> parameter(uint8_t type, uint32_t count, const std::vector<uint8_t>& elements)
{
    std::vector<uint8_t> bytes { type, static_cast<uint8_t>(count >> 24), static_cast<uint8_t>(count >> 16),
        static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count) };
    bytes.insert(bytes.end(), elements.begin(), elements.end());
    return bytes;
}

std::vector<uint8_t> join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(ProtocolTest, BuiltFramesParseBackToTheirFields)
{
    uint8_t buffer[512];
    uint32_t size = 0;
    const uint8_t id[16] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
    const uint8_t digest[16] = { 0xFF };

    ASSERT_EQ(cnpBuildEmpty(buffer, sizeof buffer, &size, kCnpTransferDone), 0);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(cnpParseEmpty(buffer, size, kCnpTransferDone), 0);
    EXPECT_EQ(cnpParseEmpty(buffer, size, kCnpClose), static_cast<int32_t>(0x80000005u));

    ASSERT_EQ(cnpBuildOpen(buffer, sizeof buffer, &size, "Mixing", true), 0);
    const char* name = nullptr;
    bool sink = false;
    ASSERT_EQ(cnpParseOpen(buffer, size, &name, &sink), 0);
    EXPECT_STREQ(name, "Mixing");
    EXPECT_TRUE(sink);

    ASSERT_EQ(cnpBuildRootDigest(buffer, sizeof buffer, &size, "Mixing", id, digest), 0);
    uint8_t idOut[16] = {};
    uint8_t digestOut[16] = {};
    ASSERT_EQ(cnpParseRootDigest(buffer, size, &name, idOut, digestOut), 0);
    EXPECT_EQ(std::memcmp(idOut, id, 16), 0);
    EXPECT_EQ(std::memcmp(digestOut, digest, 16), 0);

    ASSERT_EQ(cnpBuildRootDigestAnswer(buffer, sizeof buffer, &size, 0, "Mixing", true, false), 0);
    uint32_t status = 1;
    bool definitionEqual = true;
    bool contentEqual = false;
    ASSERT_EQ(cnpParseRootDigestAnswer(buffer, size, &status, &name, &definitionEqual, &contentEqual), 0);
    EXPECT_EQ(status, 0u);
    EXPECT_FALSE(definitionEqual);
    EXPECT_TRUE(contentEqual);

    const KVariant values[] = { KVariant(int32_t { -5 }), KVariant(uint32_t { 70000 }), KVariant("text", 24) };
    for (const KVariant& value : values) {
        CnpSetFrame fields;
        fields.channelName = "Mixing";
        fields.rootName = "Mixing";
        fields.depth = 2;
        fields.ids[0] = 3;
        fields.ids[1] = 1;
        fields.indexes[0] = 7;
        fields.origin = 0xA1;
        ASSERT_EQ(cnpBuildSetValue(buffer, sizeof buffer, &size, fields, value), 0);
        CnpSetFrame parsed;
        KVariant back;
        ASSERT_EQ(cnpParseSetValue(buffer, size, &parsed, &back), 0);
        EXPECT_EQ(parsed.depth, 2u);
        EXPECT_EQ(parsed.ids[1], 1u);
        EXPECT_EQ(parsed.indexes[0], 7u);
        EXPECT_EQ(parsed.origin, 0xA1u);
        EXPECT_TRUE(back == value);
    }

    CnpTaggedFrame data;
    data.tag = 240;
    data.first = "BankA";
    data.second = "x.tz8s";
    data.offset = 2048;
    const uint8_t chunk[3] = { 1, 2, 3 };
    data.chunk = chunk;
    data.chunkSize = 3;
    data.last = 1;
    ASSERT_EQ(cnpBuildTagged(buffer, sizeof buffer, &size, kCnpFileData, data), 0);
    CnpTaggedFrame parsed;
    ASSERT_EQ(cnpParseTagged(buffer, size, kCnpFileData, &parsed), 0);
    EXPECT_EQ(parsed.tag, 240u);
    EXPECT_STREQ(parsed.second, "x.tz8s");
    EXPECT_EQ(parsed.offset, 2048u);
    EXPECT_EQ(parsed.chunkSize, 3u);
    EXPECT_EQ(parsed.last, 1);
    EXPECT_EQ(cnpParseTagged(buffer, size, kCnpEventReply, &parsed), static_cast<int32_t>(0x80000005u));
}

TEST(ProtocolTest, RefusedFramesGiveTheirLines)
{
    const auto word = [](uint32_t value) { return parameter(kCnpUInt32, 1, { 0, 0, 0, static_cast<uint8_t>(value) }); };
    const auto text = [](const char* value) {
        return parameter(kCnpString, static_cast<uint32_t>(std::strlen(value) + 1),
            std::vector<uint8_t>(value, value + std::strlen(value) + 1));
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* line;
    };
    std::vector<uint8_t> badVersion = frame(kCnpEvent, 0, {});
    badVersion[0] = 0x12;
    std::vector<uint8_t> badLength = frame(kCnpEvent, 0, {});
    badLength[4] += 1;
    const Case cases[] = {
        { "version", badVersion, "[E] cnpGetCommand (Error:command version)\n" },
        { "length", badLength, "[E] cnpGetCommand (Error:size)\n" },
        { "uint32 count 0x40000001", frame(kCnpEvent, 4, join({ parameter(kCnpUInt32, 0x40000001, { 0, 0, 0, 0 }) })),
            "[E] cnpGetDataValue (Error:" },
        { "single value of count 0",
            frame(kCnpEvent, 4, join({ parameter(kCnpUInt32, 0, {}), word(0), text("A"), text("") })),
            "[E] cnpGetDataValue (Error:single value count 0)\n" },
        { "string without terminator", frame(kCnpEvent, 4, join({ word(0), word(0), parameter(kCnpString, 1, { 'A' }) })),
            "[E] cnpGetDataPtr (Error:parse 3)\n" },
        { "too few parameters", frame(kCnpEvent, 2, join({ word(0), word(0) })), "[E] cnpGetDataPtr (Error:parse 0)\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DBGC::ConsoleCapture console;
        CnpTaggedFrame fields;
        EXPECT_EQ(cnpParseTagged(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), kCnpEvent, &fields), kMalformed);
        EXPECT_NE(console.text().find("K_DBGBRK"), std::string::npos);
        EXPECT_NE(console.text().find(c.line), std::string::npos) << console.text();
    }

    // A digest of 15 bytes and ids that are not the depth.
    const std::vector<uint8_t> digest15 = frame(kCnpRootDigest, 4,
        join({ parameter(kCnpUInt8, 1, { 0 }), text("Mixing"), parameter(kCnpUInt8, 16, std::vector<uint8_t>(16)),
            parameter(kCnpUInt8, 15, std::vector<uint8_t>(15)) }));
    const char* name = nullptr;
    uint8_t id[16];
    uint8_t digest[16];
    EXPECT_EQ(cnpParseRootDigest(digest15.data(), static_cast<uint32_t>(digest15.size()), &name, id, digest),
        kMalformed);
    const std::vector<uint8_t> idsNotDepth = frame(kCnpSetValue, 8,
        join({ parameter(kCnpUInt8, 1, { 0 }), text("Mixing"), text("Mixing"), parameter(kCnpUInt16, 1, { 0, 2 }),
            parameter(kCnpUInt32, 1, { 0, 0, 0, 1 }), parameter(kCnpUInt32, 2, std::vector<uint8_t>(8)), word(0xA1),
            word(5) }));
    CnpSetFrame fields;
    KVariant value;
    EXPECT_EQ(cnpParseSetValue(idsNotDepth.data(), static_cast<uint32_t>(idsNotDepth.size()), &fields, &value),
        kMalformed);
}

TEST(ProtocolTest, ElementConversionsAndStatusMap)
{
    const std::vector<uint8_t> bytes = frame(kCnpEvent, 2,
        join({ parameter(kCnpInt16, 1, { 0xFF, 0xFE }), parameter(kCnpUInt16, 1, { 0xFF, 0xFE }) }));
    CnpParseState cursor {};
    cnpInitParse(bytes.data(), &cursor);
    int32_t signedValue = 0;
    uint32_t unsignedValue = 0;
    ASSERT_EQ(cnpGetDataValue(bytes.data(), &cursor, kCnpInt32, &signedValue, 1), 0);
    ASSERT_EQ(cnpGetDataValue(bytes.data(), &cursor, kCnpUInt32, &unsignedValue, 1), 0);
    EXPECT_EQ(signedValue, -2);
    EXPECT_EQ(unsignedValue, 65534u);

    const std::pair<uint32_t, uint32_t> statuses[] = { { 5, 0 }, { 0x80002005u, 0x80002005u },
        { 0x80000002u, 0x80000004u }, { 0x80000003u, 0x80000004u }, { 0x80000004u, 0x80000001u },
        { 0x80000005u, 0x80000002u }, { 0x80000006u, 0x80000003u }, { 0x80000009u, 0x80000000u } };
    for (const auto& [result, status] : statuses)
        EXPECT_EQ(static_cast<uint32_t>(cnpResultToStatus(static_cast<int32_t>(result))), status) << std::hex << result;
}

TEST(EventTextTest, EscapedValuesReadBackAndKeysAreChecked)
{
    char buffer[256];
    uint32_t length = 0;
    ASSERT_EQ(eventPutArgument(buffer, sizeof buffer, "KEY", "a:b c\\\t", &length), 0);
    EXPECT_STREQ(buffer, "KEY:a\\:b\\ c\\\\\\t");
    const char* key = nullptr;
    const char* value = nullptr;
    uint32_t keyLength = 0;
    uint32_t valueLength = 0;
    const char* next = nullptr;
    ASSERT_EQ(eventParse(buffer, nullptr, &key, &keyLength, &value, &valueLength, &next), 0);
    char plain[64];
    ASSERT_EQ(eventGetArgument(plain, sizeof plain, value, valueLength, &length), 0);
    EXPECT_STREQ(plain, "a:b c\\\t");

    EXPECT_EQ(eventPutName(buffer, sizeof buffer, "A_B", &length), kMalformed);
    EXPECT_EQ(eventParse("A B:1", nullptr, &key, &keyLength, &value, &valueLength, &next),
        static_cast<int32_t>(0x80000002u));
    EXPECT_EQ(eventParse("A:1\\", nullptr, &key, &keyLength, &value, &valueLength, &next), kMalformed);
    EXPECT_EQ(eventPutArgument(buffer, 8, "KEY", "abcd", &length), static_cast<int32_t>(0x80000003u));
}

} // namespace
