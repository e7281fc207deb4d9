/*
 * Checks KUnicode, a holder of one code point, in both directions between code points and UTF-8,
 * UTF-16 and ASCII. The parameterised suites run a row of input through one call and compare the
 * result code, the data and the count of bytes used or written. One loop sends the code points
 * below kLimit through both encodings and back. Output arguments are often preset, to 99 or 0xAA
 * for example, so that a missing or excess write shows up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "klib/KUnicode.h"

using KLIB::KUnicode;

namespace {

// Failure codes have the top bit set, so they are negative as int32_t, while success is 0 or, for
// a surrogate pair, the positive 6. A caller that tests for non-zero would take a pair for an
// error.
constexpr int32_t kTooSmall = static_cast<int32_t>(0x80000002);
constexpr int32_t kNotAscii = static_cast<int32_t>(0x80000003);
constexpr int32_t kShort = static_cast<int32_t>(0x80000004);
constexpr int32_t kMalformed = static_cast<int32_t>(0x80000005);
constexpr int32_t kRange = static_cast<int32_t>(0x80000007);

struct DecodeRow
{
    const char* name;
    std::vector<uint8_t> bytes;
    uint32_t codePoint;
    // Bytes to step over: 0 when the input ends too early, 1 when it is malformed, which lets
    // decoding resume at the next byte, and the full sequence length when the value is out of
    // range.
    uint32_t consumed;
    int32_t result;
};

class Utf8Decode : public testing::TestWithParam<DecodeRow>
{
};

TEST_P(Utf8Decode, DecodesOneCharacter)
{
    const DecodeRow& row = GetParam();
    KUnicode character(0x41);
    uint32_t consumed = 99;
    const uint8_t none = 0;
    // data() of an empty vector may be null, and null input has its own result code, 0x80000001.
    // Pointing at a real byte with a length of 0 keeps the Empty row on the kShort path.
    const void* bytes = row.bytes.empty() ? &none : row.bytes.data();
    EXPECT_EQ(character.decodeUtf8(bytes, static_cast<uint32_t>(row.bytes.size()), &consumed), row.result);
    EXPECT_EQ(character.getCodePoint(), row.codePoint);
    EXPECT_EQ(consumed, row.consumed);
}

// For Euro, E2 gives 2, 82 gives 0x02 and AC gives 0x2C, so 0x2000 + 0x80 + 0x2C = 0x20AC.
// AboveUnicode decodes to 0x110000, one past the last code point; its four bytes are well formed,
// hence kRange and not kMalformed.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decode,
    testing::Values(DecodeRow{"Euro", {0xE2, 0x82, 0xAC}, 0x20AC, 3, 0},
                    DecodeRow{"Ascii", {0x41, 0x42}, 0x41, 1, 0},
                    DecodeRow{"FourBytes", {0xF0, 0x9F, 0x98, 0x80}, 0x1F600, 4, 0},
                    DecodeRow{"OverlongLeadC0", {0xC0, 0x80}, 0xFFFD, 1, kMalformed},
                    DecodeRow{"OverlongLeadC1", {0xC1, 0xBF}, 0xFFFD, 1, kMalformed},
                    DecodeRow{"StrayContinuation", {0x80}, 0xFFFD, 1, kMalformed},
                    DecodeRow{"LeadFF", {0xFF, 0x41}, 0xFFFD, 1, kMalformed},
                    DecodeRow{"CutSequence", {0xE2, 0x82}, 0xFFFD, 0, kShort},
                    DecodeRow{"Empty", {}, 0xFFFD, 0, kShort},
                    DecodeRow{"AboveUnicode", {0xF4, 0x90, 0x80, 0x80}, 0xFFFD, 4, kRange},
                    DecodeRow{"NulInsideSequence", {0xE2, 0x00, 0xAC}, 0xFFFD, 1, kMalformed},
                    // Lenient for display: surrogates and overlong three-byte forms pass.
                    DecodeRow{"Surrogate", {0xED, 0xA0, 0x80}, 0xD800, 3, 0},
                    DecodeRow{"OverlongThreeBytes", {0xE0, 0x80, 0xAF}, 0x2F, 3, 0},
                    DecodeRow{"SixBytes", {0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}, 0xFFFD, 6, kRange}),
    [](const testing::TestParamInfo<DecodeRow>& info) { return info.param.name; });

// Unlike the failures in the table above, null input leaves the code point as it was, though
// consumed is still set to 0.
TEST(KUnicodeTest, DecodeWithoutBytesKeepsTheCodePoint)
{
    KUnicode character(0x41);
    uint32_t consumed = 99;
    EXPECT_EQ(character.decodeUtf8(nullptr, 4, &consumed), static_cast<int32_t>(0x80000001));
    EXPECT_EQ(character.getCodePoint(), 0x41u);
    EXPECT_EQ(consumed, 0u);
}

struct WideRow
{
    const char* name;
    bool bigEndian;
    std::vector<uint8_t> bytes;
    uint32_t codePoint;
    uint32_t consumed;
    int32_t result;
};

class WideDecode : public testing::TestWithParam<WideRow>
{
};

TEST_P(WideDecode, DecodesOneCharacter)
{
    const WideRow& row = GetParam();
    KUnicode character;
    uint32_t consumed = 99;
    const auto count = static_cast<uint32_t>(row.bytes.size());
    const int32_t result = row.bigEndian ? character.decodeWideBE(row.bytes.data(), count, &consumed)
                                         : character.decodeWideLE(row.bytes.data(), count, &consumed);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(consumed, row.consumed);
    // The kShort rows hold 0 as a filler, so the code point left behind by a short input is not
    // compared.
    if (row.result == 0 || row.result == kMalformed) {
        EXPECT_EQ(character.getCodePoint(), row.codePoint);
    }
}

// D83D and DE00 combine as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. HighSurrogateAlone has three
// bytes: the first unit is whole but its partner is cut, so the result is kShort with nothing
// consumed.
INSTANTIATE_TEST_SUITE_P(
    Table, WideDecode,
    testing::Values(WideRow{"PairBE", true, {0xD8, 0x3D, 0xDE, 0x00}, 0x1F600, 4, 0},
                    WideRow{"PairLE", false, {0x3D, 0xD8, 0x00, 0xDE}, 0x1F600, 4, 0},
                    WideRow{"UnitBE", true, {0x20, 0xAC}, 0x20AC, 2, 0},
                    WideRow{"UnitLE", false, {0xAC, 0x20}, 0x20AC, 2, 0},
                    WideRow{"LeadingLowSurrogate", true, {0xDC, 0x00}, 0xFFFD, 1, kMalformed},
                    WideRow{"OneByte", true, {0x00}, 0, 0, kShort},
                    WideRow{"HighSurrogateAlone", true, {0xD8, 0x3D, 0x00}, 0, 0, kShort}),
    [](const testing::TestParamInfo<WideRow>& info) { return info.param.name; });

struct EncodeRow
{
    uint32_t codePoint;
    uint32_t bufferSize;
    std::vector<uint8_t> bytes;
    int32_t result;
};

class Utf8Encode : public testing::TestWithParam<EncodeRow>
{
};

TEST_P(Utf8Encode, WritesStandardBytes)
{
    const EncodeRow& row = GetParam();
    uint8_t buffer[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    uint32_t written = 99;
    EXPECT_EQ(KUnicode(row.codePoint).encodeUtf8(buffer, row.bufferSize, &written), row.result);
    // Must stop here on a mismatch, because written then bounds a range and indexes the buffer; a
    // leftover 99 would read past its end.
    ASSERT_EQ(written, row.bytes.size());
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + written), row.bytes);
    EXPECT_EQ(buffer[written], 0xAA) << "wrote past its bytes";
}

// 0xE9 splits into 3 and 0x29, giving C3 A9, and a one-byte buffer gets nothing rather than a
// partial sequence. 0x7FF and 0xFFFF are the last values that fit two and three bytes.
INSTANTIATE_TEST_SUITE_P(Table, Utf8Encode,
                         testing::Values(EncodeRow{0xE9, 1, {}, kTooSmall},
                                         EncodeRow{0xE9, 2, {0xC3, 0xA9}, 0},
                                         EncodeRow{0x41, 1, {0x41}, 0},
                                         EncodeRow{0x7FF, 2, {0xDF, 0xBF}, 0},
                                         EncodeRow{0x20AC, 3, {0xE2, 0x82, 0xAC}, 0},
                                         EncodeRow{0x20AC, 2, {}, kTooSmall},
                                         EncodeRow{0xFFFF, 3, {0xEF, 0xBF, 0xBF}, 0},
                                         EncodeRow{0x1F600, 4, {0xF0, 0x9F, 0x98, 0x80}, 0},
                                         EncodeRow{0x10FFFF, 4, {0xF4, 0x8F, 0xBF, 0xBF}, 0}));

// Surrogate values 0xD800 to 0xDFFF take part too, so the test fails if the encoder or decoder
// starts to reject them. ASSERT ends the test at the first bad code point.
TEST(KUnicodeTest, EveryCodePointRoundTripsThroughUtf8AndUtf16)
{
    for (uint32_t cp = 0; cp < KUnicode::kLimit; ++cp) {
        const KUnicode original(cp);
        uint8_t bytes[4];
        uint32_t written = 0;
        ASSERT_EQ(original.encodeUtf8(bytes, sizeof(bytes), &written), 0) << cp;
        KUnicode decoded;
        uint32_t consumed = 0;
        ASSERT_EQ(decoded.decodeUtf8(bytes, written, &consumed), 0) << cp;
        ASSERT_EQ(consumed, written) << cp;
        ASSERT_EQ(decoded, original) << cp;

        uint16_t first = 0;
        uint16_t second = 0;
        uint32_t units = 0;
        const int32_t wide = original.encodeWide(&first, &second, &units);
        ASSERT_EQ(wide, cp < 0x10000 ? 0 : KUnicode::kResultTwoUnits) << cp;
        KUnicode fromWide;
        uint32_t used = 0;
        ASSERT_EQ(fromWide.fromWidePair(first, second, &used), wide) << cp;
        ASSERT_EQ(used, units) << cp;
        ASSERT_EQ(fromWide, original) << cp;
    }
}

TEST(KUnicodeTest, Utf16PairOfU1F600)
{
    uint16_t first = 0;
    uint16_t second = 0;
    uint32_t written = 0;
    EXPECT_EQ(KUnicode(0x1F600).encodeWide(&first, &second, &written), 6);
    EXPECT_EQ(first, 0xD83D);
    EXPECT_EQ(second, 0xDE00);
    EXPECT_EQ(written, 2u);

    KUnicode character;
    uint32_t used = 0;
    EXPECT_EQ(character.fromUtf16Pair(0xD83D, 0xDE00, &used), 6);
    EXPECT_EQ(character.getCodePoint(), 0x1F600u);
    EXPECT_EQ(used, 2u);
    // A high surrogate without its low partner stands as it is.
    EXPECT_EQ(character.fromWidePair(0xD83D, 0x0041, &used), 0);
    EXPECT_EQ(character.getCodePoint(), 0xD83Du);
    EXPECT_EQ(used, 1u);
}

TEST(KUnicodeTest, ValuesAboveUnicodeBecomeReplacement)
{
    EXPECT_EQ(KUnicode(0x10FFFF).getCodePoint(), 0x10FFFFu);
    EXPECT_EQ(KUnicode(0x110000).getCodePoint(), 0xFFFDu);
    KUnicode character;
    EXPECT_EQ(character.setCodePoint(0xFFFFFFFF), kRange);
    EXPECT_EQ(character.getCodePoint(), 0xFFFDu);
    EXPECT_EQ(character.setCodePoint(0x263A), 0);
    EXPECT_EQ(character.getCodePoint(), 0x263Au);
}

TEST(KUnicodeTest, AsciiConversions)
{
    KUnicode character;
    EXPECT_EQ(character.fromAscii('z'), 0);
    EXPECT_EQ(character, KUnicode('z'));
    EXPECT_EQ(character.fromAscii(0x80), kRange);
    EXPECT_EQ(character, KUnicode(0xFFFD));
    EXPECT_EQ(character.fromAsciiChecked(0xE9), kNotAscii);
    EXPECT_EQ(character, KUnicode(0xFFFD));

    char out = 0;
    EXPECT_EQ(KUnicode('Q').toAscii(&out, '?'), 0);
    EXPECT_EQ(out, 'Q');
    // toAscii writes the substitute even when it reports kNotAscii, so out is usable either way.
    EXPECT_EQ(KUnicode(0xE9).toAscii(&out, '?'), kNotAscii);
    EXPECT_EQ(out, '?');
}

// '[' directly follows 'Z' and would catch a letter range one too wide. 0xC9 has a lower-case form
// in Unicode, 0xE9, but must stay as it is.
TEST(KUnicodeTest, LowerCaseTouchesAsciiLettersOnly)
{
    EXPECT_EQ(KUnicode('A').toLower(), KUnicode('a'));
    EXPECT_EQ(KUnicode('[').toLower(), KUnicode('['));
    KUnicode upperE(0xC9);
    upperE.makeLower();
    EXPECT_EQ(upperE, KUnicode(0xC9));
    KUnicode letter('M');
    letter.makeLower();
    EXPECT_EQ(letter, KUnicode('m'));
}

} // namespace
