/*
 * Shows one cached log record as two labels over a painted background and turns mouse input into
 * pressed and released signals. The labels hand their paint events back to the cell, which formats
 * the text afresh from the record; without a record no text is drawn. A mouse press either acts at
 * once or starts a hold timer, and whichever comes first, the timer or the mouse release, emits
 * pressed. The record is only pointed to, so it must stay alive while the cell can still paint it.
 */
#include "ZephraGUI/Setting/widget_LogListCell.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/Service/LogItemCacheList.h"
#include "ZephraGUI/Setting/util_LogText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QtDebug>

namespace ZEPHRA {

namespace {
    constexpr uint32_t kDateFormatSlot = 0;
    constexpr uint32_t kTimeFormatSlot = 1;
    constexpr uint32_t kTextFont = 8;
    constexpr int32_t kTextInset = 12;

    // Text colours of one level, for event records and for debug records.
    struct Severity {
        const char* event;
        const char* debug;
    };
    // Levels 1 to 5.
    constexpr Severity kSeverities[] = { { "#808080", "#404040" }, { "#FFFF60", "#AAAA40" },
        { "#FF6060", "#AA4040" }, { "#FF6060", "#FF6060" }, { "#FF6060", "#FF6060" } };
    const char* const kUnknownSeverity = "#808080";
} // namespace

Widget_LogListCell::Widget_LogListCell(QWidget* parent, int32_t row, LogItemCache* item)
    : ZephraTableCell(parent, row, item)
{
    setObjectName(QStringLiteral("Widget_LogListCell"));
    setFixedSize(kWidth, kHeight);
    // The two formats are only bound here; paintTimestamp reads them by the same slot numbers.
    setParameterName(QStringLiteral("/StaticSetup/DateTime:0/DateFormat:0"), kDateFormatSlot, false);
    setParameterName(QStringLiteral("/StaticSetup/DateTime:0/TimeFormat:0"), kTimeFormatSlot, false);
    connect(addLabel("Timestamp", QRect(1, 1, 205, kHeight)), &UIWidgets::PAWidget::delegatePaintEvent, this,
        &Widget_LogListCell::paintTimestamp);
    connect(addLabel("Comment", QRect(205, 1, 513, kHeight)), &UIWidgets::PAWidget::delegatePaintEvent, this,
        &Widget_LogListCell::paintComment);
}

// The label is a child of the cell, so Qt deletes it together with the cell.
UIWidgets::PALabel* Widget_LogListCell::addLabel(const char* name, const QRect& geometry)
{
    auto* label = new UIWidgets::PALabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    // The cell takes the presses of its labels.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

int32_t Widget_LogListCell::setItem(int32_t row, LogItemCache* item)
{
    // A running hold timer is left alone. Since row() is read when a signal is emitted, a press
    // begun before this call reports the new row.
    setRow(row);
    setItemData(item);
    update();
    return UIWidgets::kResultOk;
}

LogItemCache* Widget_LogListCell::logItem() const
{
    // The cast is unchecked and relies on the constructor and setItem, which take nothing but
    // LogItemCache pointers.
    return static_cast<LogItemCache*>(itemData());
}

QColor Widget_LogListCell::severityColour(int32_t kind, int32_t level)
{
    if (level < 1 || level > static_cast<int32_t>(std::size(kSeverities)))
        return QColor(kUnknownSeverity);
    // Levels start at 1 and the table at 0: level 2 reads entry 1, "#FFFF60" for an event and
    // "#AAAA40" for a debug record.
    const Severity& severity = kSeverities[level - 1];
    return QColor(kind == 1 ? severity.debug : severity.event);
}

void Widget_LogListCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintBackground(painter, rect(), 2, QStringLiteral(":/Setting/Log/log_list_area_bg"));
}

void Widget_LogListCell::paintLabelText(UIWidgets::PAWidget& label, const QString& text)
{
    const LogItemCache* item = logItem();
    if (item == nullptr)
        return;
    // The painter is opened on the label, not on the cell, because it is the label's paint event
    // that is being handled.
    QPainter painter(&label);
    const QRect box = label.rect().adjusted(kTextInset, 0, 0, 0);
    UIWidgets::paintText(painter, box, text, kTextFont, severityColour(item->kind, item->level),
        Qt::AlignLeft | Qt::AlignVCenter, 0, nullptr, false);
}

void Widget_LogListCell::paintTimestamp(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    if (const LogItemCache* item = logItem())
        paintLabelText(widget, LogText::timeStamp(*item, parameterInt(kDateFormatSlot), parameterInt(kTimeFormatSlot)));
}

void Widget_LogListCell::paintComment(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    // The inset is taken off the width so that the cut text fits the box paintLabelText uses: 513
    // - 12 = 501 pixels.
    if (const LogItemCache* item = logItem())
        paintLabelText(widget,
            UIWidgets::elideText(LogText::comment(*item), kTextFont, widget.width() - kTextInset, QStringLiteral("..")));
}

void Widget_LogListCell::stopHoldTimer()
{
    if (m_holdTimer != 0)
        killTimer(m_holdTimer);
    // 0 means that no timer runs; timerEvent and the next press rely on it.
    m_holdTimer = 0;
}

void Widget_LogListCell::mousePressEvent(QMouseEvent* event)
{
    m_pressPosition = event->pos();
    event->accept();
    // Without a hold time the press is reported at once, and the later mouse release then emits
    // only released.
    if (m_holdTime <= 0) {
        m_pressState = Pressed;
        emit pressed(this, row());
        return;
    }
    // A second press before the release would otherwise overwrite the id of a timer that is still
    // running, which could then no longer be stopped.
    stopHoldTimer();
    m_holdTimer = startTimer(m_holdTime);
    // The state still becomes Pending without a timer, so the press is not lost: the mouse release
    // reports it.
    if (m_holdTimer == 0)
        qDebug() << "<< PAButton::mousePressEvent - couldn't start timer";
    m_pressState = Pending;
}

void Widget_LogListCell::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_holdTimer) {
        ZephraTableCell::timerEvent(event);
        return;
    }
    // Qt timers repeat until they are killed, so without this pressed would be emitted again every
    // hold time.
    stopHoldTimer();
    m_pressState = Pressed;
    emit pressed(this, row());
    update();
}

void Widget_LogListCell::mouseReleaseEvent(QMouseEvent* event)
{
    // With a hold time of 300 ms, a release after 100 ms emits pressed and then released. A
    // release after 400 ms emits only released, since the timer has already reported the press.
    if (m_pressState == Pending) {
        stopHoldTimer();
        emit pressed(this, row());
        emit released(this, row());
    } else if (m_pressState == Pressed) {
        emit released(this, row());
    }
    // The state is reset after the signals, so a connected slot still sees the old one. As members
    // are used after the emit, such a slot must not delete the cell directly.
    m_pressState = Idle;
    event->accept();
}

} // namespace ZEPHRA
