#pragma once

#include "UI/GUISystem/gui_LocalValue.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include <QColor>
#include <QRect>
#include <QRegion>

#include <cstdint>

namespace UIWidgets {
class PABase;
class PALabel;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_Meter;
struct ZephraWidgetRecord;

// Aims every meter below a dynamics thumbnail at the channel, keeping each meter's point; the
// meters of a channel kind without dynamics meters are hidden and false is returned. A shown
// meter may still be hidden by its screen (the overview), which has the thumbnail draw it.
bool aimDynamicsMeters(QWidget& thumb, int32_t kind, int32_t number);
// A screen-encoder turn steps `data` (when there is one): true for the screen encoder, false for
// any other.
bool stepOnScreenEncoder(UIWidgets::LocalValue& stepper, UIWidgets::HUIEncoderEvent* event,
    ModelFramework::IModelData* data, const Expression::IExpression* expression);

// What the compressor and the ducker thumbnails share: the threshold as text with a marker over
// the key-in meter, the key-in and gain-reduction meters (repainted alone) and the screen encoder
// stepping the label's threshold. Slot 2 is the module's switch. GUI thread only.
class Widget_ModuleThumbDynamics : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    static constexpr int32_t kModes = 3;
    // The rows of the meter images: the display modes 0..2, then the CH VIEW style.
    static constexpr int32_t kChViewRow = kModes;

    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    int32_t recompute() override;
    bool acceptsFocus() override { return true; }
    bool isOverlayRegion(const QRegion& region) override;
    int32_t updateOverlay() override;
    int32_t paintOverlay(QPainter& painter) override;
    int32_t paintContent(QPainter& painter) override;
    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    const QRegion& meterRegion() const { return m_meterRegion; }
    // The marker's colour after the last recompute.
    const QColor& markerColour() const { return m_markerColour; }

protected:
    // Builds the table's children and dresses the meters with the images of the CH VIEW style or
    // of the display mode.
    Widget_ModuleThumbDynamics(QWidget* parent, int32_t style, const QString& name, const ZephraWidgetRecord* table,
        int32_t keyInPoint, int32_t gainReductionPoint, int32_t displayMode);

    // Registers and loads the meter images of the given rows.
    static void preloadImageRows(std::initializer_list<int32_t> rows);
    int32_t slotValue(uint32_t slot) const;
    bool isOn() const override;
    UIWidgets::PALabel* thresholdLabel() const { return m_threshold; }
    UIWidgets::PABase* marker() const { return m_marker; }
    // The module's own part of a recompute, after the meters, label and marker colour.
    virtual void recomputeModule() = 0;
    // The slot whose threshold places the marker; 0 while no marker is placed.
    virtual uint32_t markerSlot() const = 0;
    // The value the encoder steps: the label's threshold unless the module says otherwise.
    virtual void encoderTarget(ModelFramework::IModelData*& data, const Expression::IExpression*& expression) const;

    void showEvent(QShowEvent* event) override;

private:
    void placeMarker();

    UIWidgets::LocalValue m_stepper;
    UIWidgets::PALabel* m_threshold = nullptr;
    UIWidgets::PABase* m_marker = nullptr;
    Widget_Meter* m_keyIn = nullptr;
    QRect m_keyInRect;
    Widget_Meter* m_gainReduction = nullptr;
    QRect m_gainReductionRect;
    QRegion m_meterRegion;
    int32_t m_imageRow;
    QColor m_markerColour;
    // False for a channel without dynamics meters.
    bool m_metered = true;
};

} // namespace ZEPHRA
