/*
 * Exercises a table whose cells are made, refreshed and destroyed through a callback object, here
 * one that counts those requests. Cells are 40 long in a window 200 long, so five fit exactly and
 * cell i starts at 40 * i. Changes of cell count, selection and encoder turns are checked through
 * the table's state and the callback's records. The later tests give the table a second widget,
 * the parking, to hold cells outside the window, and follow where each cell lives and who destroys
 * it. The callback object has to outlive the table that uses it.
 */
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUIWidget/gui_PATable.h"
#include "UI/GUIWidget/gui_PATableCell.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <vector>

using namespace UIWidgets;

namespace {

// What select and deselect return for an index outside the table.
const int32_t kFailed = static_cast<int32_t>(0x80000000);
constexpr int32_t kHorizontal = 1;
constexpr int32_t kVertical = 2;
constexpr int kCellLength = 40;
constexpr int kCellBreadth = 100;

// Cells of 40 along the table, counting what the table asks of them.
class CountingCells : public PATable::ICallBack {
public:
    // The orientation decides which side of a new cell gets the 40, so that it agrees with the
    // length reported by cellLength.
    explicit CountingCells(int32_t orientation)
        : m_orientation(orientation)
    {
    }

    // The cell is created as a child of the widget the table passes in, so Qt's parent ownership
    // applies to it.
    PATableCell* createCell(PATable*, int32_t, QWidget* parent) override
    {
        ++created;
        auto* cell = new PATableCell(parent);
        cell->setDebuggable(false);
        if (m_orientation == kHorizontal)
            cell->resize(kCellLength, kCellBreadth);
        else
            cell->resize(kCellBreadth, kCellLength);
        return cell;
    }
    void updateCell(PATable*, int32_t index, PATableCell*) override { updated.push_back(index); }
    // Records the index and leaves the removal itself to the base class; without that call the
    // cell would stay among the content's children.
    int32_t destroyCell(PATable* table, int32_t index, PATableCell* cell) override
    {
        destroyed.push_back(index);
        return ICallBack::destroyCell(table, index, cell);
    }
    int32_t cellLength(PATable*, int32_t) override { return kCellLength; }

    int created = 0;
    std::vector<int32_t> updated;
    std::vector<int32_t> destroyed;

private:
    int32_t m_orientation;
};

class TableTest : public GuiFixture {
protected:
    // A table 200 long (and 100 across) with `count` cells, shown.
    std::unique_ptr<PATable> makeTable(int32_t count, int32_t orientation = kVertical)
    {
        m_callbacks.push_back(std::make_unique<CountingCells>(orientation));
        m_cells = m_callbacks.back().get();
        auto table = std::make_unique<PATable>(nullptr, orientation, count, m_cells);
        table->setDebuggable(false);
        table->contentBase().setDebuggable(false);
        if (orientation == kHorizontal)
            table->resize(200, kCellBreadth);
        else
            table->resize(kCellBreadth, 200);
        table->show();
        return table;
    }

    // Sends an encoder event that carries a panel id and returns whether the table handled it.
    // Index 8 is one the table responds to; another index lets a test check that it is left alone.
    static bool turn(PATable& table, int32_t delta, int32_t acceleration, int32_t panelIndex = 8)
    {
        PanelId id;
        EXPECT_EQ(id.set(PanelId::kKindFocusWidget, 0, panelIndex, 0, 0), 0);
        HUIEncoderEvent event(id, delta, acceleration, 0);
        return QApplication::sendEvent(&table, &event);
    }

    // Outlive every table of the test.
    std::vector<std::unique_ptr<CountingCells>> m_callbacks;
    CountingCells* m_cells = nullptr;
};

TEST_F(TableTest, ConstructionMakesAndStacksTheCells)
{
    auto table = makeTable(10);
    EXPECT_EQ(table->objectName(), QStringLiteral("PATableScrollArea"));
    EXPECT_EQ(table->contentBase().objectName(), QStringLiteral("ContentBase"));
    EXPECT_EQ(table->content(), &table->contentBase());
    EXPECT_TRUE(table->isFlickEnabled());
    EXPECT_EQ(m_cells->created, 10);
    ASSERT_EQ(table->cellCount(), 10);
    EXPECT_EQ(table->cell(3)->pos(), QPoint(0, 120));
    EXPECT_EQ(table->cellOffset(3), 120);
    EXPECT_EQ(table->contentBase().size(), QSize(kCellBreadth, 400));
    // One past the last cell gives null, not an error.
    EXPECT_EQ(table->cell(10), nullptr);
    EXPECT_EQ(table->indexAtOffset(0), 0);
    // The result is the first cell that starts at or after the offset: 41 lies inside cell 1, so
    // cell 2, which starts at 80, is returned. Beyond the last cell the result is the cell count.
    EXPECT_EQ(table->indexAtOffset(41), 2);
    EXPECT_EQ(table->indexAtOffset(5000), 10);
}

TEST_F(TableTest, HorizontalTableLaysCellsSideBySide)
{
    auto table = makeTable(5, kHorizontal);
    EXPECT_EQ(table->cell(2)->pos(), QPoint(80, 0));
    // Five cells of 40 along x make 200; the height is the cells' own.
    EXPECT_EQ(table->contentBase().size(), QSize(200, kCellBreadth));
    EXPECT_EQ(table->orientation(), kHorizontal);
}

// Long tables slow down less after a flick. The edge lies between 50 and 51 cells, and it is
// applied both on construction and when the count changes later.
TEST_F(TableTest, FlickDecayDependsOnTheCellCount)
{
    struct Row {
        int32_t count;
        float decay;
    };
    for (const Row& row : std::vector<Row> { { 0, 0.6F }, { 50, 0.6F }, { 51, 0.9F } }) {
        SCOPED_TRACE(row.count);
        auto table = makeTable(row.count);
        EXPECT_FLOAT_EQ(table->flickDecay(), row.decay);
    }
    auto table = makeTable(50);
    table->setCellCount(51);
    EXPECT_FLOAT_EQ(table->flickDecay(), 0.9F);
}

TEST_F(TableTest, CellCountGrowsShrinksAndRefreshes)
{
    auto table = makeTable(10);
    QSignalSpy resized(table.get(), &PATable::contentResized);
    table->setCellCount(12);
    // Growing refreshes the ten cells already there; the two new ones are created but not updated.
    EXPECT_EQ(m_cells->updated.size(), 10U);
    EXPECT_EQ(m_cells->created, 12);
    ASSERT_EQ(table->cellCount(), 12);
    // Qt does not show a child added to a visible parent by itself, so the table has to show new
    // cells.
    EXPECT_TRUE(table->cell(11)->isVisible());
    EXPECT_EQ(table->cell(11)->pos(), QPoint(0, 440));

    m_cells->updated.clear();
    table->setCellCount(4);
    // Cells are removed from the end backwards, so the indexes of those still present stay valid
    // throughout; the four that remain are then refreshed.
    EXPECT_EQ(m_cells->destroyed, (std::vector<int32_t> { 11, 10, 9, 8, 7, 6, 5, 4 }));
    EXPECT_EQ(m_cells->updated, (std::vector<int32_t> { 0, 1, 2, 3 }));
    EXPECT_EQ(table->contentBase().height(), 160);
    EXPECT_EQ(table->contentBase().findChildren<PATableCell*>().size(), 4);

    m_cells->updated.clear();
    table->setCellCount(4);
    // An unchanged count still refreshes each cell and signals a resize, which makes three signals
    // for three calls.
    EXPECT_EQ(m_cells->updated.size(), 4U);
    EXPECT_EQ(resized.count(), 3);
}

// -1 asks only for a refresh: the count stays the previous one, so later choices keep using it.
TEST_F(TableTest, CellCountMinusOneKeepsThePreviousCount)
{
    auto table = makeTable(51);
    m_cells->updated.clear();
    EXPECT_EQ(table->setCellCount(-1), 0);
    EXPECT_EQ(m_cells->updated.size(), 51U);
    EXPECT_EQ(table->requestedCellCount(), 51);
    EXPECT_EQ(table->cellCount(), 51);
    EXPECT_FLOAT_EQ(table->flickDecay(), 0.9F);
    // Building the cells anew uses the remembered count, which shows that -1 was not stored in its
    // place.
    table->clearCells();
    table->createCells();
    EXPECT_EQ(table->cellCount(), 51);
}

TEST_F(TableTest, SelectionSingleAndMultiple)
{
    auto table = makeTable(10);
    QSignalSpy changed(table.get(), &PATable::changeSelected);
    EXPECT_EQ(table->selectedIndex(), -1);
    EXPECT_EQ(table->select(3, false), 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(table->select(3, false), 0);
    // Selecting the cell that is already selected succeeds without a signal.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(table->select(5, true), 0);
    QList<int32_t> indexes;
    table->selectedIndexes(indexes);
    // With the second argument true the new cell joins the selection.
    EXPECT_EQ(indexes, (QList<int32_t> { 3, 5 }));
    // Replaces the whole selection of two cells by one, and signals the change once.
    table->slotSetSelected(7);
    EXPECT_EQ(table->selectedIndex(), 7);
    EXPECT_FALSE(table->cell(3)->isHighlighted());
    EXPECT_EQ(changed.count(), 3);

    EXPECT_EQ(table->select(10, false), kFailed);
    EXPECT_EQ(table->select(-1, false), kFailed);
    EXPECT_EQ(table->deselect(10), kFailed);
    // Refused indexes neither signal nor disturb the selection, so cell 7 is still there to be
    // deselected.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(table->deselect(7), 0);
    EXPECT_EQ(table->selectedIndex(), -1);
    table->select(1, true);
    table->select(2, true);
    table->deselectAll();
    EXPECT_EQ(table->selectedIndex(), -1);
}

// With nothing selected, the step counts from the window's edge. At offset 0 cells 0 to 4 are in
// view, so one step forward gives 5, and the table scrolls just enough to show it: 5 * 40 + 40 -
// 200 = 40. A step of 10 gives 4 + 10 = 14 and the offset 14 * 40 + 40 - 200 = 400.
TEST_F(TableTest, EncoderMovesTheSelectionAndScrollsItIntoView)
{
    struct Row {
        int32_t count;
        int32_t orientation;
        int32_t startOffset;
        int32_t delta;
        int32_t acceleration;
        int32_t expectedIndex;
        int32_t expectedOffset;
    };
    const std::vector<Row> rows {
        // Nothing selected: forwards lands on the first cell below the window.
        { 10, kVertical, 0, 1, 1, 5, 40 },
        // Backwards starts from the first cell at the offset.
        { 10, kVertical, 40, -1, 1, 0, 0 },
        { 10, kVertical, 0, 1, 10, 5, 40 }, // ten cells: one step whatever the speed
        { 10, kVertical, 0, 1, 0, 5, 40 }, // acceleration 0 is 1
        // 100 cells at 10: 100 / round(100 - 90 x 0.998) = 10 cells.
        { 100, kVertical, 0, 1, 10, 14, 400 },
        // Along x the window's width counts.
        { 10, kHorizontal, 0, 1, 1, 5, 40 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count * 1000 + row.orientation * 100 + row.startOffset);
        auto table = makeTable(row.count, row.orientation);
        table->setOffsetValue(row.startOffset);
        // Makes sure the start offset was within the range, since a held-back value would change
        // what the row tests.
        ASSERT_EQ(table->offsetValue(), row.startOffset);
        EXPECT_TRUE(turn(*table, row.delta, row.acceleration));
        EXPECT_EQ(table->selectedIndex(), row.expectedIndex);
        EXPECT_EQ(table->offsetValue(), row.expectedOffset);
    }
}

TEST_F(TableTest, EncoderStepsFromTheSelectionAndStopsAtTheEnds)
{
    auto table = makeTable(10);
    table->select(8, false);
    EXPECT_TRUE(turn(*table, 3, 1));
    // The selection stops at the last cell, and the offset 400 - 200 = 200 is the end of the
    // range. A further turn is still handled but changes nothing.
    EXPECT_EQ(table->selectedIndex(), 9);
    EXPECT_EQ(table->offsetValue(), 200);
    EXPECT_TRUE(turn(*table, 1, 1));
    EXPECT_EQ(table->selectedIndex(), 9);
    table->select(0, false);
    EXPECT_TRUE(turn(*table, -1, 1));
    EXPECT_EQ(table->selectedIndex(), 0);
    EXPECT_EQ(table->offsetValue(), 0);
}

TEST_F(TableTest, EncoderOfAnotherControlIsLeftAlone)
{
    auto table = makeTable(10);
    EXPECT_FALSE(turn(*table, 1, 1, 7));
    EXPECT_EQ(table->selectedIndex(), -1);
    auto empty = makeTable(0);
    // An empty table takes its own encoder event although there is nothing to select.
    EXPECT_TRUE(turn(*empty, 1, 1));
    EXPECT_EQ(empty->selectedIndex(), -1);
}

// Cells out of the window wait in the parking, outside the table's window, and come back in
// place before the content moves them into view.
TEST_F(TableTest, CellsOutOfTheWindowWaitInTheParking)
{
    auto table = makeTable(10);
    PAWidget parking;
    // Lists the cells that sit in the content and checks each on the way: one in the content must
    // be at its own place, and one elsewhere must be known as parked.
    const auto inContent = [&] {
        std::vector<int32_t> indexes;
        for (int32_t i = 0; i < table->cellCount(); ++i) {
            PATableCell* cell = table->cell(i);
            if (cell->parentWidget() == &table->contentBase()) {
                indexes.push_back(i);
                EXPECT_EQ(cell->pos(), QPoint(0, i * kCellLength)) << i;
            } else {
                EXPECT_TRUE(table->isParked(cell)) << i;
            }
        }
        return indexes;
    };
    // Hidden by its owner before parking starts. Coming back from the parking must not show it.
    table->cell(6)->hide();
    table->setParking(&parking);
    EXPECT_EQ(inContent(), (std::vector<int32_t> { 0, 1, 2, 3, 4 }));
    // A cell reaching into the window by a pixel is in view; the owner's hidden cell stays hidden.
    struct Row {
        int32_t offset;
        std::vector<int32_t> cells;
    };
    for (const Row& row : std::vector<Row> { { 100, { 2, 3, 4, 5, 6, 7 } }, { 119, { 2, 3, 4, 5, 6, 7 } },
             { 120, { 3, 4, 5, 6, 7 } }, { 200, { 5, 6, 7, 8, 9 } }, { 0, { 0, 1, 2, 3, 4 } } }) {
        SCOPED_TRACE(row.offset);
        // The window covers offset to offset + 200. At 119 cell 2 ends at 120 and still shows one
        // pixel; at 120 it is out. Cell 8 starts at 320, so it is out in both cases.
        table->setOffsetValue(row.offset);
        EXPECT_EQ(inContent(), row.cells);
        EXPECT_FALSE(table->cell(6)->isVisible());
        // The parking is never shown, so a cell waiting there is not visible, and visibility
        // follows the list exactly.
        EXPECT_TRUE(table->cell(5)->isVisible() == (std::find(row.cells.begin(), row.cells.end(), 5) != row.cells.end()));
    }

    // The focus stays: the cell holding it stays in the content; one given while parked takes it back.
    QApplication::setActiveWindow(table.get());
    table->cell(1)->setFocusPolicy(Qt::StrongFocus);
    table->cell(9)->setFocusPolicy(Qt::StrongFocus);
    table->cell(1)->setFocus();
    table->setOffsetValue(200);
    // Cell 1 ends at 80 and is well out of view, but parking it would take its focus away.
    EXPECT_EQ(inContent(), (std::vector<int32_t> { 1, 5, 6, 7, 8, 9 }));
    table->setOffsetValue(0);
    // Cell 9 is parked at this offset, so the request cannot take effect yet; cell 1 keeps the
    // focus until cell 9 returns to the content.
    table->cell(9)->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), table->cell(1));
    table->setOffsetValue(200);
    EXPECT_EQ(QApplication::focusWidget(), table->cell(9));

    QPointer<PATableCell> parked = table->cell(0);
    // Without a parking all the cells return to the content, in view or not; naming it again parks
    // cell 0 once more.
    table->setParking(nullptr);
    EXPECT_EQ(inContent(), (std::vector<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    table->setParking(&parking);
    ASSERT_TRUE(table->isParked(parked));
    // A parked cell is not a child of the table's content, so Qt's parent ownership alone would
    // leave it behind.
    table.reset();
    EXPECT_TRUE(parked.isNull()) << "the table's parked cells go with it";
}

} // namespace

// The table may lie inside the parking it names (a closed view waits there too): whichever of the
// two goes first, the other is destroyed soundly and the parked cells go with one of them.
TEST_F(TableTest, TableAndParkingGoInEitherOrder)
{
    enum class First { Parking, Table };
    struct Row {
        const char* name;
        bool tableInsideParking;
        First first;
    };
    for (const Row& row : std::vector<Row> { { "inside, parking first", true, First::Parking },
             { "inside, table first", true, First::Table }, { "outside, parking first", false, First::Parking },
             { "outside, table first", false, First::Table } }) {
        SCOPED_TRACE(row.name);
        // Plain pointers, because each row deletes the two widgets in its own order.
        auto* parking = new PAWidget(nullptr);
        PATable* table = makeTable(10).release();
        if (row.tableInsideParking)
            table->setParent(parking);
        table->setParking(parking);
        // At 200 the window shows cells 5 to 9, so cell 0 is parked and cell 6 is in the content:
        // one witness for each place.
        table->setOffsetValue(200);
        QPointer<PATableCell> parked = table->cell(0);
        QPointer<PATableCell> shown = table->cell(6);
        ASSERT_TRUE(table->isParked(parked));
        ASSERT_FALSE(table->isParked(shown));
        QPointer<PATable> tableAlive = table;
        if (row.first == First::Parking) {
            delete parking;
            EXPECT_TRUE(parked.isNull());
            // Deleting a parent deletes its children, so the table goes along only when it was put
            // inside the parking.
            EXPECT_EQ(tableAlive.isNull(), row.tableInsideParking);
            if (tableAlive != nullptr) {
                // The table goes on without it: every cell left stays in the content.
                table->setOffsetValue(0);
                // At offset 0 cell 6 is out of view, but with the parking gone there is nowhere to
                // move it.
                EXPECT_EQ(shown->parentWidget(), &table->contentBase());
                delete table;
            }
        } else {
            delete table;
            // The table removes its parked cells itself, although the parking that holds them
            // still exists.
            EXPECT_TRUE(parked.isNull());
            delete parking;
        }
        // Whichever went first, cell 6 has gone with its table.
        EXPECT_TRUE(shown.isNull());
    }
}
