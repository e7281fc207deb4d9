/*
 * Draws, measures and shortens text, each time with the font that the resource cache holds for the
 * given key.
 */
#include "UI/GUISystem/gui_TextPainting.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"

#include <QFontMetrics>

#include <algorithm>
#include <QPainter>
#include <QPen>
#include <QStringList>

namespace UIWidgets {

namespace {
    // The vertical flags must go because the line rectangle in paintText shrinks from the top
    // while its bottom stays: a centred line would advance by only half the spacing and a
    // bottom-aligned one not at all.
    int topAligned(int flags)
    {
        return (flags & ~(Qt::AlignBottom | Qt::AlignVCenter | Qt::AlignBaseline)) | Qt::AlignTop;
    }
} // namespace

int32_t paintText(QPainter& painter, const QRect& rect, const QString& text, uint32_t fontKey, const QColor& colour,
    int flags, int32_t lineSpacing, QRect* boundingRect, bool strikeOut)
{
    painter.setPen(QPen(colour, 1));
    QFont font = ResourceCache::instance().font(fontKey);
    font.setStrikeOut(strikeOut);
    painter.setFont(font);

    if (lineSpacing < 0) {
        painter.drawText(rect, flags, text, boundingRect);
        return kResultOk;
    }
    const int lineFlags = topAligned(flags);
    QRect lineRect = rect;
    QRect united;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QRect lineBounds;
        painter.drawText(lineRect, lineFlags, line, &lineBounds);
        united = united.united(lineBounds);
        // With a top of 100 and a spacing of 20, three lines start at 100, 120 and 140.
        lineRect.setTop(lineRect.top() + lineSpacing);
    }
    if (boundingRect != nullptr)
        *boundingRect = united;
    return kResultOk;
}

QRect textBounds(const QRect& rect, const QString& text, uint32_t fontKey, int flags)
{
    if (text.isEmpty())
        return QRect();
    const QFontMetrics metrics(ResourceCache::instance().font(fontKey));
    const QRect layout = metrics.boundingRect(rect, flags, text);
    // The lines' boxes hold the font's whole ascent and descent; what shows is the glyphs.
    int rise = 0;
    int drop = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QRect ink = metrics.tightBoundingRect(line);
        // Glyph boxes are relative to the baseline with y negative above it, so the sign is turned
        // to get a height.
        rise = std::max(rise, -ink.top());
        drop = std::max(drop, ink.bottom());
    }
    // With an ascent of 20, a descent of 5, a rise of 14 and a drop of 3, the top moves down by 6
    // and the bottom up by 2.
    return layout.adjusted(0, metrics.ascent() - rise, 0, -(metrics.descent() - drop));
}

QString elideText(const QString& text, uint32_t fontKey, int32_t widthLimit, const QString& suffix)
{
    const QFontMetrics metrics(ResourceCache::instance().font(fontKey));
    if (metrics.horizontalAdvance(text) <= widthLimit)
        return text;
    const int suffixWidth = metrics.horizontalAdvance(suffix);
    int count = 0;
    // With characters 10 wide, a suffix of 12 and a limit of 100, the count stops at 9 (90 + 12 is
    // too wide), so 8 characters are kept.
    while (count < text.length() - 1 && metrics.horizontalAdvance(text.left(count)) + suffixWidth <= widthLimit)
        ++count;
    // A count of 0 means that the suffix alone is already too wide or that the text has a single
    // character; the suffix is then returned whole, even beyond the limit.
    return count == 0 ? suffix : text.left(count - 1) + suffix;
}

} // namespace UIWidgets
