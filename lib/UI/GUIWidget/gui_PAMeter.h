#pragma once

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_LocalValue.h"
#include "UI/GUISystem/gui_PAWidget.h"

#include <QRect>
#include <cstdint>
#include <initializer_list>

namespace UIWidgets {

// A level meter: while shown, reads its accessor on the meter clock's timer of its update
// interval (shared by all meters of that interval), repaints when a reading changed, and draws
// a background layer, a level bar and a peak line from the two level bytes its accessor
// supplies (0 bottom, 126 full scale, 127 over). GUI thread only.
class PAMeter : public PAWidget {
    Q_OBJECT
public:
    // The meter's link to the audio data; not owned by the meter.
    class IPAMeterAccessor {
    public:
        // Not called by the meter.
        virtual uint8_t read() = 0;
        virtual uint8_t level() = 0;
        virtual uint8_t peak() = 0;
        virtual ~IPAMeterAccessor() = default;
    };

    static constexpr int32_t kVertical = 2;
    static constexpr uint8_t kFullScale = 126;
    static constexpr uint8_t kOver = 127;

    explicit PAMeter(QWidget* parent = nullptr);
    ~PAMeter() override;

    int32_t setOrientation(int32_t orientation);
    int32_t setInverted(bool inverted);
    int32_t setSegments(uint32_t segments);
    int32_t setAccessor(IPAMeterAccessor* accessor);
    int32_t setLevelImage(int32_t backgroundType, const char* source);
    int32_t setBackgroundImage(int32_t backgroundType, const char* source);
    // Per-level lengths in pixels (static data, not owned); a count of 0 removes the table.
    void setPositionTable(const uint16_t* table, uint32_t count);
    // Stores the interval and restarts the timer: its answer.
    int32_t setUpdateInterval(int32_t milliseconds);
    // Restarts the timer: its answer.
    int32_t startMetering();
    int32_t stopMetering();
    void setPeakHold(bool on)
    {
        m_peakHold = on;
        forgetReading();
    }
    void setOverFrame(bool on)
    {
        m_overFrame = on;
        forgetReading();
    }
    bool isTimerRunning() const { return m_clocked; }
    // The timer's pass: reads and repaints when the reading changed.
    void refresh();
    // Reads the two bytes the meter shows (what it paints depends on nothing else that changes
    // without a repaint of its own); true when they change the picture last painted: the bar's
    // length, the peak line's place or the over frame (the bytes themselves for a meter painted
    // by an override). Owners that paint the meter themselves ask it before repainting.
    bool takeReading();
    // takeReading of every meter that is not null (all of them, so each next reading compares
    // with this one): true when any changed.
    static bool takeReadings(std::initializer_list<PAMeter*> meters);
    // The setters of the meter's look do not repaint; the next reading counts as changed, so the
    // next tick (or owner's pass) shows the new look.
    void forgetReading();
    const FaceStyle& levelLayer() const { return m_levelLayer; }
    // True when the background layer alone paints every pixel of `area`: an opaque colour, or an
    // opaque image at least that large.
    bool backgroundCovers(const QRect& area) const;
    // True when the image loads, is at least `size` large and has no translucent pixel there.
    static bool imageCovers(const QString& path, const QSize& size);

    // The length of `level` within `fullLength` pixels.
    int levelToPosition(uint32_t level, int fullLength) const;
    // The part of `area` that `level` fills.
    QRect levelRect(const QRect& area, uint32_t level) const;

    virtual void paintMeter(QPainter& painter, const QRect& rect);
    virtual QRect meterRect(const QRect& rect) const;
    virtual void paintPeak(QPainter& painter, const FaceStyle& layer, uint32_t level);
    virtual void paintOverFrame(QPainter& painter, const QRect& rect, bool over);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    LocalValue& localValue() { return m_localValue; }

private:
    // Kills a running timer and, while shown, starts one when metering with a non-zero interval.
    int32_t restartTimer();
    void killRefreshTimer();
    // The layer over `target`: the whole image or colour, or with `level` >= 0 the level's part.
    void paintLayer(QPainter& painter, const FaceStyle& layer, const QRect& target, int32_t level) const;
    // Fills `target` from the region `source` of the layer's image, or with its colour.
    void fillFromLayer(QPainter& painter, const FaceStyle& layer, const QRect& target, const QRect& source) const;
    // What the two bytes of a reading show: the level up to full scale, the peak (kOver beyond
    // full scale) and whether the over frame lights.
    struct Shown {
        uint32_t level;
        uint32_t peak;
        bool over;
    };
    Shown shownOf(uint32_t reading) const;
    // The two bytes the meter shows now: level in the low byte, peak in the next.
    uint32_t currentReading() const;
    // The lengths the bar and the peak line were last painted within: the level layer's image
    // or the meter rectangle, along the meter.
    void notePaintedLengths(const QRect& area);
    // What the two bytes of a reading paint; the reading itself until the base painting ran.
    uint32_t pictureOf(uint32_t reading) const;

    LocalValue m_localValue;
    FaceStyle m_levelLayer;
    FaceStyle m_backgroundLayer;
    IPAMeterAccessor* m_accessor = nullptr;
    const uint16_t* m_positionTable = nullptr;
    uint32_t m_positionTableSize = 0;
    bool m_metering = true;
    int32_t m_orientation = kVertical;
    bool m_inverted = false;
    int32_t m_updateInterval = 30;
    uint32_t m_segments = 0;
    bool m_clocked = false;
    // The picture of the last reading; kNoReading until read.
    uint32_t m_reading;
    int m_paintedLevelLength = -1;
    int m_paintedPeakLength = -1;
    bool m_peakHold = true;
    bool m_overFrame = false;
};

} // namespace UIWidgets
