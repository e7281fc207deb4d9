#pragma once

#include "UI/GUISystem/gui_PAWidget.h"

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <memory>

class QPainterPath;
class QPen;
class QPixmap;

namespace ZEPHRA {

// The base of the dynamics transfer curves: output level over input level from -72 dB to +18 dB
// on both axes, drawn over a background image inside a graph rectangle. Mode 0 (module views)
// fills the area under the curve with the curve image; mode 1 (selected-channel panel) draws a
// level dot, the fill below it and a label. The subclass computes the polygon and chooses pen,
// fill image and dot colour. GUI thread only.
class Widget_AbstractCurve : public UIWidgets::PAWidget {
    Q_OBJECT
public:
    static constexpr double kRangeDb = 90.0;
    static constexpr int32_t kLowestDb = -72;
    static constexpr double kMaxGraphSide = 400.0;

    // A graph side below 0 becomes 90, one above 400 becomes 400.
    Widget_AbstractCurve(QWidget* parent, int32_t mode, const QRectF& graphRect);
    ~Widget_AbstractCurve() override;

    virtual int32_t reloadParameters();
    // The whole dB at the point's horizontal position.
    virtual int32_t pixelToLevel(const QPoint& point) const;
    virtual QPointF thresholdPoint() const = 0;
    virtual int32_t paintCurve(QPainter& painter);
    // Marks the cached drawing stale and repaints. 0.
    virtual int32_t invalidate();
    virtual int32_t computeCurve() = 0;
    virtual int32_t updateStyle() = 0;
    // Each level below -60 counts as -60.
    virtual QPointF levelPoint(int8_t inputLevel, int8_t outputLevel) const;

    // On creates the cache at the widget's size (0x80000000 when that fails); off deletes it.
    int32_t setCached(bool on);
    void setLevels(int8_t inputLevel, int8_t outputLevel);
    void setLabel(const QString& label);
    // Fills the inside of `path` with the curve image; 0x80000000 for an empty path.
    int32_t paintFill(QPainter& painter, const QPainterPath& path);

    int32_t mode() const { return m_mode; }
    const QRectF& graphRect() const { return m_graphRect; }
    double horizontalScale() const { return m_horizontalScale; }
    double verticalScale() const { return m_verticalScale; }
    const QPolygonF& curve() const { return m_curve; }
    const QString& imagePrefix() const { return m_imagePrefix; }
    const QString& fillImage() const { return m_fillImage; }
    const QColor& dotColour() const { return m_dotColour; }
    const QPen* pen() const { return m_pen; }

protected:
    // The curve pen in `colour`: 2 pixels, fading in and out at the graph's left and right ends.
    static QPen curvePen(const QRectF& graphRect, const QColor& colour);

    QPolygonF& curvePolygon() { return m_curve; }
    void setFillImage(const QString& path) { m_fillImage = path; }
    void setDotColour(const QColor& colour) { m_dotColour = colour; }
    void setPen(const QPen* pen) { m_pen = pen; }

    void paintEvent(QPaintEvent* event) override;

private:
    void paintLevelDot(QPainter& painter);

    int32_t m_mode;
    QRectF m_graphRect;
    double m_horizontalScale;
    double m_verticalScale;
    QString m_imagePrefix;
    QString m_backgroundImage;
    QString m_fillImage;
    const QPen* m_pen = nullptr;
    QPolygonF m_curve;
    std::unique_ptr<QPixmap> m_cache;
    bool m_cacheStale = true;
    QColor m_dotColour;
    int8_t m_inputLevel = -128;
    int8_t m_outputLevel = -128;
    QString m_label;
};

} // namespace ZEPHRA
