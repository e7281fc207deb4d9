#pragma once

#include "ZephraGUI/Common/widget_AbstractCurve.h"

#include <QColor>
#include <QPen>

#include <array>
#include <cstdint>

namespace ZEPHRA {

// The look of the gate curve for one on state.
struct GateGraphStyle {
    const char* colour;
    const char* imageSuffix;
};
// Indexed by the on state.
extern const std::array<GateGraphStyle, 2> gateGraphStyles;

// The transfer curve of a gate (type 0) or a ducker (type 1) from the bound threshold (slot 1),
// range (slot 2) and on switch (slot 3); any change of slot 0 reloads all. GUI thread only.
class Widget_GateCurve : public Widget_AbstractCurve {
    Q_OBJECT
    Q_PROPERTY(uint type READ type WRITE setType)
public:
    enum CurveType : uint32_t { Gate = 0, Ducker = 1 };

    Widget_GateCurve(QWidget* parent, int32_t mode, uint32_t curveType, const QRectF& graphRect);

    // Reads slots 1 to 3, recomputes, applies the on state and invalidates. 0.
    int32_t reloadParameters() override;
    // On the unity line at the threshold.
    QPointF thresholdPoint() const override;
    // 0x80000000 (polygon kept) for a type other than 0 and 1.
    int32_t computeCurve() override;
    // Pen, fill image and colour of the on state. 0.
    int32_t updateStyle() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    uint32_t type() const { return m_type; }
    void setType(uint32_t type) { m_type = type; }
    int32_t threshold() const { return m_threshold; }
    int32_t range() const { return m_range; }
    uint32_t isOn() const { return m_on; }

private:
    // The slot's integer value over its scaling (a scaling of 0 counts as 1).
    int32_t wholeDb(uint32_t slot) const;

    uint32_t m_type;
    int32_t m_threshold = -260;
    int32_t m_range = -56;
    uint32_t m_on = 0;
    std::array<QPen, 2> m_pens;
};

} // namespace ZEPHRA
