#pragma once

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleGateComp.h"

#include <cstdint>

namespace ZEPHRA {

// The "DYN 1" panel of the selected-channel screen: the channel's gate or ducker as a transfer
// curve with a threshold handle, its on switch, gain-reduction meter and five parameter labels.
// Threshold, range and the labels follow the gate type: "#GATE_TYPE" names the collection of the
// current type ("Gate" for exactly "GATE", "Ducking" otherwise). Module 6, opens
// "View_SelChGate". GUI thread only.
class Widget_SelChModuleGate : public Widget_SelChModuleGateComp {
    Q_OBJECT
public:
    static constexpr int32_t kModuleId = 6;
    enum Slot : uint32_t { SlotOpenModule = 0, SlotType = 1, SlotThreshold = 2, SlotRange = 3, SlotOn = 4 };

    explicit Widget_SelChModuleGate(QWidget* parent);
    ~Widget_SelChModuleGate() override;

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t refreshPanel() override;
    int32_t createCurve(UIWidgets::PABase* parent) override;
    // Writes the level under the centre times the threshold's scaling, unclamped; 0x80000000
    // without a curve or a bound threshold.
    int32_t setThresholdFromHandle(UIWidgets::PAButton* handle, const QPoint& centre) override;
    int32_t grMeterPoint() const override { return 12; }
    int32_t inMeterPoint() const override { return 10; }
    int32_t outMeterPoint() const override { return 13; }

    // Slot 1 reads exactly "GATE".
    bool isGate() const;
    // Gives the curve the shape and caption of the type; 0x80000000 for a curve that is no gate
    // curve.
    int32_t applyGateType();

public slots:
    // Steps the threshold.
    int32_t encoderHandle(PAWidget& widget, UIWidgets::HUIEncoderEvent& event, bool& returnConsumed) override;
};

} // namespace ZEPHRA
