#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <QRect>
#include <QRegion>
#include <QString>

#include <cstdint>

class QFocusEvent;

namespace UIWidgets {
class PALabel;
class PAWidget;
}

namespace ZEPHRA {

class Widget_FaderOnButton;
class Widget_Meter;
class Widget_Slider;

// The fader section at the foot of a channel bar: the channel's ON key, level value, fader, cue
// key and two level meters. While a fade runs on the channel the fader shows and edits the
// fading level; a stereo-linked channel shows the meters of both channels of its pair, the lower
// channel number on the left. GUI thread only.
class Widget_ModuleThumbFader : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    static constexpr uint32_t kMeterPointSlot = 2;
    static constexpr uint32_t kLinkSlot = 3;
    static constexpr uint32_t kFadingSlot = 4;
    static constexpr int kWidth = 97;
    static constexpr int kHeight = 403;
    static constexpr int32_t kOnKeyHoldMs = 300;

    explicit Widget_ModuleThumbFader(QWidget* parent);
    ~Widget_ModuleThumbFader() override;

    // "#SEL_ELEMENT" becomes the channel's address without root; false always, so the owners go
    // on evaluating the name.
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    int32_t recompute() override;
    bool acceptsFocus() override { return true; }
    // The fader takes the focus.
    int32_t takeFocus() override;
    bool hasThumbFocus() override;
    bool isOverlayRegion(const QRegion& region) override;
    int32_t updateOverlay() override;
    int32_t paintOverlay(QPainter& painter) override;
    // The fader section has no frame of its own.
    int32_t paintFrame(QPainter& painter) override;
    // So a blink step changes nothing, but in the CH VIEW style, whose owner paints the frames.
    bool showsFrame() const override { return isChViewStyle(); }

    bool isFading() const { return m_fading; }
    // Null when not attached.
    Widget_Meter* leftMeter() const { return m_leftMeter; }
    Widget_Meter* rightMeter() const { return m_rightMeter; }
    const QRegion& meterRegion() const { return m_meterRegion; }
    const QString& levelPath() const { return m_levelPath; }
    const QString& fadingLevelPath() const { return m_fadingLevelPath; }
    Widget_FaderOnButton* onKey() const { return m_onKey; }
    Widget_Slider* slider() const { return m_slider; }
    UIWidgets::PALabel* levelLabel() const { return m_levelLabel; }
    UIWidgets::PAButton* cueKey() const { return m_cueKey; }

public slots:
    void focusEvent(UIWidgets::PAWidget& widget, QFocusEvent& event, bool& returnConsumed);
    // The fader's and the level label's paints: the binding follows the fade switch first.
    void onDelegatePaintEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    // A fader move during a fade copies the fading level into the fader level.
    void delegatePositionChanged();

private:
    void chooseSliderBinding();
    void attachMeters();
    // The meter of that name shows the channel; null when it cannot.
    Widget_Meter* attachMeter(const char* name, const ZephraChInfo& channel, QRect& area);
    int32_t meterPointOf(int32_t meterGroup) const;
    bool isMonitor() const;
    bool fadeSwitchOn() const;

    bool m_fading = false;
    Widget_Meter* m_leftMeter = nullptr;
    Widget_Meter* m_rightMeter = nullptr;
    Widget_FaderOnButton* m_onKey = nullptr;
    Widget_Slider* m_slider = nullptr;
    UIWidgets::PALabel* m_levelLabel = nullptr;
    UIWidgets::PAButton* m_cueKey = nullptr;
    QRect m_leftRect;
    QRect m_rightRect;
    QRegion m_meterRegion;
    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_links;
    QString m_levelPath;
    QString m_fadingLevelPath;
};

} // namespace ZEPHRA
