/*
 * Turns one channel's EQ settings into response curves and paints them, with the level bars as a
 * separate pass. readSnapshot collects the bound values, computeCurves turns them into records,
 * rows and sums held in the object, and the paint methods read only that held state. So
 * computeCurves must run before paintComputed; paintCurve does both in turn. Four band rows and
 * two pass-filter rows sit in two curves that must share one frequency grid. Plot positions start
 * at 0, and the plot's left edge is added when polygons are built.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQGraph.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "meterpool/MeterGroup.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ZEPHRA {

namespace {
    // The first grid point at or above this frequency ends the drawn curve and gives the x of the
    // area's closing edge.
    constexpr double kTopFrequency = 20000.0;
    constexpr float kFullScaleDb = 20.0f;
    constexpr qreal kPenWidth = 2.0;

    constexpr uint32_t kBandRows = 4;
    constexpr uint32_t kFilterRows = 2;

    // Bar heights by level byte 0..126; levels up to 65 show nothing.
    constexpr int32_t kFirstShownLevel = 66;
    constexpr uint8_t kBarHeights[] = { 1, 2, 3, 5, 6, 8, 10, 12, 15, 17, 20, 23, 26, 30, 34, 39, 44, 49, 55, 61, 68,
        74, 81, 87, 93, 99, 104, 109, 114, 118, 122, 125, 128, 131, 134, 136, 138, 140, 142, 143, 145, 146, 147, 149,
        150, 151, 152, 152, 153, 154, 155, 155, 156, 157, 157, 158, 158, 159, 159, 160, 160 };
    constexpr int32_t kTopLevel = 126;
    static_assert(kFirstShownLevel + int32_t(sizeof(kBarHeights)) == kTopLevel + 1, "one height per shown level");
    // The table's heights are for a graph whose tallest bar is 160 pixels; other sizes are scaled
    // from it.
    constexpr int32_t kTableTop = 160;

    // The gradient lies in graph coordinates, not along the path, so the outline fades at the
    // sides of the plot whatever the curve does. A pen therefore suits only the geometry it was
    // made for.
    QPen curvePen(const SelChEQGraph::Geometry& geometry, const char* colour)
    {
        QLinearGradient gradient(QPointF(geometry.plotLeft, 0), QPointF(geometry.plotWidth, 0));
        const QColor solid = QColor(QLatin1String(colour));
        gradient.setColorAt(0.0, Qt::transparent);
        gradient.setColorAt(0.1, solid);
        gradient.setColorAt(0.9, solid);
        gradient.setColorAt(1.0, Qt::transparent);
        return QPen(QBrush(gradient), kPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    }

    // The +-20 dB scale, computed in single precision as the console does.
    float rowY(const SelChEQGraph::Geometry& geometry, double value)
    {
        const float halfHeight = float(geometry.plotHeight / 2);
        // Screen y grows downwards, so the scaled value is subtracted. With the panel's height of
        // 214 and top of 27, +20 dB gives 27, 0 dB gives 134 and -20 dB gives 241, or 5.35 pixels
        // per dB. Nothing is clamped here; larger values leave the plot and are cut by the
        // painter's clip.
        const float bracket = float(geometry.plotHeight) - (float(value) / kFullScaleDb * halfHeight + halfHeight);
        return float(geometry.plotTop) + bracket;
    }
    // Slots of kEQParameterNames bound from 1.
    constexpr uint32_t kEQOnSlot = 1;
    constexpr uint32_t kHighPassSlots[3] = { 2, 3, 4 }; // on, frequency, slope
    constexpr uint32_t kLowPassSlots[3] = { 5, 6, 7 };
    constexpr uint32_t kBandSlots[4][4] = { { 11, 12, 13, 14 }, { 16, 17, 18, 19 }, { 20, 21, 22, 23 },
        { 24, 25, 26, 27 } }; // type, frequency, gain, Q
    // These two switches lie outside the rows above, at 15 between the first two bands and at 28
    // after the last, and are read only while their band has the switched type.
    constexpr uint32_t kLowBandPassOnSlot = 15;
    constexpr uint32_t kHighBandPassOnSlot = 28;
    constexpr int32_t kSwitchedBandType = 2;
} // namespace

EQParameterSnapshot SelChEQGraph::readSnapshot(const UIWidgets::PAWidget& widget)
{
    const auto value = [&widget](uint32_t slot) { return widget.parameterInt(slot); };
    // The scaling travels with the raw value so that the calculator can convert it. A slot without
    // model data gives 0, and the error code is not looked at.
    const auto scaling = [&widget](uint32_t slot) -> uint32_t {
        ModelFramework::IModelData* data = widget.modelData(slot);
        int32_t error = 0;
        return data == nullptr ? 0 : static_cast<uint32_t>(data->getScaling(&error));
    };
    EQParameterSnapshot snapshot;
    snapshot.on = static_cast<uint32_t>(value(kEQOnSlot));
    // Taking the slots as a reference to an array of three makes the compiler reject a four-slot
    // band row passed by mistake.
    const auto readPass = [&](EQFilterParameters& filter, const uint32_t (&pass)[3]) {
        filter.on = static_cast<uint32_t>(value(pass[0]));
        filter.frequency = static_cast<uint32_t>(value(pass[1]));
        filter.frequencyScaling = scaling(pass[1]);
        filter.slope = static_cast<uint32_t>(value(pass[2]));
    };
    readPass(snapshot.filters[EQParameterSnapshot::Hpf], kHighPassSlots);
    readPass(snapshot.filters[EQParameterSnapshot::Lpf], kLowPassSlots);
    for (size_t band = 0; band < 4; ++band) {
        const uint32_t* column = kBandSlots[band];
        EQFilterParameters& filter = snapshot.filters[EQParameterSnapshot::FirstBand + band];
        filter.type = value(column[0]);
        filter.frequency = static_cast<uint32_t>(value(column[1]));
        filter.frequencyScaling = scaling(column[1]);
        filter.gainScaling = scaling(column[2]);
        filter.qScaling = scaling(column[3]);
        if (filter.type == kSwitchedBandType) {
            // A band in its pass-filter form shows 0 dB at Q 0.7, switched by its own switch.
            filter.gain = 0;
            // Q is stored as a raw value, so 0.7 is multiplied by the slot's own scaling and
            // truncated: a scaling of 100 gives 70. The Q and gain held in the model are ignored
            // for this type.
            filter.q = static_cast<uint32_t>(filter.qScaling * 0.7);
            if (band == 0)
                filter.on = static_cast<uint32_t>(value(kLowBandPassOnSlot));
            else if (band == 3)
                filter.on = static_cast<uint32_t>(value(kHighBandPassOnSlot));
        } else {
            filter.gain = value(column[2]);
            filter.q = static_cast<uint32_t>(value(column[3]));
        }
    }
    return snapshot;
}

// The initialiser is positional, so its order must follow the fields of Geometry, and the four
// styles must keep the order normal off, one-knob off, normal on, one-knob on, because
// paintComputed calculates the index. The static object lives until the program ends, which the
// graph's stored reference relies on.
const SelChEQGraph::Geometry& SelChEQGraph::panelGeometry()
{
    // The curve may run a little above and below the plotting area.
    static const Geometry panel { kPlotLeft, kPlotTop, kPlotWidth, kPlotHeight, kGridStep, QRect(8, 7, 422, 254), 7,
        { {
            { "#cbe4c5", ":/SelChView/EQ/EQ_graph_off" },
            { "#efdde8", ":/SelChView/EQ/EQ_graph_1knob_off" },
            { "#33c600", ":/SelChView/EQ/EQ_graph_on" },
            { "#ff0098", ":/SelChView/EQ/EQ_graph_1knob" },
        } },
        ":/SelChView/EQ/EQ_foot_RTA", 242, 3, 14, 11, 256, 242 };
    return panel;
}

const std::array<SelChEQGraph::CurveStyle, 4>& SelChEQGraph::curveStyles()
{
    return panelGeometry().styles;
}

// The geometry is kept by reference, so one passed by a caller must outlive the graph. Both curves
// get the same width and step, since rows of one are later drawn at the positions of the other.
SelChEQGraph::SelChEQGraph(const Geometry& geometry)
    : m_geometry(geometry)
    , m_calculator(static_cast<int32_t>(kSampleRate), EQCurveCalculator::kParametricBands)
    , m_bandCurve(kBandRows)
    , m_filterCurve(kFilterRows)
{
    (void)m_bandCurve.initGrid(uint32_t(geometry.plotWidth), geometry.gridStep);
    (void)m_filterCurve.initGrid(uint32_t(geometry.plotWidth), geometry.gridStep);
    for (size_t style = 0; style < m_pens.size(); ++style)
        m_pens[style] = curvePen(geometry, geometry.styles[style].outline);
}

size_t SelChEQGraph::computeCurves(const EQParameterSnapshot& snapshot, int32_t channelKind)
{
    // Starting from an empty set keeps records of the previous computation out of this one.
    m_records = EQBandSet();
    (void)m_calculator.setupBands(m_records, channelKind, snapshot);
    EQSections sections;
    m_calculator.computeCoefficients(sections, m_records);
    // Each curve is refined with all the records, not just its own rows. Refining them differently
    // would put the filter rows out of step with the band curve's positions.
    const uint32_t count = static_cast<uint32_t>(m_records.bands.size());
    (void)m_bandCurve.refineGrid(m_records.bands.data(), count);
    (void)m_filterCurve.refineGrid(m_records.bands.data(), count);
    (void)m_filterCurve.computeResponse(m_records.bands.data(), sections.data(), kFilterRows, kSampleRate);
    (void)m_bandCurve.computeResponse(m_records.bands.data() + EQParameterSnapshot::FirstBand,
        sections.data() + EQParameterSnapshot::FirstBand, kBandRows, kSampleRate);
    // The EQ switch comes from the records, so it is valid only after setupBands, while the two
    // pass switches come straight from the snapshot. With the EQ on, the pass filters join the
    // band sum; with it off they stay apart, as paintComputed draws them as separate areas.
    m_eqOn = m_records.on;
    m_highPassOn = snapshot.filters[EQParameterSnapshot::Hpf].on;
    m_lowPassOn = snapshot.filters[EQParameterSnapshot::Lpf].on;
    if (m_eqOn != 0)
        (void)m_bandCurve.addSum(m_filterCurve);

    // The refined grid ends at exactly 20000 Hz, so m is its last point.
    const std::vector<double>& grid = m_bandCurve.refinedGrid();
    // The index of that point is also the number of points before it: with 200 points and the last
    // at 20000 Hz, 199 are drawn and point 199 serves only the closing edge.
    m_drawnCount = size_t(std::find_if(grid.begin(), grid.end(), [](double frequency) {
        return frequency >= kTopFrequency;
    }) - grid.begin());
    return m_drawnCount;
}

QPolygonF SelChEQGraph::rowPolygon(
    const std::vector<double>& positions, const std::vector<double>& values, size_t count) const
{
    QPolygonF polygon;
    // The shortest of the three limits wins, so a count beyond either vector never reads past its
    // end.
    count = std::min({ count, positions.size(), values.size() });
    polygon.reserve(int(count));
    for (size_t i = 0; i < count; ++i)
        polygon << QPointF(positions[i] + m_geometry.plotLeft, rowY(m_geometry, values[i]));
    return polygon;
}

QPolygonF SelChEQGraph::areaPolygon(const std::vector<double>& values) const
{
    const std::vector<double>& positions = m_bandCurve.refinedPositions();
    // The closing edge reads the position at index m_drawnCount. If no grid point reached the top
    // frequency, that index equals the size, and an empty polygon is returned instead.
    if (m_drawnCount >= positions.size())
        return QPolygonF();
    QPolygonF polygon;
    polygon << QPointF(m_geometry.plotLeft, zeroDbY());
    polygon << rowPolygon(positions, values, m_drawnCount);
    polygon << QPointF(positions[m_drawnCount] - 1 + m_geometry.plotLeft, zeroDbY());
    return polygon;
}

// The path is left open, so the stroke has no line along 0 dB, while clipping closes it there
// implicitly. Parts of the curve above and below 0 dB both lie inside the clip and both get the
// fill picture.
void SelChEQGraph::paintArea(QPainter& painter, const std::vector<double>& values, uint32_t style) const
{
    QPainterPath path;
    path.addPolygon(areaPolygon(values));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.strokePath(path, m_pens[style]);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // ReplaceClip discards the caller's clip rectangle, so the picture is bounded by the path
    // alone. The restore below brings the rectangle back; without it the next area would be cut to
    // this one's shape.
    painter.setClipPath(path, Qt::ReplaceClip);
    painter.drawPixmap(0, m_geometry.fillTop,
        UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(m_geometry.styles[style].fillImage)));
    painter.restore();
}

void SelChEQGraph::paintOwnRow(QPainter& painter, int32_t focusedRecord) const
{
    if (focusedRecord < 0 || focusedRecord >= int32_t(m_records.bands.size()))
        return;
    // A pass filter that is off or a band at 0 dB has nothing of its own to show.
    if (m_records.bands[size_t(focusedRecord)].gain == 0.0f)
        return;
    // Records 0 and 1 are rows of the filter curve, and later ones are band rows counted from
    // FirstBand, so record 4 is band row 2.
    const bool isFilter = focusedRecord < int32_t(EQParameterSnapshot::FirstBand);
    const std::vector<double>& row = isFilter
        ? m_filterCurve.row(uint32_t(focusedRecord))
        : m_bandCurve.row(uint32_t(focusedRecord) - EQParameterSnapshot::FirstBand);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::white));
    painter.drawPolyline(rowPolygon(m_bandCurve.refinedPositions(), row, m_drawnCount));
    painter.restore();
}

void SelChEQGraph::paintCurve(
    QPainter& painter, const EQParameterSnapshot& snapshot, int32_t channelKind, int32_t focusedRecord, bool oneKnob)
{
    (void)computeCurves(snapshot, channelKind);
    paintComputed(painter, focusedRecord, oneKnob);
}

void SelChEQGraph::paintComputed(QPainter& painter, int32_t focusedRecord, bool oneKnob)
{
    // Gives the style index: 0 or 1 for inactive, 2 or 3 for active, the odd ones for one-knob.
    // One-knob with the EQ on is style 3.
    const uint32_t inactive = oneKnob ? 1 : 0;
    const uint32_t active = inactive + 2;
    painter.save();
    painter.setClipRect(m_geometry.clip);
    // Painted first, so the areas that follow lie over the white line.
    paintOwnRow(painter, focusedRecord);
    if (m_eqOn != 0) {
        paintArea(painter, m_bandCurve.sum(), active);
    } else {
        // With the EQ off only the switched-on pass filters act.
        if (m_highPassOn != 0)
            paintArea(painter, m_filterCurve.row(0), active);
        if (m_lowPassOn != 0)
            paintArea(painter, m_filterCurve.row(1), active);
        // Painted last, so the inactive band area lies over the active pass-filter areas.
        paintArea(painter, m_bandCurve.sum(), inactive);
    }
    painter.restore();
}

int32_t SelChEQGraph::analyserBarHeight(uint8_t level, int32_t offset) const
{
    // The cap keeps the table index within range, since the byte can reach 255 but the table ends
    // at level 126.
    const int32_t shifted = std::min((offset + int32_t(level)) & 0xFF, kTopLevel);
    if (shifted < kFirstShownLevel)
        return 0;
    // Scales the table height and truncates. On the panel, level 100 with offset 0 reads entry 34,
    // which is 134, and 134 x 242 / 160 gives 202 pixels.
    return int32_t(kBarHeights[shifted - kFirstShownLevel] * (double(m_geometry.barTop) / kTableTop));
}

void SelChEQGraph::paintAnalyser(
    QPainter& painter, const METERPOOL::MeterGroup* group, int32_t offset, int32_t graphWidth) const
{
    if (group == nullptr || !group->hasLevels() || group->count() == 0)
        return;
    const Geometry& g = m_geometry;
    const QPixmap bars = UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(g.barImage));
    for (uint32_t band = 0; band < group->count(); ++band) {
        // Bars move right with the band, so the first one that doesn't fit ends the loop. On the
        // panel's geometry a width of 100 takes seven bars: band 6 ends at 98, band 7 would end at
        // 112.
        const int32_t left = g.barLeft + g.barPitch * int32_t(band);
        if (left + g.barWidth > graphWidth)
            break;
        const int32_t height = analyserBarHeight(group->level(band), offset);
        if (height <= 0)
            continue;
        // Source and target have the same size, so the picture is uncovered from its foot upwards,
        // not stretched. A bar 202 high on the panel is cut from picture row 40 and drawn from row
        // 54.
        painter.drawPixmap(QRect(left, g.barFoot - height, g.barWidth, height), bars,
            QRect(g.barPitch * int32_t(band), g.barImageFoot - height, g.barWidth, height));
    }
}

} // namespace ZEPHRA
