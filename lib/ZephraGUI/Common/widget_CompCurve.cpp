/*
 * Turns a dynamics processor's settings into a filled level curve with a threshold dot. A changed
 * slot or a full reload puts model values into the members, computeCurve samples outputLevel once
 * per pixel column, and buildPolygon turns those samples into the outline held by the base class.
 * The look follows a separate path: updateStyle picks pen, fill image and dot colour from the two
 * on/off flags alone. Both paths end in invalidate, and the shape must be recomputed whenever
 * threshold, ratio, knee or gain changes.
 */
#include "ZephraGUI/Common/widget_CompCurve.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"

#include "klib/KVariant.h"

#include <cmath>
#include <cstring>

namespace ZEPHRA {

namespace {
    enum Slot : uint32_t {
        SelectedChannel = 0,
        Threshold = 1,
        Ratio = 2,
        Knee = 3,
        Gain = 4,
        OneKnobOn = 5,
        On = 6,
    };

    // Indexed by one-knob on + 2 x on.
    struct CompGraphStyle {
        const char* colour;
        const char* imageName;
    };
    const std::array<CompGraphStyle, 4> kStyles = { {
        { "#cbe4c5", "gatecomp_graph_off" },
        { "#efdde8", "gatecomp_graph_1knob_off" },
        { "#33c600", "gatecomp_graph_on" },
        { "#ff0098", "gatecomp_graph_1knob" },
    } };

    constexpr int32_t kLimiterRatio = Widget_CompCurve::kInfiniteRatio;
    // A code, not a ratio: 15 means 1.5:1, so outputLevel removes 1 - 1/1.5, a third, of what
    // exceeds the threshold.
    constexpr int32_t kLevelerRatio = 15;
    constexpr int32_t kLevelerKnee = 5;
    constexpr int32_t kLargestKnee = 5;
    constexpr int32_t kHundredthsPerDb = 100;

    // Which slots a reload reads, by curve type.
    bool typeReads(int32_t type, uint32_t slot)
    {
        // An unknown type reads nothing, so a reload then leaves the members as they are.
        switch (type) {
        case Widget_CompCurve::Compressor:
            return slot <= On;
        case Widget_CompCurve::Slots1To4:
            return slot <= Gain;
        case Widget_CompCurve::Limiter:
            return slot <= Threshold;
        case Widget_CompCurve::Leveler:
            return slot <= Threshold || slot == Gain;
        default:
            return false;
        }
    }
} // namespace

// The base class is initialised before the members, which is why its horizontalScale() can already
// size the level table. No level is computed here; the table holds zeros until the first
// computeCurve.
Widget_CompCurve::Widget_CompCurve(QWidget* parent, int32_t mode, int32_t curveType, const QRectF& graphRect)
    : Widget_AbstractCurve(parent, mode, graphRect)
    , m_type(curveType)
    , m_outputLevels(static_cast<size_t>(horizontalScale() * kRangeDb) + 1, 0.0)
{
    // The compressor curve shares the gate curve's name; the views find either by it.
    setObjectName(QStringLiteral("widget_GateCurve"));
    for (size_t index = 0; index < kStyles.size(); ++index) {
        // updateStyle hands the base class a pointer into this array, so the pens are built once
        // and must stay in place.
        m_pens[index] = curvePen(graphRect, QColor(QString::fromLatin1(kStyles[index].colour)));
        // Another curve may have registered it already.
        (void)UIWidgets::ResourceCache::instance().registerPixmap(
            imagePrefix() + QString::fromLatin1(kStyles[index].imageName), true);
    }
}

int32_t Widget_CompCurve::setType(int32_t type)
{
    // Stored before the reload, which selects slots and fixed values by it.
    m_type = type;
    (void)reloadParameters();
    return UIWidgets::kResultOk;
}

int32_t Widget_CompCurve::kneeFromText(const char* text)
{
    if (text == nullptr)
        return 2;
    // "SOFT-2" needs no test of its own, because it shares the fallback value 2.
    if (std::strcmp(text, "HARD") == 0)
        return 0;
    if (std::strcmp(text, "SOFT-5") == 0)
        return 5;
    return 2;
}

int32_t Widget_CompCurve::wholeDbOf(uint32_t slot) const
{
    // Integer division drops the fraction toward zero: -1250 becomes -12 and -50 becomes 0.
    return parameterInt(slot) / kHundredthsPerDb;
}

void Widget_CompCurve::readSlot(uint32_t slot)
{
    switch (slot) {
    case Threshold:
        m_threshold = wholeDbOf(Threshold);
        break;
    case Ratio:
        m_ratio = parameterInt(Ratio);
        break;
    case Knee:
        // The temporary value lives until kneeFromText returns, so a text pointer into it stays
        // valid for the comparison.
        m_knee = kneeFromText(parameterValue(Knee).getString());
        break;
    case Gain:
        m_gain = wholeDbOf(Gain);
        break;
    case OneKnobOn:
        // Reduced to exactly 0 or 1, as updateStyle builds an array index from it.
        m_oneKnobOn = parameterInt(OneKnobOn) != 0 ? 1 : 0;
        break;
    case On:
        m_on = parameterInt(On) != 0 ? 1 : 0;
        break;
    default:
        break;
    }
}

int32_t Widget_CompCurve::reloadParameters()
{
    // A slot without model data is skipped and its member keeps the former value.
    for (uint32_t slot : { Threshold, Ratio, Knee, Gain, On, OneKnobOn }) {
        if (typeReads(m_type, slot) && modelData(slot) != nullptr)
            readSlot(slot);
    }
    // Applied after the reads so that the fixed values win. The leveler's gain is not fixed, since
    // typeReads lets it come from the model.
    if (m_type == Limiter) {
        m_ratio = kLimiterRatio;
        m_knee = 0;
        m_gain = 0;
    } else if (m_type == Leveler) {
        m_ratio = kLevelerRatio;
        m_knee = kLevelerKnee;
    }
    (void)computeCurve();
    (void)updateStyle();
    return invalidate();
}

int32_t Widget_CompCurve::modelValueChanged(uint32_t slot, ModelFramework::IModelData*)
{
    switch (slot) {
    case SelectedChannel:
        (void)reloadParameters();
        break;
    case Threshold:
    case Ratio:
    case Knee:
    case Gain:
        readSlot(slot);
        (void)computeCurve();
        break;
    // These two change only the colours and the image, so the levels are not recomputed.
    case OneKnobOn:
    case On:
        readSlot(slot);
        (void)updateStyle();
        break;
    default:
        break;
    }
    return invalidate();
}

QPointF Widget_CompCurve::thresholdPoint() const
{
    const QRectF& graph = graphRect();
    // Marks the corner of the hard-knee curve. A soft knee passes below it: with ratio 25 and knee
    // 2 the curve lies 0.6 dB lower at the threshold.
    return QPointF((m_threshold - kLowestDb) * horizontalScale() + graph.left(),
        graph.top() + graph.height() - (m_threshold + m_gain - kLowestDb) * verticalScale());
}

double Widget_CompCurve::outputLevel(double input, int32_t threshold, int32_t ratio, int32_t knee, int32_t gain)
{
    // The share of the overshoot that is removed. Code 25 gives 1 - 1/2.5 = 0.6, so with a hard
    // knee, threshold -20 and input -10 the output is -16. An infinite ratio keeps 1.0 and runs
    // flat; a code of 0 or less gives 0.0, a straight line, and avoids the division.
    double slope = 1.0;
    if (ratio <= 0)
        slope = 0.0;
    else if (ratio < kInfiniteRatio)
        slope = 1.0 - 1.0 / (ratio / 10.0);
    // The knee reaches this many dB to each side of the threshold: 4 for knee 2, 10 for knee 5.
    const double halfWidth = 2.0 * (knee < 0 ? 0 : knee > kLargestKnee ? kLargestKnee : knee);
    const double over = input - threshold;
    double output = input;
    // Handled apart because t below would divide by zero.
    if (halfWidth == 0.0) {
        if (over > 0)
            output = input - slope * over;
    } else {
        // Runs from -1 to 1 across the knee. The quadratic removes nothing at -1 and halfWidth *
        // slope at 1, the same as the straight parts beside it, so the curve has no jump.
        const double t = over / halfWidth;
        if (t >= 1.0)
            output = input - slope * over;
        else if (t >= -1.0)
            output = input - halfWidth / 4.0 * slope * (t + 1.0) * (t + 1.0);
    }
    return output + gain;
}

int32_t Widget_CompCurve::computeCurve()
{
    const double scale = horizontalScale();
    for (size_t i = 0; i < m_outputLevels.size(); ++i)
        m_outputLevels[i] = outputLevel(i / scale + kLowestDb, m_threshold, m_ratio, m_knee, m_gain);
    buildPolygon();
    return UIWidgets::kResultOk;
}

void Widget_CompCurve::buildPolygon()
{
    const QRectF& graph = graphRect();
    const double bottom = graph.top() + verticalScale() * kRangeDb;
    // The constructor makes at least one entry, so this cannot wrap below zero.
    const size_t columns = m_outputLevels.size() - 1;
    QPolygonF& polygon = curvePolygon();
    polygon.clear();
    // The outline starts and ends on the bottom edge, which closes the area under the curve for
    // the fill.
    polygon.append(QPointF(graph.left(), bottom));
    for (size_t i = 1; i <= columns; ++i) {
        const double y = bottom - (m_outputLevels[i] - kLowestDb) * verticalScale();
        // At or below -72 dB the curve runs along the bottom edge.
        if (y < bottom)
            polygon.append(QPointF(graph.left() + static_cast<double>(i), y));
    }
    polygon.append(QPointF(graph.left() + static_cast<double>(columns), bottom));
}

int32_t Widget_CompCurve::updateStyle()
{
    // With one-knob on and the processor off this is 1 + 2 * 0 = 1, the "1knob_off" style.
    const uint32_t index = m_oneKnobOn + 2 * m_on;
    setPen(&m_pens[index]);
    setFillImage(imagePrefix() + QString::fromLatin1(kStyles[index].imageName));
    setDotColour(QColor(QString::fromLatin1(kStyles[index].colour)));
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
