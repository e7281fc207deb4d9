/*
 * Checks how the range dialog turns a path and its limits per level into indexed addresses, and
 * how its FROM and TO boxes act on each other. The tests build the dialog directly and never run
 * it modally; they reach its boxes and labels through the object names of its row layouts, where
 * an item's position is its level. Outcomes are read from the constructor's result code and from
 * getAddresses, which follows the values the boxes hold at that moment.
 */
#include "ExplorerTestSupport.h"

#include "MMSExplorer/DecideAddressDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace ExplorerTest {
namespace {

// Gives null when the row layout is not found, the level is past its end or the item is not a spin
// box. Callers that use the pointer at once rely on the level being there.
QSpinBox* box(QDialog& dialog, const char* row, int level)
{
    auto* layout = dialog.findChild<QHBoxLayout*>(QString::fromLatin1(row));
    return layout != nullptr && layout->itemAt(level) != nullptr ? qobject_cast<QSpinBox*>(layout->itemAt(level)->widget())
                                                                 : nullptr;
}

QString labelText(QDialog& dialog, const char* row, int level)
{
    auto* layout = dialog.findChild<QHBoxLayout*>(QString::fromLatin1(row));
    auto* label = layout != nullptr && layout->itemAt(level) != nullptr ? qobject_cast<QLabel*>(layout->itemAt(level)->widget())
                                                                        : nullptr;
    return label != nullptr ? label->text() : QStringLiteral("<none>");
}

// An empty address list marks a row whose dialog must fail to build; the loop then expects the
// result code to keep its preset value.
struct ExpansionRow {
    const char* path;
    std::vector<uint32_t> highest;
    uint32_t levels;
    std::vector<std::pair<int, int>> ranges;
    QStringList addresses;
};

class DecideAddressDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
};

TEST_F(DecideAddressDialogTest, RangesExpandWithTheFirstLevelSlowest)
{
    // The last level turns fastest. Ranges 0-1, 0-1 and 0-0 give 2 x 2 x 1 = 4 addresses, and
    // ToMix goes from 0 to 1 before InputChannel moves. The last row has three names but passes a
    // level count of 2.
    const ExpansionRow rows[] = {
        { "InputChannel/ToMix/Level", { 3, 15, 0 }, 3, { { 0, 1 }, { 0, 1 }, { 0, 0 } },
            { "InputChannel:0/ToMix:0/Level:0", "InputChannel:0/ToMix:1/Level:0", "InputChannel:1/ToMix:0/Level:0",
                "InputChannel:1/ToMix:1/Level:0" } },
        { "Ch", { 9 }, 1, { { 2, 5 } }, { "Ch:2", "Ch:3", "Ch:4", "Ch:5" } },
        { "Setting/Trim", { 0, 0 }, 2, {}, { "Setting:0/Trim:0" } },
        { "A/B/C", { 3, 3, 3 }, 2, {}, {} },
    };
    for (const ExpansionRow& row : rows) {
        const std::vector<uint32_t> current(row.highest.size(), 0);
        int32_t result = 7;
        UI::DecideAddressDialog dialog(UI::DecideAddressDialog::kRangeMode, QString::fromLatin1(row.path),
            row.highest.data(), current.data(), row.levels, nullptr, &result);
        EXPECT_EQ(result, row.addresses.isEmpty() ? 7 : 0) << row.path << ": a level count that differs builds nothing";
        EXPECT_EQ(chooseRanges(row.ranges)(&dialog), QDialog::Accepted);
        EXPECT_EQ(dialog.getAddresses(), row.addresses) << row.path;
    }
}

TEST_F(DecideAddressDialogTest, TheFormShowsNamesRangesAndDisablesLevelsOfOneElement)
{
    const uint32_t highest[2] = { 3, 0 };
    const uint32_t current[2] = { 2, 0 };
    int32_t result = 7;
    UI::DecideAddressDialog dialog(UI::DecideAddressDialog::kRangeMode, "InputChannel/Name", highest, current, 2,
        nullptr, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(dialog.windowTitle(), "DecideAddressDialog");
    EXPECT_EQ(dialog.size(), QSize(491, 137));
    EXPECT_EQ(labelText(dialog, "m_nodelayout", 0), "InputChannel");
    EXPECT_EQ(labelText(dialog, "m_numberrangelayout", 0), "( 0 - 3 )");
    EXPECT_EQ(labelText(dialog, "m_numberrangelayout", 1), "");
    ASSERT_NE(box(dialog, "m_fromNumberlayout", 1), nullptr);
    EXPECT_EQ(box(dialog, "m_fromNumberlayout", 0)->value(), 2) << "starts at the current index";
    EXPECT_EQ(box(dialog, "m_toNumberlayout", 0)->maximum(), 3);
    EXPECT_FALSE(box(dialog, "m_fromNumberlayout", 1)->isEnabled());
    EXPECT_FALSE(box(dialog, "m_toNumberlayout", 1)->isEnabled());

    // Starts at 0, the success code, so the failure code can only have been written by the
    // constructor when it was given no index arrays.
    int32_t missing = 0;
    UI::DecideAddressDialog withoutIndexes(
        UI::DecideAddressDialog::kRangeMode, "InputChannel", nullptr, nullptr, 1, nullptr, &missing);
    EXPECT_EQ(missing, kFailed);
}

TEST_F(DecideAddressDialogTest, OnlyTheFocusedBoxKeepsFromAtOrBelowTo)
{
    const uint32_t highest[1] = { 9 };
    const uint32_t current[1] = { 0 };
    UI::DecideAddressDialog dialog(UI::DecideAddressDialog::kRangeMode, "Ch", highest, current, 1, nullptr, nullptr);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QSpinBox* from = box(dialog, "m_fromNumberlayout", 0);
    QSpinBox* to = box(dialog, "m_toNumberlayout", 0);

    // The correction depends on which box has the focus, and focus arrives through the event loop,
    // so each step waits for it before changing a value.
    from->setFocus();
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == from; }));
    from->setValue(6);
    EXPECT_EQ(to->value(), 6) << "FROM raised above TO raises TO";
    to->setFocus();
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == to; }));
    to->setValue(4);
    EXPECT_EQ(from->value(), 4) << "TO lowered below FROM lowers FROM";
    from->setValue(8);
    EXPECT_EQ(to->value(), 4) << "a change outside the focused box is not corrected";
}

} // namespace
} // namespace ExplorerTest
