#pragma once

#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PATableCell.h"

#include <QPoint>

#include <cstdint>

namespace ZEPHRA {

// A list cell with one label over it that tells taps and holds apart from drags: a press held
// 300 ms, or a press released before that, reports the row; a move of 10 pixels first makes it
// a drag that reports nothing. Every mouse event is passed on, so the table still scrolls.
// GUI thread only.
class Widget_HoldCell : public UIWidgets::PATableCell {
    Q_OBJECT
public:
    enum PressState : int32_t { Idle = 0, Pressed = 1, Dragged = 2, Held = 3 };

    UIWidgets::PALabel& label() { return m_label; }
    int32_t pressState() const { return m_pressState; }

signals:
    void pressed(uint32_t index);
    void released(uint32_t index);

protected:
    // `repressWhileHeld`: a held cell reports pressed again on every move.
    Widget_HoldCell(QWidget* parent, const QSize& size, bool repressWhileHeld);
    // The row this cell reports.
    virtual uint32_t reportedIndex() const = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void killHoldTimer();

    UIWidgets::PALabel m_label;
    bool m_repressWhileHeld;
    QPoint m_pressPoint;
    int m_holdTimer = 0;
    int32_t m_pressState = Idle;
};

} // namespace ZEPHRA
