/*
 * Checks the parts around encoding and decoding: the setters of text, integer and parameter
 * elements, the element list with its flags, the word tables, fresh info records and the merging
 * of two results. The setter tests reuse one element through several calls, so the order matters:
 * a refused value must also wipe what an earlier call stored. Several cases pin down that a
 * successful result does not mean a value was kept, or that a failing call still writes its
 * output.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ScpTestSupport.h"
#include "klib/KVariant.h"
#include "scp/ScpElementInteger.h"
#include "scp/ScpElementList.h"
#include "scp/ScpElementParameter.h"
#include "scp/ScpElementText.h"
#include "scp/ScpInfoRecords.h"
#include "scp/ScpResult.h"
#include "scp/ScpWordTables.h"

namespace {

using namespace ScpTest;

TEST(TextSetterTest, AlNumSetTextBoundsAndReplacement)
{
    SCP::ScpElementAlNum word;
    EXPECT_EQ(word.setText(std::string(64, 'x').c_str()), 0);
    EXPECT_TRUE(word.isSet());
    // One character over the limit is refused outright, and the 64 characters set before are lost.
    // This differs from setString and decode, which cut the text and succeed.
    EXPECT_EQ(word.setText(std::string(65, 'x').c_str()), SCP::kScpBadArgument);
    EXPECT_FALSE(word.isSet());
    EXPECT_EQ(word.getText().length(), 0u);
    EXPECT_EQ(word.setText(nullptr), SCP::kScpBadArgument);
    EXPECT_FALSE(word.isSet());
    // A lone 0x80 byte is not valid UTF-8. It does not fail the call but becomes U+FFFD, which
    // toLower leaves alone and which reads back as EF BF BD.
    EXPECT_EQ(word.setText("A\x80z"), 0);
    EXPECT_EQ(word.getText()[1].getCodePoint(), 0xFFFDu);
    EXPECT_EQ(word.toLower(), 0);
    EXPECT_EQ(utf8Of(word.getText()), "a\xEF\xBF\xBDz");
}

TEST(TextSetterTest, WideTextJoinsPairsAndRefusesTooLong)
{
    SCP::ScpElementString text;
    // Three units before the terminator become two characters, because D83D and DE00 join: 0x10000
    // + (0x3D << 10) + 0x200 = 0x1F600.
    const uint16_t pair[] = {'a', 0xD83D, 0xDE00, 0};
    EXPECT_EQ(text.setWideText(pair), 0);
    ASSERT_EQ(text.getText().length(), 2u);
    EXPECT_EQ(text.getText()[1].getCodePoint(), 0x1F600u);
    std::vector<uint16_t> tooLong(65, 'x');
    // The terminator ends the text; the 65 units before it are one more than the element takes.
    tooLong.push_back(0);
    EXPECT_EQ(text.setWideText(tooLong.data()), SCP::kScpBadArgument);
    EXPECT_FALSE(text.isSet());
    EXPECT_EQ(text.setWideText(nullptr), SCP::kScpBadArgument);
}

TEST(TextSetterTest, SetStringCutsAtTheRoom)
{
    SCP::ScpString longText(100, "UnicodeString");
    ASSERT_EQ(longText.appendAscii(std::string(100, 'y').c_str()), 0);
    SCP::ScpElementAlNum word;
    // Cuts from 100 to 64 characters and still returns 0, so the caller gets no sign of the loss.
    EXPECT_EQ(word.setString(longText), 0);
    EXPECT_EQ(word.getText().length(), 64u);
    EXPECT_TRUE(word.isSet());
    // The value-taking constructor keeps the given text's room.
    SCP::ScpElementString copy("text", longText);
    EXPECT_EQ(copy.getText().length(), 100u);
    EXPECT_TRUE(copy.isSet());
}

TEST(ParameterSetterTest, OnlyIntegersAndTextsAreKept)
{
    SCP::ScpElementParameter value;
    EXPECT_FALSE(value.isSet());
    // The variant already has an integer type before anything is set, so the type alone does not
    // tell whether a value is present; isSet does.
    EXPECT_EQ(value.getValue().getType(), KVariant::TypeInt32);
    EXPECT_EQ(value.setValue(KVariant(static_cast<uint32_t>(9))), 0);
    EXPECT_TRUE(value.isSet());
    // The unsigned type is kept as given and not turned into a signed one.
    EXPECT_EQ(value.getValue().getType(), KVariant::TypeUInt32);
    EXPECT_EQ(value.setValue(KVariant("abc", 3)), 0);
    EXPECT_STREQ(value.getValue().getString(), "abc");
    // A float is not kept, yet the call returns 0. Only isSet, or the now invalid variant, shows
    // that the value was dropped.
    EXPECT_EQ(value.setValue(KVariant(2.5f)), 0);
    EXPECT_FALSE(value.isSet());
    EXPECT_FALSE(value.getValue().isValid());
}

TEST(IntegerSetterTest, SetValueLeavesTheAllFlagAlone)
{
    SCP::ScpElementSubAddress index;
    TokenLine line({"all"});
    ASSERT_EQ(index.decode(line.store()), 0);
    // Storing a number does not end the "all" state, so code that reads the element has to ask
    // isAll first. Setting the name does reset it, together with the set flag.
    EXPECT_EQ(index.setValue(4), 0);
    EXPECT_TRUE(index.isAll());
    index.setName("x");
    EXPECT_FALSE(index.isAll());
    EXPECT_FALSE(index.isSet());
    EXPECT_STREQ(index.getName(), "x");
}

TEST(ElementListTest, SixtyFourEntriesAndTheirFlags)
{
    SCP::ScpElementList list;
    // Sized up front because the list stores addresses; growing the vector later would move the
    // elements and leave the list with dangling pointers.
    std::vector<SCP::ScpElementInteger> elements(65);
    for (uint32_t i = 0; i < 64; ++i)
        EXPECT_EQ(list.push(&elements[i], i == 0 ? 0x03 : 0x80), 0);
    EXPECT_EQ(list.push(&elements[64], 0x01), SCP::kScpNoRoom);
    EXPECT_EQ(list.count(), 64u);
    EXPECT_EQ(list.get(0), &elements[0]);
    EXPECT_EQ(list.get(64), nullptr);
    EXPECT_TRUE(list.hasFlags(0, 0x02));
    EXPECT_FALSE(list.hasFlags(0, 0x80));
    // Entry 63 has the flags 0x80 and is asked for 0x81: one common bit is enough, not the whole
    // mask.
    EXPECT_TRUE(list.hasFlags(63, 0x81));
    // An index past the last entry has no flags, whatever the mask.
    EXPECT_FALSE(list.hasFlags(64, 0xFF));
}

struct WordCase
{
    const SCP::ScpWordTable* table;
    std::vector<std::string> words;
};

TEST(WordTableTest, EveryWordByIndexAndBack)
{
    const std::vector<WordCase> tables = {
        {&SCP::kScpMeterTypeWords, {"level", "hold", "gr", "vu", "raw"}},
        {&SCP::kScpValueTypeWords, {"integer", "freq", "binary", "string"}},
        {&SCP::kScpControlWords, {"any", "fader", "latchsw", "unlatchsw", "list", "knob"}},
        {&SCP::kScpAccessWords, {"rw", "r", "w"}},
        {&SCP::kScpSceneKindWords, {"empty", "user", "preinst", "reserve"}},
    };
    for (const WordCase& row : tables) {
        // The position in the list is the expected index, so reordering a word table breaks this
        // test. The count is asserted first because the loop depends on it.
        ASSERT_EQ(row.table->count(), row.words.size());
        for (uint32_t i = 0; i < row.words.size(); ++i) {
            EXPECT_EQ(row.table->word(static_cast<int32_t>(i)), row.words[i]);
            // Starts at -1 so that index 0 is accepted only if parse really wrote it.
            int32_t index = -1;
            EXPECT_EQ(row.table->parse(&index, row.words[i].c_str()), 0);
            EXPECT_EQ(index, static_cast<int32_t>(i));
        }
        EXPECT_STREQ(row.table->word(static_cast<int32_t>(row.words.size())), "?");
        EXPECT_STREQ(row.table->word(-1), "?");
    }
}

TEST(WordTableTest, ParseIsExactAndCaseSensitive)
{
    // Starts at 7 to show that a failed parse overwrites it with 0. As 0 is also the index of the
    // first word, callers must look at the result, not at the index.
    int32_t index = 7;
    EXPECT_EQ(SCP::kScpControlWords.parse(&index, "Fader"), SCP::kScpRefused);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(SCP::kScpControlWords.parse(&index, "fader"), 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(SCP::kScpAccessWords.parse(&index, "rwx"), SCP::kScpRefused);
    EXPECT_EQ(SCP::kScpAccessWords.parse(&index, nullptr), SCP::kScpRefused);
    EXPECT_STREQ(SCP::kScpValueTypeWords.word(1), "freq");
    EXPECT_STREQ(SCP::kScpValueTypeWords.word(4), "?");
}

TEST(InfoRecordTest, FreshRecordsAreEmptyWithTheirRooms)
{
    const SCP::ScpParameterInfo parameter;
    EXPECT_EQ(parameter.address.capacity(), 201u);
    EXPECT_EQ(parameter.address.length(), 0u);
    EXPECT_EQ(parameter.xnum + parameter.ynum + parameter.minimum + parameter.maximum, 0);
    EXPECT_FALSE(parameter.defaultValue.isValid());
    EXPECT_EQ(parameter.unit, nullptr);
    EXPECT_EQ(parameter.type + parameter.ui + parameter.access + parameter.scaling, 0);

    const SCP::ScpSceneInfo scene;
    EXPECT_EQ(scene.numberText.capacity(), 11u);
    EXPECT_EQ(scene.title.capacity(), 65u);
    EXPECT_EQ(scene.comment.capacity(), 201u);
    EXPECT_EQ(scene.numberText.length() + scene.title.length() + scene.comment.length(), 0u);
    EXPECT_EQ(scene.attribute, 0);
}

TEST(MergeResultsTest, TheResultToReport)
{
    struct Row
    {
        int32_t first;
        int32_t second;
        int32_t merged;
    };
    // An error outranks 1, and 1 outranks 0. Of the two errors kScpBadText wins over
    // kScpBadArgument, whichever comes first.
    const std::vector<Row> rows = {
        {0, 1, 1},
        {1, 0, 1},
        {SCP::kScpBadArgument, 0, SCP::kScpBadArgument},
        {0, SCP::kScpBadArgument, SCP::kScpBadArgument},
        {SCP::kScpBadArgument, SCP::kScpBadText, SCP::kScpBadText},
        {SCP::kScpBadText, SCP::kScpBadArgument, SCP::kScpBadText},
        {SCP::kScpBadText, SCP::kScpBadText, SCP::kScpBadText},
        {SCP::kScpBadArgument, 1, SCP::kScpBadArgument},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SCP::mergeResults(row.first, row.second), row.merged) << row.first << ", " << row.second;
}

} // namespace
