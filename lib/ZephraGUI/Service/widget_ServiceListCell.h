#pragma once

#include "ZephraGUI/Common/ZephraTable.h"

#include <QPoint>

#include <cstdint>

class KVariant;
class QColor;
class QWidget;

namespace ZEPHRA {

class Widget_Label;

// A row of a service list (scenes, library presets): a title that scrolls while its row is
// selected, and presses that count only after they were held still for the press delay, so that
// a drag scrolls the list behind. The selection lives in the row's item. Derived cells add their
// columns and what a press or release on them means. GUI thread only.
class Widget_ServiceListCell : public ZephraTableCell {
    Q_OBJECT
public:
    static constexpr int32_t kWidth = 770;
    static constexpr int32_t kHeight = 46;
    static constexpr int32_t kPressDelay = 300;
    // Manhattan distance a pending press may move and still count.
    static constexpr int32_t kPressSlack = 10;

    enum PressState : int32_t { Idle = 0, Pending = 1, Dragging = 2, Pressed = 3 };

    Widget_ServiceListCell(QWidget* parent, int32_t row, ItemCache* item);

    int32_t setHighlighted(bool highlighted) override;
    bool isHighlighted() const override;
    double textScrollPosition() const override;
    int32_t setTextScrollPosition(double position) override;

    int32_t pressState() const { return m_pressState; }
    void setPressDelay(int32_t milliseconds) { m_pressDelay = milliseconds; }
    Widget_Label* titleLabel() const { return m_title; }

signals:
    void pressed(UIWidgets::PAWidget* cell, int32_t index);
    void released(UIWidgets::PAWidget* cell, int32_t index);

protected:
    // The title child that scrolls; null leaves the cell without one.
    void setTitleLabel(Widget_Label* title);
    // Rewinds the title and shows it in the look of the row's selection.
    void showTitle(const QString& text);
    bool selected() const;
    // Edges included, as the columns are drawn.
    static bool covers(const QWidget* widget, const QPoint& position);
    // The text colour of a row's texts: white while selected, grey otherwise.
    static const QColor& textColour(bool selected);
    // The lock mark of a protected row at the column's corner.
    static void paintLockMark(QWidget& column, bool locked);
    // The two-line date and time in the look of the row's selection.
    void paintTimeStamp(QWidget& column, const QRect& area, const KVariant& text) const;

    // Hooks of the gesture: the row was pressed; a move while pressed; the row is released at a
    // position (before `released`); the selection look changed.
    virtual void rowPressed() {}
    virtual void movedWhilePressed() {}
    virtual void releasedAt(const QPoint& position) { (void)position; }
    virtual void selectionShown(bool selected) { (void)selected; }

    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void stopPressTimer();
    void pressRow();
    void releaseRow(const QPoint& position);
    void applyTitleLook(bool selected);

    int32_t m_pressDelay = kPressDelay;
    int32_t m_pressState = Idle;
    int m_pressTimer = 0;
    QPoint m_pressPosition;
    Widget_Label* m_title = nullptr;
};

} // namespace ZEPHRA
