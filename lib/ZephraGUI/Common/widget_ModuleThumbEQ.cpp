/*
 * Draws an equaliser's response as a filled curve and, in the one-knob mode, a depth value over
 * it. A paint that touches the graph reads the bound slots into a snapshot, turns that into filter
 * sections, evaluates them over a refined frequency grid and maps the result to pixels. m_snapshot
 * and the two curve objects carry the state from computeCurves() to the drawing methods, so it has
 * to run before them. Pass filters and bands have separate curves, which lets a switched-off EQ
 * still show the pass filters that are on.
 */
#include "ZephraGUI/Common/widget_ModuleThumbEQ.h"

#include "ZephraGUI/Common/EQParameterNames.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ZEPHRA {

namespace {
    // The numbers follow the order of kEQParameterNames, so a name added or moved there shifts the
    // slots after it. The bands lie in slots 12 to 29 and are reached through kBandSlots, not by a
    // name for each slot.
    enum Slot : uint32_t {
        SlotOn = 2,
        SlotHpfOn = 3,
        SlotHpfFrequency = 4,
        SlotHpfSlope = 5,
        SlotLpfOn = 6,
        SlotLpfFrequency = 7,
        SlotLpfSlope = 8,
        SlotOneKnobOn = 9,
        SlotDepth = 11,
        SlotLowBandType = 12,
        SlotLowBandSwitch = 16,
        SlotHighBandSwitch = 29,
    };

    // First slot of each band's type, frequency, gain and Q, in the snapshot's band order.
    constexpr uint32_t kBandSlots[] = { 12, 17, 21, 25 };
    // A band of this type is a pass filter with its own switch.
    constexpr uint32_t kSwitchedBandType = 2;
    constexpr uint32_t kScreenEncoder = 8;
    constexpr uint32_t kDepthWriteFlags = 0;

    constexpr int kThumbWidth = 97;
    constexpr int kThumbHeight = 62;
    constexpr int kLeft = 8;
    constexpr float kZeroDbY = 31.0f;
    constexpr float kTop = 8.0f;
    // 62 - 16 leaves 46 pixels, 23 on each side of the 0 dB line, which therefore lies at 8 + 23 =
    // 31.
    constexpr float kDrawHeight = kThumbHeight - 16;
    constexpr float kHalfHeight = kDrawHeight / 2.0f;
    constexpr float kFullScaleDb = 20.0f;
    constexpr double kLastDrawnFrequency = 19000.0;
    const QColor kBaseline(0xbb, 0xbb, 0xbb);

    const char* const kScaleLines = ":/ModuleThumb/EQ/EQ_bg_v";
    const char* const kOneKnobOn = ":/ModuleThumb/icon_1knob_on";
    const char* const kOneKnobOff = ":/ModuleThumb/icon_1knob_off";
    constexpr int kScaleLineX[] = { 26, 53, 79 };
    constexpr int kScaleLineY = 13;
    constexpr uint32_t kDepthFont = 10;
    constexpr int kDepthAlignment = 34;
    constexpr qreal kDimmedOpacity = 0.3;

    QPen curvePen(const QColor& colour, qreal width)
    {
        return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    }
} // namespace

Widget_ModuleThumbEQ::Widget_ModuleThumbEQ(QWidget* parent)
    : Widget_AbstractModuleThumb(parent, 0)
{
    setObjectName(QStringLiteral("EQ"));
    resize(kThumbWidth, kThumbHeight);
    setModuleViewName(QStringLiteral("View_SelChEQ"));
    (void)setPixmapCache(true);
    (void)m_bandCurve.initGrid(kGridPoints, 1);
    (void)m_filterCurve.initGrid(kGridPoints, 1);
    for (const char* image : { kScaleLines, kOneKnobOn, kOneKnobOff })
        (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(image), true);
    // Names and slots advance together: the name at index 0 goes to SlotOn (2) and the one at
    // index 9 to SlotDepth (11).
    uint32_t slot = SlotOn;
    for (const char* name : kEQParameterNames)
        setParameterName(QString::fromLatin1(name), slot++, false);
}

// An unbound slot reads as 0, which the callers take as off, as type 0 or as a zero value. The
// error code is not looked at.
int32_t Widget_ModuleThumbEQ::slotValue(uint32_t slot) const
{
    ModelFramework::IModelData* data = modelData(slot);
    if (data == nullptr)
        return 0;
    int32_t error = 0;
    return data->getValue(0, nullptr, &error).getInteger();
}

uint32_t Widget_ModuleThumbEQ::slotScaling(uint32_t slot) const
{
    ModelFramework::IModelData* data = modelData(slot);
    if (data == nullptr)
        return 0;
    int32_t error = 0;
    return static_cast<uint32_t>(data->getScaling(&error));
}

bool Widget_ModuleThumbEQ::isOneKnobOn() const
{
    return slotValue(SlotOneKnobOn) != 0;
}

// Gathers the slots into one record that computeCurves() keeps, so drawCurves() decides what to
// draw from the same reading the curves were built from.
EQParameterSnapshot Widget_ModuleThumbEQ::readSnapshot() const
{
    EQParameterSnapshot snapshot;
    snapshot.on = static_cast<uint32_t>(slotValue(SlotOn) != 0 ? 1 : 0);
    const auto readPass = [this](EQFilterParameters& filter, uint32_t frequency, uint32_t on, uint32_t slope) {
        filter.frequency = static_cast<uint32_t>(slotValue(frequency));
        filter.frequencyScaling = slotScaling(frequency);
        filter.on = static_cast<uint32_t>(slotValue(on));
        filter.slope = static_cast<uint32_t>(slotValue(slope));
    };
    readPass(snapshot.filters[EQParameterSnapshot::Hpf], SlotHpfFrequency, SlotHpfOn, SlotHpfSlope);
    readPass(snapshot.filters[EQParameterSnapshot::Lpf], SlotLpfFrequency, SlotLpfOn, SlotLpfSlope);
    for (uint32_t band = 0; band < EQCurveCalculator::kParametricBands; ++band) {
        // A band's four values sit in consecutive slots: band 1 starts at 17, so its frequency is
        // in 18, its gain in 19 and its Q in 20.
        const uint32_t first = kBandSlots[band];
        EQFilterParameters& filter = snapshot.filters[EQParameterSnapshot::FirstBand + band];
        filter.type = slotValue(first);
        filter.frequency = static_cast<uint32_t>(slotValue(first + 1));
        filter.frequencyScaling = slotScaling(first + 1);
        // For a band working as a pass filter the gain slot is ignored and 0 is used, whatever
        // value is stored there.
        const bool switched = static_cast<uint32_t>(filter.type) == kSwitchedBandType;
        filter.gain = switched ? 0 : slotValue(first + 2);
        filter.gainScaling = slotScaling(first + 2);
        filter.q = static_cast<uint32_t>(slotValue(first + 3));
        filter.qScaling = slotScaling(first + 3);
        // Only the first and the last band have a switch slot, 16 and 29. For a middle band, or a
        // band of another type, `on` keeps the snapshot's default.
        if (switched && first == SlotLowBandType)
            filter.on = static_cast<uint32_t>(slotValue(SlotLowBandSwitch));
        else if (switched && band + 1 == EQCurveCalculator::kParametricBands)
            filter.on = static_cast<uint32_t>(slotValue(SlotHighBandSwitch));
    }
    return snapshot;
}

size_t Widget_ModuleThumbEQ::computeCurves()
{
    EQBandSet records;
    m_snapshot = readSnapshot();
    (void)m_calculator.setupBands(records, chInfo().getKind(), m_snapshot);
    EQSections sections;
    m_calculator.computeCoefficients(sections, records);
    // Both grids are refined with the full set of bands so that they hold the same points. The sum
    // below combines the two curves, and drawCurve() plots the filter rows over the band curve's
    // positions; refining them differently would misplace the pass filters.
    const uint32_t count = static_cast<uint32_t>(records.bands.size());
    (void)m_bandCurve.refineGrid(records.bands.data(), count);
    (void)m_filterCurve.refineGrid(records.bands.data(), count);
    (void)m_filterCurve.computeResponse(records.bands.data(), sections.data(), 2, kSampleRate);
    (void)m_bandCurve.computeResponse(records.bands.data() + EQParameterSnapshot::FirstBand,
        sections.data() + EQParameterSnapshot::FirstBand, 4, kSampleRate);
    // With the EQ off the sum stays that of the four bands alone, and drawCurves() draws the pass
    // filters separately.
    if (m_snapshot.on != 0)
        (void)m_bandCurve.addSum(m_filterCurve);

    // The refined grid always ends at 20000 Hz, so such a point exists.
    const std::vector<double>& grid = m_bandCurve.refinedGrid();
    // The index of the first point at or above 19000 Hz is also the number of points below it. If
    // the grid ended in 18000, 19500 and 20000, the point at 18000 would be the last one drawn and
    // 19500 would mark where the curve closes.
    return size_t(
        std::find_if(grid.begin(), grid.end(), [](double f) { return f >= kLastDrawnFrequency; }) - grid.begin());
}

QPolygonF Widget_ModuleThumbEQ::curvePolygon(
    const std::vector<double>& positions, const std::vector<double>& values, size_t count)
{
    QPolygonF polygon;
    // The closing point reads positions[count], so count has to be below the number of positions,
    // while `values` needs just count entries. Otherwise the polygon is empty and no curve
    // appears.
    if (count >= positions.size() || count > values.size())
        return polygon;
    // The two extra points are the start and the end on the 0 dB line.
    polygon.reserve(int(count) + 2);
    polygon << QPointF(kLeft, kZeroDbY);
    for (size_t i = 0; i < count; ++i) {
        // Louder is higher, so y falls as the level rises: 0 dB gives 54 - 23 = 31, +10 dB gives
        // 54 - 34.5 = 19.5 and -20 dB gives 54. Values beyond 20 dB are not limited here; the clip
        // set in paintContent() cuts them off.
        const float y = kTop + kDrawHeight - (float(values[i]) / kFullScaleDb * kHalfHeight + kHalfHeight);
        polygon << QPointF(positions[i] + kLeft, y);
    }
    polygon << QPointF(positions[count] + kLeft - 1, kZeroDbY);
    return polygon;
}

Widget_ModuleThumbEQ::CurveColours Widget_ModuleThumbEQ::coloursFor(bool active) const
{
    // The one-knob mode selects the colour family and `active` the strong or the pale shade.
    // Within a pair, outline and fill differ only in alpha.
    if (isOneKnobOn()) {
        return active ? CurveColours { QColor(255, 0, 140, 205), QColor(255, 0, 140, 51) }
                      : CurveColours { QColor(217, 195, 208, 205), QColor(217, 195, 208, 51) };
    }
    return active ? CurveColours { QColor(105, 255, 0, 205), QColor(105, 255, 0, 51) }
                  : CurveColours { QColor(158, 216, 190, 102), QColor(158, 216, 190, 26) };
}

void Widget_ModuleThumbEQ::drawCurve(
    QPainter& painter, const std::vector<double>& values, size_t count, bool active) const
{
    QPainterPath path;
    path.addPolygon(curvePolygon(m_bandCurve.refinedPositions(), values, count));
    const CurveColours colours = coloursFor(active);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, colours.fill);
    painter.strokePath(path, curvePen(colours.outline, 2));
    // Switched off again so that the baseline drawn afterwards is not smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void Widget_ModuleThumbEQ::drawCurves(QPainter& painter)
{
    // Has to come first: it fills m_snapshot and the curves that the rest of this method reads.
    const size_t count = computeCurves();
    if (m_snapshot.on != 0) {
        drawCurve(painter, m_bandCurve.sum(), count, true);
    } else {
        // With the EQ off only the switched-on pass filters act.
        if (m_snapshot.filters[EQParameterSnapshot::Hpf].on != 0)
            drawCurve(painter, m_filterCurve.row(0), count, true);
        if (m_snapshot.filters[EQParameterSnapshot::Lpf].on != 0)
            drawCurve(painter, m_filterCurve.row(1), count, true);
        drawCurve(painter, m_bandCurve.sum(), count, false);
    }
    // The same bound as in curvePolygon(): the baseline ends at the polygon's closing point, which
    // needs a position at index count. It is drawn last and so lies over the curves.
    if (count < m_bandCurve.refinedPositions().size()) {
        painter.setPen(curvePen(kBaseline, 1));
        const double end = m_bandCurve.refinedPositions()[count] + kLeft - 1;
        painter.drawLine(QPointF(kLeft, kZeroDbY), QPointF(end, kZeroDbY));
    }
}

void Widget_ModuleThumbEQ::drawOneKnob(QPainter& painter)
{
    const bool eqOn = slotValue(SlotOn) != 0;
    UIWidgets::ResourceCache& resources = UIWidgets::ResourceCache::instance();
    painter.drawPixmap(10, 6, resources.pixmap(QString::fromLatin1(eqOn ? kOneKnobOn : kOneKnobOff)));
    // The icon has an off image of its own, so just the text is dimmed. Saving the painter keeps
    // the opacity, pen and font from leaking into later drawing.
    painter.save();
    if (!eqOn)
        painter.setOpacity(kDimmedOpacity);
    painter.setPen(Qt::white);
    painter.setFont(resources.font(kDepthFont));
    const QRect area(isChViewStyle() ? 38 : 40, 3, 50, 24);
    // arg() fills in %1 and leaves the last percent sign, so a depth of 45 reads "45%".
    painter.drawText(area, kDepthAlignment, QStringLiteral("%1%").arg(slotValue(SlotDepth)));
    painter.restore();
}

int32_t Widget_ModuleThumbEQ::paintContent(QPainter& painter)
{
    QRect area = rect();
    // Keeps the graph at its usual height when the widget is taller. At 97 by 62 the graph is 75
    // by 46 pixels from (11, 8), which fits kTop and kDrawHeight.
    if (isChViewStyle())
        area.setHeight(kThumbHeight);
    const QRect graph = area.adjusted(11, 8, -11, -8);
    // A meter beside the thumb repaints a ring along its edge on every tick: the graph, which it
    // does not reach, is then left as it is.
    if (!painter.hasClipping() || painter.clipRegion().intersects(graph)) {
        // The curves are calculated only inside this branch, so a repaint that misses the graph
        // skips that work.
        painter.save();
        painter.setClipRect(graph, Qt::IntersectClip);
        const QPixmap scaleLines = UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(kScaleLines));
        for (int x : kScaleLineX)
            painter.drawPixmap(x, kScaleLineY, scaleLines);
        drawCurves(painter);
        painter.restore();
    }
    // Drawn after the restore, because the icon starts at (10, 6), outside the graph's clip.
    if (isOneKnobOn())
        drawOneKnob(painter);
    return UIWidgets::kResultOk;
}

bool Widget_ModuleThumbEQ::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    // Another encoder, or no event, is reported as unhandled. A turn of the screen encoder counts
    // as handled whatever becomes of the step.
    if (event == nullptr || static_cast<uint32_t>(event->panelId().index1()) != kScreenEncoder)
        return false;
    ModelFramework::IModelData* depth = modelData(SlotDepth);
    const auto steps = static_cast<uint32_t>(event->acceleration() == 0 ? 1 : event->acceleration());
    // A refused step changes nothing; the thumbnail repaints from the model.
    (void)m_stepper.stepValue(depth, depth != nullptr ? expression(SlotDepth) : nullptr, event->delta(), steps,
        event->stepMode(), kDepthWriteFlags);
    return true;
}

int32_t Widget_ModuleThumbEQ::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = Widget_AbstractModuleThumb::modelValueChanged(slot, modelData);
    // The channel bar moves its focus when the thumbnail starts or stops accepting it.
    if (slot == SlotOneKnobOn)
        emit refreshFocus(0);
    return result;
}

// The answer changes with the one-knob slot, which is why modelValueChanged() signals a change of
// that slot.
bool Widget_ModuleThumbEQ::acceptsFocus()
{
    return isOneKnobOn();
}

} // namespace ZEPHRA
