/*
 * Shows a framed list of rows over its parent and reports the row that was tapped. The constructor
 * builds the table once, with a scroll bar only if the rows do not fit; popup() then raises and
 * shows the menu. A press on a row moves the table's selection there, and the release emits that
 * selection and starts the delayed hide. The frame is not stored: menuRect() works it out from the
 * table's geometry, and paintEvent() draws the frame and nozzle from that.
 */
#include "ZephraGUI/Common/widget_PopupMenu.h"

#include "ZephraGUI/Common/widget_ScrollBar.h"

#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"

#include <QPainter>
#include <QTimer>

namespace ZEPHRA {

namespace {
    constexpr int kSideInset = 13;
    constexpr int kEndInset = 26;
    constexpr int kFrameMargin = 30;
    constexpr int kCellEnds = 50;
    constexpr int kHideDelayMs = 200;
    constexpr int kScrollBarWidth = 5;
    constexpr int kScrollBarInset = 10;
    constexpr int32_t kMenuFrame = 52;
    const QString kSelectedSuffix = QStringLiteral("_selected");

    QStringList listOf(const char* const* items, int32_t count)
    {
        // A null array or a count of 0 or less gives an empty list. A null entry becomes an empty
        // row, so that row numbers still match the caller's array.
        QStringList list;
        for (int32_t i = 0; items != nullptr && i < count; ++i)
            list.append(QString::fromUtf8(items[i] != nullptr ? items[i] : ""));
        return list;
    }

    // The list's scroll bar: a transparent groove and value bar, vertical, pressed at once,
    // fine drag on, the dark knob face of the menus (which the bar never shows: it draws its
    // knob image).
    Widget_ScrollBar* makeScrollBar(QWidget* parent)
    {
        auto* bar = new Widget_ScrollBar(
            parent, 0, QRect(0, 0, kScrollBarWidth, 20), UIWidgets::PASlider2::kVertical, kScrollBarWidth, nullptr);
        bar->setObjectName(QStringLiteral("ScrollBar"));
        bar->setValueBar(UIWidgets::BackgroundColour, "transparent");
        bar->setGroove(UIWidgets::BackgroundColour, "transparent");
        bar->setFineControl(true);
        bar->setStepScale(1.0F);
        bar->setKnobStyle(0, "#414141", nullptr, nullptr, UIWidgets::BackgroundColour, "#414141", nullptr);
        bar->setBarMode(0);
        bar->setClickable(true);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setOpaquePaintEvent(false);
        return bar;
    }
} // namespace

Widget_PopupMenuCell::Widget_PopupMenuCell(QWidget* parent, const QSize& size, int32_t fontKey)
    : Widget_HoldCell(parent, size, true)
{
    label().setTextColor(QColor(Qt::white));
    label().setFontKey(fontKey);
    // The title is a separate label, so the cell hooks into the label's paint to swap an image
    // path in time.
    connect(&label(), &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_PopupMenuCell::paintTitle);
}

uint32_t Widget_PopupMenuCell::reportedIndex() const
{
    return static_cast<uint32_t>(tag());
}

void Widget_PopupMenuCell::paintTitle(UIWidgets::PAWidget&, QPaintEvent&, bool& returnConsumed)
{
    // Leaves the painting itself to the label; this method only corrects the text beforehand.
    returnConsumed = false;
    const QString title = label().text();
    if (!title.startsWith(QLatin1String(":/")))
        return;
    if (isHighlighted()) {
        // The suffix is tested before the text is set, so repeated paints neither add it twice nor
        // set the same text again. ":/a/b" becomes ":/a/b_selected" and returns to ":/a/b" when
        // the highlight goes.
        if (!title.endsWith(kSelectedSuffix))
            label().setText(title + kSelectedSuffix);
    } else if (title.endsWith(kSelectedSuffix)) {
        label().setText(title.left(title.size() - kSelectedSuffix.size()));
    }
}

void Widget_PopupMenuCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintHorizontalThreePatchImage(painter, rect(),
        isHighlighted() ? QStringLiteral(":/Common/PullDown/pulldown_cell_selected")
                        : QStringLiteral(":/Common/PullDown/pulldown_cell"),
        kCellEnds, kCellEnds);
}

Widget_PopupMenu::Widget_PopupMenu(
    QWidget* parent, const QRect& rect, const QStringList& items, int32_t selectedIndex, int32_t fontKey)
    : LocalPopup(parent, true)
{
    setup(rect, items, selectedIndex, fontKey);
}

Widget_PopupMenu::Widget_PopupMenu(
    QWidget* parent, const QRect& rect, const char* const* items, int32_t count, int32_t selectedIndex, int32_t fontKey)
    : Widget_PopupMenu(parent, rect, listOf(items, count), selectedIndex, fontKey)
{
}

// The scroll bar has the table as its buddy, so it goes first. It is null when the rows fitted,
// and deleting null does nothing.
Widget_PopupMenu::~Widget_PopupMenu()
{
    // The table calls back into the menu while it goes.
    delete m_scrollBar;
    delete m_table;
}

int32_t Widget_PopupMenu::popupHeight(int32_t rows)
{
    // The 52 pixels are the two end insets of 26 that setup() takes off again. Five rows give 252,
    // which leaves the table 200, exactly five rows, and so no scroll bar.
    return rows * kRowHeight + kMenuFrame;
}

void Widget_PopupMenu::setup(const QRect& rect, const QStringList& items, int32_t selectedIndex, int32_t fontKey)
{
    // Text, font and row size are stored before the table exists because createCell() reads them
    // when the table calls back. The method frees no earlier table, so it is meant to run once,
    // from the constructor.
    m_items = items;
    m_fontKey = fontKey;
    m_rowSize = QSize(rect.width() - 2 * kSideInset, kRowHeight);
    m_table = new UIWidgets::PATable(this, UIWidgets::PATable::kVertical, m_items.size(), this);
    m_table->setSnapUnit(kRowHeight);
    m_table->setGeometry(rect.adjusted(kSideInset, kEndInset, -kSideInset, -kEndInset));
    if (selectedIndex >= 0)
        (void)m_table->select(selectedIndex, false);
    const UIWidgets::PAWidget* content = m_table->content();
    // Compares the height of all rows with the visible height; if they fit, m_scrollBar stays
    // null, and users of scrollBar() must expect that.
    if (content != nullptr && content->height() > m_table->height()) {
        const QRect list = m_table->geometry();
        m_scrollBar = makeScrollBar(this);
        // right() is the last pixel inside, hence the + 1. A table from x = 13 with width 174 ends
        // at 187, so the bar covers 177 to 181 and leaves 5 pixels free on its right.
        m_scrollBar->setGeometry(list.right() + 1 - kScrollBarInset, list.top(), kScrollBarWidth, list.height());
        m_scrollBar->setBuddy(m_table);
        // Called once by hand so that the bar matches the table before any scrolling.
        m_scrollBar->offsetChangedFromBuddy();
    }
}

QRect Widget_PopupMenu::menuRect() const
{
    // Reverses the insets applied in setup(), so the frame follows the table if its geometry
    // changes. Needs a table; paintEvent() checks for one first.
    return m_table->geometry().adjusted(-kSideInset, -kEndInset, kSideInset, kEndInset);
}

int32_t Widget_PopupMenu::setNozzle(int32_t nozzle, int32_t offset)
{
    if (nozzle < 0 || nozzle > NozzleRight)
        return UIWidgets::kResultFailed;
    m_nozzle = nozzle;
    m_nozzleOffset = offset;
    update();
    return UIWidgets::kResultOk;
}

int32_t Widget_PopupMenu::setCurrentIndex(int32_t index)
{
    // Only the selection changes here; popup(true) is what brings the row to the middle of the
    // list.
    if (index >= 0 && m_table != nullptr)
        (void)m_table->select(index, false);
    return UIWidgets::kResultOk;
}

int32_t Widget_PopupMenu::popup(bool centre)
{
    if (m_table == nullptr)
        return UIWidgets::kResultFailed;
    if (centre) {
        // Without a cell for the selected row the offset stays as it is.
        const UIWidgets::PATableCell* cell = m_table->cell(m_table->selectedIndex());
        if (cell != nullptr)
            m_table->setOffsetValue(cell->position() - (m_table->height() - cell->height()) / 2);
    }
    raise();
    show();
    return UIWidgets::kResultOk;
}

UIWidgets::PATableCell* Widget_PopupMenu::createCell(UIWidgets::PATable*, int32_t index, QWidget* parent)
{
    auto* cell = new Widget_PopupMenuCell(parent, m_rowSize, m_fontKey);
    // The tag is the plain row number, which reportedIndex() hands back with the pressed and
    // released signals.
    cell->setTag(index);
    cell->label().setText(index >= 0 && index < m_items.size() ? m_items.at(index) : QString());
    connect(cell, &Widget_HoldCell::pressed, this, &Widget_PopupMenu::cellPressed);
    connect(cell, &Widget_HoldCell::released, this, &Widget_PopupMenu::cellReleased);
    return cell;
}

// Has nothing to refresh: createCell() fills each cell, and m_items does not change after setup().
void Widget_PopupMenu::updateCell(UIWidgets::PATable*, int32_t, UIWidgets::PATableCell*) { }

int32_t Widget_PopupMenu::cellLength(UIWidgets::PATable*, int32_t)
{
    return kRowHeight;
}

void Widget_PopupMenu::cellPressed(uint32_t row)
{
    // The old selection is cleared first, so the pressed row is the only one selected when
    // cellReleased() reads the table.
    m_table->deselectAll();
    (void)m_table->select(static_cast<int32_t>(row), false);
}

void Widget_PopupMenu::cellReleased(uint32_t)
{
    // Reports the selection made by the press and ignores the released row's own number. Directly
    // connected slots run here, before the timer starts, so they must not delete the menu on the
    // spot.
    emit selected(m_table->selectedIndex());
    // The timer is tied to the menu, so it does not fire if the menu is destroyed within the 200
    // ms.
    QTimer::singleShot(kHideDelayMs, this, &QWidget::hide);
}

void Widget_PopupMenu::paintEvent(QPaintEvent* event)
{
    // The base class paints first and the frame goes over it; the rows are child widgets and
    // appear on top of both.
    LocalPopup::paintEvent(event);
    if (m_table == nullptr)
        return;
    QPainter painter(this);
    const QRect frame = menuRect();
    UIWidgets::paintNinePatchImage(painter, frame, QStringLiteral(":/Common/PullDown/pulldown_bg"), kFrameMargin,
        kFrameMargin, kFrameMargin, kFrameMargin);
    const char* path = nullptr;
    switch (m_nozzle) {
    case NozzleTop:
        path = ":/Common/PullDown/pulldown_bg_nozzle_top";
        break;
    case NozzleLeft:
        path = ":/Common/PullDown/pulldown_bg_nozzle_l";
        break;
    case NozzleBottom:
        path = ":/Common/PullDown/pulldown_bg_nozzle_btm";
        break;
    case NozzleRight:
        path = ":/Common/PullDown/pulldown_bg_nozzle_r";
        break;
    default:
        // Without a nozzle the frame is all there is to draw.
        return;
    }
    const QString image = QString::fromLatin1(path);
    const QSize size = UIWidgets::imageSize(image);
    // Starts centred on both axes. The code below then moves the image to its edge and, for an
    // offset of 0 or more, along that edge.
    QPoint at(frame.left() + (frame.width() - size.width()) / 2, frame.top() + (frame.height() - size.height()) / 2);
    const bool horizontalEdge = m_nozzle == NozzleTop || m_nozzle == NozzleBottom;
    if (horizontalEdge) {
        // The top nozzle sits one pixel inside the frame. The bottom one ends flush with it: a
        // frame from 100 with height 252 and an image 20 high give y = 332.
        at.setY(m_nozzle == NozzleTop ? frame.top() + 1 : frame.bottom() + 1 - size.height());
        // The offset runs from the frame's left side to the image's left side, not to the middle
        // of the nozzle.
        if (m_nozzleOffset >= 0)
            at.setX(frame.left() + m_nozzleOffset);
    } else {
        at.setX(m_nozzle == NozzleLeft ? frame.left() + 1 : frame.right() + 1 - size.width());
        if (m_nozzleOffset >= 0)
            at.setY(frame.top() + m_nozzleOffset);
    }
    UIWidgets::paintImage(painter, at, image);
}

} // namespace ZEPHRA
