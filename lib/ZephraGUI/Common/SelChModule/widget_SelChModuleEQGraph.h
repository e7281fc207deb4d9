#pragma once

#include "ZephraGUI/Common/EQCurveCalculator.h"
#include "ZephraGUI/Common/EQResponseCurve.h"

#include <QPen>
#include <QPolygonF>
#include <QRect>

#include <array>
#include <cstdint>
#include <vector>

class QPainter;

namespace METERPOOL {
class MeterGroup;
}

namespace UIWidgets {
class PAWidget;
}

namespace ZEPHRA {

// The response graph of a channel's EQ: the curves computed over the plotting width and drawn as
// outlined areas with a fill picture in one of four styles (by one-knob and active), with the
// focused band's own response as a white line; and the analyser bars under it. The EQ panel's
// graph by default; the EQ page draws the same on a larger one. Coordinates are the graph's.
// GUI thread only.
class SelChEQGraph {
public:
    static constexpr uint32_t kSampleRate = 48000;
    static constexpr int32_t kPlotLeft = 8;
    static constexpr int32_t kPlotTop = 27;
    static constexpr int32_t kPlotWidth = 422;
    static constexpr int32_t kPlotHeight = 214;
    static constexpr int32_t kZeroDbY = 134;
    static constexpr uint32_t kGridStep = 3;
    static constexpr int32_t kAnalyserMeterBlock = 71;
    static constexpr int32_t kNoFocusedRecord = -1;

    struct CurveStyle {
        const char* outline;
        const char* fillImage;
    };
    // Where one graph draws; the panel's constants above are its default.
    struct Geometry {
        int32_t plotLeft;
        int32_t plotTop;
        int32_t plotWidth;
        int32_t plotHeight;
        uint32_t gridStep;
        QRect clip;
        // Where the fill pictures are drawn from.
        int32_t fillTop;
        // By (one-knob ? 1 : 0) + 2 x (active ? 1 : 0).
        std::array<CurveStyle, 4> styles;
        // The analyser: bar heights scaled to `barTop` pixels, bar i at barLeft + barPitch x i,
        // standing on `barFoot`, cut from the picture's column barPitch x i above `barImageFoot`.
        const char* barImage;
        int32_t barTop;
        int32_t barLeft;
        int32_t barPitch;
        int32_t barWidth;
        int32_t barFoot;
        int32_t barImageFoot;
    };
    static const Geometry& panelGeometry();
    // The panel's styles.
    static const std::array<CurveStyle, 4>& curveStyles();

    explicit SelChEQGraph(const Geometry& geometry = panelGeometry());

    // The EQ's values of a widget that binds kEQParameterNames to its slots 1 to 28 in order;
    // unbound slots read 0.
    static EQParameterSnapshot readSnapshot(const UIWidgets::PAWidget& widget);

    // Computes both curves from the snapshot; the number of points drawn (m).
    size_t computeCurves(const EQParameterSnapshot& snapshot, int32_t channelKind);
    // Computes and paints the curve; `focusedRecord` is the focused handle's record (0 HP, 1 LP,
    // 2..5 the bands) or kNoFocusedRecord.
    void paintCurve(QPainter& painter, const EQParameterSnapshot& snapshot, int32_t channelKind, int32_t focusedRecord,
        bool oneKnob);
    // Paints what the last computeCurves gave, without computing.
    void paintComputed(QPainter& painter, int32_t focusedRecord, bool oneKnob);

    // The open polyline of the first `count` values: x = position + plot left, y on the +-20 dB
    // scale.
    QPolygonF rowPolygon(const std::vector<double>& positions, const std::vector<double>& values, size_t count) const;
    // The area of a row: the start point on 0 dB, the row's points, the end point on 0 dB.
    QPolygonF areaPolygon(const std::vector<double>& values) const;

    // Height of the analyser bar of a level byte after adding the offset (modulo 256, at most
    // 126).
    int32_t analyserBarHeight(uint8_t level, int32_t offset) const;
    // The bars of the group's levels that fit `graphWidth`, every byte read inside the group.
    void paintAnalyser(QPainter& painter, const METERPOOL::MeterGroup* group, int32_t offset, int32_t graphWidth) const;

    const EQResponseCurve& bandCurve() const { return m_bandCurve; }
    const EQResponseCurve& filterCurve() const { return m_filterCurve; }
    const EQBandSet& records() const { return m_records; }
    size_t drawnCount() const { return m_drawnCount; }
    const QPen& pen(uint32_t style) const { return m_pens.at(style); }
    const Geometry& geometry() const { return m_geometry; }
    // The y of 0 dB.
    int32_t zeroDbY() const { return m_geometry.plotTop + m_geometry.plotHeight / 2; }

private:
    void paintArea(QPainter& painter, const std::vector<double>& values, uint32_t style) const;
    void paintOwnRow(QPainter& painter, int32_t focusedRecord) const;

    const Geometry& m_geometry;
    EQCurveCalculator m_calculator;
    EQResponseCurve m_bandCurve;
    EQResponseCurve m_filterCurve;
    EQBandSet m_records;
    uint32_t m_eqOn = 0;
    uint32_t m_highPassOn = 0;
    uint32_t m_lowPassOn = 0;
    size_t m_drawnCount = 0;
    std::array<QPen, 4> m_pens;
};

} // namespace ZEPHRA
