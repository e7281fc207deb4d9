#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_Slider.h"

#include <QRect>
#include <QRegion>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

class QPixmap;

namespace MMSFUNC {
class IStereoLinkControl;
}

namespace ZEPHRA {

class Widget_EditorChStripMeter;

// The fader of an editor channel strip: the channel's name along it, a knob coloured by the
// sends-on-fader target and up to three thin meters, mono or a stereo pair as the channel's link
// says. Background, groove, value bar and meter backgrounds are drawn once into a cache; the
// strip unit's meter pass repaints only the rows of the meters whose picture changed. GUI thread only.
class Widget_EditorChStripSlider : public Widget_Slider {
    Q_OBJECT
public:
    static constexpr int kMonoMeter = 0;
    static constexpr int kLeftMeter = 1;
    static constexpr int kRightMeter = 2;

    Widget_EditorChStripSlider(QWidget* parent, const ZephraChInfo& channel, uint8_t masterFlag);
    ~Widget_EditorChStripSlider() override;

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    // Marks the cache dirty, sets the meters and the knob up again. 0.
    int32_t invalidateCache();
    // 0; 0x80000000 for a channel kind outside 0..15.
    int32_t updateMeters();
    int32_t updateKnobColour();
    // Asks for a repaint of exactly the rows of the meters whose picture changed.
    void updateMeterRegion();

    const ZephraChInfo& channel() const { return m_channel; }
    // Null when the channel has no meters.
    Widget_EditorChStripMeter* meter(int index) const;
    const QRegion& meterRegion() const { return m_meterRegion; }
    bool isCacheDirty() const { return m_cacheDirty; }

    // The meter group of a channel kind (24: no meter) and the point for a meter-point setting.
    static int32_t meterGroupOf(int32_t kind);
    static int32_t meterPointOf(const ZephraChInfo& channel, int32_t group, bool pointBound, int32_t pointSetting);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isFaded() const;
    bool hasValidChannel() const;
    void updateMeterArea();
    void paintBackground(QPainter& painter);
    // Where the name is painted.
    QRect nameRect() const;
    QString faderName() const;
    void paintName(QPainter& painter);
    // The other side of a linked pair; false without one.
    bool linkedPartner(ZephraChInfo& partner);

    ZephraChInfo m_channel;
    std::array<Widget_EditorChStripMeter*, 3> m_meters {};
    QRegion m_meterRegion;
    // Where a meter pass repaints: the shown meters and the margin a zoomed view adds.
    QRegion m_meterArea;
    // The knob's place as the last paint beyond a meter pass read it; forgotten when it may move.
    int m_knobOffset = 0;
    bool m_knobKnown = false;
    // Every knob image used so far; the knob face points into it.
    std::set<std::string> m_knobImages;
    MMSFUNC::FieldCollectionForPZ m_fields;
    std::unique_ptr<MMSFUNC::IStereoLinkControl> m_linkControl;
    uint8_t m_masterFlag;
    std::unique_ptr<QPixmap> m_cache;
    bool m_cacheDirty = true;
};

} // namespace ZEPHRA
