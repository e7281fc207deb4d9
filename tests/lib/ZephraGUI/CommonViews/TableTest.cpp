/*
 * Exercises a table that keeps cells only for the rows near its view and gets them from an owner
 * through callbacks. The owner holds the items and logs each row it is asked for, so the tests can
 * tell new cells from reused ones. With rows of 50 pixels in a parent 434 high, ten cells cover
 * the view. Selection, title scrolling, row height and panel buttons are checked on the same
 * setup.
 */
#include "CommonTestSupport.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraGUI/Common/ItemCache.h"
#include "ZephraGUI/Common/ZephraTable.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QWidget>

#include <memory>
#include <vector>

using ZEPHRA::ItemCache;
using ZEPHRA::ZephraTable;
using ZEPHRA::ZephraTableCell;

namespace {

constexpr int kRowHeight = 50;

class Item : public ItemCache {
public:
    explicit Item(int32_t key)
        : m_key(key)
    {
    }
    KVariant getKey() const override { return KVariant(m_key); }

private:
    int32_t m_key;
};

// A cell whose title scrolls.
class TitleCell : public ZephraTableCell {
public:
    using ZephraTableCell::ZephraTableCell;
    // The position is kept in a plain field, so a test can set it and later see whether the table
    // carried it over or reset it.
    double textScrollPosition() const override { return position; }
    int32_t setTextScrollPosition(double value) override
    {
        position = value;
        return 0;
    }
    double position = 0.0;
};

// The owner of a list of items: one cell per item, rows at or beyond the count get none.
class ListOwner : public ZephraTable::ICallBack {
public:
    // Logs the row before checking it, so requests beyond the last item show up in askedRows too.
    UIWidgets::PATableCell* createCell(UIWidgets::PATable*, int32_t row, QWidget* parent) override
    {
        askedRows.push_back(row);
        if (row < 0 || row >= static_cast<int32_t>(items.size()))
            return nullptr;
        auto* cell = new TitleCell(parent, row, items[static_cast<size_t>(row)].get());
        cell->resize(770, kRowHeight);
        return cell;
    }
    // Points a cell, new or reused, at the item of its row and takes the highlight from that item.
    // A row without an item gets null and no highlight, which matters when the table's count is
    // larger than the list.
    void updateCell(UIWidgets::PATable*, int32_t row, UIWidgets::PATableCell* cell) override
    {
        auto* tableCell = static_cast<ZephraTableCell*>(cell);
        tableCell->setRow(row);
        tableCell->setItemData(row < static_cast<int32_t>(items.size()) ? items[static_cast<size_t>(row)].get() : nullptr);
        tableCell->setHighlighted(tableCell->itemData() != nullptr && tableCell->itemData()->isSelected());
    }
    int32_t cellLength(UIWidgets::PATable*, int32_t) override { return rowHeight; }
    // Changes the item first and then returns setResult, so a test can make the call report an
    // error although the selection did change.
    int32_t setRowSelected(ZephraTable*, int32_t row, bool selected) override
    {
        if (row >= 0 && row < static_cast<int32_t>(items.size()))
            items[static_cast<size_t>(row)]->setSelected(selected);
        return setResult;
    }
    // A live cell's highlight wins over the item's own flag; the item is asked only when its row
    // has no cell.
    bool isRowSelected(ZephraTable* table, int32_t row) override
    {
        if (row < 0 || row >= static_cast<int32_t>(items.size()))
            return false;
        const UIWidgets::PATableCell* shown = table->cell(row);
        return shown != nullptr ? shown->isHighlighted() : items[static_cast<size_t>(row)]->isSelected();
    }

    // Replaces all items with ones keyed 1000, 1001 and so on. Cells point to the items without
    // owning them, so a table still alive must have its cells refreshed afterwards, before they
    // use their items.
    void fill(int32_t count)
    {
        items.clear();
        for (int32_t key = 0; key < count; ++key)
            items.push_back(std::make_unique<Item>(1000 + key));
    }

    std::vector<std::unique_ptr<Item>> items;
    std::vector<int32_t> askedRows;
    int32_t rowHeight = kRowHeight;
    int32_t setResult = 0;
};

class TableTest : public CommonFixture {
protected:
    // Clears the log after construction, so that it does not hold the rows asked for while the
    // table was being built. Setting the count then leaves only the cells near the view, rows 0 to
    // 9 for 100 rows.
    std::unique_ptr<ZephraTable> makeTable(int32_t count)
    {
        m_owner.fill(count);
        auto table = std::make_unique<ZephraTable>(&m_parent, UIWidgets::PAScrollArea::kVertical, count, &m_owner);
        m_owner.askedRows.clear();
        EXPECT_EQ(table->setCellCount(count), 0);
        return table;
    }
    // Rows of the live cells, and whether every cell shows the item of its row.
    std::vector<int32_t> liveRows(const ZephraTable& table)
    {
        std::vector<int32_t> rows;
        // Goes one past the last row on purpose, to catch a cell made for the row count itself.
        // Such a cell would have no item to compare with.
        for (int32_t row = 0; row <= static_cast<int32_t>(table.rowCount()); ++row) {
            if (const auto* shown = static_cast<ZephraTableCell*>(table.cell(row))) {
                rows.push_back(row);
                EXPECT_EQ(shown->itemData(), m_owner.items[static_cast<size_t>(row)].get());
                EXPECT_EQ(shown->pos().y(), row * kRowHeight);
            }
        }
        return rows;
    }

    // Tests create their tables locally, so these two outlive them, as the table's parent and its
    // callback owner must.
    QWidget m_parent;
    ListOwner m_owner;

    void SetUp() override
    {
        CommonFixture::SetUp();
        m_parent.resize(770, 434);
    }
};

TEST_F(TableTest, OnlyTheRowsInViewHaveCellsAndTheRangeMayNameTheRowCount)
{
    // Row 8 is the last one in view, as 434 / 50 is 8, and the range goes one row further, to 9.
    // With 0 or 3 items it stops at the row count instead. The asked list is compared only for an
    // empty table; the other cases just check that no existing row is requested.
    const struct {
        int32_t count;
        std::vector<int32_t> asked;
        std::vector<int32_t> rows;
    } cases[] = {
        { 0, { 0 }, {} },
        { 3, { 0, 1, 2, 3 }, { 0, 1, 2 } },
        { 100, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.count);
        m_owner.fill(row.count);
        ZephraTable table(&m_parent, UIWidgets::PAScrollArea::kVertical, row.count, &m_owner);
        // Right after construction the base made a cell for every row.
        EXPECT_EQ(table.liveCellCount(), row.count);
        m_owner.askedRows.clear();
        ASSERT_EQ(table.refreshCells(), 0);
        // Rows whose cell was already there are updated, not asked for again.
        for (int32_t asked : m_owner.askedRows)
            EXPECT_GE(asked, row.count);
        if (row.count == 0) {
            EXPECT_EQ(m_owner.askedRows, row.asked);
        }
        // Refreshing drops the surplus cells: of the 100 made at construction, ten remain.
        EXPECT_EQ(liveRows(table), row.rows);
        EXPECT_EQ(table.liveCellCount(), static_cast<int32_t>(row.rows.size()));
        // The content has the height of all rows, not just those with cells: 100 rows give 5000
        // pixels.
        EXPECT_EQ(table.contentBase().size(), QSize(770, row.count * kRowHeight));
    }
}

TEST_F(TableTest, ScrollingReusesCellsAndDropsTheRestOnceTheOffsetSettled)
{
    auto table = makeTable(100);
    ASSERT_EQ(table->liveCellCount(), 10);
    table->setOffsetValue(25);
    EXPECT_EQ(table->firstVisibleRow(), 0);
    // 25 + 434 reaches into row 9 still: nothing to do.
    EXPECT_TRUE(m_owner.askedRows.empty());

    // 1010 / 50 makes row 20 the first, and 1010 + 434 = 1444 reaches row 28, so the range with
    // its extra row ends at 29.
    table->setOffsetValue(1010);
    EXPECT_EQ(table->firstVisibleRow(), 20);
    // The cells of rows 0..9 still lie in the old range: rows 20..29 get new ones.
    EXPECT_EQ(m_owner.askedRows, std::vector<int32_t>({ 20, 21, 22, 23, 24, 25, 26, 27, 28, 29 }));
    // Before the queued clean-up, the next step reuses the cells left behind by both ranges.
    m_owner.askedRows.clear();
    table->setOffsetValue(2010);
    EXPECT_TRUE(m_owner.askedRows.empty());
    // Ten cells for the new range and ten left over, until the event loop runs the clean-up.
    EXPECT_EQ(table->liveCellCount(), 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(liveRows(*table), std::vector<int32_t>({ 40, 41, 42, 43, 44, 45, 46, 47, 48, 49 }));
    EXPECT_EQ(table->liveCellCount(), 10);
}

// The decay changes between 50 and 51 rows, from 0.6 to 0.9. A count of -1 rebuilds the cells but
// keeps the old count, even though the owner now has only 3 items, and -2 is refused. Rows and
// offsets convert by the height of 50: row 3 starts at 150, and 149 still belongs to row 2.
TEST_F(TableTest, FlickDecayFollowsTheRowCountAndMinusOneOnlyRebuilds)
{
    auto table = makeTable(50);
    EXPECT_FLOAT_EQ(table->flickDecay(), 0.6F);
    m_owner.fill(51);
    ASSERT_EQ(table->setCellCount(51), 0);
    EXPECT_FLOAT_EQ(table->flickDecay(), 0.9F);
    m_owner.fill(3);
    ASSERT_EQ(table->setCellCount(-1), 0);
    EXPECT_EQ(table->rowCount(), 51u);
    EXPECT_FLOAT_EQ(table->flickDecay(), 0.9F);
    EXPECT_EQ(table->setCellCount(-2), UIWidgets::kResultBadArgument);
    EXPECT_EQ(table->rowToOffset(3), 150);
    EXPECT_EQ(table->offsetToRow(149), 2);
}

TEST_F(TableTest, SelectionGoesThroughTheCellOrTheOwner)
{
    auto table = makeTable(100);
    QSignalSpy changed(table.get(), &UIWidgets::PATable::changeSelected);
    // Row 40 is out of view and has no cell, so the selection goes through the owner to the item.
    ASSERT_EQ(table->select(40, false), 0);
    EXPECT_TRUE(m_owner.items[40]->isSelected());
    EXPECT_EQ(table->selectedIndex(), 40);
    EXPECT_EQ(changed.count(), 1);
    // The already selected row: no signal.
    EXPECT_EQ(table->select(40, false), 0);
    EXPECT_EQ(changed.count(), 1);

    // Row 2 has a cell, which takes the highlight itself. Row 40 stays selected beside it.
    ASSERT_EQ(table->select(2, true), 0);
    EXPECT_TRUE(table->cell(2)->isHighlighted());
    QList<int32_t> rows;
    ASSERT_EQ(table->selectedIndexes(rows), 0);
    EXPECT_EQ(rows, QList<int32_t>({ 2, 40 }));

    m_owner.setResult = 7;
    // The owner's 7 comes back to the caller, yet the item is deselected and the signal still
    // sent. Row 2 goes through its cell, so the same 7 does not appear there.
    EXPECT_EQ(table->deselect(40), 7);
    EXPECT_FALSE(m_owner.items[40]->isSelected());
    EXPECT_EQ(table->deselect(2), 0);
    EXPECT_FALSE(table->cell(2)->isHighlighted());
    // Two selections and two deselections; the repeated select added nothing.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(table->selectedIndex(), -1);
}

TEST_F(TableTest, AfterScrollingTheSelectedItemKeepsItsTitlePositionOnlyForTheSameKey)
{
    const struct {
        const char* what;
        int32_t highlightedRow;
        int32_t selectedRow;
        // The highlighted cell starts with a title position of 0.5. If the item selected after
        // scrolling has the same key, the position survives; if row 8 was highlighted but row 9 is
        // selected, the keys are 1008 and 1009 and the title starts again at 0.
        double expected;
    } cases[] = { { "same item", 9, 9, 0.5 }, { "other item", 8, 9, 0.0 } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        auto table = makeTable(100);
        auto* highlighted = static_cast<TitleCell*>(table->cell(row.highlightedRow));
        highlighted->setHighlighted(true);
        highlighted->position = 0.5;
        m_owner.items[static_cast<size_t>(row.selectedRow)]->setSelected(true);
        // A small step that keeps rows 8 and 9 in range, so both still have cells afterwards.
        table->setOffsetValue(60);
        auto* selected = static_cast<TitleCell*>(table->cell(row.selectedRow));
        ASSERT_NE(selected, nullptr);
        EXPECT_TRUE(selected->isHighlighted());
        EXPECT_DOUBLE_EQ(selected->position, row.expected);
    }
}

TEST_F(TableTest, ARowHeightBelowOneCountsAsOneAndIsReported)
{
    m_owner.rowHeight = 0;
    m_owner.fill(5);
    ZephraTable table(&m_parent, UIWidgets::PAScrollArea::kVertical, 5, &m_owner);
    EXPECT_EQ(table.rowHeight(), 1);
    EXPECT_NE(m_console.text().find("K_DBGBRK"), std::string::npos);
    EXPECT_EQ(table.refreshCells(), 0);
    // With a height of 1 the offset is the row, and it is not limited to the 5 rows there are.
    EXPECT_EQ(table.offsetToRow(7), 7);
}

TEST_F(TableTest, PanelButtonsGoToTheOwnerWhoSaysWhetherTheyWereConsumed)
{
    auto table = makeTable(3);
    EXPECT_FALSE(table->panelButtonPressEvent(nullptr));
    UIWidgets::HUIButtonEvent event(UIWidgets::PanelId(), UIWidgets::GUIEventTypes::instance().buttonPress);
    for (bool consume : { false, true }) {
        // The receiver lives for one pass, and its connection ends with it, so the second pass is
        // not answered by the first handler as well. The answer comes back through the bool
        // reference while the signal is being sent.
        QObject receiver;
        QObject::connect(table.get(), &ZephraTable::delegatePanelButtonPress, &receiver,
            [consume](UIWidgets::HUIButtonEvent&, bool& isConsume) { isConsume = consume; });
        EXPECT_EQ(table->panelButtonPressEvent(&event), consume);
    }
}

} // namespace
