#include "Scales.h"

#include "ArtPainter.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QString>

namespace ArtGen {

namespace {

    struct ScaleMark {
        int y;
        const char* figure;
    };

    // The meter screen's scale: its bars run from y 230 (-60 dB lights the first pixel) up 155
    // pixels to 0 dB at y 75, through the meter's level table (-18 dB at 75 pixels).
    constexpr ScaleMark kMeterScreenMarks[] = { { 75, "0" }, { 98, "-6" }, { 127, "-12" }, { 155, "-18" },
        { 170, "-24" }, { 185, "-30" }, { 200, "-40" }, { 215, "-50" }, { 229, "-60" } };

    struct NamedScale {
        const char* name;
        const ScaleMark* marks;
        int count;
    };
    constexpr NamedScale kFiguredScales[]
        = { { "meter_scale", kMeterScreenMarks, int(sizeof kMeterScreenMarks / sizeof kMeterScreenMarks[0]) } };

    const NamedScale* figuredScale(const QString& lower)
    {
        for (const NamedScale& scale : kFiguredScales) {
            if (lower == QLatin1String(scale.name))
                return &scale;
        }
        return nullptr;
    }

    void paintTicks(QPainter& painter, const QRectF& rect)
    {
        const bool vertical = rect.height() >= rect.width();
        const int marks = 10;
        for (int i = 0; i <= marks; ++i) {
            if (vertical) {
                const qreal y = rect.top() + 0.5 + (rect.height() - 1) * i / marks;
                painter.drawLine(QPointF(rect.right() - rect.width() / 3, y), QPointF(rect.right(), y));
            } else {
                const qreal x = rect.left() + 0.5 + (rect.width() - 1) * i / marks;
                painter.drawLine(QPointF(x, rect.bottom() - rect.height() / 3), QPointF(x, rect.bottom()));
            }
        }
    }

    // A tick at each figure's level on the right edge, the figure right-aligned before it.
    void paintFigures(QPainter& painter, const QRectF& rect, const NamedScale& scale, const CaptionFonts& fonts)
    {
        constexpr qreal kTick = 5;
        constexpr int kFigurePixels = 9;
        QFont font(fonts.medium);
        font.setPixelSize(kFigurePixels);
        painter.setFont(font);
        for (int i = 0; i < scale.count; ++i) {
            const qreal y = rect.top() + scale.marks[i].y + 0.5;
            painter.drawLine(QPointF(rect.right() - kTick, y), QPointF(rect.right(), y));
            const QRectF box(rect.left(), y - kFigurePixels, rect.width() - kTick - 2, 2 * kFigurePixels);
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(scale.marks[i].figure));
        }
    }

} // namespace

void paintScale(
    QPainter& painter, const QRectF& rect, const QString& lower, const QColor& ink, const CaptionFonts& fonts)
{
    painter.setPen(QPen(ink, 1));
    const NamedScale* scale = figuredScale(lower);
    if (scale != nullptr && !fonts.medium.isEmpty())
        paintFigures(painter, rect, *scale, fonts);
    else
        paintTicks(painter, rect);
}

} // namespace ArtGen
