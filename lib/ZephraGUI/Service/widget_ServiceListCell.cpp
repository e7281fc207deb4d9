/*
 * Runs the press gesture and the title look that list rows share. A press normally starts a timer
 * and waits in Pending; the timer or an early release then makes it count, while a move beyond the
 * slack makes it a drag that reports nothing. Counted presses and releases go out as signals and
 * as hooks for derived cells, and ignored events pass on to the table behind. The selection is
 * read from the row's item, with the table cell's own flag standing in when there is no item.
 */
#include "ZephraGUI/Service/widget_ServiceListCell.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "ZephraGUI/Common/ItemCache.h"
#include "ZephraGUI/Common/widget_Label.h"
#include "klib/Report.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace ZEPHRA {

namespace {
    constexpr int32_t kFontMedium14 = 6;
    constexpr int32_t kFontBold14 = 7;
    constexpr int32_t kFontMedium18 = 12;
    constexpr int32_t kFontBold18 = 13;
    constexpr int kLeftCentred = 0x81;
    constexpr int32_t kTimeStampLineSpacing = 16;
} // namespace

Widget_ServiceListCell::Widget_ServiceListCell(QWidget* parent, int32_t row, ItemCache* item)
    : ZephraTableCell(parent, row, item)
{
    setFixedSize(kWidth, kHeight);
    // A drag passes through the row to the list: every move must reach it, paced by the list.
    setMovesThinned(false);
}

void Widget_ServiceListCell::setTitleLabel(Widget_Label* title)
{
    m_title = title;
    // The cell's presses and drags belong to the cell and the table behind it.
    if (m_title != nullptr)
        m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool Widget_ServiceListCell::selected() const
{
    const ItemCache* item = itemData();
    // The fallback names PATableCell explicitly, because the isHighlighted override here calls
    // selected() and would recurse without end.
    return item != nullptr ? item->isSelected() : PATableCell::isHighlighted();
}

bool Widget_ServiceListCell::covers(const QWidget* widget, const QPoint& position)
{
    if (widget == nullptr)
        return false;
    // geometry() is in the parent's coordinates, so the widget has to be a direct child of the
    // cell that took the position. Both ends count: an area at left 416 and 54 wide accepts x from
    // 416 to 470, one more than QRect::right() gives.
    const QRect area = widget->geometry();
    return position.x() >= area.left() && position.x() <= area.left() + area.width() && position.y() >= area.top()
        && position.y() <= area.top() + area.height();
}

const QColor& Widget_ServiceListCell::textColour(bool isSelected)
{
    static const QColor white(QStringLiteral("#FFFFFF"));
    static const QColor grey(QStringLiteral("#808080"));
    return isSelected ? white : grey;
}

void Widget_ServiceListCell::paintLockMark(QWidget& column, bool locked)
{
    if (!locked)
        return;
    QPainter painter(&column);
    UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/Service/Scene/scn_lock"));
}

void Widget_ServiceListCell::paintTimeStamp(QWidget& column, const QRect& area, const KVariant& text) const
{
    const bool isSelected = selected();
    QPainter painter(&column);
    UIWidgets::paintText(painter, area, QString::fromUtf8(text.getString()), isSelected ? kFontBold14 : kFontMedium14,
        textColour(isSelected), kLeftCentred,
        kTimeStampLineSpacing, nullptr, false);
}

void Widget_ServiceListCell::applyTitleLook(bool isSelected)
{
    // Needs a title label; both callers return early without one.
    m_title->setFontKey(isSelected ? kFontBold18 : kFontMedium18);
    m_title->setTextColor(textColour(isSelected));
}

void Widget_ServiceListCell::showTitle(const QString& text)
{
    if (m_title == nullptr)
        return;
    m_title->stopScroll();
    m_title->resetScroll();
    m_title->setText(text);
    applyTitleLook(selected());
}

int32_t Widget_ServiceListCell::setHighlighted(bool highlighted)
{
    PATableCell::setHighlighted(highlighted);
    ItemCache* item = itemData();
    // The item decides whether anything changed. If it already holds the wanted state, the hook,
    // the repaint and the title scroll are skipped, so a repeated call does not restart the
    // scroll.
    if (item == nullptr || item->isSelected() == highlighted)
        return UIWidgets::kResultOk;
    item->setSelected(highlighted);
    selectionShown(highlighted);
    update();
    if (m_title == nullptr)
        return UIWidgets::kResultOk;
    applyTitleLook(highlighted);
    if (highlighted) {
        m_title->startScroll(true);
    } else {
        m_title->stopScroll();
        m_title->resetScroll();
    }
    return UIWidgets::kResultOk;
}

bool Widget_ServiceListCell::isHighlighted() const
{
    return selected();
}

double Widget_ServiceListCell::textScrollPosition() const
{
    return m_title != nullptr ? m_title->scrollPosition() : 0.0;
}

int32_t Widget_ServiceListCell::setTextScrollPosition(double position)
{
    if (m_title == nullptr)
        return UIWidgets::kResultOk;
    return m_title->setScrollPosition(position);
}

void Widget_ServiceListCell::stopPressTimer()
{
    if (m_pressTimer != 0)
        killTimer(m_pressTimer);
    m_pressTimer = 0;
}

void Widget_ServiceListCell::pressRow()
{
    // Listeners hear of a press before the derived cell's hook runs; on a release the hook comes
    // first.
    emit pressed(this, row());
    update();
    rowPressed();
}

void Widget_ServiceListCell::releaseRow(const QPoint& position)
{
    releasedAt(position);
    emit released(this, row());
    update();
}

void Widget_ServiceListCell::timerEvent(QTimerEvent* event)
{
    // A derived cell that overrides this for a timer of its own must pass other timer events here,
    // or a pending press would not come due.
    if (event == nullptr || m_pressTimer == 0 || event->timerId() != m_pressTimer)
        return;
    // Qt timers repeat until they are killed, so this one is stopped at its first shot.
    stopPressTimer();
    if (m_pressState != Pending)
        return;
    m_pressState = Pressed;
    pressRow();
}

void Widget_ServiceListCell::mousePressEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    m_pressPosition = event->pos();
    // Without a delay the press counts at once, and the event stays accepted, so it does not
    // travel on to the table.
    if (m_pressDelay == 0) {
        m_pressState = Pressed;
        pressRow();
        return;
    }
    // Starting a new timer over a running one would lose the old id and leave that timer firing.
    stopPressTimer();
    m_pressTimer = startTimer(m_pressDelay, Qt::CoarseTimer);
    // startTimer returns 0 on failure. The gesture is then given up, and the move and release that
    // follow report nothing.
    if (m_pressTimer == 0) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "<< PAButton::mousePressEvent - couldn't start timer");
        m_pressState = Idle;
    } else {
        m_pressState = Pending;
    }
    // The table behind sees the press too, so that a drag scrolls it.
    event->ignore();
}

void Widget_ServiceListCell::mouseMoveEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    // The slack is inclusive: a move by (6, 4) adds up to 10 and stays pending, while (6, 5) makes
    // 11 and becomes a drag. Moving back does not undo it.
    if (m_pressState == Pending && (event->pos() - m_pressPosition).manhattanLength() > kPressSlack) {
        stopPressTimer();
        m_pressState = Dragging;
    }
    if (m_pressState == Pending || m_pressState == Dragging) {
        event->ignore();
        return;
    }
    if (m_pressState == Pressed)
        movedWhilePressed();
}

void Widget_ServiceListCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event == nullptr)
        return;
    const int32_t state = m_pressState;
    // Reset before the signals go out, so a listener that reads pressState() during a release
    // finds Idle.
    m_pressState = Idle;
    switch (state) {
    case Pending:
        // The row was let go before the delay ran out: a tap of 100 ms against a delay of 300
        // still gives pressed and then released, both from this call.
        stopPressTimer();
        pressRow();
        releaseRow(event->pos());
        break;
    case Pressed:
        releaseRow(event->pos());
        break;
    case Dragging:
        break;
    default:
        return;
    }
    event->ignore();
}

} // namespace ZEPHRA
