#pragma once

#include "ZephraGUI/Common/ZephraTable.h"

#include <QColor>
#include <QPoint>

#include <cstdint>

namespace UIWidgets {
class PALabel;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class LogItemCache;

// One row of the LOG screen: the time stamp and the one-line message of a cached log record it
// does not own, in the record's severity colour. The date and time formats are read at each
// painting. A press counts after it was held for the hold time or on release. GUI thread only.
class Widget_LogListCell : public ZephraTableCell {
    Q_OBJECT
public:
    static constexpr int32_t kWidth = 718;
    static constexpr int32_t kHeight = 24;
    static constexpr int32_t kHoldTime = 300;

    enum PressState : int32_t { Idle = 0, Pending = 1, Pressed = 3 };

    Widget_LogListCell(QWidget* parent, int32_t row, LogItemCache* item);

    // Points the cell at a row and repaints. 0.
    int32_t setItem(int32_t row, LogItemCache* item);
    LogItemCache* logItem() const;
    int32_t pressState() const { return m_pressState; }
    void setHoldTime(int32_t milliseconds) { m_holdTime = milliseconds; }

    // Text colour of a record of that kind (0 event, 1 debug) and level.
    static QColor severityColour(int32_t kind, int32_t level);

signals:
    void pressed(UIWidgets::PAWidget* cell, int32_t index);
    void released(UIWidgets::PAWidget* cell, int32_t index);

public slots:
    void paintTimestamp(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintComment(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    UIWidgets::PALabel* addLabel(const char* name, const QRect& geometry);
    void paintLabelText(UIWidgets::PAWidget& label, const QString& text);
    void stopHoldTimer();

    int32_t m_holdTime = kHoldTime;
    int32_t m_holdTimer = 0;
    int32_t m_pressState = Idle;
    QPoint m_pressPosition;
};

} // namespace ZEPHRA
