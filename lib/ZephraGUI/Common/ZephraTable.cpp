/*
 * Shows a long list with widgets only for the rows around the visible part. Row contents come from
 * the callback, which creates cells and rebinds old ones to new rows; m_cells holds the current
 * widgets in no particular order, and a cell is found by the row it reports. refreshCells rebuilds
 * the view after a data or count change, while offsetAboutToChange prepares rows before a scroll
 * step and the queued offsetChanged removes leftovers afterwards. All rows share one height, so
 * positions are plain multiples of it. Selection is read through the callback, which also covers
 * rows that have no cell.
 */
#include "ZephraGUI/Common/ZephraTable.h"

#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraGUI/Common/ItemCache.h"
#include "klib/Report.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace ZEPHRA {

namespace {
    // Up to this many rows a flick slows down quickly; longer lists coast further.
    constexpr uint32_t kShortListRows = 50;
    constexpr float kShortListDecay = 0.6F;
    constexpr float kLongListDecay = 0.9F;

    // Qt limits widget sizes to QWIDGETSIZE_MAX, 16777215. With rows 40 high, row 419430 still
    // fits at 16777200, and later rows are held at the limit.
    int clampedLength(int64_t length)
    {
        return static_cast<int>(std::clamp<int64_t>(length, 0, QWIDGETSIZE_MAX));
    }
} // namespace

ZephraTableCell::ZephraTableCell(QWidget* parent, int32_t row, ItemCache* item)
    : PATableCell(parent)
    , m_row(row)
    , m_item(item)
{
}

// The item may be null; the scrolling code skips cells without one.
int32_t ZephraTableCell::setItemData(ItemCache* item)
{
    m_item = item;
    return UIWidgets::kResultOk;
}

ItemCache* ZephraTableCell::itemData() const
{
    return m_item;
}

int32_t ZephraTableCell::setRow(int32_t row)
{
    m_row = row;
    return UIWidgets::kResultOk;
}

int32_t ZephraTableCell::row() const
{
    return m_row;
}

// The defaults keep no text position. A cell with scrolling text has to override both this and the
// setter, or its title starts again from 0 after a scroll.
double ZephraTableCell::textScrollPosition() const
{
    return 0.0;
}

int32_t ZephraTableCell::setTextScrollPosition(double)
{
    return UIWidgets::kResultOk;
}

int32_t ZephraTable::ICallBack::setRowSelected(ZephraTable*, int32_t, bool)
{
    return UIWidgets::kResultOk;
}

// A callback that does not override this reports no selection, so selectedIndex stays at -1.
bool ZephraTable::ICallBack::isRowSelected(ZephraTable*, int32_t)
{
    return false;
}

ZephraTable::ZephraTable(QWidget* parent, int32_t orientation, int32_t rowCount, ICallBack* callback)
    : PATable(parent, orientation, rowCount, callback)
    , m_callback(callback)
    , m_rowCount(static_cast<uint32_t>(requestedCellCount()))
{
    takeOverBaseCells();
    // The length of row 0 stands for all rows and is asked once, even for an empty list. The
    // callback receives a table that is still being constructed, so it must not ask it for row
    // offsets.
    const int32_t height = m_callback != nullptr ? m_callback->cellLength(this, 0) : 0;
    if (height <= 0) {
        // Every range computation divides by it.
        K_DBGBRK();
        m_rowHeight = 1;
    } else {
        m_rowHeight = height;
    }
    m_firstVisibleRow = 0;
    // Queued, so cells are deleted from the event loop and not inside the scroll step that emitted
    // the signal.
    connect(this, &UIWidgets::PAScrollArea::offsetChanged, this, &ZephraTable::offsetChanged, Qt::QueuedConnection);
}

void ZephraTable::takeOverBaseCells()
{
    // The base made a cell for every row; from here on the table keeps its own list.
    for (int32_t index = 0; index < PATable::cellCount(); ++index) {
        // The PATable versions are named explicitly because this class's own cell and cellCount
        // answer from m_cells and m_rowCount, not from the base's list.
        UIWidgets::PATableCell* made = PATable::cell(index);
        if (made == nullptr)
            continue;
        if (auto* tableCell = qobject_cast<ZephraTableCell*>(made))
            m_cells.emplace_back(tableCell);
        else if (m_callback != nullptr)
            m_callback->destroyCell(this, index, made);
    }
    PATable::clearCells();
}

// Works in row numbers for a given offset: rows 40 high, offset 100 and a table height of 200 give
// 2 and 8, from 2.5 rounded down and 7.5 rounded up. The end is held to the row count.
ZephraTable::Range ZephraTable::rangeAt(int32_t offset) const
{
    const double rowHeight = m_rowHeight;
    const auto first = static_cast<int32_t>(std::floor(offset / rowHeight) + 0.5);
    auto last = static_cast<int64_t>(std::ceil((static_cast<double>(offset) + height()) / rowHeight) + 0.5);
    last = std::clamp<int64_t>(last, 0, m_rowCount);
    return { first, static_cast<int32_t>(std::min<int64_t>(last, INT32_MAX)) };
}

ZephraTableCell* ZephraTable::cellShowing(int32_t row) const
{
    for (const QPointer<ZephraTableCell>& current : m_cells) {
        if (current != nullptr && current->row() == row)
            return current;
    }
    return nullptr;
}

// Finds a cell free for another row. With a second range given, a cell lying in either range is
// left alone.
ZephraTableCell* ZephraTable::firstCellOutside(const Range& range, const Range* other) const
{
    for (const QPointer<ZephraTableCell>& current : m_cells) {
        if (current == nullptr || range.contains(current->row()))
            continue;
        if (other == nullptr || !other->contains(current->row()))
            return current;
    }
    return nullptr;
}

// The new cell must already report this row, since lookup and placement both go by row(). A widget
// of another type goes back to the callback, which made it.
void ZephraTable::createCellFor(int32_t row)
{
    if (m_callback == nullptr)
        return;
    UIWidgets::PATableCell* made = m_callback->createCell(this, row, &contentBase());
    if (made == nullptr)
        return;
    if (auto* tableCell = qobject_cast<ZephraTableCell*>(made))
        m_cells.emplace_back(tableCell);
    else
        m_callback->destroyCell(this, row, made);
}

// Packs the kept cells to the front and cuts off the tail in one pass. Entries whose widget was
// destroyed elsewhere read as null through QPointer and are dropped too.
void ZephraTable::deleteCellsOutside(const Range& range)
{
    auto keep = m_cells.begin();
    for (auto current = m_cells.begin(); current != m_cells.end(); ++current) {
        if (*current == nullptr)
            continue;
        if (range.contains((*current)->row()))
            *keep++ = *current;
        else
            delete current->data();
    }
    m_cells.erase(keep, m_cells.end());
}

// Null for a row without a widget, though cellCount counts all rows; a loop over the count has to
// expect that.
UIWidgets::PATableCell* ZephraTable::cell(int32_t row) const
{
    return cellShowing(row);
}

int32_t ZephraTable::cellCount() const
{
    return static_cast<int32_t>(m_rowCount);
}

int32_t ZephraTable::cellOffset(int32_t row) const
{
    return row >= 0 && static_cast<uint32_t>(row) < m_rowCount ? rowToOffset(row) : 0;
}

int32_t ZephraTable::indexAtOffset(int32_t offset) const
{
    // The rows whose lengths add up to at least the offset.
    if (offset <= 0)
        return 0;
    // Rounds up in 64 bits: with rows 40 high, offset 40 gives 1 and 41 gives 2, whereas
    // offsetToRow gives 1 for both.
    const int64_t rows = (static_cast<int64_t>(offset) + m_rowHeight - 1) / m_rowHeight;
    return static_cast<int32_t>(std::min<int64_t>(rows, m_rowCount));
}

int32_t ZephraTable::rowToOffset(int32_t row) const
{
    return row * m_rowHeight;
}

// The offset must not be negative, as the unsigned cast would turn it into a very large one.
int32_t ZephraTable::offsetToRow(int32_t offset) const
{
    return static_cast<int32_t>(static_cast<uint32_t>(offset) / static_cast<uint32_t>(m_rowHeight));
}

int32_t ZephraTable::layoutCells()
{
    for (const QPointer<ZephraTableCell>& current : m_cells) {
        if (current == nullptr)
            continue;
        // Multiplied in 64 bits, since row times height can exceed an int in a long list.
        const int position = clampedLength(static_cast<int64_t>(current->row()) * m_rowHeight);
        current->setPosition(position);
        if (orientation() == kHorizontal)
            current->move(position, 0);
        else
            current->move(0, position);
        // Qt keeps a child added to an already visible parent hidden until it is shown explicitly.
        current->show();
    }
    return UIWidgets::kResultOk;
}

int32_t ZephraTable::resizeContent()
{
    const int length = clampedLength(static_cast<int64_t>(m_rowCount) * m_rowHeight);
    if (orientation() == kHorizontal)
        contentBase().resize(length, kContentWidth);
    else
        contentBase().resize(kContentWidth, length);
    // Listeners run while the cells still have their old places; layoutCells moves them
    // afterwards.
    emit contentResized();
    return layoutCells();
}

// Rows that already have a cell are updated as well, because their data may have changed.
// Otherwise a cell outside the range is rebound before a new one is made, and updateCell has to
// leave it reporting the new row.
int32_t ZephraTable::refreshCells()
{
    const Range range = rangeAt(offsetValue());
    m_firstVisibleRow = range.first;
    for (int32_t row = range.first; row <= range.last; ++row) {
        ZephraTableCell* target = cellShowing(row);
        if (target == nullptr)
            target = firstCellOutside(range, nullptr);
        if (target != nullptr && m_callback != nullptr)
            m_callback->updateCell(this, row, target);
        else
            createCellFor(row);
    }
    resizeContent();
    deleteCellsOutside(range);
    return UIWidgets::kResultOk;
}

// 50 rows give 0.6, 51 give 0.9.
void ZephraTable::chooseDecay()
{
    setFlickDecay(m_rowCount <= kShortListRows ? kShortListDecay : kLongListDecay);
}

// A count of -1 keeps the current number of rows and only refreshes; anything lower is rejected
// before the table changes.
int32_t ZephraTable::setCellCount(int32_t count)
{
    if (count < -1)
        return UIWidgets::kResultBadArgument;
    if (count != -1) {
        m_rowCount = static_cast<uint32_t>(count);
        chooseDecay();
    }
    return refreshCells();
}

int32_t ZephraTable::offsetAboutToChange(int32_t newOffset)
{
    const Range previous = rangeAt(offsetValue());
    const Range next = rangeAt(newOffset);
    if (next.first == m_firstVisibleRow && static_cast<int64_t>(m_cells.size()) == int64_t { next.last } - next.first)
        return UIWidgets::kResultOk;
    m_firstVisibleRow = next.first;

    // The selected row's title keeps scrolling where it was when the same item comes back.
    KVariant rememberedKey;
    // Read before any cell is rebound, because updateCell may give the highlighted cell another
    // item.
    double rememberedPosition = 0.0;
    for (const QPointer<ZephraTableCell>& current : m_cells) {
        if (current != nullptr && current->isHighlighted() && current->itemData() != nullptr) {
            rememberedKey = current->itemData()->getKey();
            rememberedPosition = current->textScrollPosition();
            break;
        }
    }

    for (int32_t row = next.first; row <= next.last; ++row) {
        if (cellShowing(row) != nullptr)
            continue;
        // Rows of the previous range are still on screen until the offset changes, so their cells
        // are not rebound. Those free here are leftovers of earlier steps that the queued clean-up
        // has not reached.
        ZephraTableCell* reusable = firstCellOutside(previous, &next);
        if (reusable != nullptr && m_callback != nullptr)
            m_callback->updateCell(this, row, reusable);
        else
            createCellFor(row);
    }

    for (const QPointer<ZephraTableCell>& current : m_cells) {
        if (current == nullptr || current->itemData() == nullptr || !current->itemData()->isSelected())
            continue;
        if (current->itemData()->getKey() != rememberedKey)
            rememberedPosition = 0.0;
        // Switching off first makes this a real change even for a cell that was already
        // highlighted. The text position comes last, so it holds whatever the switch did to the
        // text.
        current->setHighlighted(false);
        current->setHighlighted(true);
        current->setTextScrollPosition(rememberedPosition);
        break;
    }
    // Cells that left the view go in the queued offsetChanged, not on every step of a flick.
    return layoutCells();
}

void ZephraTable::offsetChanged()
{
    // Uses the offset at the time it runs, so after several quick steps the cells for the latest
    // position are kept.
    deleteCellsOutside(rangeAt(offsetValue()));
}

bool ZephraTable::isRowSelected(int32_t row) const
{
    return m_callback != nullptr && m_callback->isRowSelected(const_cast<ZephraTable*>(this), row);
}

// A visible row is changed through its cell alone, so the cell's setHighlighted has to reach the
// data that the callback's isRowSelected reads. No signal is emitted here, which lets the loops
// over all rows announce their change once.
void ZephraTable::setRowState(int32_t row, bool selected)
{
    if (ZephraTableCell* shown = cellShowing(row))
        shown->setHighlighted(selected);
    else if (m_callback != nullptr)
        m_callback->setRowSelected(this, row, selected);
}

int32_t ZephraTable::deselect(int32_t row)
{
    if (ZephraTableCell* shown = cellShowing(row)) {
        shown->setHighlighted(false);
        emit changeSelected();
        return UIWidgets::kResultOk;
    }
    // For a row out of view the callback's result is returned, and changeSelected is emitted
    // whatever that result is.
    const int32_t result
        = m_callback != nullptr ? m_callback->setRowSelected(this, row, false) : int32_t { UIWidgets::kResultOk };
    emit changeSelected();
    return result;
}

int32_t ZephraTable::deselectAll()
{
    for (uint32_t row = 0; row < m_rowCount; ++row)
        setRowState(static_cast<int32_t>(row), false);
    emit changeSelected();
    return UIWidgets::kResultOk;
}

int32_t ZephraTable::select(int32_t row, bool multiple)
{
    if (row == selectedIndex())
        return UIWidgets::kResultOk;
    if (multiple) {
        setRowState(row, true);
    } else {
        // Writes every row, so the old selection is cleared in the same pass, including rows out
        // of view.
        for (uint32_t other = 0; other < m_rowCount; ++other)
            setRowState(static_cast<int32_t>(other), static_cast<int32_t>(other) == row);
    }
    emit changeSelected();
    return UIWidgets::kResultOk;
}

int32_t ZephraTable::selectedIndexes(QList<int32_t>& rows) const
{
    rows.clear();
    for (uint32_t row = 0; row < m_rowCount; ++row) {
        if (isRowSelected(static_cast<int32_t>(row)))
            rows.append(static_cast<int32_t>(row));
    }
    return UIWidgets::kResultOk;
}

// With several rows selected this is the lowest one. Each call may ask the callback about every
// row.
int32_t ZephraTable::selectedIndex() const
{
    for (uint32_t row = 0; row < m_rowCount; ++row) {
        if (isRowSelected(static_cast<int32_t>(row)))
            return static_cast<int32_t>(row);
    }
    return -1;
}

bool ZephraTable::panelButtonPressEvent(UIWidgets::HUIButtonEvent* event)
{
    if (event == nullptr)
        return false;
    bool isConsume = false;
    // The receiver answers through the reference, so it must be connected directly. With no
    // receiver the event counts as not consumed.
    emit delegatePanelButtonPress(*event, isConsume);
    return isConsume;
}

} // namespace ZEPHRA
