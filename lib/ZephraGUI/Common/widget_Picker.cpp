/*
 * Turns a cell table into a wheel: blank rows pad the items at both ends so that the selected row
 * can sit in the middle of the window. Row numbers count the blank rows and item indices do not;
 * m_blankRows converts between them. Moves by code, tap, drag or encoder go through scrollToRow().
 * An animated move gets its white text and its signal in tableAnimationFinished(), while an
 * immediate one is highlighted at once and scrollToRow() itself emits nothing. setup() must
 * succeed before the other calls have a table to work on, and may be called again to rebuild it.
 */
#include "ZephraGUI/Common/widget_Picker.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"

#include "klib/KVariant.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr int32_t kPlainFont = 12;
    constexpr int32_t kChosenFont = 13;
    const char* const kPlainColour = "#cccccc";
    const char* const kBackground = "#242424";
    constexpr int kBandEnds = 10;
    constexpr int32_t kSnapAnimationMs = 1;
} // namespace

Widget_PickerCell::Widget_PickerCell(QWidget* parent, const QSize& size)
    : Widget_HoldCell(parent, size, false)
{
}

uint32_t Widget_PickerCell::reportedIndex() const
{
    // Undoes the offset that updateCell() puts on the tag: tag 0x7F02 gives row 2, blank rows
    // included.
    return static_cast<uint32_t>(tag() - kTagBase);
}

Widget_Picker::Widget_Picker(QWidget* parent)
    : PAWidget(parent)
{
}

Widget_Picker::~Widget_Picker()
{
    // The table calls back into the picker while it goes.
    delete m_table;
}

int32_t Widget_Picker::setup(const QRect& rect, const QSize& rowSize, const QStringList& items, int32_t selectedIndex)
{
    // The blank rows and every row position divide by the row height.
    if (selectedIndex < 0 || rowSize.height() <= 0)
        return UIWidgets::kResultFailed;
    // On a first call these are null and the deletes do nothing. A refused call has already
    // returned, so it leaves the old table in place.
    delete m_table;
    delete m_topShade;
    delete m_bottomShade;
    setGeometry(rect);
    // Items, row size and blank count are set before the table is built, because createCell(),
    // updateCell() and cellLength() read them when the table calls back.
    m_items = items;
    m_rowSize = rowSize;
    // Half of the whole rows that fit: a 200-pixel window with 40-pixel rows gives 5 / 2 = 2 blank
    // rows at each end, so item 0 is row 2.
    m_blankRows = rect.height() / rowSize.height() / 2;
    m_table = new UIWidgets::PATable(this, UIWidgets::PATable::kVertical, m_items.size() + 2 * m_blankRows, this);
    m_table->setGeometry(0, 0, rect.width(), rect.height());
    m_table->setSnapUnit(rowSize.height());
    m_table->setFocusPolicy(Qt::NoFocus);
    connect(m_table, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_Picker::paintBackground);
    connect(m_table, &UIWidgets::PAWidget::delegateMouseEvent, this, &Widget_Picker::tableMouseEvent);
    connect(m_table, &UIWidgets::PAScrollArea::pressed, this, &Widget_Picker::tablePressed);
    connect(m_table, &UIWidgets::PAScrollArea::released, this, &Widget_Picker::tableReleased);
    connect(m_table, &UIWidgets::PAScrollArea::animationStarted, this, &Widget_Picker::tableAnimationStarted);
    connect(m_table, &UIWidgets::PAScrollArea::animationFinished, this, &Widget_Picker::tableAnimationFinished);
    m_table->contentBase().setDebuggable(false);
    m_table->contentBase().setOpaquePaintEvent(false);
    const auto makeShade = [this](const char* image, int y) {
        auto* shade = new UIWidgets::PABase(this);
        shade->setGeometry(0, y, m_rowSize.width(), m_rowSize.height());
        shade->setBackground(KVariant(), UIWidgets::BackgroundNinePatch, image);
        shade->setClickable(false);
        shade->setOpaquePaintEvent(false);
        // The shades lie over the top and bottom of the table, so presses and drags there must
        // pass through to it.
        shade->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        shade->setDebuggable(false);
        return shade;
    };
    m_topShade = makeShade(":/Common/Picker/picker_shadow_top", 0);
    m_bottomShade = makeShade(":/Common/Picker/picker_shadow_btm", rect.height() - rowSize.height());
    m_animating = false;
    m_pendingRelease = false;
    (void)scrollToRow(m_blankRows + selectedIndex, false);
    return UIWidgets::kResultOk;
}

int32_t Widget_Picker::setupFromStrings(
    const QRect& rect, const QSize& rowSize, const char* const* items, int32_t count, int32_t selectedIndex)
{
    if (items == nullptr)
        return UIWidgets::kResultFailed;
    QStringList list;
    // A null entry becomes an empty row instead of being dropped, so the items after it keep their
    // indices.
    for (int32_t i = 0; i < count; ++i)
        list.append(QString::fromUtf8(items[i] != nullptr ? items[i] : ""));
    return setup(rect, rowSize, list, selectedIndex);
}

int32_t Widget_Picker::setItems(const QStringList& items, int32_t index)
{
    if (m_table == nullptr)
        return UIWidgets::kResultFailed;
    m_items = items;
    // The new list is stored before the count changes because rows take their text from it. Three
    // items with 2 blank rows at each end make 7 cells.
    m_table->setCellCount(m_items.size() + 2 * m_blankRows);
    (void)scrollToRow(std::max(0, m_blankRows + index), false);
    return UIWidgets::kResultOk;
}

void Widget_Picker::setCurrentIndex(int32_t index, bool animated)
{
    if (m_table != nullptr)
        (void)scrollToRow(std::max(0, m_blankRows + index), animated);
}

int32_t Widget_Picker::currentIndex() const
{
    if (m_table == nullptr)
        return 0;
    int32_t row = 0;
    // While moving, the selection already names the target, so the position comes from the offset:
    // 80 with 40-pixel rows is 2, plus 2 blank rows is row 4, hence item 2. At rest the selected
    // row counts, and a negative selection ends up as item 0.
    if (m_animating)
        row = m_table->offsetValue() / m_rowSize.height() + m_blankRows;
    else
        row = std::max(0, m_table->selectedIndex());
    row = std::min(row, m_table->cellCount());
    return std::max(0, row - m_blankRows);
}

int32_t Widget_Picker::installTableEventFilter(QObject* filter)
{
    if (m_table == nullptr || filter == nullptr)
        return UIWidgets::kResultFailed;
    // The filter belongs to this table object; after another setup() it has to be installed again
    // on the new table.
    m_table->installEventFilter(filter);
    return UIWidgets::kResultOk;
}

int32_t Widget_Picker::removeTableEventFilter(QObject* filter)
{
    if (m_table == nullptr || filter == nullptr)
        return UIWidgets::kResultFailed;
    m_table->removeEventFilter(filter);
    return UIWidgets::kResultOk;
}

UIWidgets::PATableCell* Widget_Picker::createCell(UIWidgets::PATable* table, int32_t index, QWidget* parent)
{
    auto* cell = new Widget_PickerCell(parent, m_rowSize);
    updateCell(table, index, cell);
    return cell;
}

void Widget_Picker::updateCell(UIWidgets::PATable*, int32_t index, UIWidgets::PATableCell* cell)
{
    auto* row = qobject_cast<Widget_PickerCell*>(cell);
    if (row == nullptr)
        return;
    // With 2 blank rows and 3 items, rows 2 to 4 carry text and rows 0, 1, 5 and 6 stay empty.
    const int32_t item = index - m_blankRows;
    row->label().setText(item >= 0 && item < m_items.size() ? m_items.at(item) : QString());
    row->setTag(index + Widget_PickerCell::kTagBase);
    row->label().setFontKey(kPlainFont);
    row->label().setTextColor(QColor(kPlainColour));
    row->label().update();
    // A cell can be updated more than once. Dropping its old connections first keeps one release
    // from reaching cellReleased() several times, but it also cuts connections made to this cell
    // elsewhere.
    disconnect(row, nullptr, nullptr, nullptr);
    connect(row, &Widget_HoldCell::released, this, &Widget_Picker::cellReleased);
}

int32_t Widget_Picker::cellLength(UIWidgets::PATable*, int32_t)
{
    return m_rowSize.height();
}

void Widget_Picker::highlight(int32_t row, bool chosen)
{
    auto* cell = m_table != nullptr ? qobject_cast<Widget_PickerCell*>(m_table->cell(row)) : nullptr;
    // A row without a cell is ignored, so callers can pass the previous selection unchecked.
    if (cell == nullptr)
        return;
    cell->label().setFontKey(chosen ? kChosenFont : kPlainFont);
    cell->label().setTextColor(chosen ? QColor(Qt::white) : QColor(kPlainColour));
    cell->label().update();
}

int32_t Widget_Picker::scrollToRow(int32_t row, bool animated)
{
    if (m_table == nullptr)
        return UIWidgets::kResultFailed;
    // Keeps the choice off the blank rows: 2 blank rows and 3 items allow rows 2 to 4. The inner
    // max keeps the bounds in order for an empty list, giving 2 to 2.
    row = std::clamp(row, m_blankRows, std::max(m_blankRows, m_items.size() + m_blankRows - 1));
    const int32_t previous = m_table->selectedIndex();
    highlight(previous, false);
    if (m_table->select(row, false) != UIWidgets::kResultOk)
        return UIWidgets::kResultFailed;
    if (row != previous) {
        // Brings the row's middle to the window's middle: row 4 at 160 gives 160 + 20 - 100 = 80.
        const int32_t offset = m_table->cellOffset(row) + m_rowSize.height() / 2 - m_table->height() / 2;
        if (animated) {
            m_table->setOffsetValueWithAnimated(offset, kSnapAnimationMs, true);
            return UIWidgets::kResultOk;
        }
        m_table->setOffsetValue(offset);
    }
    highlight(row, true);
    return UIWidgets::kResultOk;
}

int32_t Widget_Picker::centreRow() const
{
    // The reverse of the offset sum in scrollToRow(): (80 + 100) / 40 is row 4.
    const int32_t middle = m_table->offsetValue() + m_table->height() / 2;
    return std::min(middle / m_rowSize.height(), std::max(0, m_table->cellCount() - 1));
}

void Widget_Picker::tablePressed()
{
    // The highlight goes first, while the selected index is still known. With the selection
    // cleared, the next scrollToRow() treats even the same row as new and snaps back to it.
    highlight(m_table->selectedIndex(), false);
    m_table->deselectAll();
}

void Widget_Picker::tableReleased()
{
    if (!m_animating)
        (void)scrollToRow(centreRow(), true);
}

void Widget_Picker::tableAnimationStarted()
{
    m_animating = true;
}

void Widget_Picker::tableAnimationFinished()
{
    if (!m_animating)
        return;
    m_animating = false;
    // The choice is read from where the table stopped, not from the row that was asked for.
    const int32_t row = centreRow();
    (void)m_table->select(row, false);
    highlight(row, true);
    emit selected(m_table->selectedIndex() - m_blankRows);
}

void Widget_Picker::cellReleased(uint32_t row)
{
    (void)scrollToRow(static_cast<int32_t>(row), true);
    // Marks the tap so that tableMouseEvent() unblocks the content at the mouse release that
    // follows.
    m_pendingRelease = true;
}

void Widget_Picker::tableMouseEvent(UIWidgets::PAWidget&, QMouseEvent& event, bool& returnConsumed)
{
    if (m_pendingRelease && event.type() == QEvent::MouseButtonRelease) {
        m_pendingRelease = false;
        m_table->unblockContentMouse();
        return;
    }
    returnConsumed = false;
}

void Widget_Picker::paintBackground(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), QColor(kBackground));
    const QRect band(0, (widget.height() - m_rowSize.height()) / 2, m_rowSize.width(), m_rowSize.height());
    UIWidgets::paintHorizontalThreePatchImage(
        painter, band, QStringLiteral(":/Common/Picker/picker_cell_selected"), kBandEnds, kBandEnds);
}

bool Widget_Picker::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    if (event == nullptr || m_table == nullptr)
        return false;
    // Scrolling stops before currentIndex() is read. From item 3 with 2 blank rows, a delta of -5
    // asks for row 0, which scrollToRow() raises to row 2, item 0.
    m_table->stopScrolling(true);
    (void)scrollToRow(std::max(0, currentIndex() + m_blankRows + event->delta()), true);
    return true;
}

} // namespace ZEPHRA
