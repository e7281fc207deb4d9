#pragma once

#include "ZephraGUI/Common/ZephraTable.h"

#include <QPoint>

#include <cstdint>

namespace UIWidgets {
class PAButton;
class PALabel;
class PABase;
} // namespace UIWidgets

namespace ZEPHRA {

class SceneItemCache;
class Widget_Label;

// One row of the scene memory list: last-scene mark, number, title (scrolling while selected),
// fade time and fading mark, protect lock and two-line time stamp of a cached scene item it does
// not own. A press counts only after it was held still for the press delay, so a drag scrolls
// the list behind; a release on the lock area also reports toggledLock. GUI thread only.
class Widget_SceneListCell : public ZephraTableCell {
    Q_OBJECT
public:
    static constexpr int32_t kWidth = 770;
    static constexpr int32_t kHeight = 46;
    static constexpr int32_t kPressDelay = 300;
    // Manhattan distance a pending press may move and still count.
    static constexpr int32_t kPressSlack = 10;

    enum PressState : int32_t { Idle = 0, Pending = 1, Dragging = 2, Pressed = 3 };

    Widget_SceneListCell(QWidget* parent, int32_t row, ItemCache* item);

    // Points the cell at a row; the title rewinds and takes the row's selection look. 0.
    int32_t setItem(int32_t row, ItemCache* item);
    int32_t setHighlighted(bool highlighted) override;
    bool isHighlighted() const override;
    double textScrollPosition() const override;
    int32_t setTextScrollPosition(double position) override;

    int32_t pressState() const { return m_pressState; }
    void setPressDelay(int32_t milliseconds) { m_pressDelay = milliseconds; }
    Widget_Label* titleLabel() const { return m_title; }
    UIWidgets::PAButton* lockButton() const { return m_lock; }
    // The item as a scene row, null for anything else.
    SceneItemCache* sceneItem() const;

signals:
    void pressed(UIWidgets::PAWidget* cell, int32_t index);
    void released(UIWidgets::PAWidget* cell, int32_t index);
    void toggledLock(UIWidgets::PAButton& button, int32_t index);

public slots:
    void paintLastScene(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintNo(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintFadeTime(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintFadeOn(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintLock(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintTimestamp(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void stopPressTimer();
    void emitPressed();
    void finishRelease(const QPoint& position);
    void applyTitleLook(bool selected);
    bool selected() const;
    // The child's rectangle for the texts: 8 pixels cut at the left and 3 at the top.
    static QRect textRect(const QWidget& widget);

    int32_t m_pressDelay = kPressDelay;
    int32_t m_pressState = Idle;
    int m_pressTimer = 0;
    QPoint m_pressPosition;
    Widget_Label* m_title = nullptr;
    UIWidgets::PAButton* m_lock = nullptr;
};

} // namespace ZEPHRA
