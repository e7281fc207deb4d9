/*
 * Keeps a list of cells, made by the owner's callback, and lays them end to end in a content
 * widget inside the scroll area. The list index ties everything together: an entry without a cell
 * keeps its place and still takes up the length the callback gives. layoutCells turns those
 * lengths into offsets, and placeCells then compares cell geometry with the window to move cells
 * between the content and the parking. The table stores no selection of its own; it reads it back
 * from the cells' highlight flags.
 */
#include "UI/GUIWidget/gui_PATable.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_EncoderStep.h"
#include "UI/GUIWidget/gui_PATableCell.h"

#include <QRect>
#include <QResizeEvent>

#include <algorithm>

namespace UIWidgets {

namespace {
    // Panel controls whose encoder moves a table's selection.
    constexpr int32_t kTableEncoderIndex = 8;
    // Up to this many cells a flick slows down quickly.
    constexpr int32_t kShortTableCells = 50;
    constexpr float kShortTableDecay = 0.6F;
    constexpr float kLongTableDecay = 0.9F;
} // namespace

int32_t PATable::ICallBack::destroyCell(PATable*, int32_t, PATableCell* cell)
{
    delete cell;
    return kResultOk;
}

// The callback's createCell and cellLength run before this constructor returns, so the owner must
// be ready to answer them by then. No parking is set yet, so all new cells stay where createCell
// put them.
PATable::PATable(QWidget* parent, int32_t orientation, int32_t cellCount, ICallBack* callback)
    : PAScrollArea(parent)
    , m_cellCount(std::max(0, cellCount))
    , m_cellOrientation(orientation)
    , m_callback(callback)
    , m_contentBase(this)
{
    m_contentBase.setObjectName(QStringLiteral("ContentBase"));
    // The content passes its rows' drags on to the table, which thins them.
    m_contentBase.setMovesThinned(false);
    setObjectName(QStringLiteral("PATableScrollArea"));
    setOrientation(orientation);
    setFlickEnabled(true);
    if (parent != nullptr)
        setGeometry(parent->rect());
    attachContent(&m_contentBase);
    PATable::createCells();
}

PATable::~PATable()
{
    // Cells in the content go with m_contentBase as its children; parked ones have another parent
    // and must be deleted here. Deleting a cell only nulls its QPointer, so the loop stays valid.
    for (const QPointer<PATableCell>& current : m_cells) {
        if (current != nullptr && isParked(current))
            delete current;
    }
}

void PATable::setParking(QWidget* parking)
{
    if (parking == m_parking)
        return;
    // Must run while m_parking still names the old widget, because isParked compares each cell's
    // parent with it.
    for (const QPointer<PATableCell>& current : m_cells) {
        if (current != nullptr && isParked(current))
            unpark(current);
    }
    m_parking = parking;
    placeCells(offsetValue());
}

bool PATable::isParked(const PATableCell* cell) const
{
    return cell != nullptr && m_parking != nullptr && cell->parentWidget() == m_parking;
}

void PATable::placeCells(int32_t offset)
{
    if (m_parking == nullptr)
        return;
    // The window is half open, from offset up to but not including end. With offset 100 and a
    // window of 200, a cell at 80 with length 20 ends at 100 and is out, while one at 299 is in.
    const int32_t end = offset + viewportLength();
    for (const QPointer<PATableCell>& current : m_cells) {
        if (current == nullptr)
            continue;
        const QRect place = current->geometry();
        const int start = m_cellOrientation == kHorizontal ? place.x() : place.y();
        const int length = m_cellOrientation == kHorizontal ? place.width() : place.height();
        const bool inView = start < end && start + length > offset;
        // A cell that the owner has moved under some third widget matches neither branch and is
        // left alone.
        if (inView && isParked(current))
            unpark(current);
        else if (!inView && current->parentWidget() == &m_contentBase)
            park(current);
    }
}

void PATable::park(PATableCell* cell)
{
    // The keyboard focus stays where it is: the cell holding it waits in the content.
    const QWidget* focused = window()->focusWidget();
    if (focused != nullptr && cell->isAncestorOf(focused))
        return;
    // Read before the move, because QWidget::setParent hides the widget and the owner's choice
    // would be lost.
    const bool shown = !cell->isHidden();
    // Moved as a plain widget: it keeps its collections and bindings.
    cell->QWidget::setParent(m_parking);
    // Shown in a hidden window: it waits as the owner left it.
    if (shown)
        cell->show();
}

void PATable::unpark(PATableCell* cell)
{
    // A control given the focus while it waited takes it now.
    QWidget* given = cell->focusWidget();
    const bool shown = !cell->isHidden();
    cell->QWidget::setParent(&m_contentBase);
    if (shown)
        cell->show();
    if (given != nullptr && cell->isAncestorOf(given))
        given->setFocus(Qt::OtherFocusReason);
}

int32_t PATable::offsetAboutToChange(int32_t newOffset)
{
    // The cells needed at the new offset return to the content before the base class is told of
    // the change, so none is missing once the view moves.
    placeCells(newOffset);
    return PAScrollArea::offsetAboutToChange(newOffset);
}

void PATable::resizeEvent(QResizeEvent* event)
{
    PAScrollArea::resizeEvent(event);
    // Runs after the base class has handled the resize, since a longer window can uncover parked
    // cells without any change of offset.
    placeCells(offsetValue());
}

PATableCell* PATable::newCell(int32_t index)
{
    return m_callback != nullptr ? m_callback->createCell(this, index, &m_contentBase) : nullptr;
}

int32_t PATable::lengthOf(int32_t index) const
{
    if (m_callback == nullptr)
        return 0;
    // Keeps a negative or huge answer from the callback from moving later cells backwards or past
    // Qt's size limit.
    return std::clamp(m_callback->cellLength(const_cast<PATable*>(this), index), 0, QWIDGETSIZE_MAX);
}

void PATable::updateCells()
{
    if (m_callback == nullptr)
        return;
    for (size_t index = 0; index < m_cells.size(); ++index) {
        if (m_cells[index] != nullptr)
            m_callback->updateCell(this, static_cast<int32_t>(index), m_cells[index]);
    }
}

void PATable::chooseFlickDecay()
{
    // Goes by the requested count, not the length of the list: 50 cells get the short decay, 51
    // the long one.
    setFlickDecay(m_cellCount <= kShortTableCells ? kShortTableDecay : kLongTableDecay);
}

// Growing from 3 to 5 updates cells 0 to 2, then creates 3 and 4 without an update call. Shrinking
// from 5 to 3 removes 4, then 3, and updates the rest. An equal count only updates. Each path ends
// in a new layout.
int32_t PATable::setCellCount(int32_t count)
{
    // A negative count asks only for a refresh; the count stays a real one.
    if (count < 0) {
        updateCells();
        layoutCells();
        return kResultOk;
    }
    m_cellCount = count;
    const auto wanted = static_cast<size_t>(count);
    if (wanted > m_cells.size()) {
        updateCells();
        for (size_t index = m_cells.size(); index < wanted; ++index) {
            PATableCell* created = newCell(static_cast<int32_t>(index));
            if (created != nullptr) {
                created->setEnabled(true);
                // Qt does not show a child added to a parent that is already visible, so it has to
                // be shown explicitly.
                created->show();
            }
            m_cells.emplace_back(created);
        }
    } else {
        while (m_cells.size() > wanted) {
            PATableCell* last = m_cells.back();
            m_cells.pop_back();
            // The entry is already gone, so the list's new size equals the index of the removed
            // cell, and the callback sees a table without it.
            if (last != nullptr && m_callback != nullptr)
                m_callback->destroyCell(this, static_cast<int32_t>(m_cells.size()), last);
        }
        updateCells();
    }
    layoutCells();
    return kResultOk;
}

int32_t PATable::createCells()
{
    // A null cell is appended too, which keeps list positions equal to the callback's indexes.
    for (int32_t index = 0; index < m_cellCount; ++index)
        m_cells.emplace_back(newCell(index));
    return layoutCells();
}

// Lengths of 30, 20 and 40 give offsets 0, 30 and 50 and a content length of 90. Across the table,
// the content is as wide as its largest cell. Parked cells are moved as well, so placeCells can
// judge them by their geometry.
int32_t PATable::layoutCells()
{
    // Summed in 64 bits, so many long cells cannot overflow; each offset is capped only when it is
    // used.
    int64_t position = 0;
    int cross = 0;
    for (size_t index = 0; index < m_cells.size(); ++index) {
        const auto at = static_cast<int32_t>(std::min<int64_t>(position, QWIDGETSIZE_MAX));
        if (PATableCell* current = m_cells[index]) {
            if (m_cellOrientation == kHorizontal) {
                current->move(at, 0);
                cross = std::max(cross, current->height());
            } else {
                current->move(0, at);
                cross = std::max(cross, current->width());
            }
            current->setPosition(at);
        }
        position += lengthOf(static_cast<int32_t>(index));
    }
    const auto length = static_cast<int>(std::min<int64_t>(position, QWIDGETSIZE_MAX));
    if (m_cellOrientation == kHorizontal)
        m_contentBase.resize(length, cross);
    else
        m_contentBase.resize(cross, length);
    chooseFlickDecay();
    emit contentResized();
    // Comes last, so it sees the new geometry and whatever offset holds after the signal's direct
    // listeners have run.
    placeCells(offsetValue());
    return kResultOk;
}

int32_t PATable::select(int32_t index, bool multiple)
{
    PATableCell* chosen = cell(index);
    if (chosen == nullptr)
        return kResultFailed;
    if (index == selectedIndex())
        return kResultOk;
    chosen->setHighlighted(true);
    if (!multiple) {
        for (size_t other = 0; other < m_cells.size(); ++other) {
            if (m_cells[other] != nullptr && static_cast<int32_t>(other) != index)
                m_cells[other]->setHighlighted(false);
        }
    }
    // Sent once, after all highlights are set, so a listener that reads the selection sees the
    // final state.
    emit changeSelected();
    return kResultOk;
}

void PATable::slotSetSelected(int32_t index, bool multiple)
{
    // An index without a cell selects nothing; the table stays as it was.
    (void)select(index, multiple);
}

void PATable::slotSetSelected(int32_t index)
{
    slotSetSelected(index, false);
}

int32_t PATable::deselect(int32_t index)
{
    PATableCell* chosen = cell(index);
    if (chosen == nullptr)
        return kResultFailed;
    chosen->setHighlighted(false);
    // Sent even if the cell was not highlighted before.
    emit changeSelected();
    return kResultOk;
}

int32_t PATable::deselectAll()
{
    for (const QPointer<PATableCell>& current : m_cells) {
        if (current != nullptr)
            current->setHighlighted(false);
    }
    emit changeSelected();
    return kResultOk;
}

// Appends to the list without clearing it, so the caller should pass an empty one.
int32_t PATable::selectedIndexes(QList<int32_t>& indexes) const
{
    for (size_t index = 0; index < m_cells.size(); ++index) {
        if (m_cells[index] != nullptr && m_cells[index]->isHighlighted())
            indexes.append(static_cast<int32_t>(index));
    }
    return kResultOk;
}

int32_t PATable::selectedIndex() const
{
    for (size_t index = 0; index < m_cells.size(); ++index) {
        if (m_cells[index] != nullptr && m_cells[index]->isHighlighted())
            return static_cast<int32_t>(index);
    }
    return -1;
}

PATableCell* PATable::cell(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_cells.size())
        return nullptr;
    // Can still be null for a valid index: the callback made no cell, or the cell was deleted
    // elsewhere and its QPointer cleared.
    return m_cells[static_cast<size_t>(index)];
}

int32_t PATable::cellCount() const
{
    return static_cast<int32_t>(m_cells.size());
}

int32_t PATable::setCell(int32_t index, PATableCell* replacement, bool relayout)
{
    if (index < 0 || static_cast<size_t>(index) >= m_cells.size())
        return kResultBadArgument;
    // The previous cell is neither deleted nor moved; it stays under its parent. Without a
    // relayout the replacement keeps its own geometry, and only its parking is decided.
    m_cells[static_cast<size_t>(index)] = replacement;
    if (relayout)
        return layoutCells();
    placeCells(offsetValue());
    return kResultOk;
}

int32_t PATable::clearCells()
{
    // The requested count is kept, so a later createCells makes that many cells again.
    m_cells.clear();
    return kResultOk;
}

int32_t PATable::updateVisibleCells()
{
    update();
    m_contentBase.update();
    const QRect visible = rect();
    for (const QPointer<PATableCell>& current : m_cells) {
        // Parked cells must be ruled out first, because mapTo needs the table to be an ancestor of
        // the cell.
        if (current != nullptr && !isParked(current)
            && QRect(current->mapTo(this, QPoint(0, 0)), current->size()).intersects(visible))
            current->update();
    }
    chooseFlickDecay();
    return kResultOk;
}

int32_t PATable::cellOffset(int32_t index) const
{
    const PATableCell* found = cell(index);
    return found != nullptr ? found->position() : 0;
}

// With cells of length 20, offset 0 gives 0, 20 gives 1 and 21 gives 2. An offset past the end
// gives the cell count, which is not a valid index.
int32_t PATable::indexAtOffset(int32_t offset) const
{
    const int32_t count = cellCount();
    int32_t index = 0;
    int64_t reached = 0;
    while (index < count && reached < offset) {
        reached += lengthOf(index);
        ++index;
    }
    return index;
}

bool PATable::panelEncoderEvent(HUIEncoderEvent* event)
{
    if (event == nullptr || event->panelId().index1() != kTableEncoderIndex)
        return false;
    // A delta of 1 or more steps forwards; zero and negative deltas step backwards.
    stepSelection(event->delta() >= 1, event->acceleration());
    updateVisibleCells();
    return true;
}

// Without a selection the start is taken from the window. With cells of 20, offset 100, a window
// of 100 and a step of 1, going forwards starts at 9 and selects 10, which begins at 200. Going
// backwards starts at 5 and selects 4, which ends at 100.
void PATable::stepSelection(bool forwards, int32_t acceleration)
{
    const int32_t count = cellCount();
    if (count == 0)
        return;
    int32_t current = selectedIndex();
    if (current < 0) {
        if (forwards) {
            // Starts so that the first step lands on the first cell below the window.
            const int32_t below = indexAtOffset(offsetValue() + viewportLength() + 1);
            current = below <= 1 ? 0 : below - 2;
        } else {
            current = indexAtOffset(offsetValue());
        }
    }
    const int32_t step = encoderStepSize(count, acceleration);
    // The ends do not wrap: a large step stops at the first or last index.
    const int32_t chosen = std::clamp(current + (forwards ? step : -step), 0, count - 1);
    // A missing cell keeps the old selection; the view still moves to the index.
    (void)select(chosen, false);
    scrollIntoView(chosen);
}

// Scrolls only as far as needed: with offset 0 and a window of 100, a cell from 100 to 120 moves
// the offset to 20. A cell already inside the window changes nothing.
void PATable::scrollIntoView(int32_t index)
{
    const int32_t start = cellOffset(index);
    const int32_t end = start + lengthOf(index);
    const int32_t window = viewportLength();
    if (start < offsetValue())
        setOffsetValue(start);
    else if (end > offsetValue() + window)
        setOffsetValue(end - window);
}

} // namespace UIWidgets
