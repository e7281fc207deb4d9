#pragma once

#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraGUI/Common/widget_Meter.h"

#include <QRect>
#include <QRegion>
#include <QString>

#include <cstdint>

namespace ZEPHRA {

// The module thumbnail of a channel's automixer: the state in the logo, the group as a letter
// on a green (group b) or grey ground, the weight as a bar, and the gain meter and level lamp,
// repainted alone. GUI thread only.
class Widget_ModuleThumbAutoMixer : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    // The level lamp: the base image below -90, green from -90 to -1, red from 0 on.
    class LevelMeter : public Widget_Meter {
    public:
        explicit LevelMeter(QWidget* parent);
        static const char* imageFor(int32_t level);
        void paintMeter(QPainter& painter, const QRect& rect) override;
    };

    Widget_ModuleThumbAutoMixer(QWidget* parent, int32_t style);

    // "a" for group 0, "b" for group 1, "?" for any other (or none, -1).
    static QString groupLetter(int32_t group);
    // The top edge of the weight bar in `bar` for the weight.
    static int weightBarTop(const QRect& bar, int32_t weight);

    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    int32_t recompute() override;
    bool isOverlayRegion(const QRegion& region) override;
    int32_t updateOverlay() override;
    int32_t paintOverlay(QPainter& painter) override;
    int32_t paintContent(QPainter& painter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    Widget_Meter* gainMeter() const { return m_gainMeter; }
    LevelMeter* levelLamp() const { return m_levelLamp; }
    // The group of slot 3, -1 when it has none.
    int32_t group() const;
    // The background of the group's colour.
    QString backgroundImage() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isOn() const override;

    Widget_Meter* m_gainMeter = nullptr;
    QRect m_gainRect;
    LevelMeter* m_levelLamp = nullptr;
    QRect m_lampRect;
    QRegion m_meterRegion;
    int m_offsetY = 0;
    int m_offsetX = 0;
    QString m_background;
};

} // namespace ZEPHRA
