/*
 * Declares a table row that keeps its own copy of a console entry and reports taps and holds by
 * row index, with a small press state machine driven by the mouse and one timer.
 */
#pragma once

#include "UI/GUIWidget/gui_PATableCell.h"
#include "editor/ZephraConsoleEntry.h"

#include <QPoint>

#include <cstdint>

class QMouseEvent;
class QPaintEvent;
class QTimerEvent;

namespace ZEPHRA {

class Widget_Label;

// One console row of the connect popup: its display name and address, and a mark for a
// console that takes no further connection. Rows of another model are disabled.
class Widget_EditorPopupConnectCell : public UIWidgets::PATableCell {
    Q_OBJECT
public:
    // Milliseconds after which a press counts as a hold and pressed is sent without waiting for
    // the release.
    static constexpr int kHoldMs = 300;
    static constexpr int kDragDistance = 10;

    Widget_EditorPopupConnectCell(QWidget* parent, const QSize& size);
    ~Widget_EditorPopupConnectCell() override;

    void setEntry(const ConsoleEntry& entry);
    const ConsoleEntry& entry() const { return m_entry; }
    QString shownName() const;
    QString shownAddress() const;

signals:
    // Sent at the release of a tap, or when the hold timer fires and again on each move while
    // held.
    void pressed(uint32_t index);
    void released(uint32_t index);

public slots:
    void paintLabelMixerName(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintLabelIPAddress(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintBaseStatus(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // A press leads from Idle to Pressed; then movement makes it Dragging or the timer makes it
    // Held, whichever comes first, until the release.
    enum PressState { Idle = 0, Pressed = 1, Dragging = 2, Held = 3 };

    void stopHoldTimer();
    uint32_t index() const { return static_cast<uint32_t>(tag()); }
    void styleLabel(UIWidgets::PAWidget& widget, bool& returnConsumed);

    ConsoleEntry m_entry;
    Widget_Label* m_name = nullptr;
    Widget_Label* m_address = nullptr;
    QPoint m_pressPoint;
    // 0 while no timer runs.
    int m_holdTimer = 0;
    PressState m_state = Idle;
};

} // namespace ZEPHRA
