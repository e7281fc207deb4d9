/*
 * Checks the text that SCP elements write into an output ring, in raw and JSON form, as ASCII or
 * UTF-8, and what remains when the ring is too short. Table rows carry a Maker, a function that
 * builds the element when the test runs; encodeElement then encodes it into a ring of the row's
 * capacity, and both the ring's text and the result are compared. Further tests encode repeatedly
 * into one ring, send a decoded text back to its form, and hold the UTF-8 word element against the
 * word element.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <functional>
#include <memory>
#include <string>

#include "ScpTestSupport.h"
#include "klib/KVariant.h"
#include "scp/ScpElementArray.h"
#include "scp/ScpElementBinary.h"
#include "scp/ScpElementInteger.h"
#include "scp/ScpElementParameter.h"
#include "scp/ScpElementText.h"

namespace {

using namespace ScpTest;
using SCP::ScpElement;
using SCP::ScpString;

using Maker = std::function<std::unique_ptr<ScpElement>()>;

// The room is 64, so table texts must fit; the expectation reports one that does not.
ScpString textOf(const std::string& utf8)
{
    ScpString text(64, "UnicodeString");
    EXPECT_EQ(text.assignUtf8(utf8.c_str(), static_cast<uint32_t>(utf8.size())), 0);
    return text;
}

// Returns a factory rather than an element because table rows are copied, which a unique_ptr does
// not allow. The text is captured by value and so outlives the argument.
Maker word(const std::string& text)
{
    return [text] {
        auto element = std::make_unique<SCP::ScpElementAlNum>();
        element->setString(textOf(text));
        return element;
    };
}

Maker string(const std::string& text)
{
    return [text] { return std::make_unique<SCP::ScpElementString>("text", textOf(text)); };
}

// T selects the written form: the same setter gives decimal digits for ScpElementInteger and two
// hexadecimal digits for ScpElementMeter.
template <typename T>
Maker number(int32_t value)
{
    return [value] {
        auto element = std::make_unique<T>();
        element->setValue(value);
        return element;
    };
}

// Goes through decode because the "all" state comes from the token; setValue does not touch that
// flag.
Maker subAddress(const char* token)
{
    // Captures the pointer, not the characters, so callers must pass a string that outlives the
    // row, such as a literal.
    return [token] {
        auto element = std::make_unique<SCP::ScpElementSubAddress>();
        TokenLine line({token});
        EXPECT_EQ(element->decode(line.store()), 0);
        return element;
    };
}

Maker parameter(const KVariant& value)
{
    return [value] { return std::make_unique<SCP::ScpElementParameter>("value", value); };
}

Maker integers(std::vector<std::string> tokens)
{
    return [tokens] {
        // Room for eight members; a ninth token would make decode fail the expectation below.
        auto array = std::make_unique<SCP::ScpElementArray<SCP::ScpElementInteger>>(8);
        TokenLine line(tokens);
        for (uint32_t k = 0; k < tokens.size(); ++k) {
            line.store().setCurrentIndex(k);
            EXPECT_EQ(array->decode(line.store()), 0);
        }
        return array;
    };
}

Maker strings(std::vector<std::string> texts)
{
    return [texts] {
        // Room for four members, so a longer list would fail at appendMember.
        auto array = std::make_unique<SCP::ScpElementArray<SCP::ScpElementString>>(4);
        for (const std::string& text : texts)
            EXPECT_EQ(array->appendMember(SCP::ScpElementString("x", textOf(text))), 0);
        return array;
    };
}

Maker bytes(std::vector<uint8_t> content)
{
    return [content] {
        auto element = std::make_unique<SCP::ScpElementBinary>();
        // Content must not be empty, since allocate refuses a size of zero. The block gets exactly
        // the content's size, which is the number of bytes encoded: five bytes become AQIDBAU=.
        EXPECT_EQ(element->allocate(static_cast<uint32_t>(content.size())), 0);
        uint8_t* data = nullptr;
        EXPECT_EQ(element->getData(&data), 0);
        std::copy(content.begin(), content.end(), data);
        return element;
    };
}

struct EncodeCase
{
    const char* name;
    Maker make;
    // 1 asks for the JSON form, which quotes words and puts arrays in brackets with commas; 0 asks
    // for the raw form, with blanks between array members.
    int32_t json;
    // 1 writes characters beyond ASCII as UTF-8, 0 writes a question mark for them. Parameter
    // texts are an exception: their bytes go out unchanged even with 0.
    int32_t utf8;
    // Size of the ring in bytes; the small values test what happens when the form does not fit.
    uint32_t capacity;
    std::string text;
    int32_t result;
};

void PrintTo(const EncodeCase& row, std::ostream* out)
{
    *out << row.name;
}

class ElementEncodeTest : public testing::TestWithParam<EncodeCase>
{
};

TEST_P(ElementEncodeTest, WritesItsFormIntoTheRing)
{
    const EncodeCase& row = GetParam();
    const std::unique_ptr<ScpElement> element = row.make();
    const Encoded encoded = encodeElement(*element, row.json, row.utf8, row.capacity);
    // The text is compared for failing rows too, because what a short ring keeps is part of the
    // expected behaviour.
    EXPECT_EQ(encoded.text, row.text);
    EXPECT_EQ(encoded.result, row.result);
}

const std::string k20(20, 'w');

// A meter keeps the leading two hexadecimal digits, not the low byte: 0x1AB gives 1a. An unsigned
// 3000000000 is written as signed, 3000000000 - 4294967296 = -1294967296. In a short ring, words
// go out character by character while numbers are written whole or not at all. With four bytes the
// array {1, 22} writes "[1,", has one byte left, skips 22 and still fits the bracket, giving
// "[1,]" with kScpRingFull. A binary drops what does not fit and returns 0.
INSTANTIATE_TEST_SUITE_P(
    Forms, ElementEncodeTest,
    testing::Values(
        EncodeCase{"WordRaw", word("abc"), 0, 0, 64, "abc", 0},
        EncodeCase{"WordJson", word("abc"), 1, 0, 64, "\"abc\"", 0},
        EncodeCase{"WordAsciiReplacesWide", word("a\xC3\xA9"), 0, 0, 64, "a?", 0},
        EncodeCase{"WordUtf8", word("a\xC3\xA9"), 0, 1, 64, "a\xC3\xA9", 0},
        EncodeCase{"StringEscapesQuoteAndBackslash", string("a\"b\\c"), 0, 0, 64, "\"a\\\"b\\\\c\"", 0},
        EncodeCase{"StringSameInJson", string("a\"b"), 1, 0, 64, "\"a\\\"b\"", 0},
        // A line end inside a text would end the reply line early: it is written as its escape.
        EncodeCase{"StringLineEndsEscaped", string("a\nb\rc\td"), 0, 0, 64, "\"a\\nb\\rc\\td\"", 0},
        EncodeCase{"IntegerNegative", number<SCP::ScpElementInteger>(-5), 1, 0, 64, "-5", 0},
        EncodeCase{"MeterTwoDigits", number<SCP::ScpElementMeter>(5), 0, 0, 64, "05", 0},
        EncodeCase{"MeterCutToTwoDigits", number<SCP::ScpElementMeter>(0x1AB), 0, 0, 64, "1a", 0},
        EncodeCase{"MeterNegative", number<SCP::ScpElementMeter>(-1), 0, 0, 64, "ff", 0},
        EncodeCase{"SubAddressAllRaw", subAddress("ALL"), 0, 0, 64, "all", 0},
        EncodeCase{"SubAddressAllJson", subAddress("ALL"), 1, 0, 64, "\"all\"", 0},
        EncodeCase{"SubAddressNumber", subAddress("12"), 1, 0, 64, "12", 0},
        EncodeCase{"ParameterInteger", parameter(KVariant(static_cast<int32_t>(7))), 0, 0, 64, "7", 0},
        EncodeCase{"ParameterUnsignedAsSigned", parameter(KVariant(static_cast<uint32_t>(3000000000u))), 0, 0,
                   64, "-1294967296", 0},
        EncodeCase{"ParameterTextBytesAsTheyAre", parameter(KVariant("x\"\xC3\xA9", 8)), 0, 0, 64,
                   "\"x\\\"\xC3\xA9\"", 0},
        EncodeCase{"ParameterFloatRefused", parameter(KVariant(1.5f)), 0, 0, 64, "", SCP::kScpRefused},
        EncodeCase{"ParameterEmptyRefused", [] { return std::make_unique<SCP::ScpElementParameter>("v", KVariant()); },
                   0, 0, 64, "", SCP::kScpRefused},
        EncodeCase{"ArrayEmptyRaw", integers({}), 0, 0, 64, "", 0},
        EncodeCase{"ArrayEmptyJson", integers({}), 1, 0, 64, "[]", 0},
        EncodeCase{"ArrayRaw", integers({"1", "2", "3"}), 0, 0, 64, "1 2 3", 0},
        EncodeCase{"ArrayJson", integers({"1", "2", "3"}), 1, 0, 64, "[1,2,3]", 0},
        EncodeCase{"ArrayOfStringsJson", strings({"a", "b"}), 1, 0, 64, "[\"a\",\"b\"]", 0},
        EncodeCase{"BinaryPadded", bytes({1, 2, 3, 4, 5}), 0, 0, 64, "AQIDBAU=", 0},
        EncodeCase{"BinaryTwoPads", bytes({1}), 1, 0, 64, "AQ==", 0},
        // short rings
        EncodeCase{"WordWritesWhatFits", word(k20), 0, 0, 10, std::string(10, 'w'), SCP::kScpRingFull},
        EncodeCase{"IntegerWholeOrNothing", number<SCP::ScpElementInteger>(12345), 0, 0, 3, "", SCP::kScpRingFull},
        EncodeCase{"MeterWholeOrNothing", number<SCP::ScpElementMeter>(0x12), 0, 0, 1, "", SCP::kScpRingFull},
        EncodeCase{"AllRawWholeOrNothing", subAddress("all"), 0, 0, 2, "", SCP::kScpRingFull},
        EncodeCase{"AllJsonWhatFits", subAddress("all"), 1, 0, 3, "\"al", SCP::kScpRingFull},
        EncodeCase{"Utf8CharacterSkippedWhole", word("a\xC3\xA9"), 0, 1, 2, "a", SCP::kScpRingFull},
        EncodeCase{"ParameterIntegerWholeOrNothing", parameter(KVariant(static_cast<int32_t>(-100))), 0, 0, 3, "",
                   SCP::kScpRingFull},
        EncodeCase{"ArrayReportsFullRing", integers({"1", "22"}), 1, 0, 4, "[1,]", SCP::kScpRingFull},
        EncodeCase{"BinaryDropsAndStillSucceeds", bytes({1, 2, 3, 4, 5}), 0, 0, 3, "AQI", 0}),
    [](const testing::TestParamInfo<EncodeCase>& info) { return std::string(info.param.name); });

TEST(ElementEncodeTest, FullRingIsNeverOverwritten)
{
    SCP::ScpOutputRing ring;
    // Four bytes hold the number 12 exactly twice, so the third encode finds no room and must
    // leave the first two intact.
    ASSERT_EQ(ring.allocate(0, 4), 0);
    SCP::ScpElementInteger number("n", 12);
    EXPECT_EQ(number.encode(0, 0, ring), 0);
    EXPECT_EQ(number.encode(0, 0, ring), 0);
    EXPECT_EQ(number.encode(0, 0, ring), SCP::kScpRingFull);
    EXPECT_EQ(ringText(ring), "1212");
}

TEST(ElementEncodeTest, DecodedTextRoundTripsThroughItsForm)
{
    // Without the C++ escaping this holds an escaped quote, an escaped backslash and an escaped
    // line feed, the characters that decode must unescape and encode must escape again.
    const std::string form = "\"q\\\"uo\\\\te\\nline\"";
    for (int32_t json = 0; json <= 1; ++json) {
        TokenLine line({form});
        SCP::ScpElementString text;
        ASSERT_EQ(text.decode(line.store()), 0);
        EXPECT_EQ(encodeElement(text, json, 1).text, form);
        // Decodes the same line again without selecting a token, so this also relies on the first
        // decode leaving the selection where it was.
        SCP::ScpElementParameter value;
        ASSERT_EQ(value.decode(line.store()), 0);
        EXPECT_EQ(encodeElement(value, json, 1).text, form);
    }
}

// The address element keeps its word as bytes; every form it writes is the word element's.
TEST(ElementEncodeTest, Utf8WordWritesWhatTheWordElementWrites)
{
    // The samples cover quotes with a backslash, characters of two, three and four bytes, control
    // characters, and texts beyond the 64-character limit. The last one tells characters from
    // bytes: 63 letters and a four-byte character are 64 characters in 67 bytes, so only the final
    // b is cut.
    const std::string tokens[] = {
        "MIXER:Current/InCh/Fader/Level", "\"quoted \\ \"word\"", "Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC\xF0\x9F\x8E\x9A",
        "tab\there", "del\x7F", std::string(70, 'a') + "\xC3\xBC", std::string(63, 'a') + "\xF0\x9F\x8E\x9A" + "b",
    };
    for (const std::string& token : tokens) {
        SCOPED_TRACE(token);
        TokenLine line({token});
        SCP::ScpElementAlNum word;
        ASSERT_EQ(word.decode(line.store()), 0);
        SCP::ScpElementUtf8Word bytes;
        ASSERT_EQ(bytes.decode(line.store()), 0);
        SCP::ScpElementUtf8Word copied;
        copied.setUtf8(token.data(), static_cast<uint32_t>(token.size()));
        for (int32_t json = 0; json <= 1; ++json) {
            for (int32_t utf8 = 0; utf8 <= 1; ++utf8) {
                // The word element's output is the reference, so the test demands equality in all
                // four mode combinations without spelling out a form.
                const std::string expected = encodeElement(word, json, utf8).text;
                EXPECT_EQ(encodeElement(bytes, json, utf8).text, expected);
                // Decoding applies the quote rule and drops the quotes, so a token containing them
                // would leave the decoded word and the raw copy with different texts.
                if (token.find('"') == std::string::npos) {  // setUtf8 takes the bytes as they are
                    EXPECT_EQ(encodeElement(copied, json, utf8).text, expected);
                }
            }
        }
    }
}

} // namespace
