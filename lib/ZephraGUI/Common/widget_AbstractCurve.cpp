/*
 * Paints a background, a curve polygon supplied by a subclass and, depending on the mode, a fill
 * or a level dot with a label. Two scales fixed at construction convert dB to pixels. With the
 * cache on, background and curve are kept in a pixmap that is redrawn after invalidate, while dot
 * and label go on top at each paint, so new levels leave the cache valid. The protected setters
 * and the polygon access request no repaint, so a subclass must call invalidate after using them.
 */
#include "ZephraGUI/Common/widget_AbstractCurve.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPixmap>

#include <cmath>

namespace ZEPHRA {

namespace {
    constexpr int kLowestShownDb = -60;
    constexpr double kDotRadius = 5.0;
    constexpr int kDotLift = 18;
    constexpr int kFillFloorDb = 12;
    const QRect kLabelRect(24, 4, 49, 18);
    constexpr uint32_t kLabelFont = 2;
    const char* const kLabelColour = "#bebebe";
    constexpr int kLabelAlignment = 0x81;

    double heldSide(double side)
    {
        // A negative side gets 90 pixels, which makes the scale exactly one pixel per dB.
        if (side < 0)
            return Widget_AbstractCurve::kRangeDb;
        return side > Widget_AbstractCurve::kMaxGraphSide ? Widget_AbstractCurve::kMaxGraphSide : side;
    }

    QString prefixOf(int32_t mode)
    {
        if (mode == 0)
            return QStringLiteral(":/GateComp/");
        if (mode == 1)
            return QStringLiteral(":/SelChView/GateComp/");
        return QString();
    }
} // namespace

// Members initialise in declaration order: the scales read m_graphRect and the background name
// reads m_imagePrefix, so these two must stay declared ahead of their users. A graph 180 pixels
// wide gives 2 pixels per dB.
Widget_AbstractCurve::Widget_AbstractCurve(QWidget* parent, int32_t mode, const QRectF& graphRect)
    : PAWidget(parent)
    , m_mode(mode)
    , m_graphRect(graphRect.x(), graphRect.y(), heldSide(graphRect.width()), heldSide(graphRect.height()))
    , m_horizontalScale(m_graphRect.width() / kRangeDb)
    , m_verticalScale(m_graphRect.height() / kRangeDb)
    , m_imagePrefix(prefixOf(mode))
    , m_backgroundImage(m_imagePrefix + QStringLiteral("gatecomp_graph_bg"))
{
    // Another curve may have registered it already.
    (void)UIWidgets::ResourceCache::instance().registerPixmap(m_backgroundImage, true);
}

Widget_AbstractCurve::~Widget_AbstractCurve() = default;

QPen Widget_AbstractCurve::curvePen(const QRectF& graphRect, const QColor& colour)
{
    QLinearGradient gradient(graphRect.left(), 0, graphRect.width(), 0);
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(0.05, colour);
    gradient.setColorAt(0.95, colour);
    gradient.setColorAt(1, Qt::transparent);
    return QPen(QBrush(gradient), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

int32_t Widget_AbstractCurve::reloadParameters()
{
    return UIWidgets::kResultOk;
}

int32_t Widget_AbstractCurve::pixelToLevel(const QPoint& point) const
{
    // Truncates toward zero, so negative levels round up: with left edge 0 and 2 pixels per dB, x
    // 25 gives 12.5 - 72 = -59.5 and returns -59.
    return static_cast<int32_t>(std::trunc((point.x() - m_graphRect.left()) / m_horizontalScale + kLowestDb));
}

QPointF Widget_AbstractCurve::levelPoint(int8_t inputLevel, int8_t outputLevel) const
{
    const int input = inputLevel < kLowestShownDb ? kLowestShownDb : inputLevel;
    const int output = outputLevel < kLowestShownDb ? kLowestShownDb : outputLevel;
    // Pixels grow downward, so output is subtracted from the bottom edge. With top 0, height 180
    // and 2 pixels per dB, output 0 lands at y 180 - 144 = 36.
    return QPointF((input - kLowestDb) * m_horizontalScale + m_graphRect.left(),
        m_graphRect.top() + m_graphRect.height() - (output - kLowestDb) * m_verticalScale);
}

int32_t Widget_AbstractCurve::invalidate()
{
    m_cacheStale = true;
    update();
    return UIWidgets::kResultOk;
}

int32_t Widget_AbstractCurve::setCached(bool on)
{
    if (!on) {
        m_cache.reset();
        return UIWidgets::kResultOk;
    }
    // An existing pixmap is kept along with its size, so after a resize the cache has to be
    // switched off and on again.
    if (m_cache == nullptr) {
        auto cache = std::make_unique<QPixmap>(size());
        // A widget with an empty size yields a null pixmap; m_cache then stays null and painting
        // goes straight to the widget.
        if (cache->isNull())
            return UIWidgets::kResultFailed;
        m_cache = std::move(cache);
        m_cacheStale = true;
    }
    return UIWidgets::kResultOk;
}

void Widget_AbstractCurve::setLevels(int8_t inputLevel, int8_t outputLevel)
{
    if (inputLevel == m_inputLevel && outputLevel == m_outputLevel)
        return;
    m_inputLevel = inputLevel;
    m_outputLevel = outputLevel;
    update();
}

void Widget_AbstractCurve::setLabel(const QString& label)
{
    if (label == m_label)
        return;
    m_label = label;
    update();
}

int32_t Widget_AbstractCurve::paintFill(QPainter& painter, const QPainterPath& path)
{
    if (path.isEmpty())
        return UIWidgets::kResultFailed;
    // Saving and restoring confines the clip to the image; otherwise it would also cut what is
    // painted afterwards.
    painter.save();
    painter.setClipPath(path);
    UIWidgets::paintImage(painter, m_graphRect.topLeft().toPoint(), m_fillImage);
    painter.restore();
    return UIWidgets::kResultOk;
}

int32_t Widget_AbstractCurve::paintCurve(QPainter& painter)
{
    QPainterPath path;
    path.addPolygon(m_curve);
    // The pen is borrowed, not owned, and must outlive its use here. Without one the painter keeps
    // its current pen.
    if (m_pen != nullptr)
        painter.setPen(*m_pen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPath(path);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_mode == 0)
        (void)paintFill(painter, path);
    return UIWidgets::kResultOk;
}

void Widget_AbstractCurve::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_cache != nullptr) {
        if (m_cacheStale) {
            // Clears the old drawing, and also the undefined pixels a new QPixmap starts with.
            m_cache->fill(Qt::transparent);
            QPainter cachePainter(m_cache.get());
            UIWidgets::paintImage(cachePainter, QPoint(0, 0), m_backgroundImage);
            paintCurve(cachePainter);
            m_cacheStale = false;
        }
        painter.drawPixmap(0, 0, *m_cache);
    } else {
        UIWidgets::paintImage(painter, QPoint(0, 0), m_backgroundImage);
        paintCurve(painter);
    }
    if (m_mode != 1)
        return;
    paintLevelDot(painter);
    if (!m_label.isEmpty())
        UIWidgets::paintText(
            painter, kLabelRect, m_label, kLabelFont, QColor(kLabelColour), kLabelAlignment, -1, nullptr, false);
}

void Widget_AbstractCurve::paintLevelDot(QPainter& painter)
{
    // The dot stands 18 dB to the right of the raw input level: input -18 is drawn at 0, and input
    // 0 at +18, the graph's right edge. The initial -128 becomes -110 and is held at -60.
    const QPointF dot = levelPoint(static_cast<int8_t>(m_inputLevel + kDotLift), m_outputLevel);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(m_dotColour);
    painter.setBrush(m_dotColour);
    painter.drawEllipse(dot, kDotRadius, kDotRadius);
    painter.restore();
    // The dot lies (output + 72) dB above the bottom, so the 12 dB margin means no fill for
    // outputs of -60 or lower.
    const double bottom = m_graphRect.top() + m_graphRect.height();
    if (m_inputLevel <= kLowestShownDb || dot.y() >= bottom - kFillFloorDb * m_verticalScale || m_curve.isEmpty())
        return;
    QPainterPath curvePath;
    curvePath.addPolygon(m_curve);
    QPainterPath above;
    // Covers the graph from its top down to the dot; taking it out of the curve's area leaves the
    // part below the dot, over the full width. With top 0, height 180 and 2 pixels per dB, output
    // -12 puts the dot at y 60, so the fill starts there.
    above.addRect(QRectF(m_graphRect.left(), m_graphRect.top(), m_graphRect.width(), dot.y() - m_graphRect.top()));
    (void)paintFill(painter, curvePath.subtracted(curvePath.intersected(above)));
}

} // namespace ZEPHRA
