#pragma once

#include "UI/GUIWidget/gui_PAMeter.h"

#include <QPoint>
#include <QString>

#include <cstdint>

namespace ZEPHRA {

// How a meter type dresses a meter: the table that turns a level into a bar length, the over
// lamp above the bar, the peak line, its own size and where the widget's edge moves for the lamp.
struct MeterStyle {
    const uint16_t* levelTable;
    uint32_t tableLength;
    bool over;
    bool peakHold;
    int32_t width;
    int32_t height;
    int32_t overOffsetX;
    int32_t overOffsetY;
};

// The console's level meter: reads one meter point of the meter pool and is dressed by one of
// 25 meter types. GUI thread only.
class Widget_Meter : public UIWidgets::PAMeter {
    Q_OBJECT
public:
    static constexpr int32_t kTypeCount = 25;

    // Reads one position of one meter group. The group is looked up and the position checked on
    // every read: the accessor keeps no pointer into the pool.
    class ZephraMeterAccessor : public UIWidgets::PAMeter::IPAMeterAccessor {
    public:
        // The block index from ZephraMeterPool::getMeterIndex.
        ZephraMeterAccessor(int32_t meterGroup, int32_t meterPoint, int32_t position);
        ZephraMeterAccessor(int32_t meterGroup, int32_t meterPoint, int32_t blockIndex, int32_t position);

        // The level byte as a signed level: byte - 126, 1 from 127 on; -126 outside the pool.
        virtual int32_t relativeLevel() const;
        // relativeLevel as a byte (two's complement).
        uint8_t read() override;
        // 0 outside the pool.
        uint8_t level() override;
        // 0 outside the pool or for a group without peaks.
        uint8_t peak() override;

        int32_t meterGroup() const { return m_meterGroup; }
        int32_t meterPoint() const { return m_meterPoint; }
        int32_t blockIndex() const { return m_blockIndex; }
        int32_t position() const { return m_position; }

    private:
        uint8_t levelByte() const;

        int32_t m_meterGroup;
        int32_t m_meterPoint;
        int32_t m_blockIndex;
        int32_t m_position;
    };

    Widget_Meter(QWidget* parent, int32_t meterGroup, int32_t meterPoint, int32_t position);

    // Moves and sizes the meter for the type, takes its table, lamp and peak line. 0x80000000
    // (nothing changed) for a type outside 0..24.
    int32_t setMeterType(int32_t type, int32_t x, int32_t y, int32_t w, int32_t h);
    // Stores the four as given (the block index is not computed again). 0.
    int32_t setMeterPoint(int32_t meterGroup, int32_t meterPoint, int32_t blockIndex, int32_t position);
    // The default record for a type outside 0..24 or without a record of its own.
    static const MeterStyle& meterStyle(int32_t type);

    int32_t meterType() const { return m_meterType; }
    QPoint barOffset() const { return m_barOffset; }
    const QString& overImage() const { return m_overImage; }
    const QString& overOffImage() const { return m_overOffImage; }
    const ZephraMeterAccessor& accessor() const { return m_accessor; }

    QRect meterRect(const QRect& rect) const override;
    void paintOverFrame(QPainter& painter, const QRect& rect, bool over) override;
    // Enabled, with its background and both lamp images covering the whole widget: nothing
    // beneath it shows through.
    bool paintsEveryPixel() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Marks the meter opaque while it paints every pixel, so that its repaints leave what lies
    // beneath it alone. A meter painted by a subclass is left as it is.
    void noteCoverage();

    ZephraMeterAccessor m_accessor;
    int32_t m_meterType = 0;
    QPoint m_barOffset;
    QString m_overImage;
    QString m_overOffImage;
    bool m_markedOpaque = false;
};

} // namespace ZEPHRA
