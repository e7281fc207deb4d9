#pragma once

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleAbstract.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQGraph.h"

#include "UI/GUISystem/gui_LocalValue.h"

#include <QPixmap>
#include <QPoint>
#include <QPropertyAnimation>
#include <QTimeLine>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>

namespace UIWidgets {
class HUIButtonEvent;
class HUIEncoderEvent;
}

namespace ZEPHRA {

// The EQ panel of the selected-channel screen: the channel's parametric EQ edited on its response
// graph. Six handles (HP, LP and the four bands) are dragged by mouse or touch, a pinch steps the
// focused band's Q, the screen encoder steps the value the knob assign names and its push toggles
// F and G, Shift held resets the gain; a strip above the graph shows the switches and the focused
// band's values or the one-knob depth. Module 3, opens "View_SelChEQ". GUI thread only.
class Widget_SelChModuleEQ : public Widget_SelChModuleAbstract {
    Q_OBJECT
public:
    static constexpr int32_t kModuleId = 3;
    static constexpr int32_t kOrigin = 37;
    static constexpr int32_t kHandleCount = 6;
    static constexpr int kPressDelayMs = 100;
    static constexpr int kShiftHoldMs = 500;
    static constexpr int kDragThreshold = 10;
    static constexpr int kPinchStepPixels = 5;

    // Handles in creation order; tag = index + 3.
    enum Handle : int32_t { HandleHP = 0, HandleLP, HandleL, HandleLM, HandleHM, HandleH };
    // Knob assign values.
    enum KnobAssign : int32_t { AssignNone = 0, AssignF = 1, AssignG = 2, AssignQ = 3, AssignOneKnob = 4 };
    // Graph overlays.
    enum RtaMode : int32_t { RtaNone = 0, RtaAnalyser = 1, RtaPiano = 2 };

    explicit Widget_SelChModuleEQ(QWidget* parent);
    ~Widget_SelChModuleEQ() override;

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    bool panelButtonPressEvent(UIWidgets::HUIButtonEvent* event) override;
    bool panelButtonReleaseEvent(UIWidgets::HUIButtonEvent* event) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t restoreFocus() override;
    int32_t refreshPanel() override;
    int32_t releaseShift(bool ledOff) override;

    // The screen's analyser-offset control; 0x80000000 for none.
    int32_t setRTAOffsetWidget(UIWidgets::PAWidget* widget);

    UIWidgets::PAButton* handle(int32_t index) const;
    UIWidgets::PAButton* focusedHandle() const { return m_focusedHandle; }
    UIWidgets::PABase* graph() const { return m_graph; }
    const QPixmap* graphPixmap() const { return m_graphPixmap.get(); }
    SelChEQGraph& curve() { return m_curve; }
    bool isCurveDirty() const { return m_curveDirty; }
    // Redraws the curve into the graph picture when it is dirty.
    void redrawCurve();
    int32_t effectiveKnobAssign() const;
    int32_t rtaMode() const { return m_rtaMode; }
    int32_t hpfSteps() const { return m_hpfSteps; }
    int32_t lpfSteps() const { return m_lpfSteps; }
    int32_t pinchDistance() const { return m_pinchDistance; }
    bool isPressPending() const { return m_pressTimer != 0; }
    bool isGraphTimerRunning() const { return m_graphTimer != 0; }
    bool isRTAOffsetFocused() const { return m_rtaOffsetFocus; }
    const QPropertyAnimation& shakeAnimation() const { return m_shakeAnimation; }

public slots:
    void paintGraph(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void mouseGraph(PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void touchGraph(PAWidget& widget, QTouchEvent& event, bool& returnConsumed);
    void paintHandle(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void focusHandle(PAWidget& widget, QFocusEvent& event, bool& returnConsumed);
    void mouseHandle(PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void encoderHandle(PAWidget& widget, UIWidgets::HUIEncoderEvent& event, bool& returnConsumed);
    void panelHandle(PAWidget& widget, UIWidgets::HUIButtonEvent& event, bool& returnConsumed);
    void mouseRTAOffset(PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void updateFocusHandle();
    void paintQFG(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintLPF_HPF(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintManualBase(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    // Spelled so: it is connected by this name.
    void panelShiftHolded();
    void paintOneKnob(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Strip;

    void buildGraph();
    void connectStrip();
    void bindSlots();
    void registerImages();

    int32_t slotInt(uint32_t slot) const;
    bool isOneKnobOn() const;
    bool isShown(const QWidget* widget) const;
    int32_t handleIndex(const QWidget* widget) const;
    uint32_t handleSlot(int32_t index, int32_t column) const;
    int32_t handleType(int32_t index) const;
    bool hasGain(int32_t index) const;
    EQParameterSnapshot readSnapshot() const;

    // Focus.
    int32_t focusTarget(QWidget* widget);
    int32_t focusBandHandle(int32_t index);
    void focusHandleWidget(UIWidgets::PAButton* handle);
    void setFocusedHandle(UIWidgets::PAButton* handle, bool keepPrevious);
    void afterFocusLost();
    void markCurveDirty();

    // Knob assign and value strip.
    void writeKnobAssign(int32_t value);
    void normaliseKnobAssign();
    void toggleKnobAssign();
    void updateValueStrip();
    QString captionOf(const char* head, uint32_t slot) const;

    // One-knob.
    void switchOneKnobMode();
    void enableHandles();
    void shakeOneKnob();

    // Handles and values.
    void placeHandle(int32_t index);
    void placeHandles();
    void setValuesFromHandle(int32_t index, const QPoint& topLeft);
    uint32_t frequencySteps(int32_t index) const;
    void computeFilterSteps();
    void applyChannelKind();
    void stepSlot(uint32_t slot, int32_t delta, uint32_t acceleration, uint32_t stepMode);
    void resetGain(int32_t index);

    // Mouse. The press acts a moment after it came; what the pointer did meanwhile is dragged
    // then, so a quick drag ends where a slow one does.
    void actOnPress();
    void dragTo(const QPoint& point);
    int32_t handleAt(const QPoint& point) const;
    void stepRtaMode();

    UIWidgets::PABase* m_graph = nullptr;
    std::unique_ptr<QPixmap> m_graphPixmap;
    bool m_curveDirty = true;
    SelChEQGraph m_curve;
    std::array<UIWidgets::PAButton*, kHandleCount> m_handles {};
    UIWidgets::PAButton* m_focusedHandle = nullptr;
    UIWidgets::PAButton* m_previousHandle = nullptr;
    UIWidgets::PAButton* m_draggedHandle = nullptr;
    QTimeLine m_focusTimeLine;
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_pointer;
    int32_t m_pinchDistance = -1;
    QPropertyAnimation m_shakeAnimation;
    int32_t m_rtaMode = RtaAnalyser;
    int32_t m_hpfSteps = 0;
    int32_t m_lpfSteps = 0;
    int m_curveTimer = 0;
    int m_graphTimer = 0;
    int m_pressTimer = 0;
    QPoint m_handleStartPos;
    int32_t m_pushState = 0;
    int32_t m_shiftState = 0;
    UIWidgets::PAButton* m_shiftHandle = nullptr;
    QTimer m_shiftHoldTimer;
    UIWidgets::LocalValue m_localValue;
    UIWidgets::PAWidget* m_rtaOffsetWidget = nullptr;
    bool m_rtaOffsetFocus = false;
    std::unique_ptr<Strip> m_strip;
};

} // namespace ZEPHRA
