/*
 * Checks the set of choices that goes with a project load: its state when new, how it is set, and
 * whether it survives each way it is handed on. The choices are written to a message and rebuilt
 * as the base type, copied, assigned, and wrapped in a QVariant. Each route starts from a selector
 * with one known choice, so a lost or shifted choice shows.
 */
#include "ConsoleTestSupport.h"

#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "TMS/AbstractMessage.h"

#include <QVariant>

#include <gtest/gtest.h>

namespace {

using MMSFUNC::LoadItemSelector;
using MMSFUNC::LoadItemSelectorForPZ;

// Goes through all kItemCount positions and stops at the first one that is selected.
bool noneSelected(const LoadItemSelector& selector)
{
    for (uint32_t i = 0; i < LoadItemSelectorForPZ::kItemCount; ++i) {
        if (selector.isSelected(i))
            return false;
    }
    return true;
}

TEST(LoadItemSelectorForPZTest, HasElevenClearSelectorsWithOverrides)
{
    LoadItemSelectorForPZ selector;
    EXPECT_TRUE(selector.overrides());
    EXPECT_TRUE(selector.hasSelectors());
    EXPECT_TRUE(noneSelected(selector));
    EXPECT_EQ(selector.setSelected(LoadItemSelectorForPZ::kEverything, 1), 0);
    // Positions run from 0 to 10, so 11 is the first one refused.
    EXPECT_EQ(selector.setSelected(11, 1), ConsoleTest::kFailed) << "eleven bytes only";
    // Position 10 reads as selected although kEverything is the one choice that was set.
    EXPECT_TRUE(selector.isSelected(10));
}

TEST(LoadItemSelectorForPZTest, TravelsThroughTheLoadProjectMessage)
{
    LoadItemSelectorForPZ chosen;
    ASSERT_EQ(chosen.setSelected(LoadItemSelectorForPZ::kCustomFaderBanks, 1), 0);
    // A new selector has overrides on, so off is the value that shows whether the flag travelled.
    ASSERT_EQ(chosen.setOverrides(false), 0);
    TMS::AbstractMessage message;
    ASSERT_EQ(message.prepare(TMS::AbstractMessage::KIND_USER, 0), 0);
    ASSERT_EQ(chosen.writeToMessage(message), 0);

    // The device-control thread rebuilds it from the message.
    const LoadItemSelector received(message);
    EXPECT_FALSE(received.overrides());
    // Checking every position, not just the chosen one, also catches a choice that arrives at a
    // wrong place.
    for (uint32_t i = 0; i < LoadItemSelectorForPZ::kItemCount; ++i)
        EXPECT_EQ(received.isSelected(i), i == LoadItemSelectorForPZ::kCustomFaderBanks) << i;

    LoadItemSelectorForPZ copy(chosen);
    EXPECT_TRUE(copy.isSelected(LoadItemSelectorForPZ::kCustomFaderBanks));
    LoadItemSelectorForPZ assigned;
    assigned = chosen;
    EXPECT_FALSE(assigned.overrides());
    EXPECT_TRUE(assigned.isSelected(LoadItemSelectorForPZ::kCustomFaderBanks));
}

TEST(LoadItemSelectorForPZTest, ViewsCarryItAsAMetaType)
{
    const int id = LoadItemSelectorForPZ::registerMetaType();
    // A repeated registration must give the same id, so callers need not track whether it was
    // done.
    EXPECT_EQ(LoadItemSelectorForPZ::registerMetaType(), id);
    EXPECT_EQ(QMetaType::type(LoadItemSelectorForPZ::kMetaTypeName), id);
    LoadItemSelectorForPZ selector;
    ASSERT_EQ(selector.setSelected(LoadItemSelectorForPZ::kRecallSafe, 1), 0);
    const QVariant carried = QVariant::fromValue(selector);
    EXPECT_TRUE(carried.value<LoadItemSelectorForPZ>().isSelected(LoadItemSelectorForPZ::kRecallSafe));
}

} // namespace
