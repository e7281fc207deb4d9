#pragma once

#include "UI/GUISystem/gui_LocalValue.h"
#include "UI/GUISystem/gui_PAWidget.h"

#include <QPoint>
#include <cstdint>

namespace UIWidgets {

// A rotary control without a look of its own (the owner paints it through the paint delegate).
// Mouse drags, touches, the wheel, keys and the console's encoder turn into steps or positions
// of the parameter of slot 0. GUI thread only.
class PADial : public PAWidget {
    Q_OBJECT
    Q_PROPERTY(int Angle READ angleOfSlotZero WRITE setAngleOfSlotZero)
    Q_PROPERTY(int OperationMode READ operationMode WRITE setOperationMode)
public:
    // Drag modes: by the larger displacement, vertical, horizontal, absolute angle, turned angle.
    enum OperationMode : int32_t {
        OperateLargerAxis = 0,
        OperateVertical = 1,
        OperateHorizontal = 2,
        OperateAbsolute = 3,
        OperateRelativeRotation = 4,
    };

    explicit PADial(QWidget* parent = nullptr);

    // Modes above 4 are ignored; answers the argument.
    int32_t setOperationMode(int32_t mode);
    int32_t operationMode() const { return m_operationMode; }
    // The value's position (30..330) of the slot.
    int32_t angle(uint32_t slot) const;
    // Sets the value from a position and repaints.
    void setAngle(int32_t position, uint32_t slot);
    bool isOperated() const { return m_operated; }

    bool panelEncoderEvent(HUIEncoderEvent* event) override;
    bool panelTouchSensePressEvent(HUIEvent* event) override;
    bool panelTouchSenseReleaseEvent(HUIEvent* event) override;
    bool panelButtonPressEvent(HUIButtonEvent* event) override;
    bool panelButtonReleaseEvent(HUIButtonEvent* event) override;
    void touchBeginEvent(QTouchEvent* event) override;
    void touchUpdateEvent(QTouchEvent* event) override;
    void touchEndEvent(QTouchEvent* event) override;

signals:
    void dialOperated(bool operating);
    void encoderAssigned(bool assigned);
    void editTriggered(UIWidgets::PAWidget& widget);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum PressBit : uint32_t { MouseDrag = 0x1, TouchDrag = 0x2 };

    int angleOfSlotZero() const { return angle(0); }
    void setAngleOfSlotZero(int position) { setAngle(position, 0); }
    // The expression of slot 0 when it is bound (an unbound slot has none).
    const Expression::IExpression* boundExpression() const;
    void step(int32_t delta, uint32_t acceleration, uint32_t stepMode);
    // Steps by a drag movement and takes the point as the next reference.
    void stepBy(int32_t delta, const QPoint& point, uint32_t stepMode);
    // Anchors a drag at `point`, resetting to the default first with Ctrl.
    void beginDrag(const QPoint& point, Qt::KeyboardModifiers modifiers, uint32_t pressBit);
    void operate(const QPoint& point, uint32_t stepMode);
    // 0 straight below the centre, 90 to the left, 180 above, 270 to the right; radians.
    double angleAround(const QPoint& point) const;

    LocalValue m_localValue;
    int32_t m_operationMode = OperateLargerAxis;
    bool m_operated = false;
    bool m_panelButtonHeld = false;
    uint32_t m_pressState = 0;
    QPoint m_pressPoint;
    int32_t m_startPosition = 0;
    double m_turnedAngle = 0.0;
    int m_touchId = -1;
};

} // namespace UIWidgets
