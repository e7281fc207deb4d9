/*
 * Looks stored texts up in the value and label tables of the control-change code and checks the
 * list of labels built for them. The lookup compares variants and gives the index of the first
 * match or nothing, so the tests state which texts count as equal.
 */
#include "ZephraGUI/ZephraControlChangeTables.h"

#include <gtest/gtest.h>

#include <optional>

using namespace ZEPHRA;

namespace {

// The first entry whose value the stored value equals, as the control-change code looks it up.
template <size_t N> std::optional<size_t> indexOf(const Util_valueLabel (&table)[N], const KVariant& stored)
{
    for (size_t index = 0; index < N; ++index)
        if (stored == table[index].value)
            return index;
    return std::nullopt;
}

KVariant text(const char* value)
{
    return KVariant(value, 16);
}

TEST(ControlChangeTablesTest, ValuesAreFoundByExactText)
{
    EXPECT_EQ(indexOf(controlChangeControlItems, text("")), 0U);
    EXPECT_EQ(indexOf(controlChangeControlItems, KVariant()), std::nullopt) << "the empty variant is no text";
    EXPECT_EQ(indexOf(controlChangeControlItems, text("Fader H")), 1U);
    EXPECT_EQ(indexOf(controlChangeControlItems, text("CH ON")), 3U);
    EXPECT_EQ(indexOf(controlChangeControlItems, text("fader h")), std::nullopt);
    EXPECT_EQ(indexOf(controlChangeControlItems, text("Fader H ")), std::nullopt);
    EXPECT_EQ(indexOf(controlChangeEmptyItems, text("")), 0U);
    // This table has no entry for the empty text, unlike the other two, so an empty stored value
    // finds nothing.
    EXPECT_EQ(indexOf(controlChangeChannelGroupItems, text("")), std::nullopt);
    EXPECT_EQ(indexOf(controlChangeChannelGroupItems, text("Output")), 1U);
    EXPECT_TRUE(controlChangeEmptyItems[0].label.isEmpty());
    for (const Util_valueLabel& item : controlChangeChannelGroupItems)
        EXPECT_EQ(item.label, QString::fromLatin1(item.value.getString()));
}

TEST(ControlChangeTablesTest, LabelRequestRefillsOneList)
{
    // Both requests give the same list object, so the second must replace what the first put in:
    // four labels in the end, not eight.
    QStringList& first = controlChangeControlLabelList();
    QStringList& second = controlChangeControlLabelList();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second,
        QStringList({ QStringLiteral("No Assign"), QStringLiteral("Fader H"), QStringLiteral("Fader L"),
            QStringLiteral("CH ON") }));
}

} // namespace
