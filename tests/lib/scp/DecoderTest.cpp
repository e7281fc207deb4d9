/*
 * Feeds text to the RAW and JSON decoders one code point at a time and checks the result of each
 * step, the stored tokens, the key table and the overflow mark. A command is finished when feed
 * returns kComplete; its tokens and keys can then be read, and reset empties them. Input beyond
 * the decoders' limits must still complete, but with the overflow mark set. The key table is also
 * tested alone, from allocate to release.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ScpTestSupport.h"
#include "scp/ScpDecoderJSON.h"
#include "scp/ScpDecoderRAW.h"
#include "scp/ScpElementInteger.h"
#include "scp/ScpElementText.h"
#include "scp/ScpUnicodeStringTable.h"

namespace {

using namespace ScpTest;
using Tokens = std::vector<std::string>;

constexpr int32_t kComplete = 3;

// Feeds the text and expects nothing but the last code point to complete the command.
void feedCommand(SCP::ScpAbstractDecoder& decoder, const std::string& text)
{
    const std::vector<int32_t> results = feedText(decoder, text);
    // Guards the call of back() on an empty vector. A failed ASSERT leaves only this helper, so
    // the calling test goes on with its own checks.
    ASSERT_FALSE(results.empty());
    for (size_t i = 0; i + 1 < results.size(); ++i)
        ASSERT_EQ(results[i], 0) << "at " << i << " of " << text;
    ASSERT_EQ(results.back(), kComplete) << text;
}

// Pairs each key as stored, quotes included, with the token index found by looking up its bare
// name, so the lookup is tested along with the contents.
std::vector<std::pair<std::string, int32_t>> keysOf(const SCP::ScpUnicodeStringTable& keys)
{
    std::vector<std::pair<std::string, int32_t>> result;
    for (uint32_t i = 0; i < keys.count(); ++i) {
        const std::string key = utf8Of(*keys.get(i));
        const std::string bare = key.size() >= 2 ? key.substr(1, key.size() - 2) : key;
        result.emplace_back(key, keys.indexOf(bare.c_str()));
    }
    return result;
}

TEST(RawDecoderTest, WorkedExampleGivesTokensAndOffsets)
{
    SCP::ScpDecoderRAW decoder;
    feedCommand(decoder, "scpmode keepalive 2000\r");
    const SCP::ScpTokenStore& store = decoder.tokens();
    EXPECT_EQ(tokensOf(store), (Tokens{"scpmode", "keepalive", "2000"}));
    // Offsets count characters: scpmode fills 0 to 6 and the blank is 7, so keepalive starts at 8.
    // Index 3 is one past the last token and gives 23, the position after the four digits from 18
    // to 21 and the carriage return at 22.
    EXPECT_EQ(store.tokenOffset(0), 0);
    EXPECT_EQ(store.tokenOffset(1), 8);
    EXPECT_EQ(store.tokenOffset(2), 18);
    EXPECT_EQ(store.tokenOffset(3), 23);
    EXPECT_EQ(decoder.keyTable().count(), 0u);
    EXPECT_FALSE(decoder.hasOverflow());

    // The line feed after the carriage return is a second, empty command.
    EXPECT_EQ(decoder.feed('\n'), kComplete);
    // Without reset the empty command leaves the three earlier tokens in place; after reset the
    // same line feed gives none.
    EXPECT_EQ(store.tokenCount(), 3u);
    decoder.reset();
    EXPECT_EQ(decoder.feed('\n'), kComplete);
    EXPECT_EQ(store.tokenCount(), 0u);
    EXPECT_EQ(store.text().length(), 0u);
}

struct RawCase
{
    const char* name;
    std::string line;
    Tokens tokens;
};

void PrintTo(const RawCase& row, std::ostream* out)
{
    *out << row.name;
}

class RawLineTest : public testing::TestWithParam<RawCase>
{
};

TEST_P(RawLineTest, LineGivesTokens)
{
    SCP::ScpDecoderRAW decoder;
    feedCommand(decoder, GetParam().line);
    EXPECT_EQ(tokensOf(decoder.tokens()), GetParam().tokens);
    EXPECT_FALSE(decoder.hasOverflow());
}

// Row names become parts of test names, so they must be unique and free of blanks. The NUL row
// appends its zero as a counted character because a plain literal would be cut there, and "a\x01"
// is split from "b" because the hex escape would otherwise take in the b.
INSTANTIATE_TEST_SUITE_P(
    Lines, RawLineTest,
    testing::Values(RawCase{"BlanksAndTabsSeparate", " a \t\t b  c\t\n", {"a", "b", "c"}},
                    RawCase{"BlankLineHasNoToken", "  \t \n", {}},
                    RawCase{"QuotedBlankStaysInToken", "\"a b\" c\n", {"\"a b\"", "c"}},
                    RawCase{"EscapedQuoteDoesNotEndQuotes", "\"x\\\" y\" z\n", {"\"x\\\" y\"", "z"}},
                    RawCase{"OpenQuotesAtLineEndDropTheToken", "a \"open\r", {"a"}},
                    RawCase{"NulEndsTheCommand", std::string("set 1", 5) + std::string(1, '\0'), {"set", "1"}},
                    RawCase{"OtherControlsArePartOfTokens", "a\x01" "b\n", {"a\x01" "b"}},
                    RawCase{"WideCharacters", "\xC3\xA9t\xC3\xA9 x\n", {"\xC3\xA9t\xC3\xA9", "x"}}),
    [](const testing::TestParamInfo<RawCase>& info) { return std::string(info.param.name); });

TEST(RawDecoderTest, QuotedTokenDecodesThroughTheStringElement)
{
    SCP::ScpDecoderRAW decoder;
    feedCommand(decoder, "\"say \\\"hi\\\"\"\n");
    // The token keeps its quotes and backslashes; the string element strips them, leaving say
    // "hi".
    SCP::ScpElementString text;
    EXPECT_EQ(text.decode(decoder.tokens()), 0);
    EXPECT_EQ(utf8Of(text.getText()), "say \"hi\"");
}

TEST(RawDecoderTest, SixtyFourWordsKeep63TokensAndMarkTheOverflow)
{
    SCP::ScpDecoderRAW decoder;
    std::string line;
    // Words run from w0 to w63. With 63 tokens stored the last is w62, and w63 is dropped though
    // the command still completes.
    for (int i = 0; i < 64; ++i)
        line += "w" + std::to_string(i) + " ";
    feedCommand(decoder, line + "\n");
    EXPECT_EQ(decoder.tokens().tokenCount(), 63u);
    EXPECT_EQ(tokensOf(decoder.tokens()).back(), "w62");
    EXPECT_TRUE(decoder.hasOverflow());
    decoder.reset();
    EXPECT_FALSE(decoder.hasOverflow());
    feedCommand(decoder, "a\n");
    EXPECT_EQ(tokensOf(decoder.tokens()), (Tokens{"a"}));
}

TEST(RawDecoderTest, TextPastItsRoomIsDroppedAndMarked)
{
    SCP::ScpDecoderRAW decoder;
    feedCommand(decoder, std::string(2000, 'x') + "\n");
    EXPECT_EQ(decoder.tokens().text().length(), 1564u);
    EXPECT_TRUE(decoder.hasOverflow());
}

struct JsonCase
{
    const char* name;
    std::string object;
    Tokens tokens;
    std::vector<std::pair<std::string, int32_t>> keys;  // key as written, its token index
};

void PrintTo(const JsonCase& row, std::ostream* out)
{
    *out << row.name;
}

class JsonObjectTest : public testing::TestWithParam<JsonCase>
{
};

TEST_P(JsonObjectTest, ObjectGivesTokensAndKeys)
{
    SCP::ScpDecoderJSON decoder;
    feedCommand(decoder, GetParam().object);
    EXPECT_EQ(tokensOf(decoder.tokens()), GetParam().tokens);
    EXPECT_EQ(keysOf(decoder.keyTable()), GetParam().keys);
    EXPECT_FALSE(decoder.hasOverflow());
}

// Indexes count tokens, not keys: in ArrayMemberHasNoToken y is the third key but has index 1,
// since data stored no token and has -1. Keys inside a nested object are not stored, so
// NestedObjectHasNoToken lists just a and d. String tokens keep their quotes.
INSTANTIATE_TEST_SUITE_P(
    Objects, JsonObjectTest,
    testing::Values(
        JsonCase{"WorkedExample",
                 "{\"command\":\"scpmode\", \"tag\":\"keepalive\", \"data\":\"2000\"}",
                 {"\"scpmode\"", "\"keepalive\"", "\"2000\""},
                 {{"\"command\"", 0}, {"\"tag\"", 1}, {"\"data\"", 2}}},
        JsonCase{"BareValuesAsSent", "{\"a\":12,\"b\":true}", {"12", "true"}, {{"\"a\"", 0}, {"\"b\"", 1}}},
        // An array value stores its key but no token; the next member still meets its own value.
        JsonCase{"ArrayMemberHasNoToken",
                 "{\"command\":\"x\",\"data\":[\"a\",\"b\"],\"y\":5}",
                 {"\"x\"", "5"},
                 {{"\"command\"", 0}, {"\"data\"", -1}, {"\"y\"", 1}}},
        JsonCase{"NestedObjectHasNoToken", "{\"a\":{\"b\":1,\"c\":2},\"d\":3}", {"3"}, {{"\"a\"", -1}, {"\"d\"", 0}}},
        JsonCase{"EmptyValueHasNoToken", "{\"a\":,\"b\":2}", {"2"}, {{"\"a\"", -1}, {"\"b\"", 0}}},
        JsonCase{"EscapesAndBracesInsideStrings", "{\"t\":\"x\\\"}]y\"}", {"\"x\\\"}]y\""}, {{"\"t\"", 0}}},
        JsonCase{"LineBreakBetweenMembersIsHarmless", "{\"a\":\"1\",\n\"b\":\"2\"}", {"\"1\"", "\"2\""},
                 {{"\"a\"", 0}, {"\"b\"", 1}}},
        JsonCase{"LineBreakBeforeBareNumberJoinsIt", "{\"a\":\n5}", {"\n5"}, {{"\"a\"", 0}}}),
    [](const testing::TestParamInfo<JsonCase>& info) { return std::string(info.param.name); });

TEST(JsonDecoderTest, LineBreakInANumberFailsTheIntegerRule)
{
    SCP::ScpDecoderJSON decoder;
    // The decoder accepts the line break as part of the token; the refusal comes only when the
    // integer element reads that token.
    feedCommand(decoder, "{\"a\":\n5}");
    SCP::ScpElementInteger number;
    EXPECT_EQ(number.decode(decoder.tokens()), SCP::kScpBadText);
}

TEST(JsonDecoderTest, ClosingBraceFirstIsAnErrorAndTheNextObjectDecodes)
{
    SCP::ScpDecoderJSON decoder;
    EXPECT_EQ(decoder.feed('}'), SCP::kScpBadText);
    feedCommand(decoder, "{\"a\":1}");
    EXPECT_EQ(tokensOf(decoder.tokens()), (Tokens{"1"}));
}

TEST(JsonDecoderTest, ClosingBracketOutsideAnArrayGoesOn)
{
    SCP::ScpDecoderJSON decoder;
    const std::vector<int32_t> results = feedText(decoder, "{\"a\":1],\"b\":2}");
    // feedCommand cannot be used here, as it rejects an error in the middle. Counting from 0, the
    // characters {, ", a, ", : and 1 take results 0 to 5, so the stray bracket is result 6; it
    // ends up in no token.
    EXPECT_EQ(results[6], SCP::kScpBadText);
    EXPECT_EQ(results.back(), kComplete);
    EXPECT_EQ(tokensOf(decoder.tokens()), (Tokens{"1", "2"}));
}

TEST(JsonDecoderTest, KeyLookupComparesWholeNames)
{
    SCP::ScpDecoderJSON decoder;
    feedCommand(decoder, "{\"text\":\"t\",\"address\":\"a\",\"x\":1}");
    const SCP::ScpUnicodeStringTable& keys = decoder.keyTable();
    EXPECT_EQ(keys.indexOf("x"), 2);
    EXPECT_EQ(keys.indexOf("address"), 1);
    EXPECT_EQ(keys.indexOf("dress"), -1);
    EXPECT_EQ(keys.indexOf("y"), -1);
    EXPECT_EQ(keys.indexOf(""), -1);
    EXPECT_EQ(keys.find("text"), keys.get(0));
    EXPECT_EQ(keys.find("ext"), nullptr);
}

struct OverflowCase
{
    const char* name;
    std::string object;
};

void PrintTo(const OverflowCase& row, std::ostream* out)
{
    *out << row.name;
}

class JsonOverflowTest : public testing::TestWithParam<OverflowCase>
{
};

TEST_P(JsonOverflowTest, CutCommandIsMarkedUntilReset)
{
    SCP::ScpDecoderJSON decoder;
    // This also shows that a cut command still reaches kComplete, so a caller has to ask
    // hasOverflow to learn that data was lost.
    feedCommand(decoder, GetParam().object);
    EXPECT_TRUE(decoder.hasOverflow());
    decoder.reset();
    EXPECT_FALSE(decoder.hasOverflow());
    EXPECT_EQ(decoder.keyTable().count(), 0u);
}

// Builds an object of count members, for example {"k0":0,"k1":1} for 2 and {} for 0.
std::string manyMembers(int count)
{
    std::string object = "{";
    for (int i = 0; i < count; ++i)
        object += (i > 0 ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return object + "}";
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, JsonOverflowTest,
    testing::Values(OverflowCase{"ValuePast684", "{\"a\":\"" + std::string(700, 'v') + "\"}"},
                    OverflowCase{"KeyPast20", "{\"" + std::string(25, 'k') + "\":1}"},
                    OverflowCase{"SixtyFifthKey", manyMembers(65)},
                    OverflowCase{"SixtyFourthToken", manyMembers(64)}),
    [](const testing::TestParamInfo<OverflowCase>& info) { return std::string(info.param.name); });

TEST(DecoderRoomTest, FeedingNeverAllocates)
{
    SCP::ScpDecoderRAW raw;
    SCP::ScpDecoderJSON json;
    std::string output;
    {
        // The decoders are built before the trace starts, so their construction stays out of it.
        // The inputs exceed the token, key and text limits, which covers the dropping of data as
        // well.
        ProcessHeapTrace trace;
        feedText(raw, manyMembers(80) + " " + std::string(2000, 'r') + "\n");
        feedText(json, manyMembers(80) + "{\"v\":\"" + std::string(800, 'v') + "\"}");
        raw.reset();
        json.reset();
        output = trace.take();
    }
    EXPECT_EQ(output, "");
}

TEST(KeyTableTest, SlotsAndItems)
{
    SCP::ScpUnicodeStringTable table;
    EXPECT_EQ(table.get(0), nullptr);
    EXPECT_EQ(table.find("a"), nullptr);
    EXPECT_EQ(table.allocate(0, 20), SCP::kScpUndecodable);
    ASSERT_EQ(table.allocate(2, 4), 0);
    SCP::ScpString key(10, "UnicodeString");
    ASSERT_EQ(key.appendAscii("\"abcdef\""), 0);
    EXPECT_EQ(table.add(key), 0);
    EXPECT_EQ(utf8Of(*table.get(0)), "\"abc");  // cut at the item's room
    // Adding the same key twice is accepted and uses the second slot; the third add fails for want
    // of a slot.
    EXPECT_EQ(table.add(key), 0);
    EXPECT_EQ(table.add(key), SCP::kScpBadText);
    EXPECT_EQ(table.count(), 2u);
    EXPECT_EQ(table.setTokenIndex(1, 5), 0);
    EXPECT_EQ(table.setTokenIndex(2, 5), SCP::kScpBadText);
    EXPECT_EQ(table.get(2), nullptr);
    // Clearing drops the keys but keeps both slots, whereas release gives up the slots too, and
    // add then fails.
    table.clear();
    EXPECT_EQ(table.count(), 0u);
    EXPECT_EQ(table.slotCount(), 2u);
    table.release();
    EXPECT_EQ(table.slotCount(), 0u);
    EXPECT_EQ(table.add(key), SCP::kScpBadText);
}

} // namespace
