/*
 * Turns pool levels into the coloured bar of a thin meter and works out how little has to be
 * repainted. setBarSize draws the full bar once, and each paint clips it to the lit height from
 * the level table. In a meter pass takeChange reads the level into m_nextLevel and returns the
 * rows that differ from m_lastLevel; paintBar then draws that same level. While m_lastLevelWhole
 * is false, the whole meter counts as changed.
 */
#include "editor/Widget_EditorChStripMeter.h"

#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"

#include <QPainter>
#include <QPixmap>
#include <QRegion>

#include <algorithm>
#include <cstdlib>

namespace ZEPHRA {

namespace {

    const char* const kBackground = ":/Editor/ChStrip/Meter/chstrip_meter_bg";
    const char* const kRed = ":/Editor/ChStrip/Meter/chstrip_meter_value_red";
    const char* const kYellow = ":/Editor/ChStrip/Meter/chstrip_meter_value_yellow";
    const char* const kGreen = ":/Editor/ChStrip/Meter/chstrip_meter_value_green";
    const char* const kOverOn = ":/Editor/ChStrip/Meter/chstrip_meter_over_fg";
    const char* const kOverOff = ":/Editor/ChStrip/Meter/chstrip_meter_over_bg";

    constexpr uint8_t kOver = 127;
    constexpr uint16_t kFullHeight = 49;

    // Lit height in 49ths by level; the over level lights nothing by itself.
    constexpr uint16_t kHeights[128] = {
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0-15
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 16-31
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 32-47
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 48-63
        0, 0, 1, 2, 2, 2, 3, 3, 4, 4, 4, 4, 5, 6, 6, 7, // 64-79
        7, 8, 8, 9, 9, 9, 10, 11, 11, 11, 12, 12, 13, 13, 13, 13, // 80-95
        14, 15, 16, 17, 18, 19, 20, 21, 21, 22, 23, 24, 25, 26, 27, 28, // 96-111
        29, 31, 32, 34, 35, 37, 38, 40, 41, 43, 44, 46, 47, 48, 49, 0, // 112-127
    };

    // The pixmap is as tall as the whole meter, but the colours fill only the height below the
    // over mark, so its last 6 rows stay transparent.
    void drawBar(QPixmap& bar, const QSize& size)
    {
        const MeterBarSplit split = meterBarSplit(size.height() - Widget_EditorChStripMeter::kOverHeight);
        const int width = size.width();
        QPainter painter(&bar);
        UIWidgets::paintVerticalThreePatchImage(painter, QRect(0, 0, width, split.red), QLatin1String(kRed), 1, 0);
        UIWidgets::paintVerticalThreePatchImage(
            painter, QRect(0, split.red, width, split.yellow), QLatin1String(kYellow), 0, 0);
        UIWidgets::paintVerticalThreePatchImage(
            painter, QRect(0, split.red + split.yellow, width, split.green), QLatin1String(kGreen), 0, 1);
    }

} // namespace

// Both shares are cut to whole pixels and red takes the rest, so the parts add up to the height:
// 100 pixels give green 48, yellow 51 and red 1. The clamps keep the rest from going below 0.
MeterBarSplit meterBarSplit(int height)
{
    // Single precision, as the console computes them: the red rest is 0 or 1 pixel.
    int green = static_cast<int>(static_cast<float>(height) * 0.48979592F);
    int yellow = static_cast<int>(static_cast<float>(height) * 0.5102041F);
    green = std::min(green, height);
    yellow = std::min(yellow, height - green);
    return { green, yellow, height - green - yellow };
}

uint16_t meterHeightOf(uint32_t level)
{
    return level < 128 ? kHeights[level] : 0;
}

int32_t meterScaleOffset(int32_t length, int32_t level)
{
    if (level >= kOver)
        return length;
    // The table is read from the other end: mark 31 looks up entry 96, which is 14, so on a length
    // of 98 it sits at 98 - 98 * 14 / 49 = 70.
    const uint32_t entry = static_cast<uint32_t>(kOver - std::max(level, 0));
    return length - length * meterHeightOf(entry) / kFullHeight;
}

Widget_EditorChStripMeter::Widget_EditorChStripMeter(
    QWidget* parent, int32_t meterGroup, int32_t meterPoint, int32_t position)
    : Widget_Meter(parent, meterGroup, meterPoint, position)
{
    setOverFrame(true);
    UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
    for (const char* path : { kBackground, kRed, kYellow, kGreen, kOverOn, kOverOff })
        cache.registerPixmap(QLatin1String(path), true);
}

// Defined here because the header only forward-declares QPixmap, and deleting m_bar needs the full
// type.
Widget_EditorChStripMeter::~Widget_EditorChStripMeter() = default;

void Widget_EditorChStripMeter::setBarSize(const QSize& size)
{
    resize(size);
    m_lastLevelWhole = false;
    m_bar = std::make_unique<QPixmap>(size);
    m_bar->fill(Qt::transparent);
    if (size.height() > kOverHeight)
        drawBar(*m_bar, size);
}

uint8_t Widget_EditorChStripMeter::currentLevel()
{
    // The accessor keeps no pointer into the pool: a copy reads the same byte.
    ZephraMeterAccessor source = accessor();
    const uint8_t level = source.level();
    return (level & 0x80) != 0 ? kOver : level;
}

int Widget_EditorChStripMeter::litPixels(uint8_t level) const
{
    // Entry 127 of the table is 0, so an over level is looked up as kFullScale. Level 96 on a
    // meter 55 high lights 49 * 14 / 49 = 14 pixels.
    const uint8_t shown = level == kOver ? kFullScale : level;
    return (height() - kOverHeight) * meterHeightOf(shown) / kFullHeight;
}

int Widget_EditorChStripMeter::pictureOf(uint8_t level) const
{
    // Most level steps at the bottom of the scale light nothing, and most others the same pixels.
    const int lit = litPixels(level);
    // An over level maps to a negative number, 14 lit pixels to -15, so it can't equal a level
    // that lights the same rows without the over mark.
    return level == kOver ? -1 - lit : lit;
}

bool Widget_EditorChStripMeter::needsRepaint()
{
    return m_shown && (!m_lastLevelWhole || pictureOf(currentLevel()) != pictureOf(m_lastLevel));
}

// Only the rows between the two bar tops change: at height 55, going from 14 to 29 lit pixels
// gives 15 rows starting at row 26. Crossing into or out of over unites this with the mark's rows,
// so the rectangle may also span unchanged rows.
QRect Widget_EditorChStripMeter::changedArea(uint8_t from, uint8_t to) const
{
    QRect area;
    const int litFrom = litPixels(from);
    const int litTo = litPixels(to);
    if (litFrom != litTo)
        area = QRect(0, height() - std::max(litFrom, litTo), width(), std::abs(litFrom - litTo));
    if ((from == kOver) != (to == kOver))
        area |= QRect(0, 0, width(), kOverHeight);
    return area;
}

QRect Widget_EditorChStripMeter::takeChange()
{
    if (!m_shown)
        return QRect();
    // Kept so that the paint that follows draws the level this area was computed for, even if the
    // pool has moved on.
    m_nextLevel = currentLevel();
    return m_lastLevelWhole ? changedArea(m_lastLevel, m_nextLevel) : rect();
}

void Widget_EditorChStripMeter::paintMeter(QPainter& painter, const QRect& rect)
{
    paintBar(painter, rect);
}

void Widget_EditorChStripMeter::paintBar(QPainter& painter, const QRect& rect)
{
    paintBar(painter, rect, QRegion(rect));
}

void Widget_EditorChStripMeter::paintBar(QPainter& painter, const QRect& rect, const QRegion& exposed)
{
    if (!m_shown)
        return;
    // Only a full repaint may read a newer level; in a partial one, rows outside the exposed area
    // would still show the old level.
    if ((QRegion(rect) - exposed).isEmpty()) {
        m_nextLevel = currentLevel();
        m_lastLevelWhole = true;
    } else {
        const QRect change = m_lastLevelWhole ? changedArea(m_lastLevel, m_nextLevel) : this->rect();
        m_lastLevelWhole = (QRegion(change.translated(rect.topLeft())) - exposed).isEmpty();
    }
    m_lastLevel = m_nextLevel;
    drawLevel(painter, rect, m_nextLevel);
}

void Widget_EditorChStripMeter::drawLevel(QPainter& painter, const QRect& rect, uint8_t level) const
{
    if (level == 0 || !m_bar)
        return;
    const QRect bar = rect.adjusted(0, kOverHeight, 0, 0);
    const int lit = litPixels(level);
    if (lit > 0) {
        painter.save();
        // IntersectClip keeps the clip already set on the painter. QRect::bottom() is the last row
        // itself, hence the + 1.
        painter.setClipRect(QRect(bar.left(), bar.bottom() - lit + 1, bar.width(), lit), Qt::IntersectClip);
        painter.drawPixmap(bar.topLeft(), *m_bar);
        painter.restore();
    }
    if (level == kOver)
        UIWidgets::paintImage(painter, rect.topLeft(), QLatin1String(kOverOn));
}

void Widget_EditorChStripMeter::paintMeterBackground(QPainter& painter, const QRect& rect)
{
    if (!m_shown)
        return;
    UIWidgets::paintImage(painter, rect.topLeft(), QLatin1String(kOverOff));
    UIWidgets::paintVerticalThreePatchImage(
        painter, rect.adjusted(0, kOverHeight, 0, 0), QLatin1String(kBackground), 1, 1);
}

} // namespace ZEPHRA
