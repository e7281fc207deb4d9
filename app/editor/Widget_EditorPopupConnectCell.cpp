/*
 * Builds one row of a console list from a static layout, paints it, and turns mouse input into
 * pressed and released signals that carry the row's index. The constructor lets the factory create
 * the child widgets and connects their delegate paint events to this class, so font, colour and
 * status mark follow the row's highlight at paint time. setEntry copies a console entry in and
 * sets texts and enabled state from it. A press starts a timer that tells a tap, a hold and a drag
 * apart; the move, release and timer handlers share m_state and m_holdTimer for that.
 */
#include "editor/Widget_EditorPopupConnectCell.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraGUI/Common/widget_Label.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "editor/EditorConnectionLayout.h"
#include "klib/Report.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace ZEPHRA {

namespace {
    using UIWidgets::BackgroundColour;
    using UIWidgets::PABaseProperty;
    using UIWidgets::PALabelProperty;

    constexpr int32_t kRowFont = 7;

    // The records in rows hold the addresses of label and status in the same object, so a layout
    // must stay where it was built; a copy's rows would still point into the original. The fourth
    // record stays empty behind the three used ones, and build is passed no count.
    struct CellLayout {
        PALabelProperty label { false, 12, "#808080", kAlignLeftCentred, "", KVariant(), 0, nullptr };
        PABaseProperty status { KVariant(), BackgroundColour, "lightgray" };
        ZephraWidgetRecord rows[4];

        CellLayout()
            : rows { layoutRecord(ZephraWidgetFactory::ConsoleLabel, "Label_MixerName", 36, 0, 214, 39, false, &label),
                layoutRecord(ZephraWidgetFactory::ConsoleLabel, "Label_IPAddress", 275, 0, 135, 39, false, &label),
                layoutRecord(ZephraWidgetFactory::TypeBase, "Base_Status", 250, 0, 20, 39, false, &status), {} }
        {
        }
    };

    const CellLayout& cellLayout()
    {
        static const CellLayout layout;
        return layout;
    }
} // namespace

Widget_EditorPopupConnectCell::Widget_EditorPopupConnectCell(QWidget* parent, const QSize& size)
    : UIWidgets::PATableCell(parent)
{
    setObjectName(QStringLiteral("Widget_PopupConnectCell"));
    setClickable(true);
    setOpaquePaintEvent(false);
    setFixedSize(size);
    ZephraWidgetFactory factory;
    if (factory.build(this, cellLayout().rows) < 0)
        K_DBGBRK();
    m_name = findChild<Widget_Label*>(QStringLiteral("Label_MixerName"));
    m_address = findChild<Widget_Label*>(QStringLiteral("Label_IPAddress"));
    auto* status = findChild<UIWidgets::PAWidget*>(QStringLiteral("Base_Status"));
    // A missing child leaves the row without its paint delegates but still usable, since setEntry
    // and the shown texts test the label pointers.
    if (m_name == nullptr || m_address == nullptr || status == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(m_name, &UIWidgets::PAWidget::delegatePaintEvent, this,
        &Widget_EditorPopupConnectCell::paintLabelMixerName);
    connect(m_address, &UIWidgets::PAWidget::delegatePaintEvent, this,
        &Widget_EditorPopupConnectCell::paintLabelIPAddress);
    connect(status, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_EditorPopupConnectCell::paintBaseStatus);
}

Widget_EditorPopupConnectCell::~Widget_EditorPopupConnectCell()
{
    stopHoldTimer();
}

void Widget_EditorPopupConnectCell::setEntry(const ConsoleEntry& entry)
{
    m_entry = entry;
    // The labels are switched as well as the row: in Qt a child that was disabled by its own call
    // stays disabled when its parent is enabled, so a row reused for another entry has to clear
    // that too.
    const bool enabled = entry.sameModel != 0;
    // Network texts: the labels draw them as plain text.
    if (m_name != nullptr) {
        m_name->setText(QString::fromStdString(entry.displayName));
        m_name->setEnabled(enabled);
    }
    if (m_address != nullptr) {
        m_address->setText(QString::fromStdString(entry.address));
        m_address->setEnabled(enabled);
    }
    setEnabled(enabled);
    update();
}

QString Widget_EditorPopupConnectCell::shownName() const
{
    return m_name != nullptr ? m_name->text() : QString();
}

QString Widget_EditorPopupConnectCell::shownAddress() const
{
    return m_address != nullptr ? m_address->text() : QString();
}

void Widget_EditorPopupConnectCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintImage(painter, QPoint(0, 0),
        isHighlighted() ? QStringLiteral(":/Editor/SelectMixer/selectpz_list_cell_selected")
                        : QStringLiteral(":/Editor/SelectMixer/selectpz_list_cell"));
}

void Widget_EditorPopupConnectCell::styleLabel(UIWidgets::PAWidget& widget, bool& returnConsumed)
{
    // Only the style is set here; returnConsumed false reports that the text itself has not been
    // drawn.
    auto* label = qobject_cast<Widget_Label*>(&widget);
    if (label == nullptr)
        return;
    label->setFontKey(kRowFont);
    label->setTextColor(QColor(isHighlighted() ? QStringLiteral("#FFFFFF") : QStringLiteral("#808080")));
    returnConsumed = false;
}

void Widget_EditorPopupConnectCell::paintLabelMixerName(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    styleLabel(widget, returnConsumed);
}

void Widget_EditorPopupConnectCell::paintLabelIPAddress(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    if (auto* label = qobject_cast<Widget_Label*>(&widget))
        label->setAlignment(kAlignLeftCentred);
    styleLabel(widget, returnConsumed);
}

void Widget_EditorPopupConnectCell::paintBaseStatus(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    // Set before the early return, so the paint counts as consumed even when flags is 0 and there
    // is no mark to draw.
    returnConsumed = true;
    if (m_entry.flags == 0)
        return;
    QPainter painter(&widget);
    UIWidgets::paintImage(painter, QPoint(0, 10),
        isHighlighted() ? QStringLiteral(":/Editor/SelectMixer/icon_unconnectable_sel")
                        : QStringLiteral(":/Editor/SelectMixer/icon_unconnectable"));
}

void Widget_EditorPopupConnectCell::mousePressEvent(QMouseEvent* event)
{
    // Left to the table too, so that it can scroll.
    event->ignore();
    m_pressPoint = event->pos();
    // A timer left from an earlier press is killed first; its id would be overwritten below and
    // could no longer be stopped.
    stopHoldTimer();
    m_holdTimer = startTimer(kHoldMs);
    if (m_holdTimer == 0) {
        qDebug() << "<< Widget_EditorPopupConnectCell::mousePressEvent - couldn't start timer";
        // Without a timer the press is given up: the release then finds Idle and emits nothing.
        m_state = Idle;
        return;
    }
    m_state = Pressed;
}

void Widget_EditorPopupConnectCell::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
    // The distance is the sum of both axes: 6 across and 4 down makes 10 and starts a drag, 6 and
    // 3 does not. A drag emits nothing at its release, so scrolling does not pick a row.
    if (m_state == Pressed && (event->pos() - m_pressPoint).manhattanLength() >= kDragDistance) {
        stopHoldTimer();
        m_state = Dragging;
    } else if (m_state == Held) {
        emit pressed(index());
    }
}

void Widget_EditorPopupConnectCell::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
    // State and timer are reset before the signals go out, so a slot that comes back into this
    // cell finds it idle. A release while still Pressed came before the timer and sends both
    // signals; in Held, pressed has already been sent.
    const PressState state = m_state;
    m_state = Idle;
    stopHoldTimer();
    if (state == Pressed) {
        emit pressed(index());
        emit released(index());
    } else if (state == Held) {
        emit released(index());
    }
}

void Widget_EditorPopupConnectCell::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_holdTimer) {
        UIWidgets::PATableCell::timerEvent(event);
        return;
    }
    // Qt timers repeat, so the first tick ends this one and a press gives a single hold.
    stopHoldTimer();
    emit pressed(index());
    m_state = Held;
}

void Widget_EditorPopupConnectCell::stopHoldTimer()
{
    if (m_holdTimer != 0)
        killTimer(m_holdTimer);
    m_holdTimer = 0;
}

} // namespace ZEPHRA
