#pragma once

#include "UI/GUISystem/gui_LocalValue.h"
#include "ZephraGUI/Common/EQCurveCalculator.h"
#include "ZephraGUI/Common/EQResponseCurve.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include <QColor>
#include <QPolygonF>

#include <cstdint>
#include <vector>

namespace ZEPHRA {

// The module thumbnail of a channel's parametric EQ: the response drawn as a small filled curve
// and, in the one-knob mode, the one-knob depth, which the screen encoder steps. GUI thread only.
class Widget_ModuleThumbEQ : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    static constexpr uint32_t kSampleRate = 48000;
    static constexpr uint32_t kGridPoints = 81;

    explicit Widget_ModuleThumbEQ(QWidget* parent);

    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    // Only in the one-knob mode does a press focus the thumbnail instead of opening the EQ.
    bool acceptsFocus() override;
    int32_t paintContent(QPainter& painter) override;

    // Reads the bound EQ and fills both curves; the band curve's sum then holds the total when the
    // EQ is on. The number of points drawn.
    size_t computeCurves();
    const EQResponseCurve& bandCurve() const { return m_bandCurve; }
    const EQResponseCurve& filterCurve() const { return m_filterCurve; }
    // The closed polygon of the first `count` values over the refined positions: 0 dB at y 31,
    // +-20 dB at y 8 and 54.
    static QPolygonF curvePolygon(
        const std::vector<double>& positions, const std::vector<double>& values, size_t count);

private:
    struct CurveColours {
        QColor outline;
        QColor fill;
    };

    EQParameterSnapshot readSnapshot() const;
    int32_t slotValue(uint32_t slot) const;
    uint32_t slotScaling(uint32_t slot) const;
    bool isOneKnobOn() const;
    CurveColours coloursFor(bool active) const;
    void drawCurve(QPainter& painter, const std::vector<double>& values, size_t count, bool active) const;
    void drawCurves(QPainter& painter);
    void drawOneKnob(QPainter& painter);

    UIWidgets::LocalValue m_stepper;
    EQCurveCalculator m_calculator { static_cast<int32_t>(kSampleRate), EQCurveCalculator::kParametricBands };
    EQResponseCurve m_bandCurve { 4 };
    EQResponseCurve m_filterCurve { 2 };
    // What the last recompute read.
    EQParameterSnapshot m_snapshot;
};

} // namespace ZEPHRA
