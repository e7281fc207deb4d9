/*
 * Paints the equaliser's whole response as a small graph and lets the mouse move a window across
 * it. Painting puts down the background and the window highlight, then a transparent cached layer
 * that is redrawn only after invalidateOverview has marked it dirty. For that layer
 * responsePolygon turns the band sliders' gains into a curve, paintResponse draws it and hands the
 * curve's end position to paintBandDots to space the dots. The dots are clipped to the window, so
 * whatever moves the window must also invalidate the layer, as the mouse handler does.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleGEQ.h"

#include "ZephraGUI/Common/EQCurveCalculator.h"
#include "ZephraGUI/Common/widget_Slider.h"

#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"

#include "ModelFramework/IModelData.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The GEQ panel's overview: the whole curve with the band dots in a cached layer, and the window
// over the bands the strip shows, which the user drags or places.
namespace ZEPHRA {

using UIWidgets::kResultFailed;
using UIWidgets::kResultOk;

namespace {
    // This many dB fill half the graph's height: at a height of 60, a sum of +12 dB lies 12 / 24 *
    // 30 + 30 = 45 above the bottom, so y is 15.
    constexpr double kFullScaleDb = 24.0;
    constexpr double kLastDrawnFrequency = 20000.0;
    constexpr double kCurveLeft = 10.5;
    constexpr float kGridLeft = 7.0F;
    constexpr int32_t kWindowEnds = 10;

    QPen outlinePen(const QBrush& brush, qreal width)
    {
        return QPen(brush, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    }
} // namespace

void Widget_SelChModuleGEQ::invalidateOverview()
{
    m_overviewDirty = true;
    if (m_graphOverview != nullptr)
        m_graphOverview->update();
}

void Widget_SelChModuleGEQ::paintGraphOverview(PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    (void)UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/SelChView/GEQ/GEQ_bg_graph"));
    (void)UIWidgets::paintHorizontalThreePatchImage(
        painter, m_overviewWindow, QStringLiteral(":/SelChView/GEQ/GEQ_bg_graph_highlight"), kWindowEnds, kWindowEnds);
    if (m_overviewCache == nullptr)
        return;
    if (m_overviewDirty) {
        // The layer lies over the background and the window, so it has to be cleared to
        // transparent, or the former curve would remain beside the new one.
        m_overviewCache->fill(Qt::transparent);
        QPainter layer(m_overviewCache.get());
        (void)paintResponse(layer, widget.height());
        m_overviewDirty = false;
    }
    painter.drawPixmap(0, 0, *m_overviewCache);
}

// Returns the curve's outline with both ends on the middle line. It uses m_calculator unchecked,
// so paintResponse tests it first. end receives the position of the first grid point at or above
// 20 kHz, or of the last grid point if there is none. An empty grid yields an empty polygon and an
// end of 0.
QPolygonF Widget_SelChModuleGEQ::responsePolygon(int32_t height, double& end)
{
    GraphicEQParameterSnapshot snapshot {};
    snapshot.header[0] = static_cast<uint32_t>(parameterInt(SlotGEQOn));
    for (const auto& each : m_bands) {
        ModelFramework::IModelData* gain = each.second.slider != nullptr ? each.second.slider->modelData(0) : nullptr;
        // A band with an index out of range or without model data keeps the snapshot's initial
        // gain.
        if (each.first < 0 || each.first >= kBandCount || gain == nullptr)
            continue;
        int32_t error = 0;
        snapshot.bands[size_t(each.first)].gain = gain->getValue(0, nullptr, &error).getInteger();
        snapshot.bands[size_t(each.first)].gainScaling = static_cast<uint32_t>(gain->getScaling(&error));
    }
    GraphicEQBandSet records;
    m_calculator->setupGraphicBands(records, snapshot);
    GraphicEQSections sections;
    m_calculator->computeGraphicCoefficients(sections, records);
    (void)m_curve.refineGrid(records.bands.data(), kBandCount);
    (void)m_curve.computeResponse(records.bands.data(), sections.data(), kBandCount, kSampleRate);

    // At 48 kHz the curve stops before 20 kHz; the last grid point always is 20 kHz.
    const std::vector<double>& grid = m_curve.refinedGrid();
    const std::vector<double>& positions = m_curve.refinedPositions();
    const std::vector<double>& sum = m_curve.sum();
    const size_t count = std::min({ size_t(m_curve.refinedCount()), grid.size(), positions.size(), sum.size() });
    QPolygonF polygon;
    if (count == 0) {
        end = 0.0;
        return polygon;
    }
    const size_t cut = size_t(std::find_if(grid.begin(), grid.begin() + long(count),
                                  [](double frequency) { return frequency >= kLastDrawnFrequency; })
        - grid.begin());
    // With 200 points and the first one at 20 kHz at index 180, points 0 to 179 are drawn and
    // index 180 gives end; with none found, index 199 gives end and is not drawn itself.
    const size_t drawn = cut < count ? cut : count - 1;
    end = positions[drawn];
    const double half = height / 2.0;
    polygon.reserve(int(drawn) + 2);
    polygon << QPointF(kCurveLeft, half);
    for (size_t k = 0; k < drawn; ++k) {
        const float x = static_cast<float>(positions[k] + kGridLeft) + kGridLeft;
        polygon << QPointF(x, height - (sum[k] / kFullScaleDb * half + half));
    }
    polygon << QPointF(end + kCurveLeft - 1.0, half);
    return polygon;
}

int32_t Widget_SelChModuleGEQ::paintResponse(QPainter& painter, int32_t height)
{
    if (m_calculator == nullptr) {
        (void)reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[E] Widget_SelChModuleGEQ: no calculator");
        return kResultFailed;
    }
    double end = 0.0;
    const QPolygonF polygon = responsePolygon(height, end);
    if (polygon.isEmpty())
        return kResultFailed;
    const bool on = parameterInt(SlotGEQOn) != 0;
    const double left = polygon.boundingRect().left();
    const double right = polygon.boundingRect().right();
    QLinearGradient pen(left, 0, right, 0);
    pen.setColorAt(0.0, on ? QColor(Qt::white) : QColor(128, 128, 128));
    pen.setColorAt(1.0, on ? QColor(57, 222, 0) : QColor(168, 221, 155));
    QLinearGradient fill(left, 0, right, 0);
    fill.setColorAt(0.0, on ? QColor(255, 255, 255, 102) : QColor(255, 255, 255, 77));
    fill.setColorAt(1.0, on ? QColor(50, 191, 0, 77) : QColor(203, 228, 197, 77));
    QPainterPath path;
    path.addPolygon(polygon);
    path.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(outlinePen(QBrush(pen), 1));
    painter.setBrush(QBrush(fill));
    painter.drawPath(path);
    painter.restore();
    paintBandDots(painter, end, height);
    return kResultOk;
}

void Widget_SelChModuleGEQ::paintBandDots(QPainter& painter, double end, int32_t height)
{
    int32_t first = 0;
    int32_t last = 0;
    visibleBands(first, last, true);
    const auto width = static_cast<uint32_t>(end);
    const double half = height / 2.0;
    const int32_t selected = parameterInt(SlotBandSelect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(m_overviewWindow);
    painter.setPen(outlinePen(QBrush(Qt::white), 1));
    painter.setBrush(Qt::white);
    for (int32_t band = first; band <= last; ++band) {
        Widget_Slider* slider = bandSlider(band);
        ModelFramework::IModelData* gain = slider != nullptr ? slider->modelData(0) : nullptr;
        if (gain == nullptr)
            continue;
        int32_t error = 0;
        const int32_t value = gain->getValue(0, nullptr, &error).getInteger();
        const int32_t minimum = gain->getMinimum(&error).getInteger();
        const int32_t maximum = gain->getMaximum(&error).getInteger();
        // Cuts and boosts are scaled by their own limits, and a limit of zero leaves the dot in
        // the middle instead of dividing by it. With half at 30, a minimum of -120 and a value of
        // -60, y is 30 + 30 * -60 / -120 = 45.
        double y = half;
        if (value < 0 && minimum != 0)
            y = half + half * value / minimum;
        else if (value > 0 && maximum != 0)
            y = half - half * value / maximum;
        // The whole-number division drops the fraction: with a width of 310, band 4 gives 4 * 310
        // / 30 = 41, so x is 51.5.
        const double x = double(static_cast<uint32_t>(band) * width / 30) + kCurveLeft;
        // Only the selected band of an open module with an enabled slider gets the larger magenta
        // ring; the inner save and restore keep that pen from the dots after it.
        if (band == selected && slider->isEnabled() && isOpenModule()) {
            painter.save();
            painter.setPen(outlinePen(QBrush(Qt::magenta), 2));
            painter.drawEllipse(QRectF(x - 2.5, y - 2, 4, 4));
            painter.restore();
        } else {
            painter.drawEllipse(QRectF(x - 1.5, y - 1, 2, 2));
        }
    }
    painter.restore();
}

void Widget_SelChModuleGEQ::mouseGraphOverview(PAWidget&, QMouseEvent& event, bool&)
{
    const int32_t x = event.pos().x();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        // A press outside the window centres it on the pointer: with a width of 40, a press at x =
        // 100 asks for a left edge of 80.
        if (!m_overviewWindow.contains(event.pos())) {
            (void)moveOverviewWindow(x - m_overviewWindow.width() / 2);
            followWindowWithStrip();
            invalidateOverview();
        }
        // A drag may follow a jump too: it starts from where the window now is.
        m_pressX = x;
        m_dragStartX = m_overviewWindow.x();
        break;
    case QEvent::MouseMove:
        if ((event.buttons() & Qt::LeftButton) == 0)
            break;
        // The threshold counts only until the drag has begun; after that even a return to the
        // press column moves the window.
        if (!m_dragging && std::abs(x - m_pressX) <= kDragThreshold)
            break;
        m_dragging = true;
        (void)moveOverviewWindow(m_dragStartX + (x - m_pressX));
        followWindowWithStrip();
        invalidateOverview();
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
}

} // namespace ZEPHRA
