#pragma once

#include "UI/GUISystem/gui_PAWidget.h"

#include <QEasingCurve>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QPropertyAnimation>

#include <cstdint>

namespace UIWidgets {

// Shows one content widget through a window that the user drags, flicks or steps with the
// console encoder, optionally snapping to cells of a fixed size. Content controls that do not
// take a mouse event leave it to the area, so gestures work across them. GUI thread only.
class PAScrollArea : public PAWidget {
    Q_OBJECT
    Q_PROPERTY(int offsetValue READ offsetValue WRITE setOffsetValue)
public:
    static constexpr int32_t kHorizontal = 1;
    static constexpr int32_t kVertical = 2;

    explicit PAScrollArea(QWidget* parent = nullptr);

    virtual int32_t offsetValue() const;
    // 1 scrolls along x, any other value along y. 0.
    virtual int32_t setOrientation(int32_t orientation);
    virtual int32_t orientation() const;
    // Takes `content` as the scrolled child (a previous one is detached) and starts at offset 0;
    // null forgets the content. Emits contentResized. 0.
    virtual int32_t setContent(PAWidget* content);
    virtual PAWidget* content() const;
    // Cell size in pixels, 0 for no snapping. 0x80000001 (unit kept) for a negative unit.
    virtual int32_t setSnapUnit(int32_t unit);
    virtual int32_t snapUnit() const;
    // Default animation time. 0x80000001 (duration kept) for a negative one.
    virtual int32_t setAnimationDuration(int32_t milliseconds);
    virtual int32_t animationDuration() const;
    virtual int32_t setEasingCurve(QEasingCurve::Type type);
    virtual QEasingCurve::Type easingCurve() const;
    virtual int32_t blockContentMouse();
    virtual int32_t unblockContentMouse();

    // setContent without the signal.
    int32_t attachContent(PAWidget* content);
    // Kills the flick and, unless kept, stops the animation. 0.
    int32_t stopScrolling(bool keepAnimation);
    bool isScrolling() const;
    bool isPressed() const { return m_pressed; }
    bool isFlickEnabled() const { return m_flickEnabled; }
    // While locked, offset changes are ignored (a content that fits its window stays put).
    bool isScrollLocked() const { return m_scrollLocked; }
    void setScrollLocked(bool locked) { m_scrollLocked = locked; }
    void setFlickEnabled(bool enabled) { m_flickEnabled = enabled; }
    float flickDecay() const { return m_flickDecay; }

    bool panelEncoderEvent(HUIEncoderEvent* event) override;

signals:
    void offsetChanged();
    void contentResized();
    void pressed();
    void released();
    void animationStarted();
    void animationFinished();

public slots:
    // Held to the content's scrollable range.
    virtual void setOffsetValue(int32_t value);
    // A negative duration takes the default, 0 moves at once.
    virtual void setOffsetValueWithAnimated(int32_t value, int32_t duration, bool enableEmitAnimStart);
    void setOffsetValueWithAnimated(int32_t value, int32_t duration);

protected:
    // Called before the content moves to `newOffset`. 0.
    virtual int32_t offsetAboutToChange(int32_t newOffset);

    void setFlickDecay(float decay) { m_flickDecay = decay; }
    // Forgets the drag and gives the mouse back to the content; the offset stays. 0.
    int32_t endDrag();
    // Along the orientation.
    int32_t contentLength() const;
    int32_t viewportLength() const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    static constexpr int kHistoryLength = 3;

    int along(const QPoint& point) const;
    // The cell the nearest to the offset; the offset itself without snapping.
    int32_t nearestCell() const;
    // The offset to settle on after a release at `pointer` (a quick swipe moves one cell).
    int32_t snapTarget(const QPoint& pointer, bool quick);
    void flickStep();
    void killFlickTimer();

    QList<QPoint> m_pointHistory;
    QList<uint32_t> m_timeHistory;
    bool m_pressed = false;
    QPointer<PAWidget> m_content;
    int32_t m_orientation = kHorizontal;
    int32_t m_offset = 0;
    int32_t m_pressIndex = 0;
    int32_t m_snapUnit = 0;
    QPoint m_pressPoint;
    uint32_t m_pressTime = 0;
    bool m_flickEnabled = false;
    int m_flickTimer = 0;
    float m_flickVelocity = 0.0F;
    QPropertyAnimation m_animation;
    int32_t m_animationDuration = 50;
    float m_flickDecay = 0.6F;
    bool m_scrollLocked = false;
};

} // namespace UIWidgets
