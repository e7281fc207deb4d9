/*
 * Draws the overview graph of the graphic EQ and turns mouse input on it into scrolling of the
 * faders. A paint lays down the background, the analyser bars and the highlight, then the response
 * curve with its band dots, which come from a cached pixmap while nothing has changed. The curve
 * is computed from the gains read off the fader widgets. The highlight rectangle is shared state:
 * mouse handling moves it, the fader strip follows it, and the cached colours and dots depend on
 * it, so moving it must be followed by invalidateOverview().
 */
#include "ZephraGUI/Common/widget_GEQ.h"

#include "ZephraGUI/Common/widget_Slider.h"

#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "meterpool/MeterGroup.h"

#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/TempModelData.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

namespace ZEPHRA {

using UIWidgets::kResultFailed;
using UIWidgets::kResultOk;

namespace {
    // The curve starts this far right of the graph's left edge, where its first band sits.
    constexpr float kCurveLeft = 18.0F;
    // Gain that reaches the top or bottom of the graph; the curve is scaled by it.
    constexpr double kFullScaleDb = 24.0;
    constexpr double kLastDrawnFrequency = 20000.0;
    constexpr int32_t kBandSpacing = 18;
    constexpr uint32_t kRTABlock = 71;
    constexpr int32_t kRTABarWidth = 15;
    constexpr int32_t kRTAFirstX = 10;
    constexpr int32_t kDragThreshold = 10;
    constexpr int32_t kHighlightEnds = 10;

    // The inside colours apply under the highlight and the outside ones to the rest of the curve.
    struct CurveColours {
        QColor penOutside;
        QColor penInside;
        QColor fillOutside;
        QColor fillInside;
    };

    const CurveColours& curveColours(bool on)
    {
        static const CurveColours off { QColor(128, 128, 128, 255), QColor(168, 221, 155, 255),
            QColor(255, 255, 255, 77), QColor(203, 228, 197, 77) };
        static const CurveColours lit { QColor(Qt::white), QColor(57, 222, 0, 255), QColor(255, 255, 255, 102),
            QColor(50, 191, 0, 77) };
        return on ? lit : off;
    }

    QPen outlinePen(const QBrush& brush, qreal width)
    {
        return QPen(brush, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    }
} // namespace

// Both steps are needed: the flag makes the next paint redraw the cached layer, and update() asks
// for that paint. An update() alone would show the old curve again.
void Widget_GEQ::invalidateOverview()
{
    m_overviewDirty = true;
    if (m_overview != nullptr)
        m_overview->update();
}

void Widget_GEQ::paintGraphOverview(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    paintOverview(widget, painter);
}

void Widget_GEQ::paintOverview(QWidget& overview, QPainter& painter)
{
    (void)UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/GEQ/GEQ_bg_graph"));
    // Bars and highlight are drawn at every paint, outside the cache, so new levels show without
    // computing the curve again.
    if (ZephraProductInfo::getInstance().getApplicationType() != ZephraProductInfo::kEditor)
        (void)paintRTA(overview, painter);
    (void)UIWidgets::paintHorizontalThreePatchImage(
        painter, m_highlight, QStringLiteral(":/GEQ/GEQ_bg_graph_highlight"), kHighlightEnds, kHighlightEnds);
    // Without a cache pixmap the curve is computed and drawn directly at each paint.
    if (m_overviewCache == nullptr) {
        (void)paintResponse(overview, painter);
        return;
    }
    if (m_overviewDirty) {
        // The old curve has to be wiped first, as the new one is drawn with transparent parts. The
        // layer painter ends with this block, before the pixmap is drawn below.
        m_overviewCache->fill(Qt::transparent);
        QPainter layer(m_overviewCache.get());
        (void)paintResponse(overview, layer);
        m_overviewDirty = false;
    }
    painter.drawPixmap(0, 0, *m_overviewCache);
}

// Fills the caller's snapshot from the widgets, so the caller must clear it first: a band without
// a fader or a bound gain keeps what was there. If the on switch is missing or unbound, it returns
// before any gain is read.
int32_t Widget_GEQ::readBandSnapshot(GraphicEQParameterSnapshot& snapshot)
{
    auto* geqOn = findChild<UIWidgets::PAButton*>(QStringLiteral("GEQOn"));
    ModelFramework::IModelData* on = geqOn != nullptr ? geqOn->modelData(0) : nullptr;
    if (on == nullptr)
        return kResultFailed;
    int32_t error = 0;
    snapshot.header[0] = static_cast<uint32_t>(on->getValue(0, nullptr, &error).getInteger());
    auto* faderBase = findChild<UIWidgets::PAWidget*>(QStringLiteral("FaderBase"));
    if (faderBase == nullptr)
        return kResultFailed;
    for (Widget_Slider* fader : faderBase->findChildren<Widget_Slider*>()) {
        // The cast turns a negative tag into a huge number, so the single range test below rejects
        // it as well.
        const auto band = static_cast<uint32_t>(fader->tag());
        ModelFramework::IModelData* gain = fader->modelData(0);
        if (band >= GEQTables::kBandCount || gain == nullptr)
            continue;
        snapshot.bands[band].gain = gain->getValue(0, nullptr, &error).getInteger();
        snapshot.bands[band].gainScaling = static_cast<uint32_t>(gain->getScaling(&error));
    }
    return kResultOk;
}

// Returns kResultOk even when the gain could not be bound, and then leaves value as it was;
// callers have to test value.isValid().
int32_t Widget_GEQ::readBandGain(uint32_t band, KVariant& value)
{
    ModelFramework::TempModelData gain;
    if (bindTempModelData(gain, bandGainPath(band)) == kResultOk && gain.get() != nullptr) {
        int32_t error = 0;
        value = gain.getValue(0, nullptr, &error);
    }
    return kResultOk;
}

// Runs the snapshot through band setup, coefficients, grid and response, in that order since each
// step reads the one before. The result starts and ends on the middle line, so that it can be
// filled as a closed shape. It is empty, with curveWidth 0, when the grid and the response do not
// match in size.
QPolygonF Widget_GEQ::responsePolygon(int32_t height, uint32_t& curveWidth, bool& on)
{
    GraphicEQParameterSnapshot snapshot {};
    // Without the on switch or the faders the curve shows what could be read: flat at worst.
    (void)readBandSnapshot(snapshot);
    GraphicEQBandSet records;
    m_calculator->setupGraphicBands(records, snapshot);
    GraphicEQSections sections;
    m_calculator->computeGraphicCoefficients(sections, records);
    (void)m_curve.refineGrid(records.bands.data(), GEQTables::kBandCount);
    (void)m_curve.computeResponse(records.bands.data(), sections.data(), GEQTables::kBandCount, m_sampleRate);
    on = records.on != 0;

    // The refined grid always ends at 20000 Hz, so the cut finds a point.
    const std::vector<double>& grid = m_curve.refinedGrid();
    // The point at index drawn is not plotted but gives the x of the closing point. Higher sample
    // rates use the whole grid, with its last entry in that role.
    const size_t drawn = m_sampleRate <= kSampleRate
        ? size_t(std::find_if(grid.begin(), grid.end(), [](double f) { return f >= kLastDrawnFrequency; })
            - grid.begin())
        : grid.size() - 1;
    const std::vector<double>& positions = m_curve.refinedPositions();
    const std::vector<double>& sum = m_curve.sum();
    QPolygonF polygon;
    const int32_t half = height / 2;
    // positions is read at drawn itself, so drawn must be below its size, while sum is read only
    // below drawn and may be exactly that long. An empty grid makes size() - 1 wrap to a huge
    // number, which this test catches too.
    if (drawn >= positions.size() || drawn > sum.size()) {
        curveWidth = 0;
        return polygon;
    }
    polygon.reserve(int(drawn) + 2);
    polygon << QPointF(kCurveLeft, half);
    for (size_t i = 0; i < drawn; ++i) {
        // The two nines add up to kCurveLeft, so position 0 falls on the curve's starting x.
        const float x = static_cast<float>(positions[i] + 9.0) + 9.0F;
        // The y axis points down, so the scaled gain is taken from the height. At height 57, half
        // is 28: +24 gives y 1, 0 gives 29 and -24 gives 57.
        const float y = float(height) - (float(sum[i] / kFullScaleDb) * float(half) + float(half));
        polygon << QPointF(x, y);
    }
    polygon << QPointF(positions[drawn] + kCurveLeft - 1.0, half);
    curveWidth = static_cast<uint32_t>(positions[drawn]);
    return polygon;
}

int32_t Widget_GEQ::paintResponse(QWidget& overview, QPainter& painter)
{
    if (m_calculator == nullptr) {
        K_DBGBRK();
        return kResultFailed;
    }
    uint32_t curveWidth = 0;
    bool on = false;
    const QPolygonF polygon = responsePolygon(overview.height(), curveWidth, on);
    if (polygon.isEmpty())
        return kResultFailed;
    paintCurve(painter, polygon, on);
    (void)paintBandDots(painter, curveWidth, overview.height());
    return kResultOk;
}

// Gradient stops run from 0 to 1 over the polygon's width, so the highlight's edges are converted
// to that scale. With x0 18 and x1 518, a left edge at 118 becomes 100 / 500 = 0.2. A polygon
// without width counts as lying wholly inside.
void Widget_GEQ::paintCurve(QPainter& painter, const QPolygonF& polygon, bool on)
{
    const double x0 = polygon.first().x();
    const double x1 = polygon.last().x();
    const double span = x1 - x0;
    const double innerStart = span != 0.0 ? (m_highlight.left() - x0) / span : 0.0;
    const double innerEnd = span != 0.0 ? (m_highlight.right() - x0) / span : 1.0;
    const CurveColours& colours = curveColours(on);
    QLinearGradient pen(x0, 0, x1, 0);
    setGradientStops(pen, innerStart, innerEnd, colours.penOutside, colours.penInside);
    QLinearGradient fill(x0, 0, x1, 0);
    setGradientStops(fill, innerStart, innerEnd, colours.fillOutside, colours.fillInside);
    QPainterPath path;
    path.addPolygon(polygon);
    painter.save();
    painter.setPen(outlinePen(QBrush(pen), 2));
    painter.setBrush(QBrush(fill));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPath(path);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.restore();
}

void Widget_GEQ::setGradientStops(
    QLinearGradient& gradient, double innerStart, double innerEnd, const QColor& outer, const QColor& inner)
{
    // Both ends fade out; the part under the highlight takes the inner colour.
    gradient.setColorAt(0.0, Qt::transparent);
    // A highlight starting within the fade-in, or left of the curve, is moved to 0.02, which keeps
    // the stop inside 0 to 1. From 0.022 on, the outer stops at 0.02 and innerStart - 0.001 stay
    // in order, and the gap of 0.001 makes a sharp colour edge.
    if (innerStart < 0.022) {
        innerStart = 0.02;
    } else {
        gradient.setColorAt(0.02, outer);
        gradient.setColorAt(innerStart - 0.001, outer);
    }
    gradient.setColorAt(innerStart, inner);
    // The same at the right: up to 0.978, innerEnd + 0.001 stays below the fade-out at 0.98. For
    // 0.2 to 0.5 the outer colour ends at 0.199 and returns at 0.501.
    if (innerEnd <= 0.978) {
        gradient.setColorAt(innerEnd, inner);
        gradient.setColorAt(innerEnd + 0.001, outer);
        gradient.setColorAt(0.98, outer);
    } else {
        gradient.setColorAt(0.98, inner);
    }
    gradient.setColorAt(1.0, Qt::transparent);
}

// Draws a dot for each band in the visible range, with curveWidth from the same polygon so that
// the dots keep to the curve's scale. The gain limits are read once, from the first visible band,
// and serve for the others.
int32_t Widget_GEQ::paintBandDots(QPainter& painter, uint32_t curveWidth, int32_t height)
{
    int32_t first = 0;
    int32_t last = 0;
    if (visibleBandRange(first, last, true) != kResultOk)
        return kResultFailed;
    ModelFramework::TempModelData range;
    if (bindTempModelData(range, bandGainPath(static_cast<uint32_t>(first))) != kResultOk || range.get() == nullptr)
        return kResultFailed;
    int32_t error = 0;
    const int32_t minimum = range.getMinimum(&error).getInteger();
    const int32_t maximum = range.getMaximum(&error).getInteger();
    // Both limits are divisors below.
    if (minimum == 0 || maximum == 0)
        return kResultFailed;
    const Widget_Slider* focused = focusedFader();
    const int32_t focusedBand = focused != nullptr ? focused->tag() : -1;
    const float mid = float(height) * 0.5F;

    painter.save();
    painter.setPen(outlinePen(QBrush(Qt::white), 1));
    painter.setBrush(Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(m_highlight);
    for (int32_t band = first; band <= last; ++band) {
        // Band 30 lands at curveWidth + 18, the far end of the curve. With a width of 540, band 15
        // gives 15 * 540 / 30 + 18 = 288.
        const float x = float(static_cast<uint32_t>(band) * curveWidth / 30 + kBandSpacing);
        KVariant gain;
        (void)readBandGain(static_cast<uint32_t>(band), gain);
        // Each sign is scaled by its own limit, so unequal limits still reach the edges. With mid
        // 28.5 and limits of -240 and 240, a gain of 120 gives y 14.25 and -120 gives 42.75. A
        // gain that could not be read sits on the middle line.
        const float offset = mid * float(gain.isValid() ? gain.getInteger() : 0);
        float y = mid;
        if (offset < 0)
            y = mid + offset / float(minimum);
        else if (offset > 0)
            y = mid - offset / float(maximum);
        if (band != focusedBand) {
            painter.drawEllipse(QRectF(x - 3, y - 2, 4, 4));
            continue;
        }
        // The focused band gets a larger ring around the same centre, x - 1 and y; the white fill
        // is kept from the outer state.
        painter.save();
        painter.setPen(outlinePen(QBrush(Qt::magenta), 3));
        painter.drawEllipse(QRectF(x - 5, y - 4, 8, 8));
        painter.restore();
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.restore();
    return kResultOk;
}

int32_t Widget_GEQ::paintRTA(QWidget& overview, QPainter& painter)
{
    const ZephraMeterPool& pool = ZephraMeterPool::getInstance();
    // The count is checked before the group is fetched, since index 71 needs at least 72 groups.
    const METERPOOL::MeterGroup* block = pool.groupCount() > kRTABlock ? pool.group(kRTABlock) : nullptr;
    if (block == nullptr || !block->hasLevels() || block->count() == 0)
        return kResultFailed;
    // Level and offset are added in eight bits, so an offset byte of 246 acts as -10: level 100
    // gives 346, which is kept as 90.
    const auto offset = static_cast<uint8_t>((m_callback != nullptr ? m_callback->rtaOffset() : 0) & 0xFF);
    const QPixmap bars = UIWidgets::ResourceCache::instance().pixmap(QStringLiteral(":/GEQ/GEQ_bg_graph_RTA"));
    // The band count comes from the console: only the bars that fit the graph are drawn.
    for (uint32_t band = 0; band < block->count(); ++band) {
        // At a width of 575, band 30 starts at 550 and ends at 565, while band 31 would end at 583
        // and stops the loop.
        const int32_t x = kBandSpacing * static_cast<int32_t>(band) + kRTAFirstX;
        if (x + kRTABarWidth > overview.width())
            break;
        const auto level = static_cast<uint8_t>(block->level(band) + offset);
        const int32_t barHeight = GEQTables::rtaHeight(level);
        if (barHeight <= 1)
            continue;
        // The same rectangle serves as target and source, so a rising bar uncovers more of the
        // picture in place instead of stretching it. The height less one leaves the bottom row
        // free.
        const QRect bar(x, overview.height() - barHeight, kRTABarWidth, barHeight - 1);
        painter.drawPixmap(bar, bars, bar);
    }
    return kResultOk;
}

// A press outside the highlight centres it there at once. A drag is worked out from the press
// position and the highlight's origin at that time, not from step to step, so being stopped at an
// edge adds up no error.
void Widget_GEQ::mouseGraphOverview(UIWidgets::PAWidget&, QMouseEvent& event, bool&)
{
    const QPoint point = event.pos();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        if (!m_highlight.contains(point)) {
            (void)moveHighlight(point.x() - m_highlight.width() / 2);
            (void)scrollFadersToHighlight();
            invalidateOverview();
        }
        // A drag may follow a jump too: it starts from where the highlight now is.
        m_pressPoint = point;
        m_pressOrigin = m_highlight.topLeft();
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    case QEvent::MouseMove:
        if ((event.buttons() & Qt::LeftButton) == 0)
            break;
        // The threshold only holds back the start: 11 pixels begin a drag, and after that small
        // moves back towards the press point are followed too.
        if (!m_dragging && std::abs(point.x() - m_pressPoint.x()) <= kDragThreshold)
            break;
        m_dragging = true;
        (void)moveHighlight(m_pressOrigin.x() + (point.x() - m_pressPoint.x()));
        (void)scrollFadersToHighlight();
        invalidateOverview();
        break;
    default:
        break;
    }
}

// Keeps the highlight within the overview: with width 100 in 575, an x of 500 becomes 475. It
// neither scrolls the faders nor repaints, which is left to the caller.
int32_t Widget_GEQ::moveHighlight(int32_t x)
{
    if (m_overview == nullptr) {
        K_DBGBRK();
        return kResultFailed;
    }
    x = std::max(x, 0);
    if (x + m_highlight.width() > m_overview->width())
        x = m_overview->width() - m_highlight.width();
    m_highlight.moveLeft(x);
    return kResultOk;
}

int32_t Widget_GEQ::scrollFadersToHighlight()
{
    if (m_faderScroll == nullptr) {
        K_DBGBRK();
        return kResultFailed;
    }
    if (m_faderScroll->content() == nullptr) {
        K_DBGBRK();
        return kResultFailed;
    }
    // The highlight's share of its own travel becomes the same share of the scroll range: x 100 of
    // 400 with a range of 1400 gives 350. Multiplying first keeps the integer division from
    // dropping the fraction, and a highlight as wide as the overview has no travel to divide by.
    const int32_t travel = m_overview != nullptr ? m_overview->width() - m_highlight.width() : 0;
    if (travel != 0)
        m_faderScroll->setOffsetValue(scrollRange() * m_highlight.x() / travel);
    return kResultOk;
}

} // namespace ZEPHRA
