#pragma once

#include "ZephraGUI/Common/widget_AbstractCurve.h"

#include <QPen>

#include <array>
#include <cstdint>
#include <vector>

namespace ZEPHRA {

// The static curve of a compressor or leveler from the bound threshold (slot 1), ratio (2), knee
// (3), gain (4), one-knob on (5) and on (6); slot 0 (the selected channel) reloads them all. The
// curve type limits what a reload reads: 0 compressor (all), 1 (slots 1 to 4), 2 (threshold
// only, a limiter without knee or gain), 3 leveler (threshold and gain, 1.5:1 with a wide knee).
// GUI thread only.
class Widget_CompCurve : public Widget_AbstractCurve {
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
public:
    enum CurveType : int32_t { Compressor = 0, Slots1To4 = 1, Limiter = 2, Leveler = 3 };
    // Ratio codes are the ratio times 10; from this code up the ratio is infinite.
    static constexpr int32_t kInfiniteRatio = 255;

    Widget_CompCurve(QWidget* parent, int32_t mode, int32_t curveType, const QRectF& graphRect);

    int32_t type() const { return m_type; }
    // Stores the type and reloads. 0.
    int32_t setType(int32_t type);

    // Reads the bound slots the type uses, applies its fixed values, recomputes, restyles and
    // invalidates. 0.
    int32_t reloadParameters() override;
    QPointF thresholdPoint() const override;
    int32_t computeCurve() override;
    int32_t updateStyle() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    int32_t threshold() const { return m_threshold; }
    int32_t gain() const { return m_gain; }
    int32_t ratio() const { return m_ratio; }
    int32_t knee() const { return m_knee; }
    // The output level (dB) of graph column i, 0 up to the graph width.
    const std::vector<double>& outputLevels() const { return m_outputLevels; }

    // The output level for an input level, as the curve draws it.
    static double outputLevel(double input, int32_t threshold, int32_t ratio, int32_t knee, int32_t gain);
    // "HARD" 0, "SOFT-2" 2, "SOFT-5" 5 (exact case); anything else 2.
    static int32_t kneeFromText(const char* text);

private:
    // The slot's model value in hundredths of a dB as whole dB.
    int32_t wholeDbOf(uint32_t slot) const;
    void readSlot(uint32_t slot);
    void buildPolygon();

    int32_t m_type;
    int32_t m_threshold = -800;
    int32_t m_gain = 0;
    int32_t m_ratio = 25;
    int32_t m_knee = 2;
    uint32_t m_oneKnobOn = 0;
    uint32_t m_on = 0;
    std::array<QPen, 4> m_pens;
    // One entry per pixel column and one for the right edge.
    std::vector<double> m_outputLevels;
};

} // namespace ZEPHRA
