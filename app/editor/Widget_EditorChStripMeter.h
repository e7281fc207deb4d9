#pragma once

#include "ZephraGUI/Common/widget_Meter.h"

#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>

class QPixmap;
class QRegion;

namespace ZEPHRA {

// One thin level meter inside an editor strip's fader. It stays a hidden widget: the fader
// paints its background into its cache and its bar on every meter pass. The top 6 pixels hold
// the OVER mark. The bar is a pre-drawn pixmap revealed from the bottom by clipping; no hold
// mark, no ballistics of its own. GUI thread only.
class Widget_EditorChStripMeter : public Widget_Meter {
    Q_OBJECT
public:
    static constexpr int kOverHeight = 6;

    Widget_EditorChStripMeter(QWidget* parent, int32_t meterGroup, int32_t meterPoint, int32_t position);
    ~Widget_EditorChStripMeter() override;

    bool isShown() const { return m_shown; }
    void setShown(bool shown) { m_shown = shown; }
    // Resizes the meter and draws its bar pixmap again.
    void setBarSize(const QSize& size);
    // Only a shown meter paints: the pool's level over the whole meter at `rect`.
    void paintBar(QPainter& painter, const QRect& rect);
    // Where `exposed` (in the painter's coordinates) covers the whole meter, as above; where it
    // covers part of it, the level the last takeChange read, whose changed rows it repaints.
    void paintBar(QPainter& painter, const QRect& rect, const QRegion& exposed);
    void paintMeterBackground(QPainter& painter, const QRect& rect);
    // The level would light other pixels or another over mark than the one last drawn.
    bool needsRepaint();
    // Reads the pool's level for the next paint and gives the part of the meter (its own
    // coordinates) whose picture then differs from the one on screen; empty when none.
    QRect takeChange();
    // The pool's byte, 127 for any byte with bit 7 set.
    uint8_t currentLevel();
    uint8_t lastLevel() const { return m_lastLevel; }
    const QPixmap* barPixmap() const { return m_bar.get(); }

    void paintMeter(QPainter& painter, const QRect& rect) override;

private:
    // Of the bar below the over mark, at the meter's height.
    int litPixels(uint8_t level) const;
    // What a level shows: lit pixels and the over mark.
    int pictureOf(uint8_t level) const;
    // The rows whose picture differs between two levels, in the meter's coordinates.
    QRect changedArea(uint8_t from, uint8_t to) const;
    void drawLevel(QPainter& painter, const QRect& rect, uint8_t level) const;

    bool m_shown = false;
    uint8_t m_lastLevel = 0;
    // Whether the screen shows m_lastLevel over the whole meter; after a repaint of part of it
    // that missed rows of the change, the next pass repaints the whole meter.
    bool m_lastLevelWhole = false;
    uint8_t m_nextLevel = 0;
    std::unique_ptr<QPixmap> m_bar;
};

// The bar's colours from the top, in pixels: red, yellow 25/49, green 24/49 of the height.
struct MeterBarSplit {
    int green;
    int yellow;
    int red;
};
MeterBarSplit meterBarSplit(int height);

// The lit height of a level 0..127 in 49ths of the meter.
uint16_t meterHeightOf(uint32_t level);
// Where a scale mark of level b sits along a meter of length a, from its top: a - a x
// height(127 - b) / 49, and a from 127 up.
int32_t meterScaleOffset(int32_t length, int32_t level);

} // namespace ZEPHRA
