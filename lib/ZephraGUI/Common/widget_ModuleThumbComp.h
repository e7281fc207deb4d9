#pragma once

#include "UI/GUISystem/gui_LocalValue.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include <QRect>
#include <QRegion>

#include <cstdint>

namespace UIWidgets {
class PABase;
class PALabel;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_Meter;

// The compressor module's display mode for the height its owner has for it: 0 up to 185 pixels,
// 1 up to 232, 2 above.
int32_t compThumbModeForHeight(int32_t height);

// The module thumbnail of a channel's compressor module (a compressor or a de-esser): the
// threshold as text with a marker over the key-in meter, the key-in and gain-reduction meters and,
// for the compressor in its one-knob mode, the one-knob depth. The screen encoder steps the
// threshold or the depth. Its meters repaint alone. GUI thread only.
class Widget_ModuleThumbComp : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    Widget_ModuleThumbComp(QWidget* parent, int32_t style, int32_t displayMode);

    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    int32_t recompute() override;
    bool acceptsFocus() override { return true; }
    bool isOverlayRegion(const QRegion& region) override;
    int32_t updateOverlay() override;
    int32_t paintOverlay(QPainter& painter) override;
    int32_t paintContent(QPainter& painter) override;
    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    int32_t displayMode() const { return m_displayMode; }
    const QRegion& meterRegion() const { return m_meterRegion; }
    // The marker's colour after the last recompute.
    const QColor& markerColour() const { return m_markerColour; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The row of the meter images: the CH VIEW style's, else the display mode's.
    int32_t meterImageRow() const;
    int32_t slotValue(uint32_t slot) const;
    bool isOn() const;
    bool isCompressor() const;
    bool isOneKnobMode() const;
    void placeMarker();
    void aimMeters(int32_t kind, int32_t number);

    UIWidgets::LocalValue m_stepper;
    UIWidgets::PALabel* m_threshold = nullptr;
    UIWidgets::PABase* m_oneKnob = nullptr;
    UIWidgets::PABase* m_marker = nullptr;
    Widget_Meter* m_keyIn = nullptr;
    QRect m_keyInRect;
    Widget_Meter* m_gainReduction = nullptr;
    QRect m_gainReductionRect;
    QRegion m_meterRegion;
    int32_t m_displayMode;
    QColor m_markerColour;
};

} // namespace ZEPHRA
