/*
 * Tests a selector made of an overrides flag and one byte per selectable item, used to say what a
 * load takes in. It travels as two message parameters, an integer and a binary block, or inside a
 * QVariant. Its length is fixed once allocated, so data of another length is refused as a whole
 * rather than cut or padded.
 */
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_LoadItemSelector.h"
#include "TMS/AbstractMessage.h"
#include "klib/KVariant.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <vector>

using MMSFUNC::LoadItemSelector;
using MMSFUNC::kResultFailed;
using MMSFUNC::kResultOk;

namespace {

// Returns a prepared message with neither "overrides" nor "selectors", so each test adds exactly
// the parameters it is about.
TMS::AbstractMessage loadMessage()
{
    TMS::AbstractMessage message;
    EXPECT_EQ(message.prepare(TMS::AbstractMessage::KIND_USER, 0), 0);
    EXPECT_EQ(message.setStringParameter("CommandName", "LoadProject"), 0);
    return message;
}

// An index past the end reads as not selected, so count may exceed the length, and the surplus
// entries come out as 0.
std::vector<uint8_t> bytesOf(const LoadItemSelector& selector, uint32_t count)
{
    std::vector<uint8_t> selected;
    for (uint32_t i = 0; i < count; ++i)
        selected.push_back(selector.isSelected(i) ? 1 : 0);
    return selected;
}

TEST(LoadItemSelectorTest, NewSelectorHasOverridesAndZeroedBytes)
{
    const LoadItemSelector selector(11);
    EXPECT_TRUE(selector.overrides());
    EXPECT_TRUE(selector.hasSelectors());
    EXPECT_EQ(bytesOf(selector, 11), std::vector<uint8_t>(11, 0));

    // Without a length there are no bytes at all, which differs from having bytes that are all
    // zero.
    const LoadItemSelector none;
    EXPECT_FALSE(none.hasSelectors());
}

TEST(LoadItemSelectorTest, SetSelectedBounds)
{
    LoadItemSelector selector(11);
    // Eleven bytes have indices 0 to 10, so 10 is the last one accepted and 11 the first refused.
    EXPECT_EQ(selector.setSelected(10, 1), kResultOk);
    EXPECT_EQ(selector.setSelected(11, 1), kResultFailed);
    EXPECT_TRUE(selector.isSelected(10));
    EXPECT_FALSE(selector.isSelected(11));

    LoadItemSelector none;
    // Answers Ok although nothing is kept, so the result alone does not prove that a selection was
    // made.
    EXPECT_EQ(none.setSelected(0, 1), kResultOk) << "without bytes nothing is stored";
    EXPECT_FALSE(none.isSelected(0));
}

// A refused allocate(0) does not use up the one allocation, but after a successful one even the
// same length is refused.
TEST(LoadItemSelectorTest, AllocateOnlyOnce)
{
    LoadItemSelector selector;
    EXPECT_EQ(selector.allocate(0), kResultFailed);
    EXPECT_EQ(selector.allocate(3), kResultOk);
    EXPECT_EQ(selector.allocate(3), kResultFailed);
    EXPECT_EQ(selector.fillSelectors(1), kResultOk);
    // Reading four entries from three bytes shows where the filled range ends: the fourth is 0.
    EXPECT_EQ(bytesOf(selector, 4), (std::vector<uint8_t> { 1, 1, 1, 0 }));
}

TEST(LoadItemSelectorTest, RoundTripThroughAMessage)
{
    // The flag is turned off and two separate bytes are set, so a selector left at its defaults
    // would not pass for the received one.
    LoadItemSelector sent(11);
    sent.setOverrides(false);
    sent.setSelected(0, 1);
    sent.setSelected(7, 1);
    TMS::AbstractMessage message = loadMessage();
    ASSERT_EQ(sent.writeToMessage(message), kResultOk);
    EXPECT_EQ(message.getParameter("overrides").getInteger(), 0);
    EXPECT_EQ(message.getParameter("selectors").getBinarySize(), 11u);

    // The constructor takes the length from the block in the message, so the receiver need not
    // know it beforehand.
    const LoadItemSelector received(message);
    EXPECT_FALSE(received.overrides());
    EXPECT_EQ(bytesOf(received, 11), bytesOf(sent, 11));
}

TEST(LoadItemSelectorTest, MessageWithoutSelectorsMakesASelectorWithoutBytes)
{
    TMS::AbstractMessage message = loadMessage();
    // The flag is valid but its partner is missing, so it must not be taken over: overrides stays
    // true although the message says 0.
    message.setIntParameter("overrides", 0);
    LoadItemSelector selector(message);
    EXPECT_FALSE(selector.hasSelectors());
    EXPECT_TRUE(selector.overrides()) << "nothing taken from an incomplete message";
    EXPECT_FALSE(selector.isSelected(0));

    TMS::AbstractMessage out = loadMessage();
    // A selector without bytes refuses to write and leaves out the flag too, so no half-filled
    // message arises.
    EXPECT_EQ(selector.writeToMessage(out), kResultFailed);
    EXPECT_FALSE(out.getParameter("overrides").isValid());
}

// The block has 10 bytes and the selector 11. The flag in the message is readable, yet it is left
// alone as well, because the two are taken together or not at all.
TEST(LoadItemSelectorTest, ReadFromMessageOfAnotherLengthChangesNothing)
{
    const std::vector<uint8_t> tenBytes(10, 1);
    TMS::AbstractMessage message = loadMessage();
    message.setIntParameter("overrides", 0);
    message.setBinaryParameter("selectors", tenBytes.data(), 10);

    LoadItemSelector selector(11);
    EXPECT_EQ(selector.readFromMessage(message), kResultFailed);
    EXPECT_TRUE(selector.overrides());
    EXPECT_EQ(bytesOf(selector, 11), std::vector<uint8_t>(11, 0));
}

// Each row spoils one parameter: the flag is text, the flag is absent, or the selectors are text.
// Text is not converted, even when it looks like a number.
TEST(LoadItemSelectorTest, ReadFromMessageNeedsAnIntegerFlagAndABlock)
{
    const uint8_t bytes[2] = { 1, 0 };
    struct Row {
        const char* what;
        bool intFlag;
        bool textFlag;
        bool block;
        bool textSelectors;
    };
    const Row rows[] = {
        { "flag as text", false, true, true, false },
        { "no flag", false, false, true, false },
        { "selectors as text", true, false, false, true },
    };
    for (const Row& row : rows) {
        TMS::AbstractMessage message = loadMessage();
        if (row.intFlag)
            message.setIntParameter("overrides", 0);
        if (row.textFlag)
            message.setStringParameter("overrides", "0");
        if (row.block)
            message.setBinaryParameter("selectors", bytes, 2);
        if (row.textSelectors)
            message.setStringParameter("selectors", "10");
        LoadItemSelector selector;
        EXPECT_EQ(selector.readFromMessage(message), kResultFailed) << row.what;
        EXPECT_FALSE(selector.hasSelectors()) << row.what;
        EXPECT_TRUE(selector.overrides()) << row.what;
    }
}

// An empty target takes over the source's length, flag and bytes. A target that already has
// another length keeps everything, the flag included, and assignment has no result to tell the
// caller so.
TEST(LoadItemSelectorTest, AssignmentCopiesOnlyBetweenEqualLengths)
{
    LoadItemSelector source(3);
    source.setOverrides(false);
    source.setSelected(1, 1);

    LoadItemSelector empty;
    empty = source;
    EXPECT_FALSE(empty.overrides());
    EXPECT_EQ(bytesOf(empty, 3), bytesOf(source, 3));

    LoadItemSelector longer(4);
    longer = source;
    EXPECT_TRUE(longer.overrides());
    EXPECT_EQ(bytesOf(longer, 4), std::vector<uint8_t>(4, 0));

    const LoadItemSelector copy(source);
    EXPECT_FALSE(copy.overrides());
    EXPECT_EQ(bytesOf(copy, 3), bytesOf(source, 3));
}

TEST(LoadItemSelectorTest, TravelsAsRegisteredQtMetaType)
{
    // Registration comes first because the lookup by name below can only find a registered type.
    const int id = LoadItemSelector::registerMetaType();
    EXPECT_EQ(QMetaType::type("MMSFUNC::LoadItemSelector"), id);
    LoadItemSelector selector(2);
    selector.setSelected(1, 1);
    const QVariant carried = QVariant::fromValue(selector);
    ASSERT_EQ(carried.userType(), id);
    EXPECT_TRUE(carried.value<LoadItemSelector>().isSelected(1));
}

} // namespace
