#include "Scales.h"

#include "ArtPainter.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QString>

#include <algorithm>
#include <iterator>

namespace ArtGen {

namespace {

    struct ScaleMark {
        int y;
        const char* figure;
    };

    // Where a scale writes its figures across its width, and on which edge its ticks stand (the
    // edge next to the bar); none where the figures take the whole width.
    enum class Ticks { kNone, kLeft, kRight };
    struct FiguredScale {
        const char* path;
        int figureLeft;
        int figureRight;
        Qt::Alignment alignment;
        Ticks ticks;
        const ScaleMark* marks;
        int count;
    };

    // The meter screen's scale: its bars run from y 230 (-60 dB lights the first pixel) up 155
    // pixels to 0 dB at y 75, through the meter's level table (-18 dB at 75 pixels).
    constexpr ScaleMark kMeterScreenMarks[] = { { 75, "0" }, { 98, "-6" }, { 127, "-12" }, { 155, "-18" },
        { 170, "-24" }, { 185, "-30" }, { 200, "-40" }, { 215, "-50" }, { 229, "-60" } };
    // Beside the 215-pixel meters of the module views, whose bars end 17 pixels above the scale's
    // bottom: a level lights 232 - (its length in the meter's table) (0 dB 215, -18 dB 104 pixels).
    constexpr ScaleMark kModuleMeterMarks[] = { { 17, "0" }, { 50, "-6" }, { 89, "-12" }, { 128, "-18" },
        { 151, "-24" }, { 170, "-30" }, { 191, "-40" }, { 211, "-50" }, { 230, "-60" } };
    // Gain reduction of the module views: the 225-pixel bar hangs from 4 pixels below the scale's
    // top and reaches 229 - (the table's length at 126 - reduction) (10 dB 142, 20 dB 67 pixels).
    constexpr ScaleMark kReductionMarks[] = { { 4, "0" }, { 29, "3" }, { 54, "6" }, { 87, "10" }, { 129, "15" },
        { 162, "20" }, { 204, "30" } };
    // Gain reduction of the dynamics panels: the 144-pixel bar inside the scale hangs from y 12 and
    // reaches 156 - (the table's length at 126 - reduction).
    constexpr ScaleMark kPanelReductionMarks[] = { { 12, "0" }, { 28, "3" }, { 44, "6" }, { 65, "10" }, { 92, "15" },
        { 113, "20" }, { 140, "30" } };
    // The overview's fader: the knob's centre travels 164 pixels from y 23 (+10 dB) down to y 187
    // (-inf); each figure stands where the centre is at its level (0 dB at y 56, -20 dB at 121).
    constexpr ScaleMark kFaderMarks[] = { { 23, "+10" }, { 39, "+5" }, { 56, "0" }, { 72, "-5" }, { 89, "-10" },
        { 121, "-20" }, { 138, "-30" }, { 154, "-40" }, { 167, "-60" }, { 187, "-\u221e" } };

    template <size_t N> constexpr int countOf(const ScaleMark (&)[N])
    {
        return static_cast<int>(N);
    }

    const FiguredScale kFiguredScales[] = {
        { ":/Service/Meter/meter_scale", 0, 25, Qt::AlignRight, Ticks::kRight, kMeterScreenMarks,
            countOf(kMeterScreenMarks) },
        { ":/Common/Meter/meter_selch_standard_text_scale", 0, 17, Qt::AlignHCenter, Ticks::kNone, kModuleMeterMarks,
            countOf(kModuleMeterMarks) },
        { ":/GateComp/meter_gr_text_scale", 0, 15, Qt::AlignHCenter, Ticks::kNone, kReductionMarks,
            countOf(kReductionMarks) },
        { ":/SelChView/GateComp/meter_selch_standard_text_scale", 11, 23, Qt::AlignLeft, Ticks::kNone,
            kPanelReductionMarks, countOf(kPanelReductionMarks) },
        { ":/Common/Slider/fader_text_scale", 6, 26, Qt::AlignLeft, Ticks::kLeft, kFaderMarks, countOf(kFaderMarks) },
    };

    const FiguredScale* figuredScale(const QString& path)
    {
        for (const FiguredScale& scale : kFiguredScales) {
            if (path == QLatin1String(scale.path))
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

    // Each figure at its level's height, kept whole inside the picture, with its tick on the bar's side.
    void paintFigures(QPainter& painter, const QRectF& rect, const FiguredScale& scale, const CaptionFonts& fonts)
    {
        constexpr qreal kTick = 5;
        constexpr int kFigurePixels = 9;
        QFont font(fonts.medium);
        font.setPixelSize(kFigurePixels);
        painter.setFont(font);
        for (int i = 0; i < scale.count; ++i) {
            const qreal y = rect.top() + scale.marks[i].y + 0.5;
            if (scale.ticks == Ticks::kRight)
                painter.drawLine(QPointF(rect.right() - kTick, y), QPointF(rect.right(), y));
            else if (scale.ticks == Ticks::kLeft)
                painter.drawLine(QPointF(rect.left(), y), QPointF(rect.left() + kTick - 1, y));
            const qreal top = std::clamp(y - kFigurePixels, rect.top(), rect.bottom() + 1 - 2 * kFigurePixels);
            const QRectF box(rect.left() + scale.figureLeft, top, scale.figureRight - scale.figureLeft, 2 * kFigurePixels);
            painter.drawText(box, scale.alignment | Qt::AlignVCenter, QString::fromUtf8(scale.marks[i].figure));
        }
    }

} // namespace

void paintScale(
    QPainter& painter, const QRectF& rect, const QString& path, const QColor& ink, const CaptionFonts& fonts)
{
    painter.setPen(QPen(ink, 1));
    const FiguredScale* scale = figuredScale(path);
    if (scale != nullptr && !fonts.medium.isEmpty())
        paintFigures(painter, rect, *scale, fonts);
    else
        paintTicks(painter, rect);
}

} // namespace ArtGen
