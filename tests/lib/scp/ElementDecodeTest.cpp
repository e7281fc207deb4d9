/*
 * Checks how SCP elements turn the selected token of a line into a value, a result code and a set
 * flag. Kinds that hold a single value share one table: makeElement builds the element, decode
 * reads the token from a TokenLine, and valueOf renders what is held as text, so one string column
 * serves integers, texts and variants alike. Array and binary elements have their own tests,
 * because an array collects a token per call and a binary reads on to the end of the line into a
 * block. The result and the set flag are checked separately, since a decode can report a failure
 * and still leave a value set.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "ScpTestSupport.h"
#include "scp/ScpElementArray.h"
#include "scp/ScpElementBinary.h"
#include "scp/ScpElementInteger.h"
#include "scp/ScpElementParameter.h"
#include "scp/ScpElementText.h"

namespace {

using namespace ScpTest;
using SCP::ScpElement;

enum class Kind { AlNum, String, Integer, Meter, SubAddress, Parameter };

// Builds a fresh element per call, so no row sees state left by another. A new Kind needs a case
// both here and in valueOf.
std::unique_ptr<ScpElement> makeElement(Kind kind)
{
    switch (kind) {
    case Kind::AlNum: return std::make_unique<SCP::ScpElementAlNum>();
    case Kind::String: return std::make_unique<SCP::ScpElementString>();
    case Kind::Integer: return std::make_unique<SCP::ScpElementInteger>();
    case Kind::Meter: return std::make_unique<SCP::ScpElementMeter>();
    case Kind::SubAddress: return std::make_unique<SCP::ScpElementSubAddress>();
    case Kind::Parameter: return std::make_unique<SCP::ScpElementParameter>();
    }
    // Reached only by a value outside the enumeration; the test uses the pointer without a null
    // check.
    return nullptr;
}

// The value an element holds, as text: texts as they are, numbers in decimal, "all", and
// parameters as "i:<number>" or "s:<text>".
std::string valueOf(Kind kind, const ScpElement& element)
{
    // The casts below are unchecked static_casts, so kind must be the one the element was made
    // with.
    switch (kind) {
    case Kind::AlNum:
    case Kind::String:
        return utf8Of(static_cast<const SCP::ScpTextElement&>(element).getText());
    case Kind::SubAddress:
        // The flag is asked before the number because a sub-address is also an integer element and
        // would otherwise show its number. Without the flag it falls through and prints like an
        // integer.
        if (static_cast<const SCP::ScpElementSubAddress&>(element).isAll())
            return "all";
        [[fallthrough]];
    case Kind::Integer:
    case Kind::Meter:
        return std::to_string(static_cast<const SCP::ScpElementInteger&>(element).getValue());
    case Kind::Parameter: {
        const KVariant& value = static_cast<const SCP::ScpElementParameter&>(element).getValue();
        // The prefix keeps the two types apart: the token 7 gives "i:7", while the same digit held
        // as text would give "s:7".
        if (value.getType() == KVariant::TypeString)
            return std::string("s:") + value.getString();
        if (value.getType() == KVariant::TypeInt32)
            return "i:" + std::to_string(value.getInteger());
        // Neither text nor signed integer. A new parameter element holds a TypeInt32 variant, so a
        // row that expects "empty" proves that the refused decode replaced it.
        return "empty";
    }
    }
    return "";
}

// Differs from an empty token: for an integer, "" decodes to 0 and is set, while a line without
// tokens gives kScpNoSuchItem.
constexpr const char* kNoLine = "<no token>";

struct DecodeCase
{
    const char* name;
    Kind kind;
    // Borrowed pointer: the characters must outlive the row, so rows use literals or the
    // namespace-level strings below.
    const char* token;  // kNoLine: an empty line, nothing selected
    int32_t result;
    // Expected isSet() after the decode; it does not follow from result, as
    // ParameterTrailingLettersKeepNumber shows.
    bool set;
    std::string value;
};

// Found by GoogleTest through argument-dependent lookup; failures then show the row's name instead
// of a dump of the struct's bytes.
void PrintTo(const DecodeCase& row, std::ostream* out)
{
    *out << row.name;
}

class ElementDecodeTest : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(ElementDecodeTest, TokenGivesValueResultAndSetFlag)
{
    const DecodeCase& row = GetParam();
    // Wrapping the marker in a std::string makes this a comparison of contents, not of pointers.
    TokenLine line(row.token == std::string(kNoLine) ? std::vector<std::string>{}
                                                     : std::vector<std::string>{row.token});
    std::unique_ptr<ScpElement> element = makeElement(row.kind);
    // The name is set before decoding because setName can clear what was decoded: on a sub-address
    // it resets both the set flag and the "all" flag.
    element->setName("value");
    EXPECT_EQ(element->decode(line.store()), row.result);
    EXPECT_EQ(element->isSet(), row.set);
    EXPECT_EQ(valueOf(row.kind, *element), row.value);
}

// Kept at namespace level so that the c_str() pointer stored in a row stays valid while the tests
// run.
const std::string k70a(70, 'a');
const std::string k64a(64, 'a');

// Result 1 marks a number that was taken but altered: clamped to the 32-bit range, or cut at 19
// characters, which leaves only zeros of the long token ending in 42. A word cut at 64 characters
// still returns 0. In ab"cd"ef the first quote discards ab, and collecting goes on past the
// second, giving cdef. For 12ab an integer element fails unset with 0, while a parameter element
// fails with the same code but keeps 12 and is set.
INSTANTIATE_TEST_SUITE_P(
    Rules, ElementDecodeTest,
    testing::Values(
        // quote rule
        DecodeCase{"AlNumQuoteDropsWhatCameBefore", Kind::AlNum, "ab\"cd\"ef", 0, true, "cdef"},
        DecodeCase{"AlNumTwoQuotesAreEmptyAndSet", Kind::AlNum, "\"\"", 0, true, ""},
        DecodeCase{"AlNumKeepsBackslashes", Kind::AlNum, "\"a\\nb\"", 0, true, "a\\nb"},
        DecodeCase{"AlNumCutAt64", Kind::AlNum, k70a.c_str(), 0, true, k64a},
        DecodeCase{"AlNumOnEmptyLineIsEmptyAndSet", Kind::AlNum, kNoLine, 0, true, ""},
        // quote-and-escape rule
        DecodeCase{"StringEscapedLineFeed", Kind::String, "\"a\\nb\"", 0, true, "a\nb"},
        DecodeCase{"StringEscapedQuote", Kind::String, "\"a\\\"b\"", 0, true, "a\"b"},
        DecodeCase{"StringUnlistedEscapeDropped", Kind::String, "\"a\\qb\"", 0, true, "ab"},
        DecodeCase{"StringWholeEscapeTable", Kind::String, "\"\\\\\\/\\b\\f\\r\\t\"", 0, true, "\\/\b\f\r\t"},
        DecodeCase{"StringQuoteOutsideDropsCollected", Kind::String, "x\"y\"", 0, true, "y"},
        DecodeCase{"StringOnEmptyLineRefused", Kind::String, kNoLine, SCP::kScpBadArgument, false, ""},
        // integer rule
        DecodeCase{"IntegerNegative", Kind::Integer, "-12", 0, true, "-12"},
        DecodeCase{"IntegerTrailingLettersFail", Kind::Integer, "12ab", SCP::kScpBadText, false, "0"},
        DecodeCase{"IntegerClampedHigh", Kind::Integer, "99999999999", 1, true, "2147483647"},
        DecodeCase{"IntegerClampedLow", Kind::Integer, "-99999999999", 1, true, "-2147483648"},
        DecodeCase{"IntegerCutAt19Characters", Kind::Integer, "0000000000000000000000042", 1, true, "0"},
        DecodeCase{"IntegerEmptyTokenIsZero", Kind::Integer, "", 0, true, "0"},
        DecodeCase{"IntegerQuotedDigitsFail", Kind::Integer, "\"12\"", SCP::kScpBadText, false, "0"},
        DecodeCase{"IntegerTrailingWhiteSpace", Kind::Integer, "7\r\n", 0, true, "7"},
        DecodeCase{"IntegerNoTokenSelected", Kind::Integer, kNoLine, SCP::kScpNoSuchItem, false, "0"},
        DecodeCase{"MeterHexadecimal", Kind::Meter, "1f", 0, true, "31"},
        DecodeCase{"MeterUpperCase", Kind::Meter, "FF", 0, true, "255"},
        DecodeCase{"MeterPrefixFails", Kind::Meter, "0x1f", SCP::kScpBadText, false, "0"},
        // sub-address
        DecodeCase{"SubAddressAllAnyCase", Kind::SubAddress, "ALL", 0, true, "all"},
        DecodeCase{"SubAddressNumber", Kind::SubAddress, "3", 0, true, "3"},
        DecodeCase{"SubAddressQuotedAllFails", Kind::SubAddress, "\"all\"", SCP::kScpBadText, false, "0"},
        DecodeCase{"SubAddressLongerWordFails", Kind::SubAddress, "allx", SCP::kScpBadText, false, "0"},
        // parameter value
        DecodeCase{"ParameterNumber", Kind::Parameter, "7", 0, true, "i:7"},
        DecodeCase{"ParameterText", Kind::Parameter, "\"a\\\"b\\\\c\"", 0, true, "s:a\"b\\c"},
        DecodeCase{"ParameterEmptyText", Kind::Parameter, "\"\"", 0, true, "s:"},
        DecodeCase{"ParameterUtf8Text", Kind::Parameter, "\"\xC3\xA9\"", 0, true, "s:\xC3\xA9"},
        DecodeCase{"ParameterTrailingLettersKeepNumber", Kind::Parameter, "12ab", SCP::kScpBadText, true, "i:12"},
        DecodeCase{"ParameterOnEmptyLineRefused", Kind::Parameter, kNoLine, SCP::kScpBadArgument, false, "empty"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(ElementDecodeTest, ElementReadsTheSelectedTokenOnly)
{
    TokenLine line({"first", "\"second\"", "3"}, 1);
    SCP::ScpElementString text;
    EXPECT_EQ(text.decode(line.store()), 0);
    EXPECT_EQ(utf8Of(text.getText()), "second");
    // The selection belongs to the token store, so the test moves it between decodes.
    line.store().setCurrentIndex(2);
    SCP::ScpElementInteger number;
    EXPECT_EQ(number.decode(line.store()), 0);
    EXPECT_EQ(number.getValue(), 3);
    // Index 3 is one past the last of three tokens. The element still holds 3 from the decode
    // before, so this also shows that a failure clears the set flag.
    line.store().setCurrentIndex(3);
    EXPECT_EQ(number.decode(line.store()), SCP::kScpNoSuchItem);
    EXPECT_FALSE(number.isSet());
}

TEST(ArrayElementTest, TakesOneTokenPerDecodeUpToItsMaximum)
{
    SCP::ScpElementArray<SCP::ScpElementInteger> array(8);
    array.setName("values");
    EXPECT_EQ(array.getCapacity(), 8u);
    // Nine tokens for eight places: the last one exists but must be refused.
    TokenLine line({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    for (uint32_t k = 0; k < 8; ++k) {
        line.store().setCurrentIndex(k);
        EXPECT_EQ(array.decode(line.store()), 0);
    }
    line.store().setCurrentIndex(8);
    EXPECT_EQ(array.decode(line.store()), SCP::kScpNoSuchItem);
    // An assertion rather than an expectation, because the next lines dereference members without
    // a null check.
    ASSERT_EQ(array.getCount(), 8u);
    EXPECT_EQ(array.getMember(7)->getValue(), 8);
    // Members take over the name given to the array before decoding.
    EXPECT_STREQ(array.getMember(0)->getName(), "values");
    EXPECT_EQ(array.getMember(8), nullptr);

    // Clearing drops the members and the set flag but keeps the capacity, so the array can be
    // filled again.
    EXPECT_EQ(array.clear(), 0);
    EXPECT_EQ(array.getCount(), 0u);
    EXPECT_EQ(array.getCapacity(), 8u);
    EXPECT_FALSE(array.isSet());
}

TEST(ArrayElementTest, FailedMemberIsKeptUnsetAndItsResultReported)
{
    SCP::ScpElementArray<SCP::ScpElementInteger> array(4);
    TokenLine line({"x1"});
    EXPECT_EQ(array.decode(line.store()), SCP::kScpBadText);
    ASSERT_EQ(array.getCount(), 1u);
    // The member is appended although its decode failed. The array's own flag therefore says that
    // a token was taken, not that the members are valid; callers have to check the member.
    EXPECT_FALSE(array.getMember(0)->isSet());
    EXPECT_TRUE(array.isSet());
}

TEST(BinaryElementTest, Base64ToTheEndOfTheLineIntoA512ByteBlock)
{
    // Padding, blanks between tokens and the NULs that end them are skipped alike.
    TokenLine line({"skipped", "AQID", "BA", "U="}, 1);
    SCP::ScpElementBinary binary;
    EXPECT_EQ(binary.decode(line.store()), 0);
    EXPECT_TRUE(binary.isSet());
    // getSize gives the size of the block, not the number of bytes decoded. Here AQID yields 1, 2,
    // 3 and BAU= yields 4, 5; the remaining 507 bytes stay zero.
    EXPECT_EQ(binary.getSize(), 512u);
    uint8_t* data = nullptr;
    ASSERT_EQ(binary.getData(&data), 0);
    const std::vector<uint8_t> expected = {1, 2, 3, 4, 5};
    EXPECT_EQ(std::vector<uint8_t>(data, data + 5), expected);
    EXPECT_EQ(std::vector<uint8_t>(data + 5, data + 512), std::vector<uint8_t>(507, 0));
}

TEST(BinaryElementTest, BytesPastTheBlockAreDropped)
{
    // 700 bytes of 0xFF: the block keeps the first 512.
    TokenLine line({std::string(700 / 3 * 4 + 4, '/')});
    // The character / stands for six one-bits in Base64, so a run of them decodes to 0xFF bytes.
    // The overflow is not reported: decode still returns 0.
    SCP::ScpElementBinary binary;
    EXPECT_EQ(binary.decode(line.store()), 0);
    uint8_t* data = nullptr;
    ASSERT_EQ(binary.getData(&data), 0);
    EXPECT_EQ(std::vector<uint8_t>(data, data + 512), std::vector<uint8_t>(512, 0xFF));
}

TEST(BinaryElementTest, BlockManagement)
{
    SCP::ScpElementBinary binary;
    // Starts as some non-null address, so the check below proves that a failing getData writes
    // null itself.
    uint8_t* data = reinterpret_cast<uint8_t*>(&binary);
    EXPECT_EQ(binary.getData(&data), SCP::kScpNoData);
    EXPECT_EQ(data, nullptr);
    // A size of zero and one of 0x1000000 bytes are both refused with kScpNoMemory, and the
    // refusal leaves no block behind.
    EXPECT_EQ(binary.allocate(0), SCP::kScpNoMemory);
    EXPECT_EQ(binary.getData(&data), SCP::kScpNoData);
    EXPECT_EQ(binary.allocate(0x1000000), SCP::kScpNoMemory);
    ASSERT_EQ(binary.allocate(3), 0);
    ASSERT_EQ(binary.getData(&data), 0);
    EXPECT_EQ(std::vector<uint8_t>(data, data + 3), std::vector<uint8_t>(3, 0));
    // Clearing gives up the block: the size is 0 again and getData answers as it did before the
    // first allocation.
    EXPECT_EQ(binary.clear(), 0);
    EXPECT_EQ(binary.getSize(), 0u);
    EXPECT_EQ(binary.getData(&data), SCP::kScpNoData);
}

} // namespace
