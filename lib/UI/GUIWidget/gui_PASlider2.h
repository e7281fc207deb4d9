#pragma once

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_LocalValue.h"
#include "UI/GUISystem/gui_PAWidget.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>

namespace UIWidgets {

// The fader and bar control: a groove, a value bar and a knob painted from resource images,
// moved by drags (with a press-and-hold start, a fine-control mode across the axis and a detent
// at the nominal value), by the encoder, by double click and through its properties. One index
// step per pixel of travel. GUI thread only.
class PASlider2 : public PAWidget {
    Q_OBJECT
    Q_PROPERTY(int Position READ position WRITE setPosition)
    Q_PROPERTY(QPoint KnobPoint READ knobPoint WRITE setKnobPoint)
    Q_PROPERTY(int Orientation READ orientation WRITE setOrientationProperty)
public:
    static constexpr int32_t kHorizontal = 1;
    static constexpr int32_t kVertical = 2;

    PASlider2(QWidget* parent, int32_t holdTime);

    virtual int32_t setOrientation(int32_t orientation);
    int32_t orientation() const { return m_orientation; }
    int32_t setKnobSize(int width, int height);
    int32_t setKnobInside(bool inside);
    int32_t setHoldTime(int32_t milliseconds);
    int32_t setGroove(int32_t backgroundType, const char* source);
    int32_t setValueBar(int32_t backgroundType, const char* source);
    int32_t setKnobStyle(int32_t fontKey, const char* textColourName, const char* icon, const char* iconWhenHandled,
        int32_t backgroundType, const char* background, const char* backgroundWhenHandled);
    void setKnobText(const QString& text) { m_knobText = text; }
    void setKnobTextAlignment(int32_t alignment) { m_knobTextAlignment = alignment; }
    int32_t travelLength() const { return m_travelLength; }
    // The value index over travel + 1 steps (reversed in bar mode 4).
    int position() const;
    void setPosition(int index);
    // Steps through the local value; emits positionChanged when `notify` is set or the step
    // failed. The step's result.
    int32_t stepPosition(int32_t delta, uint32_t acceleration, uint32_t stepMode, bool notify, uint32_t writeFlags);
    bool hasNominal(ModelFramework::IModelData* modelData) const;
    QPoint knobPoint() const;
    void setKnobPoint(const QPoint& point);

    // 0 full from the minimum, 1 from the nominal, 2 no bar, 3 from the knob to the maximum end,
    // 4 as 3 with reversed indexes.
    void setBarMode(int32_t mode) { m_barMode = mode; }
    int32_t barMode() const { return m_barMode; }
    void setDragEnabled(bool enabled) { m_dragEnabled = enabled; }
    void setKnobOnly(bool knobOnly) { m_knobOnly = knobOnly; }
    void setFineControl(bool on) { m_fineControl = on; }
    // A scale outside 0.01..100 (or not a number) counts as 1.
    void setStepScale(float scale);
    void setUseModel(bool useModel) { m_useModel = useModel; }
    void setInvertEncoder(bool invert) { m_invertEncoder = invert; }
    bool isEncoderInverted() const { return m_invertEncoder; }
    void setResetOnDoubleClick(bool reset) { m_resetOnDoubleClick = reset; }
    float fineFactor() const { return m_fineFactor; }
    QSize knobSize() const { return m_knobSize; }
    // Off: no knob is drawn and the travel is the whole length.
    bool isKnobInside() const { return m_knobInside; }
    const FaceStyle& knobFace() const { return m_knobFace; }
    const FaceStyle& groove() const { return m_groove; }
    const QString& knobText() const { return m_knobText; }
    int32_t knobTextAlignment() const { return m_knobTextAlignment; }

    bool panelEncoderEvent(HUIEncoderEvent* event) override;

signals:
    void pressed(UIWidgets::PAWidget& widget);
    void released(UIWidgets::PAWidget& widget);
    void positionChanged();

protected:
    virtual void paintGroove(QPainter& painter, const QRect& rect);
    virtual void paintValueBar(QPainter& painter, const QRect& rect);
    virtual void paintKnob(QPainter& painter, const QRect& rect);
    // The groove rule: nothing, a colour over the widget, or the image as a three-patch along the
    // axis (a missing image fills the widget black).
    void paintLayer(QPainter& painter, const FaceStyle& layer) const;
    // Slot 0 while the slider uses the model, and its expression.
    ModelFramework::IModelData* valueData() const;
    const Expression::IExpression* valueExpression() const;
    const LocalValue& localValue() const { return m_localValue; }
    LocalValue& localValue() { return m_localValue; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum PressPhase : int32_t {
        PhaseIdle = 0,
        PhaseHoldPending = 1,
        PhaseDragging = 2,
        PhaseIgnored = 3,
        PhaseHeld = 4
    };
    // Where the detent zone lies against the drag's start.
    enum DetentSide : int32_t { DetentNone, DetentCentred, DetentAbove, DetentBelow };

    void setOrientationProperty(int orientation) { setOrientation(orientation); }
    void recomputeTravel();
    int knobAlongAxis() const;
    int lengthAlongAxis() const;
    // The value index over `count` steps, reversed in bar mode 4.
    int valueIndex(uint32_t count) const;
    QRect knobHitRect() const;
    void anchor(const QPoint& point, int startIndex);
    void computeDetent();
    void beginDrag();
    void dragTo(const QPoint& point);
    void resetToDefault();
    void killHoldTimer();

    int32_t m_orientation = kVertical;
    bool m_knobInside = true;
    QSize m_knobSize { 0, 0 };
    QString m_knobText;
    int32_t m_knobTextAlignment = 0x84;
    FaceStyle m_knobFace;
    FaceStyle m_valueBar;
    FaceStyle m_groove;
    bool m_dragEnabled = true;
    QPoint m_pressPoint;
    int m_startIndex = 0;
    bool m_knobOnly = false;
    int32_t m_travelLength = 2;
    QPoint m_knobPoint;
    int32_t m_pressPhase = PhaseIdle;
    int32_t m_holdTime = 0;
    int m_holdTimer = 0;
    bool m_fineControl = true;
    float m_stepScale = 1.0F;
    float m_fineFactor = 1.0F;
    int32_t m_detentIndex = 0;
    double m_detentLow = 20;
    double m_detentHigh = -20;
    DetentSide m_detentSide = DetentNone;
    int32_t m_barMode = 1;
    bool m_useModel = true;
    bool m_invertEncoder = false;
    bool m_resetOnDoubleClick = false;
    LocalValue m_localValue;
};

} // namespace UIWidgets
