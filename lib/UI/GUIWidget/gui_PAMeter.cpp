/*
 * Draws a level meter from two bytes, level and peak, supplied by an accessor. While visible and
 * metering, the meter is joined to MeterClock; refresh packs the bytes, reduces them to the
 * picture they would paint and repaints only if that differs from m_reading. Painting reads the
 * accessor afresh and notes the lengths it painted within, which later comparisons use. Setters
 * that change the look reset m_reading, so the next reading counts as changed.
 */
#include "UI/GUIWidget/gui_PAMeter.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_MeterClock.h"

#include "klib/Report.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace UIWidgets {

namespace {
    constexpr int kPeakThickness = 2;
    // Cannot equal a raw reading, which uses 16 bits, and a packed picture would need a bar of
    // 65535 pixels to match it.
    constexpr uint32_t kNoReading = 0xffffffffu;
    // Serves both as the mark for no peak line and as the mask that keeps the line's place within
    // 15 bits, below kOverMark.
    constexpr uint32_t kNoPeakLine = 0x7fffu;
    constexpr uint32_t kOverMark = 0x80000000u;
    const char* const kMissingImageColour = "#B5E61D";

    FaceStyle emptyLayer()
    {
        return FaceStyle { 0, QColor(), nullptr, nullptr, BackgroundColour, nullptr, nullptr };
    }

    QString sourceOf(const FaceStyle& layer)
    {
        return layer.background != nullptr ? QString::fromUtf8(layer.background) : QString();
    }
} // namespace

PAMeter::PAMeter(QWidget* parent)
    : PAWidget(parent)
    , m_levelLayer(emptyLayer())
    , m_backgroundLayer(emptyLayer())
    , m_reading(kNoReading)
{
}

int32_t PAMeter::setOrientation(int32_t orientation)
{
    m_orientation = orientation;
    forgetReading();
    return kResultOk;
}

int32_t PAMeter::setInverted(bool inverted)
{
    m_inverted = inverted;
    forgetReading();
    return kResultOk;
}

int32_t PAMeter::setSegments(uint32_t segments)
{
    m_segments = segments;
    forgetReading();
    return kResultOk;
}

int32_t PAMeter::setAccessor(IPAMeterAccessor* accessor)
{
    // Kept as a raw pointer and used on readings and paints, so it must stay valid until replaced
    // or set to null.
    m_accessor = accessor;
    forgetReading();
    return kResultOk;
}

int32_t PAMeter::setLevelImage(int32_t backgroundType, const char* source)
{
    m_levelLayer.backgroundType = backgroundType;
    m_levelLayer.background = source;
    forgetReading();
    return kResultOk;
}

int32_t PAMeter::setBackgroundImage(int32_t backgroundType, const char* source)
{
    m_backgroundLayer.backgroundType = backgroundType;
    m_backgroundLayer.background = source;
    forgetReading();
    return kResultOk;
}

void PAMeter::setPositionTable(const uint16_t* table, uint32_t count)
{
    // Each field also checks the other's argument, so a non-null table has at least one entry.
    // levelToPosition relies on that when it takes size - 1.
    m_positionTable = count != 0 ? table : nullptr;
    m_positionTableSize = table != nullptr ? count : 0;
    forgetReading();
}

int32_t PAMeter::setUpdateInterval(int32_t milliseconds)
{
    m_updateInterval = milliseconds;
    return restartTimer();
}

int32_t PAMeter::startMetering()
{
    m_metering = true;
    return restartTimer();
}

int32_t PAMeter::stopMetering()
{
    m_metering = false;
    killRefreshTimer();
    return kResultOk;
}

PAMeter::~PAMeter()
{
    // Leaves the clock so that it is not left with a pointer to a destroyed meter.
    killRefreshTimer();
}

void PAMeter::killRefreshTimer()
{
    if (m_clocked)
        MeterClock::instance().leave(this);
    m_clocked = false;
}

int32_t PAMeter::restartTimer()
{
    // Leaving first makes a new interval replace the old one instead of joining a second time.
    killRefreshTimer();
    // The failure means only that no clock was joined; the interval or metering flag set by the
    // caller stays stored.
    if (!m_metering || m_updateInterval <= 0)
        return kResultFailed;
    // A meter out of sight reads nothing; its show event starts the timer.
    if (!isVisible())
        return kResultOk;
    MeterClock::instance().join(this, m_updateInterval);
    m_clocked = true;
    return kResultOk;
}

// Qt already counts the widget as visible when this event arrives, so the isVisible check in
// restartTimer passes.
void PAMeter::showEvent(QShowEvent* event)
{
    // Metering off or an interval of 0 leaves the meter without a timer, as asked.
    (void)restartTimer();
    PAWidget::showEvent(event);
}

void PAMeter::hideEvent(QHideEvent* event)
{
    killRefreshTimer();
    PAWidget::hideEvent(event);
}

void PAMeter::refresh()
{
    // Offline and in silence the bytes stand still: the tick then paints nothing.
    if (takeReading())
        update();
}

void PAMeter::forgetReading()
{
    m_reading = kNoReading;
}

uint32_t PAMeter::currentReading() const
{
    if (m_metering && m_accessor != nullptr)
        return uint32_t(m_accessor->level()) | (uint32_t(m_accessor->peak()) << 8);
    // The resting reading. Inverted it is 126 in both bytes, 0x7e7e, because inversion turns full
    // scale into length 0; without a position table both cases give an empty bar.
    return m_inverted ? kFullScale | (kFullScale << 8) : 0;
}

PAMeter::Shown PAMeter::shownOf(uint32_t reading) const
{
    // Level bytes above 127 count as over. Level 100 with peak 127, peak hold and over frame on,
    // gives a bar at 100, no peak line and a lit frame.
    Shown shown { std::min<uint32_t>(reading & 0xffu, kOver), reading >> 8, false };
    if (shown.peak > kFullScale)
        shown.peak = kOver;
    if (shown.level == kOver) {
        // An over level is drawn as a full bar; the over flag is set only when the frame is
        // enabled.
        shown.level = kFullScale;
        shown.over = m_overFrame;
    }
    if (m_peakHold && shown.peak == kOver)
        shown.over = shown.over || m_overFrame;
    return shown;
}

bool PAMeter::takeReading()
{
    const uint32_t picture = pictureOf(currentReading());
    if (picture == m_reading)
        return false;
    // Stored before anything is painted, so a change is reported once and the caller must repaint
    // on true.
    m_reading = picture;
    return true;
}

uint32_t PAMeter::pictureOf(uint32_t reading) const
{
    // No lengths are known until the base paintMeter has run, so the raw bytes are compared. This
    // stays so for an override that never calls it.
    if (m_paintedLevelLength < 0)
        return reading;
    const Shown shown = shownOf(reading);
    uint32_t peakLine = kNoPeakLine;
    if (m_peakHold && shown.peak != kOver)
        peakLine = static_cast<uint32_t>(levelToPosition(shown.peak, m_paintedPeakLength)) & kNoPeakLine;
    const auto bar = static_cast<uint32_t>(levelToPosition(shown.level, m_paintedLevelLength)) & 0xffffu;
    // Bits 0-15 hold the bar, 16-30 the peak line and 31 the over mark. On a plain 50-pixel meter,
    // levels 63 and 64 both give 25 pixels; with peak 126 the picture is 0x00320019 for both, and
    // no repaint follows.
    return bar | (peakLine << 16) | (shown.over ? kOverMark : 0);
}

void PAMeter::notePaintedLengths(const QRect& area)
{
    // These lengths must match what paintLayer and paintPeak use: the bar is measured within the
    // level image if it loads, otherwise within the meter rectangle, and the peak line within the
    // rectangle.
    const auto along = [this](const QRect& rect) { return m_orientation == kVertical ? rect.height() : rect.width(); };
    m_paintedPeakLength = along(area);
    m_paintedLevelLength = m_paintedPeakLength;
    if (m_levelLayer.backgroundType == BackgroundImage) {
        const QPixmap image = ResourceCache::instance().pixmap(sourceOf(m_levelLayer));
        if (!image.isNull())
            m_paintedLevelLength = along(image.rect());
    }
}

bool PAMeter::takeReadings(std::initializer_list<PAMeter*> meters)
{
    bool changed = false;
    for (PAMeter* meter : meters) {
        if (meter != nullptr && meter->takeReading())
            changed = true;
    }
    return changed;
}

int PAMeter::levelToPosition(uint32_t level, int fullLength) const
{
    int length = 0;
    if (m_positionTable != nullptr) {
        // Levels past the end of the table use its last entry.
        const uint32_t index = level < m_positionTableSize ? level : m_positionTableSize - 1;
        length = m_positionTable[index];
        if (length > fullLength) {
            reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "*** PAMeter : attached table is wrong!!");
            length = fullLength;
        }
    } else if (level >= kFullScale) {
        length = fullLength;
    } else {
        uint32_t drawn = level;
        // Rounds the level to a whole segment. With 10 segments, levels 50 and 55 both give step 4
        // and drawn level 50, so 79 of 200 pixels. A count of 0 or above 126 turns stepping off;
        // the limit also keeps the step within uint8_t.
        if (m_segments >= 1 && m_segments <= kFullScale) {
            const auto step = static_cast<uint8_t>(std::lround(double(level) * m_segments / kFullScale));
            drawn = static_cast<uint32_t>(step * kFullScale / m_segments);
        }
        length = static_cast<int>(std::lround(double(fullLength) * drawn / kFullScale));
    }
    // Inverted, the result is the remainder above the level: 30 of 100 pixels becomes 70, and full
    // scale becomes 0. Table lengths are inverted too.
    if (m_inverted)
        return length < fullLength ? fullLength - length : 0;
    return length;
}

QRect PAMeter::levelRect(const QRect& area, uint32_t level) const
{
    // The bar's free edge marks the level either way. In a 100-pixel area at length 30, the normal
    // bar fills rows 70 to 99 from the bottom, the inverted one rows 0 to 69 from the top.
    // Horizontally, the normal bar starts at the left and the inverted one at the right.
    if (m_orientation == kVertical) {
        const int h = levelToPosition(level, area.height());
        if (m_inverted)
            return QRect(area.x(), area.top(), area.width(), h);
        return QRect(area.x(), area.top() + area.height() - h, area.width(), h);
    }
    const int w = levelToPosition(level, area.width());
    if (m_inverted)
        return QRect(area.left() + area.width() - w, area.top(), w, area.height());
    return QRect(area.left(), area.top(), w, area.height());
}

bool PAMeter::backgroundCovers(const QRect& area) const
{
    if (m_backgroundLayer.backgroundType != BackgroundImage) {
        const QColor colour(sourceOf(m_backgroundLayer));
        // A source that names no colour counts as not covering.
        return colour.isValid() && colour.alpha() == 255;
    }
    return imageCovers(sourceOf(m_backgroundLayer), area.size());
}

bool PAMeter::imageCovers(const QString& path, const QSize& size)
{
    const QPixmap image = ResourceCache::instance().pixmap(path);
    if (image.isNull() || image.width() < size.width() || image.height() < size.height())
        return false;
    if (!image.hasAlphaChannel())
        return true;
    // Only the top-left part of the wanted size matters, as the image is drawn unscaled from
    // there. The conversion lets each scan line be read as QRgb values.
    const QImage pixels = image.toImage().copy(QRect(QPoint(0, 0), size)).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        if (std::any_of(line, line + pixels.width(), [](QRgb pixel) { return qAlpha(pixel) != 255; }))
            return false;
    }
    return true;
}

QRect PAMeter::meterRect(const QRect& rect) const
{
    return rect;
}

void PAMeter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintMeter(painter, rect());
}

void PAMeter::paintMeter(QPainter& painter, const QRect& rect)
{
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);
    const Shown shown = shownOf(currentReading());
    const QRect area = meterRect(rect);
    // Noted before drawing, so later readings are compared within the lengths of this paint.
    notePaintedLengths(area);
    // Level -1 asks for the whole layer. The bar goes over it, then the peak line and the frame,
    // so later parts stay on top.
    paintLayer(painter, m_backgroundLayer, area, -1);
    paintLayer(painter, m_levelLayer, area, static_cast<int32_t>(shown.level));
    if (m_peakHold && shown.peak != kOver)
        paintPeak(painter, m_levelLayer, shown.peak);
    if (m_overFrame)
        paintOverFrame(painter, area, shown.over);
}

void PAMeter::paintLayer(QPainter& painter, const FaceStyle& layer, const QRect& target, int32_t level) const
{
    if (layer.backgroundType != BackgroundImage) {
        const QRect filled = level < 0 ? target : levelRect(target, static_cast<uint32_t>(level));
        painter.fillRect(filled, QColor(sourceOf(layer)));
        return;
    }
    const QPixmap image = ResourceCache::instance().pixmap(sourceOf(layer));
    // The meter still works without its image: the level is measured within the target and filled
    // with the substitute colour.
    if (image.isNull()) {
        const QRect filled = level < 0 ? target : levelRect(target, static_cast<uint32_t>(level));
        painter.fillRect(filled, QColor(kMissingImageColour));
        return;
    }
    if (level < 0) {
        painter.drawPixmap(target.topLeft(), image);
        return;
    }
    // The lit part keeps its place: the image lies over the target from its top-left corner.
    const QRect part = levelRect(image.rect(), static_cast<uint32_t>(level));
    // QPainter takes a source width of 0 as reaching to the image's edge, so without this check
    // level 0 on a horizontal meter would draw the whole image.
    if (!part.isEmpty())
        painter.drawPixmap(target.topLeft() + part.topLeft(), image, part);
}

void PAMeter::fillFromLayer(QPainter& painter, const FaceStyle& layer, const QRect& target, const QRect& source) const
{
    if (layer.backgroundType != BackgroundImage) {
        painter.fillRect(target, QColor(sourceOf(layer)));
        return;
    }
    const QPixmap image = ResourceCache::instance().pixmap(sourceOf(layer));
    if (image.isNull())
        painter.fillRect(target, QColor(kMissingImageColour));
    else
        painter.drawPixmap(target, image, source);
}

void PAMeter::paintPeak(QPainter& painter, const FaceStyle& layer, uint32_t level)
{
    const QRect area = meterRect(rect());
    const QRect bar = levelRect(area, level);
    QRect line = bar;
    // The line is the last two pixels at the bar's free edge: a bar over rows 70 to 99 gives rows
    // 70 and 71, an inverted one over rows 0 to 69 gives 68 and 69.
    if (m_orientation == kVertical) {
        if (m_inverted)
            line.setTop(line.bottom() - kPeakThickness + 1);
        else
            line.setHeight(qMin(line.height(), kPeakThickness));
    } else if (m_inverted) {
        line.setWidth(qMin(line.width(), kPeakThickness));
    } else {
        line.setLeft(line.right() - kPeakThickness + 1);
    }
    // Setting the top or left edge can push the line outside a bar shorter than two pixels; this
    // cuts it back, and an empty bar gets no line.
    line = line.intersected(bar);
    // The layer image lies over the meter rectangle from its top-left corner.
    if (!line.isEmpty())
        fillFromLayer(painter, layer, line, line.translated(-area.topLeft()));
}

void PAMeter::paintOverFrame(QPainter& painter, const QRect& rect, bool over)
{
    if (!over)
        return;
    painter.setPen(QPen(Qt::red, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the rectangle's width and height, so
    // shrinking by one keeps it inside the area.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

} // namespace UIWidgets
