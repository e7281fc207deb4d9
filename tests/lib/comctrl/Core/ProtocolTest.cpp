/*
 * Checks the frame format of the console protocol and the text format of events, without any
 * connection. Frames made by the builders must parse back to the same fields, while frames put
 * together by hand, byte by byte, must be refused with a given status and a given console line.
 * The hand-made ones come from small helpers that nest: parameter makes one value, join strings
 * values together, and frame adds the header and the size. The remaining tests cover number
 * conversion, the mapping of results to statuses, and escaping in event texts.
 */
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

// What the parsers return for a broken frame; a well-formed frame with another code gets
// 0x80000005 instead.
constexpr int32_t kMalformed = static_cast<int32_t>(0x80000004u);

class OsLayer : public ::testing::Environment {
public:
    void SetUp() override { osInitialize(); }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new OsLayer);

// A frame assembled by hand: header, then parameters as given.
std::vector<uint8_t> frame(uint32_t code, uint8_t count, const std::vector<uint8_t>& parameters)
{
    // The header takes 9 bytes: the version, four for the size, three for the code and one for the
    // number of parameters. The count is the caller's and is not checked against the parameters,
    // so a test can state a wrong one.
    std::vector<uint8_t> bytes { kCnpVersion, 0, 0, 0, 0, static_cast<uint8_t>(code >> 16),
        static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code), count };
    bytes.insert(bytes.end(), parameters.begin(), parameters.end());
    // The size can only be filled in once the parameters are appended. It counts what follows the
    // size field, so a frame without parameters is 9 bytes long and states 4.
    putBigEndian(bytes.data() + 1, 4, static_cast<uint32_t>(bytes.size() - 5));
    return bytes;
}

std::vector<uint8_t> parameter(uint8_t type, uint32_t count, const std::vector<uint8_t>& elements)
{
    // A type byte and a big-endian count of four bytes precede the elements. The count is in
    // elements, not bytes, and need not match what follows, which the refusal cases make use of.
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
    // The frame is intact but carries another code, which has a status of its own.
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
    // Each output starts at the opposite of what is expected, so a parser that does not write it
    // is caught. The flags true, false given to the builder come back as false, true: the two
    // functions do not take them in the same order and sense.
    uint32_t status = 1;
    bool definitionEqual = true;
    bool contentEqual = false;
    ASSERT_EQ(cnpParseRootDigestAnswer(buffer, size, &status, &name, &definitionEqual, &contentEqual), 0);
    EXPECT_EQ(status, 0u);
    EXPECT_FALSE(definitionEqual);
    EXPECT_TRUE(contentEqual);

    // One value for each kind: a negative number, an unsigned one too large for 16 bits, and a
    // text.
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

// Any of the parsers a refused frame may reach, by its code.
int32_t parseByCode(uint32_t code, const std::vector<uint8_t>& bytes)
{
    // Only the returned status matters to the caller; the parsed fields are local and thrown away.
    // Codes without a case of their own go to the tagged parser, which is told the code to expect.
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    const char* name = nullptr;
    switch (code) {
    case kCnpRootDigest: {
        uint8_t id[kCnpDigestSize];
        uint8_t digest[kCnpDigestSize];
        return cnpParseRootDigest(bytes.data(), size, &name, id, digest);
    }
    case kCnpSetValue: {
        CnpSetFrame fields;
        KVariant value;
        return cnpParseSetValue(bytes.data(), size, &fields, &value);
    }
    case kCnpOpen: {
        bool sink = false;
        return cnpParseOpen(bytes.data(), size, &name, &sink);
    }
    default: {
        CnpTaggedFrame fields;
        return cnpParseTagged(bytes.data(), size, code, &fields);
    }
    }
}

TEST(ProtocolTest, RefusedFramesGiveTheirLines)
{
    // Fills only the lowest of the four bytes, so it is good for values up to 255.
    const auto word = [](uint32_t value) { return parameter(kCnpUInt32, 1, { 0, 0, 0, static_cast<uint8_t>(value) }); };
    const auto byte = [](uint8_t value) { return parameter(kCnpUInt8, 1, { value }); };
    // The terminator is part of the string and of its count: "A" has a count of 2.
    const auto text = [](const char* value) {
        return parameter(kCnpString, static_cast<uint32_t>(std::strlen(value) + 1),
            std::vector<uint8_t>(value, value + std::strlen(value) + 1));
    };
    const auto bytes = [](uint32_t count) { return parameter(kCnpUInt8, count, std::vector<uint8_t>(count)); };
    const auto ids = [](uint32_t count) { return parameter(kCnpUInt32, count, std::vector<uint8_t>(4 * count)); };
    // The depth is fixed at 2 while the caller picks the ids and indexes. One id therefore
    // contradicts the depth, and six are more than the parser takes.
    const auto setValue = [&](const std::vector<uint8_t>& path, const std::vector<uint8_t>& indexes) {
        return frame(kCnpSetValue, 8,
            join({ byte(0), text("Mixing"), text("Mixing"), parameter(kCnpUInt16, 1, { 0, 2 }), path, indexes,
                word(0xA1), word(5) }));
    };
    struct Case {
        const char* name;
        uint32_t code;
        std::vector<uint8_t> bytes;
        const char* line; // null: refused with the consistency report alone
    };
    std::vector<uint8_t> badVersion = frame(kCnpEvent, 0, {});
    badVersion[0] = 0x12;
    // The low byte of the size goes from 4 to 5, one more than the bytes that are there.
    std::vector<uint8_t> badLength = frame(kCnpEvent, 0, {});
    badLength[4] += 1;
    // The numbers in the expected lines follow from the bytes. For the cut head, 9 header bytes
    // and 3 more make 12, while a full parameter head would end at 14. The count 0x40000001 times
    // 4 bytes is 0x100000004, which in 32 bits would wrap to 4 and match the 4 bytes present; the
    // line shows the size held at 2147483647 instead, against a real frame size of 18.
    const Case cases[] = {
        { "version", kCnpEvent, badVersion, "[E] cnpGetCommand (Error:command version)\n" },
        { "length", kCnpEvent, badLength, "[E] cnpGetCommand (Error:size)\n" },
        // The Japanese lines in Shift-JIS.
        { "no parameter left for a number", kCnpEvent, frame(kCnpEvent, 0, {}),
            "[E] cnpGetDataValue -> Parse Error \x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E\x90\x94(0) "
            "\x8C\xBB\x8D\xDD\x82\xCC\x83\x70\x83\x89\x83\x81\x81\x5B\x83\x5E\x88\xCA\x92\x75(0)\n" },
        { "parameter head cut", kCnpEvent, frame(kCnpEvent, 4, { kCnpUInt32, 0, 0 }),
            "[E] cnpGetDataValue -> Parse Error \x83\x66\x81\x5B\x83\x5E\x82\xAA\x82\xA0\x82\xE9\x82\xC6\x8E\x76"
            "\x82\xED\x82\xEA\x82\xE9\x88\xCA\x92\x75(14) "
            "\x83\x6F\x83\x62\x83\x74\x83\x40\x83\x54\x83\x43\x83\x59(12)\n" },
        { "uint32 count 0x40000001", kCnpEvent,
            frame(kCnpEvent, 4, join({ parameter(kCnpUInt32, 0x40000001, { 0, 0, 0, 0 }) })),
            "[E] cnpGetDataValue (Error:\x91\x7A\x92\xE8\x83\x54\x83\x43\x83\x59(2147483647),"
            "\x8E\xC0\x83\x54\x83\x43\x83\x59(18))\n" },
        // Counts above the maximum.
        { "single value of count 2", kCnpEvent,
            frame(kCnpEvent, 4,
                join({ parameter(kCnpUInt32, 2, std::vector<uint8_t>(8)), word(0), text("A"), text("") })),
            "[E] cnpGetDataValue (Parse Error 3)\n" },
        { "digest of 17 bytes", kCnpRootDigest,
            frame(kCnpRootDigest, 4, join({ byte(0), text("Mixing"), bytes(16), bytes(17) })),
            "[E] cnpGetDataValue (Parse Error 3)\n" },
        { "six path ids", kCnpSetValue, setValue(ids(6), ids(2)), "[E] cnpGetDataValue (Parse Error 3)\n" },
        { "a string for a number", kCnpEvent, frame(kCnpEvent, 4, join({ text(""), word(0), text("A"), text("") })),
            "[E] cnpGetValue (Error:Parameter FromType String)!!!!!!!!!!\n" },
        { "string without terminator", kCnpEvent,
            frame(kCnpEvent, 4, join({ word(0), word(0), parameter(kCnpString, 1, { 'A' }) })),
            "[E] cnpGetDataPtr (Error:parse 3)\n" },
        { "too few parameters", kCnpEvent, frame(kCnpEvent, 2, join({ word(0), word(0) })),
            "[E] cnpGetDataPtr (Error:parse 0)\n" },
        // Frames the protocol lets through but that would leave fields unset.
        { "single value of count 0", kCnpEvent,
            frame(kCnpEvent, 4, join({ parameter(kCnpUInt32, 0, {}), word(0), text("A"), text("") })), nullptr },
        { "digest of 15 bytes", kCnpRootDigest,
            frame(kCnpRootDigest, 4, join({ byte(0), text("Mixing"), bytes(16), bytes(15) })), nullptr },
        { "ids that are not the depth", kCnpSetValue, setValue(ids(1), ids(2)), nullptr },
        { "open with another role", kCnpOpen, frame(kCnpOpen, 2, join({ text("Mixing"), byte(0x40) })), nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so a line printed for an earlier frame cannot satisfy a later
        // check.
        DBGC::ConsoleCapture console;
        EXPECT_EQ(parseByCode(c.code, c.bytes), kMalformed);
        EXPECT_NE(console.text().find("K_DBGBRK"), std::string::npos);
        // Cases without a line must still print K_DBGBRK, but no error line, which shows that the
        // refusal came from the check on the parsed fields and not from reading a parameter.
        if (c.line != nullptr)
            EXPECT_NE(console.text().find(c.line), std::string::npos) << console.text();
        else
            EXPECT_EQ(console.text().find("[E]"), std::string::npos) << console.text();
    }
}

TEST(ProtocolTest, ElementConversionsAndStatusMap)
{
    // The same two bytes are sent as a signed and as an unsigned 16-bit value. Widened to 32 bits,
    // 0xFFFE has to become -2 in the first case and 65534 in the second.
    const std::vector<uint8_t> bytes = frame(kCnpEvent, 2,
        join({ parameter(kCnpInt16, 1, { 0xFF, 0xFE }), parameter(kCnpUInt16, 1, { 0xFF, 0xFE }) }));
    CnpParseState cursor {};
    cnpInitParse(bytes.data(), &cursor);
    int32_t signedValue = 0;
    uint32_t unsignedValue = 0;
    ASSERT_EQ(cnpGetDataValue(bytes.data(), &cursor, kCnpInt32, &signedValue, 1), 0);
    // Reads the second parameter, because the cursor was moved on by the call before.
    ASSERT_EQ(cnpGetDataValue(bytes.data(), &cursor, kCnpUInt32, &unsignedValue, 1), 0);
    EXPECT_EQ(signedValue, -2);
    EXPECT_EQ(unsignedValue, 65534u);

    // A positive result counts as success and becomes 0, and 0x80002005 passes through unchanged.
    // The map cannot be reversed, since 0x80000002 and 0x80000003 both become 0x80000004.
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
    // The colon, blank, backslash and tab in the value are escaped with a backslash, so the one
    // bare colon left is the one between key and value.
    ASSERT_EQ(eventPutArgument(buffer, sizeof buffer, "KEY", "a:b c\\\t", &length), 0);
    EXPECT_STREQ(buffer, "KEY:a\\:b\\ c\\\\\\t");
    const char* key = nullptr;
    const char* value = nullptr;
    uint32_t keyLength = 0;
    uint32_t valueLength = 0;
    const char* next = nullptr;
    ASSERT_EQ(eventParse(buffer, nullptr, &key, &keyLength, &value, &valueLength, &next), 0);
    char plain[64];
    // eventParse hands out the value as a pointer with a length and still escaped; this call
    // removes the escapes and writes a terminated text.
    ASSERT_EQ(eventGetArgument(plain, sizeof plain, value, valueLength, &length), 0);
    EXPECT_STREQ(plain, "a:b c\\\t");

    EXPECT_EQ(eventPutName(buffer, sizeof buffer, "A_B", &length), kMalformed);
    // An unescaped blank inside the key is refused, with a status other than the one for a broken
    // value.
    EXPECT_EQ(eventParse("A B:1", nullptr, &key, &keyLength, &value, &valueLength, &next),
        static_cast<int32_t>(0x80000002u));
    // The text ends in a single backslash with nothing after it to escape.
    EXPECT_EQ(eventParse("A:1\\", nullptr, &key, &keyLength, &value, &valueLength, &next), kMalformed);
    // "KEY:abcd" is 8 characters, so with the terminator it needs 9 bytes and just misses the 8
    // allowed.
    EXPECT_EQ(eventPutArgument(buffer, 8, "KEY", "abcd", &length), static_cast<int32_t>(0x80000003u));
}

} // namespace
