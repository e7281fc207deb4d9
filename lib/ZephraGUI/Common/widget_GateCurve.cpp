/*
 * Turns threshold, range and on state into the transfer curve of a gate or ducker. Parameter
 * changes arrive in modelValueChanged: threshold and range rebuild the polygon, while the on state
 * only changes pen, fill image and dot colour. Slot 0 reloads everything.
 */
#include "ZephraGUI/Common/widget_GateCurve.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"

#include "ModelFramework/IModelData.h"

#include <algorithm>

namespace ZEPHRA {

// Indexed by the on state: entry 0 is off, entry 1 is on.
const std::array<GateGraphStyle, 2> gateGraphStyles = { {
    { "#cbe4c5", "gatecomp_graph_off" },
    { "#33c600", "gatecomp_graph_on" },
} };

namespace {
    constexpr int kTableSize = 103;
    constexpr int kDrawnColumns = 90;
    // A range of -70 means fully closed: below the threshold the gate's output is 0, not a lowered
    // line.
    constexpr int32_t kClosedRange = -70;
    constexpr int kGateTop = 102;
    constexpr int kDuckerTop = 104;
} // namespace

Widget_GateCurve::Widget_GateCurve(QWidget* parent, int32_t mode, uint32_t curveType, const QRectF& graphRect)
    : Widget_AbstractCurve(parent, mode, graphRect)
    , m_type(curveType)
{
    setObjectName(QStringLiteral("widget_GateCurve"));
    for (size_t state = 0; state < gateGraphStyles.size(); ++state) {
        m_pens[state] = curvePen(graphRect, QColor(QString::fromLatin1(gateGraphStyles[state].colour)));
        // Another curve may have registered it already.
        (void)UIWidgets::ResourceCache::instance().registerPixmap(
            imagePrefix() + QString::fromLatin1(gateGraphStyles[state].imageSuffix), true);
    }
}

int32_t Widget_GateCurve::wholeDb(uint32_t slot) const
{
    ModelFramework::IModelData* data = modelData(slot);
    // Without model data the last known value is kept, so a curve can be computed before the slots
    // are bound.
    if (data == nullptr)
        return slot == 1 ? m_threshold : m_range;
    int32_t error = 0;
    int32_t scaling = data->getScaling(&error);
    if (scaling == 0)
        scaling = 1;
    // Whole-number division drops the fraction towards zero: a raw -255 with a scaling of 10 gives
    // -25. A scaling of 0 was replaced by 1 above, as it can't divide.
    return parameterInt(slot) / scaling;
}

int32_t Widget_GateCurve::reloadParameters()
{
    m_threshold = wholeDb(1);
    m_range = wholeDb(2);
    // The on state stays as it was while its slot has no data.
    if (modelData(3) != nullptr)
        m_on = parameterInt(3) != 0 ? 1 : 0;
    (void)computeCurve();
    updateStyle();
    return invalidate();
}

int32_t Widget_GateCurve::modelValueChanged(uint32_t slot, ModelFramework::IModelData*)
{
    switch (slot) {
    case 0:
        reloadParameters();
        break;
    case 1:
        m_threshold = wholeDb(1);
        (void)computeCurve();
        break;
    case 2:
        m_range = wholeDb(2);
        (void)computeCurve();
        break;
    case 3:
        // The curve's shape doesn't depend on the on state, so the polygon isn't computed again.
        m_on = parameterInt(3) != 0 ? 1 : 0;
        updateStyle();
        break;
    default:
        break;
    }
    return invalidate();
}

// Both coordinates come from the threshold, so the dot lies on the line where output equals input.
QPointF Widget_GateCurve::thresholdPoint() const
{
    const QRectF& graph = graphRect();
    return QPointF(graph.left() + (m_threshold - kLowestDb) * horizontalScale(),
        graph.top() + graph.height() - (m_threshold - kLowestDb) * verticalScale());
}

int32_t Widget_GateCurve::computeCurve()
{
    // An unknown type fails before the polygon is cleared, so the former curve stays.
    if (m_type != Gate && m_type != Ducker)
        return UIWidgets::kResultFailed;
    std::array<int, kTableSize> out {};
    for (int k = 0; k < kTableSize; ++k) {
        const int level = k + kLowestDb;
        if (m_type == Gate) {
            // With a range of -20, column 50 gives 30 below the threshold and 50 from the
            // threshold on; column 10 would give -10 and is clamped to 0.
            const int below = m_range == kClosedRange ? 0 : level + m_range - kLowestDb;
            out[k] = std::clamp(level >= m_threshold ? level - kLowestDb : below, 0, kGateTop);
        } else {
            // The ducker works the other way round: its line is lowered from the threshold on.
            // With a range of -20, column 50 gives 51 below the threshold and 31 above.
            const int lifted = level - kLowestDb + 1;
            out[k] = std::clamp(level < m_threshold ? lifted : lifted + m_range, 0, kDuckerTop);
        }
    }
    const QRectF& graph = graphRect();
    const double px = horizontalScale();
    const double py = verticalScale();
    const int t = static_cast<int>(m_threshold - kLowestDb);
    QPolygonF& polygon = curvePolygon();
    polygon.clear();
    int previous = 0;
    for (int k = 0; k <= kDrawnColumns; ++k) {
        const double x = graph.left() + k * px;
        // Adds a second point at the same x, one step above the previous column, so that the gate
        // opens in a vertical edge, not a slope. With the threshold at column 50 and a range of
        // -20, column 49 has 29, so the edge runs from 30 to 50.
        if (out[k] == t)
            polygon.append(QPointF(x, graph.top() + (kDrawnColumns - 1 - previous) * py));
        polygon.append(QPointF(x, graph.top() + (kDrawnColumns - out[k]) * py));
        previous = out[k];
    }
    // The two bottom corners close the shape, so the area under the curve can be filled.
    polygon.prepend(QPointF(graph.left(), graph.top() + kDrawnColumns * py));
    polygon.append(QPointF(graph.left() + kDrawnColumns * px, graph.top() + kDrawnColumns * py));
    return UIWidgets::kResultOk;
}

int32_t Widget_GateCurve::updateStyle()
{
    const uint32_t state = m_on;
    // An on state without a style keeps the present look.
    if (state >= gateGraphStyles.size())
        return UIWidgets::kResultOk;
    setPen(&m_pens[state]);
    setFillImage(imagePrefix() + QString::fromLatin1(gateGraphStyles[state].imageSuffix));
    setDotColour(QColor(QString::fromLatin1(gateGraphStyles[state].colour)));
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
