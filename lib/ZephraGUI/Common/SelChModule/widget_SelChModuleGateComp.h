#pragma once

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleAbstract.h"
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleConstants.h"
#include "ZephraGUI/Common/widget_Meter.h"

#include "UI/GUISystem/gui_LocalValue.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTimeLine>

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace UIWidgets {
class HUIEncoderEvent;
}

namespace ModelFramework {
class IModelData;
}

namespace ZEPHRA {

class Widget_AbstractCurve;
class Widget_ParameterLabel;
struct ZephraWidgetRecord;

// The common part of the dynamics panels of the selected-channel screen: a black graph with the
// module's transfer curve, a threshold handle on the curve's threshold point (dragged by mouse or
// stepped by the screen encoder, glowing while focused), a gain-reduction meter, a column of
// parameter labels and the channel's input and output levels fed to the curve as a dot.
// A derived panel builds itself with buildPanel (or its steps: setupGraph, findGrMeter,
// createParameterLabels); it makes the curve, turns a handle position into its threshold and
// names its meter points. GUI thread only.
class Widget_SelChModuleGateComp : public Widget_SelChModuleAbstract {
    Q_OBJECT
public:
    static constexpr int kPressDelayMs = 100;
    static constexpr int kDragThreshold = 4;
    // The handle is drawn this far below the curve's threshold point.
    static constexpr int32_t kHandleDrop = 6;
    static constexpr QSize kHandleSize { 72, 45 };
    // Where the curve lies in the graph base and the rectangle it draws in.
    static constexpr QRect kCurveGeometry { 0, 6, 150, 149 };
    static constexpr QRectF kCurveDrawing { 2, 6, 144, 144 };
    // The curves of the panels draw with the selected-channel pictures.
    static constexpr int32_t kCurvePanelMode = 1;
    // A curve slot and its parameter.
    struct CurveBinding {
        uint32_t slot;
        const char* parameter;
    };
    // The change origin of a panel's own on switch ("%").
    static constexpr uint8_t kOrigin = 0x25;

    explicit Widget_SelChModuleGateComp(QWidget* parent);
    ~Widget_SelChModuleGateComp() override;

    int32_t setChInfo(const ZephraChInfo& channel) override;
    // Feeds the gain-reduction meter and the curve's level dot.
    int32_t updateMeter() override;
    // On top, the handle takes the focus when no remembered child could. 0.
    int32_t restoreFocus() override;
    int32_t paintPanelBackground(QPainter& painter) override;
    // Recalculates the curve and puts the handle on it. 0.
    int32_t refreshPanel() override;

    // Makes the curve as a child of the graph base; the base makes none. 0.
    virtual int32_t createCurve(UIWidgets::PABase* parent);
    // The threshold handle, a child of the graph base; 0x80000000 when none is made.
    virtual int32_t createHandle(UIWidgets::PABase* parent);
    // 0x80000000 without a curve.
    virtual int32_t updateCurve();
    // Writes the threshold for the handle's centre (graph-base coordinates); the base writes
    // nothing. 0.
    virtual int32_t setThresholdFromHandle(UIWidgets::PAButton* handle, const QPoint& centre);
    // Puts the handle's centre kHandleDrop below the curve's threshold point; 0x80000000
    // without a curve or handle.
    virtual int32_t moveHandle(UIWidgets::PAButton* handle);
    // Shows and repaints the gain-reduction meter; 0x80000000 without one.
    virtual int32_t updateGrMeter();
    virtual int32_t grMeterPoint() const = 0;
    virtual int32_t inMeterPoint() const = 0;
    virtual int32_t outMeterPoint() const = 0;

    // The meter picture for a module that is on or off. 0.
    int32_t setGrMeterOn(bool on);
    // Focuses the widget and raises it: 0; a null or already focused one is only made the
    // focused handle: 0x80000000.
    int32_t focusThresholdHandle(QWidget* widget);
    // Starts the glow for a handle, stops it for none; repaints. 0.
    int32_t setFocusedHandle(QWidget* widget);
    // The input and output level readers of the channel; 0x80000000 (none) for a kind without a
    // meter group.
    int32_t rebuildLevelAccessors();
    void deleteLevelAccessors();

    Widget_AbstractCurve* curve() const { return m_curve; }
    UIWidgets::PABase* graphBase() const { return m_graphBase; }
    UIWidgets::PAButton* handle() const { return m_handle; }
    Widget_Meter* grMeter() const { return m_grMeter; }
    QWidget* focusedHandle() const { return m_focusedHandle; }
    const QList<Widget_ParameterLabel*>& labels() const { return m_labels; }
    const Widget_Meter::ZephraMeterAccessor* inAccessor() const { return m_inAccessor.get(); }
    const Widget_Meter::ZephraMeterAccessor* outAccessor() const { return m_outAccessor.get(); }
    const QTimeLine& blinkTimeLine() const { return m_blinkTimeLine; }
    bool isPressPending() const { return m_pressTimerId != 0; }
    bool isDragging() const { return m_dragging; }

    // The meter group of a channel kind for the level dot and for the gain-reduction meter; -1
    // for none.
    static int32_t levelMeterGroup(int32_t kind);
    static int32_t grMeterGroup(int32_t kind);

public slots:
    void mouseGraph(PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void paintHandle(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void focusHandle(PAWidget& widget, QFocusEvent& event, bool& returnConsumed);
    // Steps the derived panel's parameter; the base does nothing. The step's result.
    virtual int32_t encoderHandle(PAWidget& widget, UIWidgets::HUIEncoderEvent& event, bool& returnConsumed);
    void updateFocusHandle();
    // For the graph base and the gain-reduction scale: black under the widget's own painting.
    void paintGraphAreaBG(PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    // The whole layout of a dynamics panel, in order: the table, the open button, the panel's
    // ground under the named children and black under "GRScale" and "GraphBase", the graph, the
    // gain-reduction meter, the parameter labels (standard placement) and the children's focus.
    // 0x80000000 when the table does not build (the rest is made all the same).
    int32_t buildPanel(const ZephraWidgetRecord* table, const QRect& openButton, const QRect& openButtonWrapper,
        std::initializer_list<const char*> onPanelGround, const SelChParameterLabel* labels, int32_t labelCount);
    // Finds "GraphBase", makes it clickable and hands it the mouse; then the curve and the
    // handle. 0x80000000 without it.
    int32_t setupGraph();
    // Finds "MeterGr" and switches its peak mark off; 0x80000000 without it.
    int32_t findGrMeter();
    // One label per caption and parameter, the first at `origin`, each the next one (size
    // height + 2) lower, named panel name + "_" + caption. 0x80000000 for no list.
    int32_t createParameterLabels(
        const SelChParameterLabel* pairs, int32_t count, const QPoint& origin, const QSize& labelSize);
    // Steps the slot's parameter by the event, as every dynamics panel's encoder does.
    int32_t stepSlotByEncoder(uint32_t slot, const UIWidgets::HUIEncoderEvent& event);
    void setCurve(Widget_AbstractCurve* curve) { m_curve = curve; }
    // Places the new curve in the graph base (cached, opaque, "GraphCurve"), binds its slots in
    // the given order and makes it the panel's curve. 0.
    int32_t adoptCurve(Widget_AbstractCurve* curve, const CurveBinding* bindings, int32_t count);
    const UIWidgets::LocalValue& localValue() const { return m_localValue; }
    // The level under a handle centre (kHandleDrop above it) times the threshold's scaling;
    // 0x80000000 without a curve or threshold.
    int32_t scaledLevelAt(const QPoint& centre, ModelFramework::IModelData* threshold, int32_t& level) const;
    // An on switch changed: the meter picture follows it, and the panel's own switch turning the
    // module on (origin kOrigin) focuses the handle. 0.
    int32_t followOnSwitch(uint32_t slot, ModelFramework::IModelData* modelData);

    void timerEvent(QTimerEvent* event) override;

private:
    int32_t grabHandle();
    // The grab comes a moment after the press; what the pointer did meanwhile is dragged then,
    // so a quick drag ends where a slow one does.
    void dragTo(const QPoint& point);

    Widget_AbstractCurve* m_curve = nullptr;
    UIWidgets::LocalValue m_localValue;
    UIWidgets::PABase* m_graphBase = nullptr;
    UIWidgets::PAButton* m_handle = nullptr;
    QList<Widget_ParameterLabel*> m_labels;
    QTimeLine m_blinkTimeLine;
    QWidget* m_focusedHandle = nullptr;
    int m_pressTimerId = 0;
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_pointer;
    QPoint m_handlePosAtGrab;
    Widget_Meter* m_grMeter = nullptr;
    std::unique_ptr<Widget_Meter::ZephraMeterAccessor> m_inAccessor;
    std::unique_ptr<Widget_Meter::ZephraMeterAccessor> m_outAccessor;
};

} // namespace ZEPHRA
